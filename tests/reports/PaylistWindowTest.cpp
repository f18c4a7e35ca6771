// The pay record list window over a fixture: rows, totals and subtotals, the sort options, ticks and
// the hand-offs to the statement and e-mail windows, deletion, the plain-text statement and the
// bank-transfer sheet of the one company.
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/StatementLists.h"
#include "core/modGlobal.h"
#include "core/text/AnsiText.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/modSpread60.h"
#include "controls/HCCombo.h"
#include "controls/HCTerm.h"
#include "platform/os/Launcher.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayStatementText.h"
#include "reports/ui/PaylistSeams.h"
#include "reports/ui/ReportsUi.h"
#include "reports/ui/frmPaylist.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace kw::reports;

namespace {

// Six records over two months in two departments; every record has a deduction line.
struct ListFixture {
    long sales = 0, office = 0, kim = 0, lee = 0, park = 0;
    QVector<long> codes;
    ListFixture()
    {
        sales = PaySeed::department("영업부");
        office = PaySeed::department("관리부");
        const long pos = PaySeed::position("사원");
        PaySeed::Staff s;
        s.name = "김철수";
        s.station = sales;
        s.promotion = pos;
        s.bank = "국민";
        s.banknum = "123-45-678";
        s.bankself = "김철수";
        kim = PaySeed::staff(s);
        lee = PaySeed::staff("이영희", office, pos);
        park = PaySeed::staff("박민수", sales, pos);
        const long duty = PaySeed::account("직책수당", 0, 0);
        for (const char* month : {"2024-02", "2024-03"}) {
            PaySeed::Pay p;
            p.staffCode = kim;
            p.sdate = month;
            p.basicost = 2000000;
            p.sucost = 100000;
            p.freecost = 200000;
            p.tocost = 2300000;
            p.bagocost = 150000;
            p.gocost = 150000;
            p.recost = 2150000;
            p.lines = {{duty, 100000, 0, 0}, {5, 150000, 1, 0}};
            codes << PaySeed::pay(p);
            codes << PaySeed::simplePay(lee, month, 3000000, 0, 100000, 300000);
            codes << PaySeed::simplePay(park, month, 1500000, 50000, 0, 90000);
        }
    }
};

struct Window {
    frmPaylist* w;
    Window()
    {
        w = new frmPaylist;
        w->show();
    }
    ~Window() { delete w; }
    kw::spread::fpSpread& grid() { return *w->spList; }
    QString cell(int c, int r) { return GetCellText(grid(), c, r); }
    double num(int c, int r) { return cell(c, r).toDouble(); }
};

struct Seams {
    ~Seams()
    {
        SetPayEntryOpener({});
        SetStatementPrintOpener({});
        SetEmailOpener({});
        kw::os::setLaunchHandler({});
    }
};

} // namespace

TEST(PaylistWindow, RowsTotalsAndSubtotals)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Window win;
    auto& g = win.grid();
    // Six records, one subtotal per month, the total row last.
    ASSERT_EQ(g.maxRows(), 9);
    EXPECT_EQ(win.cell(1, 9), "[합 계]");
    EXPECT_EQ(win.w->lblCountRec->text(), "");
    QVector<int> subtotals;
    for (int r = 1; r < g.maxRows(); ++r)
        if (IsSubTotalRow(g, r)) subtotals << r;
    EXPECT_EQ(subtotals, QVector<int>({4, 8}));
    EXPECT_EQ(win.cell(1, 1), "2024-03");   // months descending
    EXPECT_EQ(win.cell(2, 1), "관리부");
    for (int c : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        double all = 0, group = 0;
        for (int r = 1; r < 9; ++r) {
            if (IsSubTotalRow(g, r)) {
                EXPECT_DOUBLE_EQ(win.num(c, r), group) << "column " << c << " subtotal row " << r;
                group = 0;
                continue;
            }
            all += win.num(c, r);
            group += win.num(c, r);
        }
        EXPECT_DOUBLE_EQ(win.num(c, 9), all) << "column " << c;
    }
    EXPECT_DOUBLE_EQ(win.num(14, 9), 2 * (2150000 + 2800000 + 1460000));
    // The record row of 김철수 in March: summary of its taxable allowances and its account text.
    const int kimRow = g.searchCol(4, 0, 4, "김철수", 0);
    ASSERT_GT(kimRow, 0);
    EXPECT_EQ(win.cell(22, kimRow), "* 직책수당 : 100,000");
    EXPECT_EQ(win.cell(18, kimRow), "123-45-678(국민,김철수)");
    EXPECT_EQ(win.cell(19, kimRow).toLong(), fx.codes[3]);
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(PaylistWindow, SortOptionsMoveKeyColumns)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Window win;
    auto& g = win.grid();
    win.w->optSelect[3]->click();   // 사원명
    EXPECT_EQ(g.headerText(1, 0), "사원명");
    EXPECT_EQ(g.headerText(2, 0), "날짜");
    EXPECT_EQ(g.headerText(3, 0), "부서");
    EXPECT_EQ(g.headerText(4, 0), "직위");
    EXPECT_EQ(win.w->m_lColName, 1);
    EXPECT_EQ(win.w->m_lColDate, 2);
    // Rows by name, one subtotal per employee.
    EXPECT_EQ(win.cell(1, 1), "김철수");
    EXPECT_EQ(win.cell(2, 1), "2024-03");
    EXPECT_EQ(win.cell(1, 3), "[소 계]");
    EXPECT_EQ(g.maxRows(), 6 + 3 + 1);
    win.w->optSelect[1]->click();   // 부서: department, name, date, position
    EXPECT_EQ(g.headerText(1, 0), "부서");
    EXPECT_EQ(g.headerText(2, 0), "사원명");
    EXPECT_EQ(g.headerText(3, 0), "날짜");
    EXPECT_EQ(g.headerText(4, 0), "직위");
    EXPECT_EQ(win.cell(1, 1), "관리부");
    EXPECT_EQ(g.maxRows(), 6 + 2 + 1);
}

TEST(PaylistWindow, TicksAndHandOffs)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Seams seams;
    Window win;
    EXPECT_FALSE(win.w->btnEmail->isEnabled());
    EXPECT_FALSE(win.w->btnPayPrint->isEnabled());
    EXPECT_FALSE(win.w->btnAdd->isEnabled());
    QString mailed;
    SetEmailOpener([&](QWidget*, const QString& codes) {
        mailed = codes;
        return true;
    });
    QVector<StatementItem> printed;
    int printedRows = 0;
    SetStatementPrintOpener([&](QWidget*, int rows, const QVector<StatementItem>& items) {
        printedRows = rows;
        printed = items;
    });
    EXPECT_TRUE(win.w->btnEmail->isEnabled());
    EXPECT_TRUE(win.w->btnPayPrint->isEnabled());

    // Nothing ticked: both refuse.
    win.w->btnEmail->click();
    EXPECT_EQ(env.boxes().last().text, "이메일 전송시 사원을 선택 후에 클릭 해주세요.   ");
    win.w->btnPayPrint->click();
    EXPECT_EQ(env.boxes().last().text, "급여명세서 출력 시 사원을 선택 후에 클릭 해주세요.   ");

    auto& g = win.grid();
    emit g.click(17, 1);
    EXPECT_EQ(win.w->lblCountRec->text(), "1");
    emit g.click(17, 1);
    EXPECT_EQ(win.w->lblCountRec->text(), "0");
    g.setText(17, 2, "0");   // "0" reads as not ticked: a click ticks it
    emit g.click(17, 2);
    EXPECT_EQ(win.cell(17, 2), "1");
    // A block over rows 3 and 4 (March's subtotal) ticks the record row only; the subtotal and
    // total rows carry no tick box, and a click there ticks nothing.
    emit g.blockSelected(-1, 3, -1, 4);
    emit g.click(17, 9);
    EXPECT_EQ(win.w->lblCountRec->text(), "2");
    EXPECT_EQ(win.cell(17, 4), "");
    EXPECT_EQ(win.cell(17, 9), "");
    for (int r : {4, 9}) {
        g.setCursor(17, r);
        EXPECT_NE(g.cellType(), kw::spread::CellType::CheckBox) << r;
        g.setCursor(16, r);
        EXPECT_NE(g.cellType(), kw::spread::CellType::Button) << r;
    }
    EXPECT_EQ(win.w->TickedRecordRows(), QVector<int>({2, 3}));
    const QString expected = win.cell(19, 2) + "," + win.cell(20, 2) + ";" + win.cell(19, 3) + "," + win.cell(20, 3);
    EXPECT_EQ(win.w->TickedPayCodes(), expected);

    win.w->btnPayPrint->click();
    EXPECT_EQ(printedRows, 9);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].position, 2);
    EXPECT_EQ(printed[0].payCode, win.cell(19, 2).toLong());
    EXPECT_EQ(printed[0].staffCode, win.cell(20, 2).toLong());

    win.w->btnEmail->click();
    EXPECT_EQ(mailed, expected);
    // Mail went out: the list was queried again, ticks and count cleared.
    EXPECT_EQ(win.w->lblCountRec->text(), "");
    EXPECT_EQ(win.cell(17, 2), "");

    // A click on the total row ticks nothing: nothing to hand over, so the commands refuse.
    emit g.click(17, 9);
    mailed.clear();
    win.w->btnEmail->click();
    EXPECT_TRUE(mailed.isEmpty());
    EXPECT_EQ(env.boxes().last().text, "이메일 전송시 사원을 선택 후에 클릭 해주세요.   ");
}

TEST(PaylistWindow, EditAndAddGoThroughThePayEntryWindow)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Seams seams;
    QList<PayEntryCall> calls;
    SetPayEntryOpener([&](const PayEntryCall& c) {
        calls << c;
        // The pay entry window saves a new record and tells its caller.
        PaySavedInList(c.caller, c.mode, 0, 0);
    });
    Window win;
    auto& g = win.grid();
    g.setActiveCell(1, 4);   // a subtotal row
    win.w->btnRecEdit->click();
    EXPECT_EQ(env.boxes().last().text, "먼저 그리드에서 수정할 자료를 선택하세요.");
    EXPECT_TRUE(calls.isEmpty());
    g.setActiveCell(1, 2);
    emit g.dblClick(5, 2);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].mode, 2);
    EXPECT_EQ(calls[0].payCode, win.cell(19, 2).toLong());
    EXPECT_EQ(calls[0].staffName, win.cell(4, 2));
    EXPECT_EQ(calls[0].caller, win.w);
    PaySeed::simplePay(fx.kim, "2024-01", 1000000);
    QTest::keyClick(win.w->spList->view(), Qt::Key_F2);   // the window takes F2 from its grid
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].mode, 1);
    // The save reached the list: January's record is listed now.
    EXPECT_EQ(win.cell(1, win.grid().maxRows() - 2), "2024-01");
}

TEST(PaylistWindow, DeleteRecordsWithTheirLines)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Window win;
    auto& g = win.grid();

    g.setActiveCell(1, 9);   // the total row
    win.w->btnRecDel->click();
    EXPECT_EQ(env.boxes().last().text, "삭제할 자료를 선택하세요.");

    // One selected row: asked with No as the default; No keeps everything.
    g.setActiveCell(1, 1);
    g.setRowSelected(1, true);
    const long first = win.cell(19, 1).toLong();
    env.boxes().queue(7);
    win.w->btnRecDel->click();
    EXPECT_EQ(env.boxes().last().text, "선택된 자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(env.boxes().last().title, "삭제");
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    EXPECT_EQ(GetRecordCount("paylist", QString("code = %1").arg(first)), 1);
    env.boxes().queue(6);
    win.w->btnRecDel->click();
    EXPECT_EQ(GetRecordCount("paylist", QString("code = %1").arg(first)), 0);
    EXPECT_EQ(GetRecordCount("gejunglist", QString("paycode = %1").arg(first)), 0);
    EXPECT_EQ(g.maxRows(), 8);

    // Several selected rows, a subtotal among them: every selected record goes with its lines.
    g.clearSelection();
    g.setActiveCell(1, 1);
    const long a = win.cell(19, 1).toLong(), b = win.cell(19, 2).toLong();
    for (int r : {1, 2, 3}) g.setRowSelected(r, true);
    ASSERT_TRUE(IsSubTotalRow(g, 3));
    env.boxes().queue(6);
    win.w->btnRecDel->click();
    EXPECT_EQ(env.boxes().last().text, "[3]개의 자료을 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(env.boxes().last().title, "급여내역삭제");
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    EXPECT_EQ(GetRecordCount("paylist", QString("code IN (%1, %2)").arg(a).arg(b)), 0);
    EXPECT_EQ(GetRecordCount("gejunglist", QString("paycode IN (%1, %2)").arg(a).arg(b)), 0);
    EXPECT_EQ(GetRecordCount("paylist"), 3);
    EXPECT_EQ(g.maxRows(), 3 + 1);   // one month left: no subtotal, the total row
}

TEST(PaylistWindow, StatementButtonWritesAndOpensTheFile)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Seams seams;
    QList<kw::os::LaunchRequest> launched;
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        launched << r;
        return kw::os::LaunchResult{true, 0, 1};
    });
    Window win;
    auto& g = win.grid();
    const int kimRow = g.searchCol(4, 0, 4, "김철수", 0);
    g.setActiveCell(16, kimRow);
    emit g.click(16, kimRow);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].kind, kw::os::LaunchKind::Document);
    EXPECT_EQ(launched[0].program, PayStatementPath());
    QFile f(PayStatementPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(QStringLiteral("[김철수]\t2024-03명세서\r\n").toUtf8()));
    g.setCursor(16, kimRow);
    EXPECT_EQ(g.typeButtonColor(), kw::spread::rgb(135, 206, 235));
    // A subtotal row has no record: nothing is written or opened.
    g.setActiveCell(16, 4);
    emit g.click(16, 4);
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(env.boxes().count(), 0);

    // Nothing on the PC opens text files: the clerk learns where the statement is.
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        launched << r;
        return kw::os::LaunchResult{};
    });
    g.setActiveCell(16, kimRow);
    emit g.click(16, kimRow);
    ASSERT_EQ(launched.size(), 2);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.contains(QFileInfo(PayStatementPath()).absoluteFilePath()));
    EXPECT_TRUE(QFileInfo::exists(PayStatementPath()));
    kw::os::setLaunchHandler({});
}

TEST(PaylistWindow, OneCompanyBankSheetAndMarks)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    const QString saved = g_sBizNo;
    g_sBizNo = "000-00-00000";
    {
        Window win;
        EXPECT_TRUE(win.w->btnExcel_Pay->isVisibleTo(win.w));
        auto& x = *win.w->spExcel;
        ASSERT_EQ(x.maxRows(), 6);   // records only, in the list's order
        const int kimRow = win.grid().searchCol(4, 0, 4, "김철수", 0);
        EXPECT_EQ(x.cellText(2, kimRow), "12345678");
        EXPECT_EQ(x.cellText(5, kimRow), "3월급여KWSOFT");
        EXPECT_EQ(x.cellText(3, kimRow).toDouble(), 2150000);
        // March pay equals February's: blue.
        win.grid().setCursor(7, kimRow);
        EXPECT_EQ(win.grid().foreColor(), kw::spread::rgb(0, 0, 255));
        // "수당,미공제 제외": the list shows less, the sheet keeps the saved net pay.
        win.w->Check1[2]->click();
        EXPECT_DOUBLE_EQ(win.num(14, kimRow), 2150000 - 100000);
        EXPECT_TRUE(win.cell(8, kimRow).isEmpty());
        EXPECT_EQ(x.cellText(3, kimRow).toDouble(), 2150000);
    }
    g_sBizNo = saved;
}

TEST(PaylistShared, DeductionZeroFilter)
{
    auto filled = [] {
        auto g = std::make_unique<kw::spread::SpreadSheet>();
        g->setMaxCols(2);
        g->setMaxRows(5);
        const char* totals[5] = {"0", "0", "5", "", "0"};
        for (int r = 1; r <= 5; ++r) {
            g->setText(1, r, QString::number(r));
            g->setText(2, r, QString(totals[r - 1]));
        }
        return g;
    };
    auto rowsOf = [](kw::spread::SpreadSheet& g) {
        QStringList out;
        for (int r = 1; r <= g.maxRows(); ++r) out << g.cellText(1, r);
        return out;
    };
    auto g = filled();
    ApplyDeductionZeroFilter(*g, 2, 1);   // neighbouring zero rows both go; an empty cell counts 0
    EXPECT_EQ(rowsOf(*g), QStringList({"3"}));
    g = filled();
    ApplyDeductionZeroFilter(*g, 2, 2);
    EXPECT_EQ(rowsOf(*g), QStringList({"1", "2", "4", "5"}));
    g = filled();
    ApplyDeductionZeroFilter(*g, 2, 0);
    EXPECT_EQ(g->maxRows(), 5);
}

TEST(PaylistWindow, SearchStripAndSettings)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Window win;
    frmPaylist& w = *win.w;
    EXPECT_EQ(w.htDate->Text1(), "2024-01-20");   // two months back
    EXPECT_FALSE(w.Check1[0]->isEnabled());
    EXPECT_FALSE(w.Check1[1]->isEnabled());
    EXPECT_TRUE(w.hcmbUnit->isHidden());

    // Net pay: the comparison box shows, the text takes numbers only.
    w.cmbMenu->setCurrentIndex(7);
    emit w.cmbMenu->activated(7);
    EXPECT_FALSE(w.hcmbUnit->isHidden());
    EXPECT_EQ(w.htData->AcceptType(), 1);
    EXPECT_FALSE(w.Check1[1]->isEnabled());
    w.htData->setText("2500000");
    w.btnQuery->click();
    EXPECT_EQ(win.grid().maxRows(), 2 + 2 + 1);   // 이영희's two months, a subtotal each, the total
    w.cmbMenu->setCurrentIndex(3);
    emit w.cmbMenu->activated(3);
    EXPECT_TRUE(w.hcmbUnit->isHidden());
    EXPECT_TRUE(w.Check1[1]->isEnabled());

    // A department: "제외" becomes available and the list follows at once.
    w.htData->setText("");
    w.cmbBusu->setCurrentIndex(w.cmbBusu->findData(int(fx.office)));
    EXPECT_TRUE(w.Check1[0]->isEnabled());
    EXPECT_EQ(win.grid().maxRows(), 2 + 2 + 1);
    w.cmbBusu->setCurrentIndex(0);

    // "숨긴사원 포함" is stored without a query; "퇴사자 제외" is stored and queries.
    const int rows = win.grid().maxRows();
    PaySeed::simplePay(fx.kim, "2024-01", 1000);
    w.chkHStaffShow->click();
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, "Config", "CHKHSTAFFSHOW"), "1");
    EXPECT_EQ(win.grid().maxRows(), rows);
    w.chkOutStaff->click();
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, "Config", "급여내역_OutStaff_Show"), "1");
    EXPECT_GT(win.grid().maxRows(), rows);
}

TEST(PaylistWindow, SavedColumnWidthsComeBack)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    {
        Window win;
        win.grid().setColWidth(5, 20);
        win.grid().setColWidth(6, 21);
        emit win.grid().colWidthChange(5, 6);   // the user widened columns 5 and 6
    }
    Window again;
    EXPECT_DOUBLE_EQ(again.grid().colWidth(5), 20);
    EXPECT_DOUBLE_EQ(again.grid().colWidth(6), 21);
    EXPECT_DOUBLE_EQ(again.grid().colWidth(7), 11);
}

TEST(PaylistWindow, ExcelExportsOfTheListAndTheBankSheet)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Seams seams;
    QList<kw::os::LaunchRequest> opened;
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        opened << r;
        return kw::os::LaunchResult{true, 0, 1};
    });
    const QString saved = g_sBizNo;
    g_sBizNo = "000-00-00000";
    {
        Window win;
        env.boxes().queue(6);
        QTest::keyClick(win.w, Qt::Key_F8);
        EXPECT_EQ(env.boxes().last().text, "엑셀로 자료를 내보내기 하시겠습니까?");
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(QFile::exists(opened[0].program));
        env.boxes().queue(6);
        win.w->btnExcel_Pay->click();
        ASSERT_EQ(opened.size(), 2);
        EXPECT_TRUE(QFile::exists(opened[1].program));
        // A query without records leaves the sheet empty: the export refuses.
        win.w->htDate->setText1("2020-01-01");
        win.w->htDate->setText2("2020-01-31");
        win.w->btnQuery->click();
        win.w->btnExcel_Pay->click();
        EXPECT_TRUE(env.boxes().last().text.startsWith("엑셀로 보낼 데이터가 없습니다."));
        EXPECT_EQ(opened.size(), 2);
    }
    g_sBizNo = saved;
}

// By keyboard and mouse: Space ticks the record of the active row; subtotal and total rows take no
// tick from Space, Shift+arrow or a click.
TEST(PaylistWindow, SpaceTicksRecordRowsOnly)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    Window win;
    QApplication::setActiveWindow(win.w);
    auto& g = win.grid();
    ASSERT_EQ(g.maxRows(), 9);
    ASSERT_TRUE(IsSubTotalRow(g, 4));
    const auto pumpAll = [] {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    };
    const auto clickRow = [&](int col, int row) {
        g.setLeftCol(col > 10 ? 10 : 1);
        pumpAll();
        const QRect r = g.cellRect(col, row);
        ASSERT_FALSE(r.isNull());
        QWidget* vp = g.view()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFrom(&g, r.center()));
        pumpAll();
    };
    const auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        pumpAll();
    };

    clickRow(1, 2);
    ASSERT_EQ(g.activeRow(), 2);
    press(Qt::Key_Space);
    EXPECT_EQ(win.cell(17, 2), "1");
    EXPECT_EQ(win.w->lblCountRec->text(), "1");
    press(Qt::Key_Space);
    EXPECT_EQ(win.cell(17, 2), "");
    EXPECT_EQ(win.w->lblCountRec->text(), "0");
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_EQ(win.cell(17, 3), "1");
    press(Qt::Key_Down);   // March's subtotal
    ASSERT_EQ(g.activeRow(), 4);
    press(Qt::Key_Space);
    EXPECT_EQ(win.cell(17, 4), "");
    EXPECT_EQ(win.w->lblCountRec->text(), "2");

    // Shift+Down from February's subtotal over the total row ticks neither.
    clickRow(1, 8);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(win.cell(17, 8), "");
    EXPECT_EQ(win.cell(17, 9), "");
    // A click on the total row's tick cell neither.
    clickRow(17, 9);
    EXPECT_EQ(win.cell(17, 9), "");
    EXPECT_EQ(win.w->lblCountRec->text(), "2");
    EXPECT_EQ(win.w->TickedRecordRows(), QVector<int>({2, 3}));
}

// A base pay another program left as a text spelling of an infinity ('Infinity', '-Infinity'): the
// record's row and the totals over it show the overflow mark, not 0.
TEST(PaylistWindow, ABasePaySpelledAsInfinityIsMarkedNotZero)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    ListFixture fx;
    for (const char* spelling : {"Infinity", "-Infinity"}) {
        SCOPED_TRACE(spelling);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = '%1' WHERE code = %2").arg(QString::fromUtf8(spelling)).arg(fx.codes[3])), 1);
        Window win;
        auto& g = win.grid();
        ASSERT_EQ(g.maxRows(), 9);
        const int kimRow = g.searchCol(4, 0, 4, "김철수", 0);
        ASSERT_GT(kimRow, 0);
        EXPECT_EQ(g.displayText(5, kimRow).toStdString(), "범위초과");
        EXPECT_EQ(g.displayText(5, 4).toStdString(), "범위초과");   // March's subtotal
        EXPECT_EQ(g.displayText(5, 9).toStdString(), "범위초과");   // the total
        EXPECT_EQ(g.displayText(5, 8).toStdString(), "6,500,000");  // February's subtotal as stored
    }
}

// At 금액소수점수 2 a pay held with three decimals (saved at 3, the option lowered since) shows in its
// row as the pay window and the statements show it, 기본급 beside 실지급액 of the same figure alike,
// and the total adds the figures as shown.
TEST(PaylistWindow, AFigureHeldWithMoreDecimalsShowsAsThePayWindowShowsIt)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 20));
    g_lAmountDecimals = 2;
    const struct {
        const char* name;
        double held;
        const char* shown;
    } cases[] = {{"김철수", 150'000'000.015, "150,000,000.02"}, {"이영희", 272'804'457.835, "272,804,457.84"}};
    for (const auto& c : cases) {
        PaySeed::Pay p;
        p.staffCode = PaySeed::staff(QString::fromUtf8(c.name));
        p.sdate = QStringLiteral("2024-03");
        p.basicost = p.tocost = p.recost = c.held;
        PaySeed::pay(p);
    }
    Window win;
    auto& g = win.grid();
    ASSERT_EQ(g.maxRows(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = g.searchCol(4, 0, 4, QString::fromUtf8(c.name), 0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(g.displayText(5, row).toStdString(), c.shown);    // 기본급
        EXPECT_EQ(g.displayText(14, row).toStdString(), c.shown);   // 실지급액
        EXPECT_EQ(FormatDecimal(c.held, 2, true, true).toStdString(), c.shown);
        EXPECT_EQ(kw::StatementAmountText(c.held, 2).toStdString(), c.shown);
    }
    EXPECT_EQ(g.displayText(5, 3).toStdString(), "422,804,457.86");
    EXPECT_EQ(g.displayText(14, 3).toStdString(), "422,804,457.86");
    g_lAmountDecimals = 0;
}
