// Renders a list grid with a two-row spanned header, number cells, subtotals and the "[합 계]" row,
// and the kit's dialogs, to PNG files for people to look at (folder KW_SCREENSHOT_DIR, else the
// temporary folder). Checks only that the pictures were written.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "grid/FrmFindInSpread.h"
#include "grid/FrmSprRPTCol.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"

#include <QDir>
#include <QPixmap>

using namespace kw::spread;

namespace {
// The folder is made on every call so the saves below can write into a fresh folder; mkpath's
// result is not checked, so a folder that cannot be made shows up only as a failed save.
QString shotPath(const QString& name)
{
    QString dir = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QStringLiteral("/") + name;
}

// 부서 | 성명 | 지급내역 (기본급, 수당) | 공제내역 (소득세, 주민세) | 차인지급액
void buildPayList(fpSpread& g)
{
    g.setRowHeadersShow(true);
    g.setColHeaderRows(2);
    g.setMaxCols(7);
    // The design is applied after the header row count and column count are set, so it covers both
    // header rows and all seven columns.
    CommonSpreadDesign(g, true, true, true, true, true);
    const char* top[] = {"부서", "성명", "지급내역", "", "공제내역", "", "차인지급액"};
    const char* sub[] = {"", "", "기본급", "수당", "소득세", "주민세", ""};
    for (int c = 1; c <= 7; ++c) {
        g.setText(c, headerRow(0), QString::fromUtf8(top[c - 1]));
        g.setText(c, headerRow(1), QString::fromUtf8(sub[c - 1]));
    }
    // Columns 1, 2 and 7 have no caption in the second header row, so their first-row cell spans
    // one column and both rows; the two group captions instead span two columns in one row (3-4
    // and 5-6).
    for (int c : {1, 2, 7}) g.addCellSpan(c, headerRow(0), 1, 2);
    g.addCellSpan(3, headerRow(0), 2, 1);
    g.addCellSpan(5, headerRow(0), 2, 1);
    g.setColWidth(1, 10);
    g.setColWidth(2, 10);
    for (int c = 3; c <= 7; ++c) {
        g.setColWidth(c, 12);
        SetCellTypeNumber(g, c, 0, true, -1, true, false);
    }
    struct Row { const char* dept; const char* name; double pay, extra, tax; };
    const Row rows[] = {{"관리부", "김민수", 2500000, 150000, 45000}, {"관리부", "이영희", 2300000, 100000, 38000},
                        {"관리부", "박지훈", 2800000, 200000, 61000}, {"생산부", "최수진", 2100000, 300000, 29000},
                        {"생산부", "정우성", 2650000, 250000, 52000}, {"영업부", "한지민", 3100000, 0, 88000},
                        {"영업부", "오세훈", 2950000, 120000, 79000}};
    g.setMaxRows(int(std::size(rows)));
    int r = 1;
    for (const Row& x : rows) {
        g.setText(1, r, QString::fromUtf8(x.dept));
        g.setText(2, r, QString::fromUtf8(x.name));
        g.setText(3, r, x.pay);
        g.setText(4, r, x.extra);
        g.setText(5, r, x.tax);
        // Column 6 is derived from the tax as floor(tax / 100) * 10, e.g. 45000 gives 450 * 10 =
        // 4500; column 7 is pay + extra - tax - that figure, e.g. 2500000 + 150000 - 45000 - 4500
        // = 2600500.
        g.setText(6, r, std::floor(x.tax / 100) * 10);
        g.setText(7, r, x.pay + x.extra - x.tax - std::floor(x.tax / 100) * 10);
        ++r;
    }
    g.setText(7, 4, -150000.0);   // a negative amount shows red
    // The total row is appended first, its column sums are written next and the subtotals come
    // last, the order SubTotalTest checks; the subtotals then sum the five amount columns (last
    // index 4) by department in column 1.
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
    for (int c = 3; c <= 7; ++c) SetColSumFormula(g, c, true, -1);
    InsertSubTotal(g, 1, {3, 4, 5, 6, 7}, 4, 1);
}
} // namespace

TEST(Screenshots, PayListWithSubtotalsAndDialogs)
{
    TestEnv env;
    gridtest::ListWindow w;
    w.form.resize(900, 420);
    buildPayList(*w.spList);
    QApplication::processEvents();
    // The last row is the total row, so text in its column 7 shows that the sums reached it.
    EXPECT_EQ(w.spList->cellText(7, w.spList->maxRows()).isEmpty(), false);
    EXPECT_TRUE(w.form.grab().save(shotPath("grid_totals.png")));

    FrmFindInSpread find;
    find.SetFormInit(*w.spList, -1, -1);
    find.show();
    EXPECT_TRUE(find.grab().save(shotPath("grid_find.png")));
    find.done(0);

    FrmSprRPTCol chooser;
    w.spList->setText(1, 0, QStringLiteral("부서"));
    chooser.SetParam(&w.form, w.spList);
    chooser.show();
    EXPECT_TRUE(chooser.grab().save(shotPath("grid_chooser.png")));
    chooser.done(0);

    bool menuSaved = false;
    // The handler gets the next popup menu, and the picture is saved inside that call; menuSaved
    // stays false if no menu reaches it, which the check below catches.
    gridtest::onNextPopup([&](QMenu* menu) {
        menuSaved = menu->grab().save(shotPath("grid_menu.png"));
        return 0;
    });
    ShowSpreadPopupMenu(&w.form, *w.spList, true, QString(), true, true);
    EXPECT_TRUE(menuSaved);

    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    // ASSERT stops the test here, before the dereferences below, when no floating message exists.
    ASSERT_NE(CurrentFloatMsg(), nullptr);
    EXPECT_TRUE(CurrentFloatMsg()->grab().save(shotPath("grid_floatmsg.png")));
    CurrentFloatMsg()->close();
}
