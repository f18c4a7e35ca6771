// The personnel detail sheet's tables, the user-defined captions and the pension grade table:
// headless through the rules, and the sheet and the picker through their widgets.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffDetail.h"
#include "staff/StaffPayRules.h"
#include "staff/ui/frmStaffDetail.h"
#include "staff/ui/frmTaxList.h"
#include "staff/ui/frmUseField.h"
#include "controls/HCText.h"
#include "platform/settings/Registry.h"
#include "core/modGlobal.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kw::staff;
using kw::spread::fpSpread;

namespace {

void pump()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void key(Qt::Key k)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k);
    pump();
}

void type(const QString& text)
{
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    pump();
}

// The open cell editor of a grid in permanent edit mode takes the keys.
void focusEditor(fpSpread* g)
{
    for (QLineEdit* e : g->findChildren<QLineEdit*>())
        if (e->isVisible()) {
            e->setFocus();
            pump();
            return;
        }
}

QString value(const QString& sql) { return GetSQLValue(sql).toString(); }

// Keys as the keyboard gives them to the window: each goes to whatever holds the focus as it
// arrives, and nothing waits for the focus between them (or for the cell to open).
void keysToWindow(QWidget* window, const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        const Qt::Key k = (u >= '0' && u <= '9') ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window->windowHandle(), k, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window->windowHandle(), k, QString(c), Qt::NoModifier);
    }
}
void keyToWindow(QWidget* window, Qt::Key k) { QTest::keyClick(window->windowHandle(), k); }

// A click on a cell of the grid, as the mouse gives it.
void clickCell(fpSpread* g, int col, int row)
{
    g->setLeftCol(std::max(1, col - 1));
    pump();
    const QRect cell = g->cellRect(col, row);
    ASSERT_FALSE(cell.isNull());
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->viewport()->mapFrom(g, cell.center()));
}

class StaffDetail : public ::testing::Test {
protected:
    TestEnv env{true};
    long kim = Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000);

    // Kim's detail sheet, shown and active, opening on the tab the settings name as the last one used.
    frmStaffDetail* showSheet(int tab)
    {
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("MEMBER_TABINDEX"),
                                  QString::number(tab));
        auto* sheet = new frmStaffDetail;
        sheet->SetCode(kim);
        sheet->show();
        QApplication::setActiveWindow(sheet);
        pump();
        return sheet;
    }
};

} // namespace

TEST_F(StaffDetail, EveryTabSavesAndLoadsItsRows)
{
    // One row per tab: insert from the entry row (column 1), update another column, load back.
    struct Case { int tab; const char* first; int col; const char* text; const char* stored; };
    const Case cases[] = {
        {0, "u1", 5, "it's", "it's"},         {1, "Mom", 4, "비동거", "비동거"},
        {2, "2004-01-01", 2, "moved", "moved"}, {3, "2001-01-01", 3, "ACME's", "ACME's"},
        {4, "License", 3, "2020-02-02", "2020-02-02"}, {5, "Univ", 7, "졸업", "졸업"},
        {6, "2010-01-01", 6, "150000", "150000"}, {7, "English", 3, "990", "990"},
        {8, "2015-05-05", 3, "Prize", "Prize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const DetailTab& t = DetailTabAt(c.tab);
        QStringList cells;
        for (int i = 0; i < t.columns.size(); ++i) cells << QString();
        cells[0] = QString::fromUtf8(c.first);
        const long code = InsertDetailRow(c.tab, kim, 1, cells);
        ASSERT_GT(code, 0);
        EXPECT_EQ(UpdateDetailCell(c.tab, code, c.col, QString::fromUtf8(c.text)), 1);
        const auto rows = LoadDetailRows(c.tab, kim);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(0), QString::fromUtf8(c.first));
        EXPECT_EQ(rows[0].value(c.col - 1), QString::fromUtf8(c.stored));
        EXPECT_EQ(rows[0].last(), QString::number(code));
        EXPECT_TRUE(LoadDetailRows(c.tab, kim + 1).isEmpty());
        EXPECT_EQ(DeleteDetailRow(c.tab, code), 1);
        EXPECT_TRUE(LoadDetailRows(c.tab, kim).isEmpty());
    }
    // Flags and numbers: together 0 / 1, cost as a number, an emptied cost as 0.
    const long fam = InsertDetailRow(1, kim, 1, {QStringLiteral("Dad")});
    EXPECT_EQ(value(QStringLiteral("SELECT together FROM family WHERE code = %1").arg(fam)), QStringLiteral("1"));
    UpdateDetailCell(1, fam, 4, QStringLiteral("비동거"));
    EXPECT_EQ(value(QStringLiteral("SELECT together FROM family WHERE code = %1").arg(fam)), QStringLiteral("0"));
    const long edu = InsertDetailRow(6, kim, 3, {QString(), QString(), QStringLiteral("Inst")});
    UpdateDetailCell(6, edu, 6, QString());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT cost FROM education WHERE code = %1").arg(edu)).toDouble(), 0.0);
    // The caption row is nobody's record and cannot be deleted here.
    EXPECT_EQ(DeleteDetailRow(0, 1), 0);
    EXPECT_TRUE(LoadDetailRows(0, 1).isEmpty());
}

TEST_F(StaffDetail, CaptionsFallBackToTheSheetsOwn)
{
    QStringList c = LoadUserCaptions();
    ASSERT_EQ(c.size(), 10);
    EXPECT_EQ(UserCaptionShown(c, 2), QStringLiteral("사용자정의3"));
    c[2] = QStringLiteral(" Hobby's ");
    EXPECT_EQ(SaveUserCaptions(c), 1);
    c = LoadUserCaptions();
    EXPECT_EQ(UserCaptionShown(c, 2), QStringLiteral(" Hobby's "));
    // A missing caption row: empty captions, the defaults shown, a save that writes nothing.
    ExecuteSQL(QStringLiteral("DELETE FROM userselect WHERE scode = 1"));
    c = LoadUserCaptions();
    EXPECT_EQ(UserCaptionShown(c, 9), QStringLiteral("사용자정의10"));
    EXPECT_EQ(SaveUserCaptions(c), 0);
}

TEST_F(StaffDetail, GradeTableLookupAtBothEnds)
{
    const auto all = LoadTaxList(0, 0);
    ASSERT_GE(all.size(), 2);
    const TaxGrade first = all.first();
    const TaxGrade last = all.last();
    EXPECT_EQ(PensionGradeOf(first.upcost), QString::number(first.code));
    EXPECT_EQ(PensionGradeOf(first.downcost - 1000), QString::number(first.code));
    EXPECT_EQ(PensionGradeOf(last.upcost), QString::number(last.code));
    EXPECT_EQ(PensionGradeOf(last.upcost * 10), QString::number(last.code));
    EXPECT_EQ(LoadTaxList(0, 5).size(), 1);
    EXPECT_TRUE(LoadTaxList(0, 999).isEmpty());
    for (const TaxGrade& g : LoadTaxList(2, 900000)) {
        EXPECT_LT(g.downcost, 900000);
        EXPECT_NE(g.code, 45);
    }
    for (const TaxGrade& g : LoadTaxList(1, 900000)) EXPECT_GE(g.upcost, 900000);
}

// The sheet opens with the keys in the grid of the tab it shows: a name typed at once on the family
// tab is stored.
TEST_F(StaffDetail, TheKeysAreInTheGridOfTheTabShownAtOpening)
{
    auto* sheet = showSheet(1);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys == sheet->spList[1] || sheet->spList[1]->isAncestorOf(keys)) << keys->metaObject()->className();
    type(QStringLiteral("Jun"));
    key(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT name FROM family WHERE scode = %1").arg(kim)), QStringLiteral("Jun"));
    sheet->close();
}

TEST_F(StaffDetail, SheetAddsEditsAndDeletesRowsByKeyboard)
{
    auto* sheet = showSheet(1);
    EXPECT_EQ(sheet->tabDetail->currentIndex(), 1);
    fpSpread* g = sheet->spList[1];
    ASSERT_EQ(g->maxRows(), 1);
    g->setFocus();
    // Column 2 of the entry row first: refused, the name is needed.
    g->setActiveCell(2, 1);
    pump();
    type(QStringLiteral("son"));
    key(Qt::Key_Return);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("우선 이름을 입력하셔야 합니다."));
    EXPECT_EQ(GetRecordCount(QStringLiteral("family")), 0);
    // The name inserts the record, the code comes back, a new entry row follows.
    g->setActiveCell(1, 1);
    pump();
    type(QStringLiteral("Jun"));
    key(Qt::Key_Return);
    const long code = long(GetSQLValue(QStringLiteral("SELECT code FROM family WHERE scode = %1").arg(kim)).toDouble());
    ASSERT_GT(code, 0);
    EXPECT_EQ(g->cellText(11, 1), QString::number(code));
    EXPECT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->cellText(4, 1), QStringLiteral("동거"));   // 동거여부 shows what was stored
    EXPECT_EQ(value(QStringLiteral("SELECT together FROM family WHERE code = %1").arg(code)), QStringLiteral("1"));
    // The telephone is written dashed.
    g->setActiveCell(9, 1);
    pump();
    type(QStringLiteral("0212345678"));
    key(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT tel FROM family WHERE code = %1").arg(code)), QStringLiteral("02-1234-5678"));
    EXPECT_EQ(g->cellText(9, 1), QStringLiteral("02-1234-5678"));
    // Emptying the name is refused and the old name comes back.
    g->setActiveCell(1, 1);
    pump();
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT name FROM family WHERE code = %1").arg(code)), QStringLiteral("Jun"));

    // A date typed short on the orders tab is written in full.
    sheet->tabDetail->setCurrentIndex(2);
    pump();
    fpSpread* o = sheet->spList[2];
    o->setFocus();
    o->setActiveCell(1, 1);
    pump();
    focusEditor(o);
    type(QStringLiteral("040101"));
    key(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT iday FROM officialorder WHERE scode = %1").arg(kim)),
              QStringLiteral("2004-01-01"));

    // F4 on the family row deletes after the question.
    sheet->tabDetail->setCurrentIndex(1);
    pump();
    g->setFocus();
    g->setActiveCell(1, 1);
    pump();
    env.boxes().queue(kw::ui::vbYes);
    key(Qt::Key_F4);
    EXPECT_EQ(GetRecordCount(QStringLiteral("family")), 0);
    EXPECT_EQ(g->maxRows(), 1);
    key(Qt::Key_F4);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("삭제할 자료가 없습니다.   "));
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("MEMBER_TABINDEX")),
              QStringLiteral("1"));
    sheet->close();
}

// A date given to the open 발령일자 cell of an order, anywhere on its text: dragged in from another
// program and dropped while the sheet is not the active window, pasted by Ctrl+V with the caret in
// the middle, or by the Paste of the cell's menu. A whole date, or a short form the cell takes when
// typed, replaces the cell's date and Enter stores it; a text that names no date is refused whole
// with the date message, and the order keeps its date.
TEST_F(StaffDetail, ADateDroppedOrPastedOnAnOrdersDateCellIsReadAsTyped)
{
    env.setToday(QDate(2026, 11, 20));
    QPointer<frmStaffDetail> sheet = showSheet(2);
    fpSpread* o = sheet->spList[2];
    o->setFocus();
    o->setActiveCell(1, 1);
    pump();
    focusEditor(o);
    type(QStringLiteral("20261105"));
    key(Qt::Key_Return);
    const QString stored = QStringLiteral("SELECT iday FROM officialorder WHERE scode = %1").arg(kim);
    ASSERT_EQ(value(stored), QStringLiteral("2026-11-05"));
    enum How { DropFromAnotherProgram, CtrlV, MenuPaste };
    const struct {
        How how;
        const char* given;
        const char* date;      // the cell's and the order's date afterwards
        bool refused;          // the date message, and nothing stored
    } cases[] = {
        {DropFromAnotherProgram, "2026-11-30", "2026-11-30", false},
        {DropFromAnotherProgram, "2026-11", "2026-11-30", true},
        {CtrlV, "2026.12.01", "2026-12-01", false},
        {CtrlV, "0315", "2026-03-15", false},
        {MenuPaste, "1130", "2026-11-30", false},
        {DropFromAnotherProgram, "0101", "2026-01-01", false},
        {CtrlV, "45", "2026-01-01", true},
        {MenuPaste, "20261345", "2026-01-01", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        env.boxes().clear();
        o->setFocus();
        o->setActiveCell(1, 1);
        pump();
        focusEditor(o);
        ASSERT_TRUE(o->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        const QString given = QString::fromLatin1(c.given);
        if (c.how == DropFromAnotherProgram) {
            kwtest::dropFromAnotherProgram(editor, given, kwtest::pointAt(editor, 5));
            ASSERT_TRUE(kwtest::activate(sheet));
        } else {
            editor->setCursorPosition(5);
            QApplication::clipboard()->setText(given);
            if (c.how == CtrlV) {
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            } else {
                ASSERT_TRUE(kwtest::pasteFromContextMenu(editor));
                pump();
                // The menu closed hands the keys back to the cell, as the window system does.
                if (QApplication::focusWidget() != editor) {
                    ASSERT_TRUE(kwtest::activate(sheet));
                    editor->setFocus();
                }
            }
            pump();
        }
        if (c.refused) {
            ASSERT_EQ(env.boxes().count(), 1);
            EXPECT_TRUE(env.boxes().last().text.startsWith(QLatin1Char('[') + given + QStringLiteral("]는 날짜형식이 아닙니다.")))
                << env.boxes().last().text.toStdString();
        } else {
            EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        }
        EXPECT_EQ(o->editText(), QString::fromLatin1(c.date));
        env.boxes().clear();
        key(Qt::Key_Return);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(o->cellText(1, 1), QString::fromLatin1(c.date));
        EXPECT_EQ(value(stored), QString::fromLatin1(c.date));
    }
    delete sheet.data();
}

// A cell that refuses what was typed keeps the cursor and the keys that follow: the clerk types a
// date that does not exist (or empties a stored date, or a required name), ends the edit with Enter,
// Tab or a click on another cell, gets the message and at once types the correction and Enter. The
// correction is stored in the field it was typed for, and nothing else of the record changes (a
// saved row) or is made (the entry row makes one record, with that date).
TEST_F(StaffDetail, ACorrectionAfterARefusedCellIsStoredWhereItWasTyped)
{
    enum End { Enter, Tab, Click };
    const struct {
        int tab, col;
        bool entryRow;
        End end;
        int clicked;             // the column a click ends the edit on
        const char* typed;       // "" empties the cell
        const char* corrected;   // typed next
        const char* stored;
        const char* message;     // the start of the message
    } cases[] = {
        {3, 1, true, Enter, 0, "20191345", "20190301", "2019-03-01", "[20191345]는 날짜형식이 아닙니다."},      // 근무시작일
        {3, 1, true, Click, 3, "20191345", "20190301", "2019-03-01", "[20191345]는 날짜형식이 아닙니다."},
        {3, 2, false, Enter, 0, "20191345", "20191231", "2019-12-31", "[20191345]는 날짜형식이 아닙니다."},     // 근무종료일
        {2, 1, false, Tab, 0, "20261345", "20261201", "2026-12-01", "[20261345]는 날짜형식이 아닙니다."},       // 발령일자
        {2, 1, true, Enter, 0, "20261345", "20261201", "2026-12-01", "[20261345]는 날짜형식이 아닙니다."},
        {4, 3, false, Click, 1, "1345", "20200505", "2020-05-05", "[1345]는 날짜형식이 아닙니다."},             // 취득일
        {5, 4, false, Tab, 0, "20201301", "20200228", "2020-02-28", "[20201301]는 날짜형식이 아닙니다."},       // 졸업일
        {6, 2, false, Enter, 0, "", "20210615", "2021-06-15", "[]는 날짜형식이 아닙니다."},                     // 종료일 emptied
        {7, 4, false, Click, 5, "991399", "19990101", "1999-01-01", "[991399]는 날짜형식이 아닙니다."},           // 취득날짜
        {8, 1, true, Tab, 0, "0230", "0228", "2026-02-28", "[0230]는 날짜형식이 아닙니다."},                    // 상벌일자
        {4, 1, false, Enter, 0, "", "정보처리기사", "정보처리기사", "자격증명을 입력하세요."},                   // the required name
    };
    env.setToday(QDate(2026, 11, 20));
    for (const auto& c : cases) {
        const DetailTab& t = DetailTabAt(c.tab);
        const char* const ends[] = {"Enter", "Tab", "a click"};
        SCOPED_TRACE(QStringLiteral("%1 %2%3, ended by %4")
                         .arg(t.caption, t.columns[c.col - 1].header, c.entryRow ? QStringLiteral(" (new row)") : QString(),
                              QString::fromLatin1(ends[c.end]))
                         .toStdString());
        ExecuteSQL(QStringLiteral("DELETE FROM %1").arg(t.table));
        // A saved row holds a value in every column: a date, a figure, or its column's own text.
        if (!c.entryRow) {
            QStringList cells;
            for (int i = 0; i < t.columns.size(); ++i) {
                const DetailColumn& col = t.columns[i];
                cells << (col.kind == DetailKind::Date ? QStringLiteral("2018-0%1-1%1").arg(i + 1)
                          : col.kind == DetailKind::Number || col.kind == DetailKind::Money ? QString::number(7 + i)
                          : col.kind == DetailKind::List ? QStringLiteral("졸업")
                                                         : QStringLiteral("대한물산%1").arg(i + 1));
            }
            ASSERT_GT(InsertDetailRow(c.tab, kim, 1, cells), 0);
        }
        const QList<QStringList> before = LoadDetailRows(c.tab, kim);
        // What the correction typed into the entry row stores, by itself.
        QStringList expected;
        if (c.entryRow) {
            QStringList cells;
            for (int i = 0; i < t.columns.size(); ++i) cells << (i == c.col - 1 ? QString::fromUtf8(c.stored) : QString());
            const long other = InsertDetailRow(c.tab, kim + 1000, c.col, cells);
            expected = LoadDetailRows(c.tab, kim + 1000).value(0);
            DeleteDetailRow(c.tab, other);
        } else {
            expected = before.value(0);
            expected[c.col - 1] = QString::fromUtf8(c.stored);
        }

        env.boxes().clear();
        QPointer<frmStaffDetail> sheet = showSheet(c.tab);
        fpSpread* g = sheet->spList[c.tab];
        const int row = c.entryRow ? g->maxRows() : 1;
        clickCell(g, c.col, row);
        pump();
        ASSERT_TRUE(g->isEditing());
        if (QString::fromUtf8(c.typed).isEmpty()) keyToWindow(sheet, Qt::Key_Delete);
        else keysToWindow(sheet, QString::fromUtf8(c.typed));
        switch (c.end) {
        case Enter: keyToWindow(sheet, Qt::Key_Return); break;
        case Tab: keyToWindow(sheet, Qt::Key_Tab); break;
        case Click: clickCell(g, c.clicked, row); break;
        }
        keysToWindow(sheet, QString::fromUtf8(c.corrected));
        keyToWindow(sheet, Qt::Key_Return);
        pump();

        ASSERT_GE(env.boxes().count(), 1);
        EXPECT_TRUE(env.boxes().shown().first().text.startsWith(QString::fromUtf8(c.message))) << env.boxes().shown().first().text.toStdString();
        EXPECT_EQ(env.boxes().count(), 1) << env.boxes().last().text.toStdString();
        const QList<QStringList> after = LoadDetailRows(c.tab, kim);
        ASSERT_EQ(after.size(), 1);
        QStringList stored = after[0];
        stored.removeLast();   // the record's code
        expected = expected.mid(0, stored.size());
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(g->cellText(c.col, row), QString::fromUtf8(c.stored));
        delete sheet.data();
    }
}

// Esc in a name being typed over puts back the stored name and stores nothing; the next Esc closes
// the sheet.
TEST_F(StaffDetail, EscPutsBackTheCellThenTheNextEscClosesTheSheet)
{
    QPointer<frmStaffDetail> sheet = showSheet(1);
    fpSpread* g = sheet->spList[1];
    g->setFocus();
    g->setActiveCell(1, 1);
    pump();
    type(QStringLiteral("Jun"));
    key(Qt::Key_Return);
    const QString stored = QStringLiteral("SELECT name FROM family WHERE scode = %1").arg(kim);
    ASSERT_EQ(value(stored), QStringLiteral("Jun"));
    g->setActiveCell(1, 1);
    pump();
    ASSERT_TRUE(g->isEditing());
    type(QStringLiteral("Min"));
    ASSERT_EQ(g->editText(), QStringLiteral("Min"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("Jun"));
    EXPECT_EQ(value(stored), QStringLiteral("Jun"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    EXPECT_EQ(value(stored), QStringLiteral("Jun"));
    delete sheet.data();
}

// A start date typed on the career tab ("20150302") is written in full and shows whole in its cell, as
// does every date column of every tab before a row is typed.
TEST_F(StaffDetail, CareerDatesShowWhole)
{
    auto* sheet = showSheet(3);
    fpSpread* g = sheet->spList[3];
    g->setFocus();
    g->setActiveCell(1, 1);
    pump();
    focusEditor(g);
    type(QStringLiteral("20150302"));
    key(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT sday FROM career WHERE scode = %1").arg(kim)), QStringLiteral("2015-03-02"));
    ASSERT_EQ(g->displayText(1, 1), QStringLiteral("2015-03-02"));
    g->setLeftCol(1);
    pump();
    EXPECT_GE(g->cellRect(1, 1).width(), kw::spread::cellTextPixels(*g, 1, 1));
    // Every date column is as wide as that date.
    const int datePixels = kw::spread::cellTextPixels(*g, 1, 1);
    for (int t = 0; t < kDetailTabCount; ++t)
        for (int c = 1; c <= DetailTabAt(t).columns.size(); ++c)
            if (DetailTabAt(t).columns[c - 1].kind == DetailKind::Date) {
                SCOPED_TRACE(DetailTabAt(t).columns[c - 1].header.toStdString());
                EXPECT_GE(kw::spread::SpreadSheet::colWidthToPixels(sheet->spList[t]->colWidth(c)), datePixels);
            }
    sheet->close();
}

TEST_F(StaffDetail, CaptionDialogRenamesTheSheetsColumns)
{
    auto* sheet = new frmStaffDetail;
    sheet->SetCode(kim);
    EXPECT_EQ(sheet->spList[0]->headerText(1, 0), QStringLiteral("사용자정의1"));
    auto* dlg = new frmUseField(sheet);
    dlg->htUser[0]->setText(QStringLiteral("Hobby"));
    dlg->Save();
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("자료가 저장되었습니다."));
    pump();
    EXPECT_EQ(sheet->spList[0]->headerText(1, 0), QStringLiteral("Hobby"));
    delete sheet;
}

TEST_F(StaffDetail, PickerReturnsTheGradeToTheCaller)
{
    auto* picker = new frmTaxList;
    picker->show();
    QApplication::setActiveWindow(picker);
    pump();
    ASSERT_GT(picker->spList->maxRows(), 10);
    picker->spList->setFocus();
    picker->spList->setActiveCell(1, 1);
    pump();
    key(Qt::Key_7);
    EXPECT_EQ(picker->spList->activeRow(), 7);
    QPointer<frmTaxList> guard(picker);
    long grade = 0, income = 0;
    QObject::connect(picker, &QDialog::finished, [&] {
        grade = picker->g_iCode;
        income = picker->g_fPyojun;
    });
    key(Qt::Key_Return);
    pump();
    EXPECT_EQ(grade, 7);
    EXPECT_EQ(income, long(GetSQLValue(QStringLiteral("SELECT avgcost FROM taxlist WHERE code = 7")).toDouble()));
    EXPECT_TRUE(guard.isNull());
}
