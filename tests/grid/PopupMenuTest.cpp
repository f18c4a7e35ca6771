// The grid options popup menu: its items and what each command does to the grid and the layout file.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "grid/FrmSprRPTCol.h"
#include "grid/modSpread60.h"
#include "platform/settings/IniFile.h"

#include <QFile>
#include <QListWidget>

using namespace kw::spread;
using gridtest::ListWindow;
using gridtest::onNextPopup;
using gridtest::ScriptedInput;
using kw::settings::IniRead;

namespace {
// Three columns and n rows, with each row's number written into column 1.
void rows(fpSpread& g, int n)
{
    g.setMaxCols(3);
    g.setMaxRows(n);
    for (int r = 1; r <= n; ++r) g.setText(1, r, QString::number(r));
}

// Queues the command id as the popup's answer, so the menu returns that command straight away.
// Passing a second grid also sets the flag that applies the command to it.
void choose(ListWindow& w, int id, bool allowReportCols = true, bool allowShortcutList = false,
            fpSpread* second = nullptr, bool toggleTag = false)
{
    onNextPopup([id](QMenu*) { return id; });
    ShowSpreadPopupMenu(&w.form, *w.spList, allowReportCols, QString(), allowShortcutList, true, second != nullptr,
                        second, false, toggleTag);
}

QString marked(const fpSpread& g)
{
    QString s;
    // A row counts as marked when its column-1 back colour equals 65280.
    for (int r = 1; r <= g.maxRows(); ++r) s += g.cellStyle(1, r).backColor == 65280 ? 'x' : '.';
    return s;
}

QString hidden(const fpSpread& g)
{
    QString s;
    for (int r = 1; r <= g.maxRows(); ++r) s += g.isRowHidden(r) ? 'h' : '.';
    return s;
}

QString ini(const TestEnv& env) { return env.programFolder() + QStringLiteral("/FormIni/frmStaff.ini"); }
} // namespace

TEST(SpreadPopupMenu, ItemsFollowTheOptions)
{
    TestEnv env;
    ListWindow w;
    rows(*w.spList, 3);
    w.spList->setRowHeadersShow(true);
    QStringList shown;
    // Returning 0 closes the menu without running any command.
    onNextPopup([&](QMenu* m) { shown = gridtest::captions(m); return 0; });
    ShowSpreadPopupMenu(&w.form, *w.spList, true, QString(), true, true);
    EXPECT_EQ(shown, QStringList({"구분선 표시", "그리드 줄번호 넓이 변경", "-", "그리드 【줄높이】변경",
                                  "【글자크기】       변경", "-", "폼 및 그리드 설정【초기화】", "-",
                                  "【보고서】용 칼럼 설정", "-", "시트내 【단축키】 목록", "-", "【소계】숨김/보기",
                                  "【소계만】보기/해제", "-", "메    뉴      닫    기"}));

    w.spList->setRowHeadersShow(false);
    onNextPopup([&](QMenu* m) { shown = gridtest::captions(m); return 0; });
    // Without row headers and with report columns and the last flag off, the row-number width,
    // report column, shortcut list and subtotal items are all dropped; dividers stay between the
    // remaining groups.
    ShowSpreadPopupMenu(&w.form, *w.spList, false, QString(), true, false);
    EXPECT_EQ(shown, QStringList({"구분선 표시", "-", "그리드 【줄높이】변경", "【글자크기】       변경", "-",
                                  "폼 및 그리드 설정【초기화】", "-", "메    뉴      닫    기"}));
}

TEST(SpreadPopupMenu, RowHeightAndFontSizeAreAskedAgainOutOfRangeAndStored)
{
    TestEnv env;
    ScriptedInput input;
    ListWindow w;
    rows(*w.spList, 3);
    w.spList->setRowHeight(-1, 15);

    input.answers = {"7", "301", "20"};
    choose(w, 1);
    // The row height must lie in 8–300. Both 7 and 301 are asked again, and the default stays the
    // current height 15 each time, not the rejected text.
    ASSERT_EQ(input.asked.size(), 3);
    EXPECT_EQ(input.asked[0].prompt, QStringLiteral("변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~300, 0:기본값)"));
    EXPECT_EQ(input.asked[0].title, QStringLiteral("그리드의 줄높이 변경"));
    EXPECT_EQ(input.asked[0].defaultText, QStringLiteral("15"));
    EXPECT_EQ(input.asked[2].defaultText, QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(w.spList->rowHeight(2), 20);
    // The new height reaches data rows only: header row 0 keeps 22.
    EXPECT_DOUBLE_EQ(w.spList->rowHeight(0), 22);
    EXPECT_EQ(IniRead(ini(env), "spList_General", "RowHeight"), QStringLiteral("20"));

    input.answers = {"abc"};   // not a number: counts as 0, keeps the grid and stores the text
    choose(w, 1);
    EXPECT_DOUBLE_EQ(w.spList->rowHeight(2), 20);
    EXPECT_EQ(IniRead(ini(env), "spList_General", "RowHeight"), QStringLiteral("abc"));

    input.answers = {"20"};    // the current value: nothing changes, nothing is stored
    choose(w, 1);
    EXPECT_EQ(IniRead(ini(env), "spList_General", "RowHeight"), QStringLiteral("abc"));

    input.asked.clear();
    input.answers = {"61", "12"};
    // 61 is rejected and asked again, and 12 is accepted.
    choose(w, 2);
    ASSERT_EQ(input.asked.size(), 2);
    EXPECT_EQ(input.asked[0].title, QStringLiteral("그리드내 글자크기 변경"));
    // The font size is read on a data cell, at column 2, row 3.
    w.spList->setCol(2);
    w.spList->setRow(3);
    EXPECT_DOUBLE_EQ(w.spList->fontSize(), 12);
    EXPECT_EQ(IniRead(ini(env), "spList_General", "FontSize"), QStringLiteral("12"));

    input.answers = {};        // cancel ends the item
    choose(w, 2);
    EXPECT_EQ(IniRead(ini(env), "spList_General", "FontSize"), QStringLiteral("12"));
}

TEST(SpreadPopupMenu, SeparatorMarksEveryNRows)
{
    TestEnv env;
    ScriptedInput input;
    ListWindow w;
    rows(*w.spList, 12);
    input.answers = {"5"};
    // The default offered is 5. With 12 rows, rows 5 and 10 get the mark.
    choose(w, 8);
    EXPECT_EQ(input.asked[0].defaultText, QStringLiteral("5"));
    EXPECT_EQ(input.asked[0].prompt, QStringLiteral("몇줄마다 구분선을 표시하시겠습니까?\r\n\r\n가능범위: 2 ~ 10000"));
    EXPECT_EQ(marked(*w.spList), QStringLiteral("....x....x.."));

    input.asked.clear();
    input.answers = {"abc", "1", "10001", "4"};
    choose(w, 8);
    // "abc" gives the not-a-number box, while 1 and 10001 each give the out-of-range box, three
    // boxes in all.
    ASSERT_EQ(env.boxes().count(), 3);
    EXPECT_EQ(env.boxes().shown()[0].text, QStringLiteral("입력값이 숫자가 아닙니다. 다시 입력해 주십시요."));
    EXPECT_EQ(env.boxes().shown()[1].text, QStringLiteral("입력값이 범위를 벗어났습니다. 다시 입력해 주십시요."));
    EXPECT_EQ(input.asked[1].defaultText, QStringLiteral("abc"));   // asked again with the typed text
    // With 4, rows 4, 8 and 12 are marked, and the earlier marks at 5 and 10 are gone.
    EXPECT_EQ(marked(*w.spList), QStringLiteral("...x...x...x"));
}

TEST(SpreadPopupMenu, SubtotalRowsHiddenAndSubtotalsOnly)
{
    TestEnv env;
    ListWindow w;
    fpSpread second;
    // Both grids get groups A and B, a grand total row and per-group subtotals of column 3. The
    // result is 7 rows: A, A, subtotal, B, B, subtotal, grand total.
    for (fpSpread* g : {w.spList, &second}) {
        gridtest::fill(*g, {{"A", "", "1"}, {"A", "", "2"}, {"B", "", "3"}, {"B", "", "4"}});
        InsertGrandTotalRow(*g, 1, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
        SetColSumFormula(*g, 3, true, -1);
        InsertSubTotal(*g, 1, {3}, 0, 1);
    }
    ASSERT_EQ(hidden(*w.spList), QStringLiteral("......."));
    // With the toggle, the tag records that subtotal rows are hidden, so the next choice shows
    // them again. The second grid follows the first.
    choose(w, 6, true, false, &second, /*toggleTag*/ true);
    EXPECT_EQ(hidden(*w.spList), QStringLiteral("..h..h."));
    EXPECT_EQ(w.spList->tag(), QStringLiteral("subtot_hidden"));
    EXPECT_EQ(hidden(second), QStringLiteral("..h..h."));
    EXPECT_EQ(second.tag(), QStringLiteral("subtot_hidden"));
    choose(w, 6, true, false, &second, true);
    EXPECT_EQ(hidden(*w.spList), QStringLiteral("......."));
    EXPECT_EQ(w.spList->tag(), QString());

    choose(w, 6);   // without the toggle: always hides
    choose(w, 6);
    EXPECT_EQ(hidden(*w.spList), QStringLiteral("..h..h."));
    choose(w, 7);   // subtotals only: detail rows hidden, subtotal rows shown
    // Subtotals only hides the detail rows, while the subtotal rows and the grand total stay
    // shown.
    EXPECT_EQ(hidden(*w.spList), QStringLiteral("hh.hh.."));
    choose(w, 7);
    EXPECT_EQ(hidden(*w.spList), QStringLiteral("......."));
}

TEST(SpreadPopupMenu, ResetLayoutRowNumberWidthAndReportColumns)
{
    TestEnv env;
    ScriptedInput input;
    ListWindow w;
    rows(*w.spList, 3);
    w.spList->setRowHeadersShow(true);
    w.spList->setColWidth(0, 4);
    kw::settings::IniWrite(ini(env), "FormPosition", "Left", "100");

    // Answering No keeps the layout file.
    env.boxes().queue(kw::ui::vbNo);
    choose(w, 3);
    EXPECT_TRUE(QFile::exists(ini(env)));
    env.boxes().queue(kw::ui::vbYes);
    choose(w, 3);
    EXPECT_FALSE(QFile::exists(ini(env)));
    // Three boxes are shown: the question twice, then the completion notice after Yes deletes the
    // file.
    ASSERT_EQ(env.boxes().count(), 3);
    EXPECT_EQ(env.boxes().shown()[0].text, QStringLiteral("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\r\n\r\n"
                                                          ", 줄높이, 글자크기등이 모두 초기화 됩니다.\r\n\r\n"
                                                          "초기화 하시겠습니까?"));
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("초기화를 완료하였습니다.\r\n\r\n"
                                                      "현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다."));

    // The row-number width is asked with the current width 4 as default. Both 0 and 12 are asked
    // again, and 6 is applied to column 0.
    input.answers = {"0", "12", "6"};
    choose(w, 9);
    EXPECT_EQ(input.asked[0].defaultText, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(w.spList->colWidth(0), 6);

    bool chooserShown = false;
    gridtest::onNextModal<FrmSprRPTCol>([&](FrmSprRPTCol* dlg) {
        // The chooser is expected to list 3 entries for this three-column grid.
        chooserShown = dlg->List1->count() == 3;
        dlg->reject();
    });
    choose(w, 4);
    EXPECT_TRUE(chooserShown);
}
