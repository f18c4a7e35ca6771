// The cash book window through its widgets: entries typed into the grid by keyboard (date, title
// pick, settlement pick, income and outlay) with the balance column and the totals following, the
// blank-row rules, delete, and the pickers' own behaviour.
#include "../grid_print/WindowOutputs.h"
#include "ClerkAtBoxes.h"
#include "CloseQuestion.h"
#include "OfficeFixtures.h"
#include "MainWindowWith.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "WindowKeys.h"
#include "builders/CashBookBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "office/CashBook.h"
#include "office/ui/frmCashFindAcnt.h"
#include "office/ui/frmCashFindSTL.h"
#include "office/ui/frmCashbook.h"
#include "office/ui/frmCashbookList.h"
#include "office/ui/frmCashbookListSum.h"
#include "controls/HCDate.h"
#include "office/ui/OfficeUi.h"
#include "office/ui/Install.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/modFrmCtrl.h"
#include "shell/frmMain.h"
#include "shell/frmMsgBackUp.h"
#include "shell/frmOption.h"
#include "core/db/modMainMy_Function.h"
#include "controls/HCText.h"
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/os/Launcher.h"
#include "platform/workbook/WorkbookReader.h"
#include <QTest>
#include <QTimer>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

using kw::spread::fpSpread;
using C = frmCashbook::Col;
using printtest::exportedRows;
using printtest::printToPdf;

namespace {
struct CashBookWindow : CashBookFixture {
    fpSpread* g = nullptr;

    void open()
    {
        CashBookFixture::open();
        g = w->spList;
    }
    void press(Qt::Key k) { ::press(k, Qt::NoModifier, g->view()); }
    void typeText(const QString& t) { ::typeText(t, g->view()); }
    QString lastBox() { return env.boxes().count() ? env.boxes().last().text : QString(); }
    // The program's main window with the office menu items, shown; the windows it opens are its children.
    frmMain* showMainWindow()
    {
        return ShowMainWindowWith(kw::office::install);
    }
    // Closes its child windows and deletes it; the next tests' windows stand alone again.
    void closeMainWindow(frmMain* main)
    {
        main->mdiArea()->closeAllSubWindows();
        pump();
        delete main;
        pump();
        kw::ui::setMainWindowFactory({});
    }
    QString cell(int c, int r) const { return g->cellText(c, r); }
    void at(int c, int r)
    {
        // A modal picker that closed leaves no active window on the offscreen platform.
        QApplication::setActiveWindow(w);
        g->setActiveCell(c, r);
        g->setFocus();
        pump();
    }
    long count(const QString& where = QString())
    {
        return GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM cashbook") + where).toLongLong();
    }
};

template <typename T>
bool listedPicker(T* p) { return p->listed(); }
} // namespace

TEST_F(CashBookWindow, OpensWithBroughtForwardAndBlankEntryRow)
{
    Seed::cashEntry(QStringLiteral("2027-01-20"), QStringLiteral("매출"), 10000, 0);
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("식대"), 0, 0);
    open();
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(cell(C::colDate, 1), QStringLiteral("[전기이월]"));
    EXPECT_EQ(cell(C::colBalance, 1), QStringLiteral("10000"));
    EXPECT_EQ(cell(C::colIncome, 2), QString());   // zero amounts show empty
    EXPECT_EQ(cell(C::colBalance, 2), QStringLiteral("10000"));
    EXPECT_EQ(cell(C::colDate, 3), QStringLiteral("2027-02-10"));
    EXPECT_EQ(cell(C::colTypeName, 3), QStringLiteral("현금"));
    EXPECT_EQ(cell(C::colBalance, 3), QString());
    EXPECT_EQ(g->activeCol(), int(C::colAcnt));
    EXPECT_EQ(g->activeRow(), 3);

    // F4 on the brought-forward row or the blank row deletes nothing.
    for (int r : {1, 3}) {
        at(C::colDate, r);
        press(Qt::Key_F4);
        EXPECT_EQ(lastBox(), QStringLiteral("삭제할 자료를 선택하세요."));
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(CashBookWindow, TypingEntriesByKeyboardSavesCellsAndKeepsTheBalance)
{
    const long meal = Seed::account(QStringLiteral("식대"), 1);
    const long bank = Seed::stlType(QStringLiteral("국민은행"), 2);
    Seed::cashEntry(QStringLiteral("2027-01-31"), QStringLiteral("이월"), 1000, 0);
    open();
    ASSERT_EQ(g->maxRows(), 2);

    // An amount before the account is refused.
    at(C::colIncome, 2);
    typeText(QStringLiteral("500"));
    press(Qt::Key_Tab);
    EXPECT_EQ(lastBox(), QStringLiteral("계정을 먼저 입력하세요."));
    EXPECT_EQ(cell(C::colIncome, 2), QString());
    EXPECT_EQ(g->activeCol(), int(C::colAcnt));

    // A day typed into the blank row's date becomes a date and the next blank row's date.
    at(C::colDate, 2);
    typeText(QStringLiteral("5"));
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(C::colDate, 2), QStringLiteral("2027-02-05"));
    EXPECT_EQ(count(), 1);   // nothing written before the account

    // The account typed and left with Tab inserts the entry as typed, without a picker.
    at(C::colAcnt, 2);
    typeText(QStringLiteral("매출"));
    press(Qt::Key_Tab);
    ASSERT_EQ(count(), 2);
    const QString code = cell(C::colCode, 2);
    EXPECT_FALSE(code.isEmpty());
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(cell(C::colDate, 3), QStringLiteral("2027-02-05"));
    EXPECT_EQ(g->activeCol(), int(C::colDetail));
    typeText(QStringLiteral("판매"));
    press(Qt::Key_Tab);
    typeText(QStringLiteral("5000"));
    press(Qt::Key_Return);   // income then Enter: on to the blank row's account
    EXPECT_EQ(g->activeRow(), 3);
    EXPECT_EQ(g->activeCol(), int(C::colAcnt));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT income FROM cashbook WHERE code = ") + code).toDouble(), 5000.0);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT detail FROM cashbook WHERE code = ") + code).toString(), QStringLiteral("판매"));
    EXPECT_EQ(cell(C::colBalance, 2), QStringLiteral("6000"));
    EXPECT_EQ(w->spTotal->cellText(C::colIncome, 1), QStringLiteral("5000"));

    // Part of a title and Enter: the picker lists it; its Enter picks the expense title, which locks
    // the income cell of the row.
    typeText(QStringLiteral("식"));
    onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [](frmCashFindAcnt* p) {
        EXPECT_EQ(p->spList->maxRows(), 1);
        p->spList->setFocus();
        QTest::keyClick(p->spList->view(), Qt::Key_Return);
    });
    press(Qt::Key_Return);
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(cell(C::colAcnt, 3), QStringLiteral("식대"));
    EXPECT_EQ(g->activeCol(), int(C::colDetail));
    g->setCursor(C::colIncome, 3);
    EXPECT_TRUE(g->lock());
    EXPECT_EQ(meal > 0, true);
    at(C::colOutlay, 3);
    typeText(QStringLiteral("1200"));
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(C::colBalance, 3), QStringLiteral("4800"));
    EXPECT_EQ(w->spTotal->cellText(C::colOutlay, 1), QStringLiteral("1200"));

    // The settlement type of a saved entry through its picker.
    at(C::colTypeName, 3);
    typeText(QStringLiteral("국민"));
    onModal<frmCashFindSTL>(listedPicker<frmCashFindSTL>, [](frmCashFindSTL* p) {
        EXPECT_EQ(p->spList->maxRows(), 1);
        QTest::keyClick(p->spList->view(), Qt::Key_Return);
    });
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(C::colType, 3), QString::number(bank));
    EXPECT_EQ(cell(C::colSection, 3), QStringLiteral("통장"));
    EXPECT_EQ(cell(C::colTypeName, 3), QStringLiteral("국민은행"));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT ctype FROM cashbook WHERE AcntName = '식대'")).toLongLong(), bank);

    // Emptying the income of the first entry stores 0 and the balances follow.
    at(C::colIncome, 2);
    press(Qt::Key_Delete);
    press(Qt::Key_Backspace);
    press(Qt::Key_Tab);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT income FROM cashbook WHERE code = ") + code).toDouble(), 0.0);
    EXPECT_EQ(cell(C::colBalance, 2), QStringLiteral("1000"));
    EXPECT_EQ(cell(C::colBalance, 3), QStringLiteral("-200"));

    // Delete: the question, the row goes and the balance below follows.
    at(C::colDetail, 2);
    env.boxes().queue(kw::ui::vbYes);
    press(Qt::Key_F4);
    EXPECT_EQ(lastBox(), QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(count(QStringLiteral(" WHERE code = ") + code), 0);
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(cell(C::colAcnt, 2), QStringLiteral("식대"));
    EXPECT_EQ(cell(C::colBalance, 2), QStringLiteral("-200"));
    EXPECT_EQ(g->operationMode(), kw::spread::OperationMode::Normal);
}

TEST_F(CashBookWindow, CancelledPickRestoresAndInvalidDateIsRefused)
{
    Seed::account(QStringLiteral("식대"), 1);
    const long code = Seed::cashEntry(QStringLiteral("2027-02-02"), QStringLiteral("교통비"), 0, 5000);
    open();
    at(C::colAcnt, 2);
    typeText(QStringLiteral("식"));
    onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [](frmCashFindAcnt* p) { p->btnClose->click(); });
    press(Qt::Key_Return);
    EXPECT_EQ(cell(C::colAcnt, 2), QStringLiteral("교통비"));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT AcntName FROM cashbook WHERE code = %1").arg(code)).toString(), QStringLiteral("교통비"));

    at(C::colDate, 2);
    typeText(QStringLiteral("2027-13-45"));
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(C::colDate, 2), QStringLiteral("2027-02-02"));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sDate FROM cashbook WHERE code = %1").arg(code)).toString(), QStringLiteral("2027-02-02"));

    // Moving into the blank row lands on its account cell.
    at(C::colDetail, 2);
    press(Qt::Key_Down);
    EXPECT_EQ(g->activeRow(), 3);
    EXPECT_EQ(g->activeCol(), int(C::colAcnt));
}

// A date given to the open date cell of an entry, anywhere on its text: dragged in from another
// program and dropped while the cash book is not the active window, or pasted with the caret in the
// middle. A whole date, or a short form read as typing it is read, replaces the cell's date and Enter
// stores it; a text that is no date is refused whole and the entry keeps its date.
TEST_F(CashBookWindow, ADateDroppedOrPastedOnTheOpenDateCellReplacesItsDate)
{
    const long code = Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("교통비"), 0, 5000);
    open();
    enum How { DropFromAnotherProgram, CtrlV };
    const struct {
        How how;
        const char* given;
        const char* date;   // the cell's and the entry's date afterwards
        bool refused;       // names no date: refused whole, with the date message
    } cases[] = {
        {DropFromAnotherProgram, "2026-11-30", "2026-11-30", false},
        {DropFromAnotherProgram, "11-30", "2026-11-30", true},
        {CtrlV, "2027/2/3", "2027-02-03", false},
        {CtrlV, "2027-02-30", "2027-02-03", true},
        // The short forms the cell takes when typed, read as typed.
        {CtrlV, "15", "2027-02-15", false},
        {DropFromAnotherProgram, "1130", "2027-11-30", false},
        {CtrlV, "45", "2027-11-30", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        env.boxes().clear();
        at(C::colDate, 2);
        ASSERT_TRUE(g->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        if (c.how == DropFromAnotherProgram) {
            kwtest::dropFromAnotherProgram(editor, QString::fromLatin1(c.given), kwtest::pointAt(editor, 5));
            ASSERT_TRUE(kwtest::activate(w));
        } else {
            editor->setCursorPosition(5);
            QApplication::clipboard()->setText(QString::fromLatin1(c.given));
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            pump();
        }
        EXPECT_EQ(g->editText(), QString::fromLatin1(c.date));
        if (c.refused) {
            ASSERT_EQ(env.boxes().count(), 1);
            EXPECT_TRUE(lastBox().startsWith(QLatin1Char('[') + QString::fromLatin1(c.given) + QStringLiteral("]는 날짜형식이 아닙니다.")))
                << lastBox().toStdString();
        } else {
            EXPECT_EQ(lastBox(), QString());
        }
        env.boxes().clear();
        press(Qt::Key_Return);
        EXPECT_EQ(lastBox(), QString());
        EXPECT_EQ(cell(C::colDate, 2), QString::fromLatin1(c.date));
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sDate FROM cashbook WHERE code = %1").arg(code)).toString(),
                  QString::fromLatin1(c.date));
    }
}

TEST_F(CashBookWindow, AccountPickerAddsTitlesAndTypePickerGuardsItsTypes)
{
    Seed::account(QStringLiteral("식대"), 1);
    Seed::account(QStringLiteral("매출"), 0);
    {
        frmCashFindAcnt p;
        p.optGubun[0]->setChecked(true);
        p.FillList();
        ASSERT_EQ(p.spList->maxRows(), 1);
        EXPECT_EQ(p.spList->cellText(1, 1), QStringLiteral("매출"));
        p.optGubun[2]->setChecked(true);
        p.setFindWord(QStringLiteral("교통"));
        env.boxes().queue(kw::ui::vbNo);
        p.FillList();   // nothing holds 교통: asked to register, declined
        EXPECT_EQ(env.boxes().last().title, QStringLiteral("계정등록"));
        EXPECT_FALSE(g_bAcntPickerOK);
        EXPECT_TRUE(p.Result().isEmpty());
    }
    {
        frmCashFindAcnt p;
        p.FillList();
        p.spList->setActiveCell(1, 1);
        p.setFindWord(QStringLiteral("교통"));
        onModal<frmCashEditAcnt>([](frmCashEditAcnt*) { return true; }, [](frmCashEditAcnt* e) {
            EXPECT_EQ(e->htField->text(), QStringLiteral("교통"));
            EXPECT_EQ(e->cmbGubun->currentText(), QStringLiteral("지출"));
            e->htField->setText(QStringLiteral("교통's"));
            QTest::keyClick(e, Qt::Key_F2);
        });
        p.ActionAdd();
        ASSERT_EQ(p.spList->maxRows(), 3);
        EXPECT_EQ(p.spList->cellText(1, 3), QStringLiteral("교통's"));   // appended, unsorted
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE name = '교통''s'")).toLongLong(), 1);
        p.PickRow(3);
        EXPECT_EQ(p.Result(), p.spList->cellText(2, 3) + QStringLiteral(" 교통's"));
        EXPECT_EQ(p.Section(), 1);
    }
    const long bank = Seed::stlType(QStringLiteral("신한 카드"), 3);
    Seed::cashEntry(QStringLiteral("2027-01-01"), QStringLiteral("x"), 1, 0, bank);
    frmCashFindSTL s;
    s.FillList();
    ASSERT_EQ(s.spList->maxRows(), 2);
    s.spList->setActiveCell(3, 1);   // 현금
    s.ActionDelete();
    EXPECT_EQ(lastBox(), QStringLiteral("기본코드 '현금'은 삭제 할 수 없습니다."));
    s.spList->setActiveCell(3, 2);
    s.ActionDelete();
    EXPECT_EQ(lastBox(), QStringLiteral("해당 데이터가 「현금출납장」에서 사용중이기 때문에 삭제할 수 없습니다."));
    s.PickRow(2);
    EXPECT_EQ(s.Result(), QStringLiteral("%1 3 신한 카드").arg(bank));
}

TEST_F(CashBookWindow, ListingByAccountHasSubtotalsAndTheTotal)
{
    env.setToday(QDate(2026, 3, 31));
    auto add = [](const char* title, const char* date, double in, double out) {
        Seed::cashEntry(QString::fromLatin1(date), QString::fromUtf8(title), in, out);
    };
    add("A", "2026-03-01", 100, 0);
    add("A", "2026-03-02", 0, 30);
    add("A", "2026-03-02", 50, 0);
    add("B", "2026-03-05", 7, 0);
    add("C", "2026-03-31", 0, 11);
    add("C", "2026-03-31", 0, 22);
    frmCashbookList list;
    const fpSpread& s = *list.spList;
    QStringList col1;
    for (int r = 1; r <= s.maxRows(); ++r) col1 << s.cellText(1, r);
    EXPECT_EQ(col1, (QStringList{"A", "A", "A", "[소 계]", "B", "C", "C", "[소 계]", "[합 계]"}));
    EXPECT_EQ(s.cellText(5, 4), QStringLiteral("150"));
    EXPECT_EQ(s.cellText(6, 4), QStringLiteral("30"));
    EXPECT_EQ(s.cellText(6, 8), QStringLiteral("33"));
    EXPECT_EQ(s.cellText(5, 9), QStringLiteral("157"));
    EXPECT_EQ(s.cellText(6, 9), QStringLiteral("63"));

    list.cmbAcnt->setEditText(QStringLiteral("A"));
    list.RefreshSheet();
    EXPECT_EQ(s.maxRows(), 4);   // one title: no subtotal
    EXPECT_EQ(s.cellText(1, 4), QStringLiteral("[합 계]"));
    list.DTPicker[0]->setText(QStringLiteral("2025-01-01"));
    list.DTPicker[1]->setText(QStringLiteral("2025-01-31"));
    list.RefreshSheet();
    ASSERT_EQ(s.maxRows(), 1);
    EXPECT_EQ(s.cellText(5, 1), QStringLiteral("0"));
}

TEST_F(CashBookWindow, MonthlySumsShowTwelveMonthsAndTheYear)
{
    Seed::cashEntry(QStringLiteral("2019-05-01"), QStringLiteral("x"), 1, 0);
    Seed::cashEntry(QStringLiteral("2024-03-02"), QStringLiteral("x"), 500000, 0);
    Seed::cashEntry(QStringLiteral("2024-03-20"), QStringLiteral("y"), 0, 700000);
    frmCashbookListSum sums;
    EXPECT_EQ(sums.CmbChooseYear->count(), 2);
    EXPECT_EQ(sums.CmbChooseYear->currentText(), QStringLiteral("2024"));
    const fpSpread& s = *sums.spList;
    ASSERT_EQ(s.maxRows(), 13);
    EXPECT_EQ(s.cellText(1, 3), QStringLiteral("3월"));
    EXPECT_EQ(s.cellText(4, 3), QStringLiteral("-200000"));
    EXPECT_EQ(s.cellText(4, 1), QStringLiteral("0"));
    EXPECT_EQ(s.cellText(1, 13), QStringLiteral("[합 계]"));
    EXPECT_EQ(s.cellText(4, 13), QStringLiteral("-200000"));
    ExecuteSQL(QStringLiteral("DELETE FROM cashbook"));
    frmCashbookListSum empty;
    EXPECT_EQ(empty.CmbChooseYear->count(), 11);
    EXPECT_EQ(empty.CmbChooseYear->currentText(), QStringLiteral("2027"));
}

// Entries saved at two amount decimals and shown after 금액소수점수 was lowered to 0: 현금출납
// 집계현황 sums each entry as the cash book shows it, so December's income and outlay are the cash
// book's totals of December, its balance is their difference, and [합 계] is the sum of the months,
// on screen and in the F8 workbook.
TEST_F(CashBookWindow, MonthlySumsAddTheEntriesAsTheCashBookShowsThem)
{
    g_lAmountDecimals = 0;
    Seed::cashEntry(QStringLiteral("2026-11-03"), QStringLiteral("x"), 500.5, 0);
    Seed::cashEntry(QStringLiteral("2026-12-01"), QStringLiteral("x"), 1000.5, 0);
    Seed::cashEntry(QStringLiteral("2026-12-02"), QStringLiteral("x"), 2000.5, 0);
    Seed::cashEntry(QStringLiteral("2026-12-03"), QStringLiteral("y"), 0, 300.5);
    Seed::cashEntry(QStringLiteral("2026-12-04"), QStringLiteral("y"), 0, 200.5);
    open();
    w->DTPicker[0]->setText(QStringLiteral("2026-12-01"));
    w->DTPicker[1]->setText(QStringLiteral("2026-12-31"));
    press(Qt::Key_F5);
    const QString bookIncome = w->spTotal->displayText(C::colIncome, 1), bookOutlay = w->spTotal->displayText(C::colOutlay, 1);
    EXPECT_EQ(bookIncome, QStringLiteral("3,002"));
    EXPECT_EQ(bookOutlay, QStringLiteral("502"));

    frmCashbookListSum sums;
    ASSERT_EQ(sums.CmbChooseYear->currentText(), QStringLiteral("2026"));
    const fpSpread& s = *sums.spList;
    ASSERT_EQ(s.maxRows(), 13);
    EXPECT_EQ(s.displayText(2, 12), bookIncome);
    EXPECT_EQ(s.displayText(3, 12), bookOutlay);
    EXPECT_EQ(s.displayText(4, 12), QStringLiteral("2,500"));
    EXPECT_EQ(s.displayText(2, 11), QStringLiteral("501"));
    EXPECT_EQ(s.displayText(2, 13), QStringLiteral("3,503"));
    EXPECT_EQ(s.displayText(4, 13), QStringLiteral("3,001"));

    const auto rows = exportedRows(sums, env, 4);
    ASSERT_EQ(rows.size(), 1 + 13);
    EXPECT_EQ(rows[13][1].number, 3002);
    EXPECT_EQ(rows[13][3].number, 2500);
    EXPECT_EQ(rows[14][1].number, 3503);
    EXPECT_EQ(rows[14][3].number, 3001);

    // F7: the preview prints the same figures.
    printtest::PdfAnswers pdf;
    printToPdf(sums);
    ASSERT_EQ(pdf.requests.size(), 1);
    const QString text = kwtest::pdfAllText(pdf.last());
    for (const char* figure : {"3,002", "2,500", "3,503", "3,001"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(figure))) << figure << "\n" << text.toStdString();
}

// Entries another program left with an amount stored as no number (a text spelling of an infinity or
// a not-a-number, or a real infinity): the cash book lists them as 범위초과, and 현금출납 집계현황
// marks the month's sums over them and the year's the same, on screen and in the F8 workbook.
TEST_F(CashBookWindow, MonthlySumsOverAnAmountStoredAsNoNumberAreMarked)
{
    Seed::cashEntry(QStringLiteral("2026-11-03"), QStringLiteral("x"), 500, 0);
    Seed::cashEntry(QStringLiteral("2026-12-01"), QStringLiteral("x"), 1000, 0);
    const long odd = Seed::cashEntry(QStringLiteral("2026-12-02"), QStringLiteral("x"), 0, 0);
    for (const char* stored : {"'Infinity'", "'1.#INF'", "'nan'", "'-nan'", "9e999", "'Infinity' || char(10)",
                               "CAST(X'496E66696E69747900' AS TEXT)", "X'496E66696E697479'", "'abc'"}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE cashbook SET income = %1 WHERE code = %2").arg(QString::fromUtf8(stored)).arg(odd)), 1);
        frmCashbookListSum sums;
        const fpSpread& s = *sums.spList;
        ASSERT_EQ(s.maxRows(), 13);
        for (int c : {2, 4}) {
            EXPECT_EQ(s.displayText(c, 12).toStdString(), "범위초과") << c;
            EXPECT_EQ(s.displayText(c, 13).toStdString(), "범위초과") << c;
        }
        EXPECT_EQ(s.displayText(3, 12), QStringLiteral("0"));
        EXPECT_EQ(s.displayText(2, 11), QStringLiteral("500"));
        const auto rows = exportedRows(sums, env, 4);
        ASSERT_EQ(rows.size(), 1 + 13);
        EXPECT_EQ(rows[13][1].displayText().toStdString(), "범위초과");
        EXPECT_EQ(rows[14][3].displayText().toStdString(), "범위초과");
    }
}

// An entry before the period with an amount stored as no number: the balance the cash book brings
// forward over it is marked 범위초과, and so is every running balance after it, never a balance that
// takes the amount for 0 or 1 (or two infinities of one entry for nothing).
TEST_F(CashBookWindow, ABalanceBroughtForwardOverAnAmountStoredAsNoNumberIsMarked)
{
    Seed::cashEntry(QStringLiteral("2026-11-03"), QStringLiteral("x"), 500, 0);
    const long odd = Seed::cashEntry(QStringLiteral("2026-11-04"), QStringLiteral("x"), 0, 0);
    Seed::cashEntry(QStringLiteral("2026-12-01"), QStringLiteral("x"), 1000, 0);
    open();
    w->DTPicker[0]->setText(QStringLiteral("2026-12-01"));
    w->DTPicker[1]->setText(QStringLiteral("2026-12-31"));
    press(Qt::Key_F5);
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->displayText(C::colBalance, 1), QStringLiteral("500"));
    for (const char* stored : {"income = 'Infinity'", "income = '1.#INF'", "income = 'nan'", "outlay = '-nan'",
                               "income = 9e999", "income = 9e999, outlay = 9e999", "income = 'Infinity' || char(10)",
                               "outlay = CAST(X'496E66696E69747900' AS TEXT)", "income = X'496E66696E697479'",
                               "outlay = X'2D496E66696E697479'", "income = 'abc'"}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE cashbook SET income = 0, outlay = 0 WHERE code = %1").arg(odd)), 1);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE cashbook SET %1 WHERE code = %2").arg(QString::fromUtf8(stored)).arg(odd)), 1);
        press(Qt::Key_F5);
        ASSERT_EQ(g->maxRows(), 3);
        EXPECT_EQ(g->displayText(C::colBalance, 1).toStdString(), "범위초과");
        EXPECT_EQ(g->displayText(C::colBalance, 2).toStdString(), "범위초과");
        EXPECT_EQ(g->displayText(C::colIncome, 2), QStringLiteral("1,000"));
    }
}

// Entries kept at more decimals than 금액소수점수 (0) shows: each month opens with the balance the cash
// book shows at the close of the month before, whatever section or settlement type the filter
// chooses (November's four incomes of 1,000.5 show 1,001 each, and December brings them forward so);
// 현금출납 집계현황 sums November the same, and 잔액정리 stores each month's closing balance as shown.
TEST_F(CashBookWindow, EachMonthOpensWithTheClosingBalanceShownForTheMonthBefore)
{
    const long safe = Seed::stlType(QStringLiteral("금고"), 1);
    const long bank = Seed::stlType(QStringLiteral("국민은행"), 2);
    const long card = Seed::stlType(QStringLiteral("신한카드"), 3);
    Seed::cashEntry(QStringLiteral("2026-10-20"), QStringLiteral("매출"), 250.5, 0, 1);
    Seed::cashEntry(QStringLiteral("2026-10-21"), QStringLiteral("식대"), 0, 100.5, card);
    const long novTypes[] = {1, 1, safe, bank};
    for (int i = 0; i < 4; ++i)
        Seed::cashEntry(QStringLiteral("2026-11-0%1").arg(i + 2), QStringLiteral("매출"), 1000.5, 0, novTypes[i]);
    Seed::cashEntry(QStringLiteral("2026-11-20"), QStringLiteral("식대"), 0, 300.5, card);
    Seed::cashEntry(QStringLiteral("2026-11-21"), QStringLiteral("이자"), 0.5, 0, bank);
    Seed::cashEntry(QStringLiteral("2026-12-01"), QStringLiteral("매출"), 10, 0, 1);
    open();

    // The filter chosen by keyboard, as a clerk picks it: the section, then the type of the section.
    auto key = [](QWidget* box, Qt::Key k) {
        QTest::keyClick(box, k);
        pump();
    };
    auto choose = [&](int section, long type) {
        key(w->cmbStlSec, Qt::Key_Home);
        for (int i = 0; i < section; ++i) key(w->cmbStlSec, Qt::Key_Down);
        ASSERT_EQ(w->cmbStlSec->currentIndex(), section);
        key(w->cmbStlDtl, Qt::Key_Home);
        while (w->cmbStlDtl->currentData().toLongLong() != type && w->cmbStlDtl->currentIndex() + 1 < w->cmbStlDtl->count())
            key(w->cmbStlDtl, Qt::Key_Down);
        ASSERT_EQ(w->cmbStlDtl->currentData().toLongLong(), type);
    };
    const struct {
        int section;
        long type;
        const char* decemberOpens;   // November's closing balance as the rows show it
    } cases[] = {
        {0, 0, "3,854"}, {1, 0, "3,254"}, {1, 1, "2,253"}, {1, safe, "1,001"},
        {2, 0, "1,002"}, {2, bank, "1,002"}, {3, 0, "-402"}, {3, card, "-402"},
    };
    const char* months[][2] = {{"2026-10-01", "2026-10-31"}, {"2026-11-01", "2026-11-30"}, {"2026-12-01", "2026-12-31"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "section " << c.section << ", type " << c.type);
        choose(c.section, c.type);
        std::string closing;
        for (const auto& [from, to] : months) {
            SCOPED_TRACE(from);
            w->DTPicker[0]->setText(QString::fromLatin1(from));
            w->DTPicker[1]->setText(QString::fromLatin1(to));
            press(Qt::Key_F5);
            ASSERT_GE(g->maxRows(), 2);
            const std::string opening = g->displayText(C::colBalance, 1).toStdString();
            if (!closing.empty()) EXPECT_EQ(opening, closing);
            closing = g->displayText(C::colBalance, g->maxRows() - 1).toStdString();   // the last entry's, or the opening
            if (QString::fromLatin1(from) == QStringLiteral("2026-12-01")) EXPECT_EQ(opening, c.decemberOpens);
        }
    }

    frmCashbookListSum sums;
    ASSERT_EQ(sums.CmbChooseYear->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(sums.spList->displayText(2, 11), QStringLiteral("4,005"));   // 4 x 1,001 + 1
    EXPECT_EQ(sums.spList->displayText(4, 11), QStringLiteral("3,704"));   // 3,854 - 150

    env.boxes().queue(kw::ui::vbYes);
    QTest::mouseClick(w->btnRecCal, Qt::LeftButton);
    EXPECT_EQ(lastBox(), QStringLiteral("잔액 재정리를 완료 하였습니다."));
    for (const auto& [month, closing] : {std::pair{"2026-10", 150.0}, std::pair{"2026-11", 3854.0}, std::pair{"2026-12", 3864.0}})
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT amount FROM transfer WHERE sMonth = '%1'").arg(QString::fromLatin1(month))).toDouble(),
                  closing)
            << month;
}

// 금액소수점수 changed in the options while the cash book stays open: after F5 the rows show the
// decimals now in force, and December still opens with the balance November's rows close with, as
// does the total the month-end rebuild keeps for November (four incomes of 1,000.5 close November at
// 4,004 whole, 4,002.00 at two decimals).
TEST_F(CashBookWindow, ADecimalsChangeWhileOpenKeepsDecemberOpeningAtNovembersClosing)
{
    for (int i = 0; i < 4; ++i) Seed::cashEntry(QStringLiteral("2026-11-0%1").arg(i + 2), QStringLiteral("매출"), 1000.5, 0);
    const struct {
        int opened, changed;
        const char* closing;
        double stored;
    } cases[] = {{0, 2, "4,002.00", 4002}, {2, 0, "4,004", 4004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "opened at " << c.opened << ", changed to " << c.changed);
        g_lAmountDecimals = c.opened;
        open();
        g_lAmountDecimals = c.changed;   // as the options window sets it when saved
        std::string novemberCloses;
        for (const auto& [from, to] : {std::pair{"2026-11-01", "2026-11-30"}, std::pair{"2026-12-01", "2026-12-31"}}) {
            w->DTPicker[0]->setText(QString::fromLatin1(from));
            w->DTPicker[1]->setText(QString::fromLatin1(to));
            press(Qt::Key_F5);
            ASSERT_GE(g->maxRows(), 2);
            if (novemberCloses.empty()) novemberCloses = g->displayText(C::colBalance, g->maxRows() - 1).toStdString();
        }
        EXPECT_EQ(novemberCloses, c.closing);
        EXPECT_EQ(g->displayText(C::colBalance, 1).toStdString(), novemberCloses);
        env.boxes().queue(kw::ui::vbYes);
        QTest::mouseClick(w->btnRecCal, Qt::LeftButton);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT amount FROM transfer WHERE sMonth = '2026-11'")).toDouble(), c.stored);
        w->close();
        pump();
        w = nullptr;
    }
    g_lAmountDecimals = 0;
}

// At 2 decimals 잔액정리 and an old entry's income typed anew store every month-end balance at the two
// decimals (November closes at 100,000.01 - 97,442.02 = 2,557.99, not 2,557.9899999999907); after
// 금액소수점수 went to 0, the next edit of an old entry stores the rows it moves whole, as the sums of
// the amounts the cash book now shows, where they kept their cents.
TEST_F(CashBookWindow, MonthEndBalancesAreStoredAtTheDecimalsInForce)
{
    g_lAmountDecimals = 2;
    Seed::cashEntry(QStringLiteral("2026-09-30"), QStringLiteral("메모"), 0, 0);
    const long oct = Seed::cashEntry(QStringLiteral("2026-10-05"), QStringLiteral("매출"), 100000.01, 0);
    Seed::cashEntry(QStringLiteral("2026-11-10"), QStringLiteral("매입"), 0, 97442.02);
    open();
    env.boxes().queue(kw::ui::vbYes);
    QTest::mouseClick(w->btnRecCal, Qt::LeftButton);
    EXPECT_EQ(lastBox(), QStringLiteral("잔액 재정리를 완료 하였습니다."));
    EXPECT_EQ(Seed::transferAmounts().toStdString(), "0 100000.01 2557.99");

    w->DTPicker[0]->setText(QStringLiteral("2026-09-01"));
    w->DTPicker[1]->setText(QStringLiteral("2026-11-30"));
    const struct {
        int decimals;
        const char* typed;   // October's new income
        const char* stored;  // September, October, November
        const char* novemberCloses;
    } edits[] = {
        {2, "100000.03", "0 100000.03 2558.01", "2,558.01"},
        {0, "100005", "0 100005 2563", "2,563"},   // 100,005 - 97,442
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        g_lAmountDecimals = e.decimals;   // as the options window sets it when saved
        press(Qt::Key_F5);
        ASSERT_EQ(g->maxRows(), 5);
        ASSERT_EQ(cell(C::colCode, 3), QString::number(oct));
        at(C::colIncome, 3);
        typeText(QString::fromLatin1(e.typed));
        press(Qt::Key_Tab);
        EXPECT_EQ(Seed::transferAmounts().toStdString(), e.stored);
        EXPECT_EQ(g->displayText(C::colBalance, 4).toStdString(), e.novemberCloses);
    }
}

// An amount typed into the cash book with 금액소수점수 at 2 keeps every key its cell takes: a third
// decimal, or a digit past 999,999,999,999, is refused as it is typed, where the cell took it and
// then rounded it away or dropped the whole amount when the edit ended; what the cell shows is what
// is stored.
TEST_F(CashBookWindow, ATypedAmountKeepsTheKeysItsCellTakes)
{
    g_lAmountDecimals = 2;
    const long entry = Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 5000, 0);
    open();
    int row = 0;
    for (int r = 1; r <= g->maxRows() && row == 0; ++r)
        if (cell(C::colCode, r) == QString::number(entry)) row = r;
    ASSERT_GT(row, 0);
    const struct {
        const char* typed;
        const char* editor;   // the text in the open cell after the keys
        const char* shown;
        const char* stored;
    } cases[] = {
        {"1234567890.456", "1234567890.45", "1,234,567,890.45", "1234567890.45"},
        {"9999999999999", "999999999999", "999,999,999,999.00", "999999999999.00"},
        {"12a.3-4", "12.34", "12.34", "12.34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        at(C::colIncome, row);
        typeText(QString::fromLatin1(c.typed));
        EXPECT_TRUE(g->isEditing());
        EXPECT_EQ(g->editText().toStdString(), c.editor);
        press(Qt::Key_Tab);
        EXPECT_EQ(g->displayText(C::colIncome, row).toStdString(), c.shown);
        const double stored = GetSQLValue(QStringLiteral("SELECT income FROM cashbook WHERE code = %1").arg(entry)).toDouble();
        EXPECT_EQ(QString::number(stored, 'f', 2).toStdString(), c.stored);
    }
    g_lAmountDecimals = 0;
}

// The totals grid under the list shows its sums whole, also for a month of large amounts; a column
// widened for its total is widened in the list above as well, so both stay in line.
TEST_F(CashBookWindow, TheTotalsShowWholeInLineWithTheList)
{
    for (const char* day : {"2027-02-03", "2027-02-04"})
        Seed::cashEntry(QString::fromLatin1(day), QStringLiteral("매출"), 955'000'000, 933'000'000);
    open();
    fpSpread* total = w->spTotal;
    for (int c : {int(C::colIncome), int(C::colOutlay)}) {
        SCOPED_TRACE(c);
        ASSERT_EQ(total->displayText(c, 1), c == C::colIncome ? QStringLiteral("1,910,000,000") : QStringLiteral("1,866,000,000"));
        const QRect cell = total->cellRect(c, 1);
        ASSERT_FALSE(cell.isNull());
        EXPECT_GE(cell.width(), kw::spread::cellTextPixels(*total, c, 1));
        EXPECT_EQ(total->colWidth(c), g->colWidth(c));
    }
}

TEST_F(CashBookWindow, MenuItemOpensTheCashBookInTheMainWindow)
{
    frmMain* main = showMainWindow();
    ASSERT_NE(main, nullptr);
    QAction* item = main->menuItem(QStringLiteral("mnuCashbook"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(main->toolbarButton(12)->isEnabled());
    main->runItem(QStringLiteral("mnuCashbook"));
    pump();
    auto* book = kw::ui::FindForm<frmCashbook>();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(kw::ui::MdiFrame(book) != nullptr);
    main->runItem(QStringLiteral("mnuCashbook"));   // brought to the front, not opened twice
    pump();
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    SetMainMenuAction(QStringLiteral("mnuCashbook"), {});
    closeMainWindow(main);
}

// 닫기, by a click or Alt+C, closes a child window of the main window frame and all, as the frame's
// close box does: no empty frame stays behind, and the next opening shows one new window.
TEST_F(CashBookWindow, CloseButtonClosesTheChildWindowWithItsFrame)
{
    frmMain* main = showMainWindow();
    ASSERT_NE(main, nullptr);
    QMdiArea* area = main->mdiArea();
    const struct {
        const char* item;
        bool altC;
    } cases[] = {{"mnuCashbook", false}, {"mnuCashbook", true}, {"mnuSchedule", false}, {"mnuSchedule", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.altC ? " Alt+C" : " click"));
        main->runItem(QString::fromLatin1(c.item));
        pump();
        ASSERT_EQ(area->subWindowList().size(), 1);
        QPointer<QMdiSubWindow> frame = area->subWindowList().first();
        QPointer<QWidget> form = frame->widget();
        ASSERT_TRUE(form);
        auto* close = form->findChild<QPushButton*>(QStringLiteral("btnClose"));
        ASSERT_NE(close, nullptr);
        if (c.altC) {
            QApplication::setActiveWindow(main);
            area->setActiveSubWindow(frame);
            QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        } else {
            QTest::mouseClick(close, Qt::LeftButton);
        }
        // A mnemonic clicks its button a moment later, as a click seen on the screen.
        kwtest::waitUntil([&frame] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return frame.isNull();
        });
        EXPECT_TRUE(area->subWindowList().isEmpty());
        EXPECT_TRUE(frame.isNull());
        EXPECT_TRUE(form.isNull());
    }
    SetMainMenuAction(QStringLiteral("mnuCashbook"), {});
    SetMainMenuAction(QStringLiteral("mnuSchedule"), {});
    closeMainWindow(main);
}

// A detail still being typed when the clerk quits is in the data before the exit backup question
// comes up, so the backup taken from that question holds it too.
TEST_F(CashBookWindow, ACellBeingTypedAtQuitIsStoredBeforeTheExitBackup)
{
    const long code = Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("식대"), 0, 5000);
    frmMain* main = showMainWindow();
    ASSERT_NE(main, nullptr);
    main->runItem(QStringLiteral("mnuCashbook"));
    pump();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    auto* book = qobject_cast<frmCashbook*>(main->mdiArea()->subWindowList().first()->widget());
    ASSERT_NE(book, nullptr);
    g = book->spList;
    QApplication::setActiveWindow(main);
    g->setActiveCell(C::colDetail, 2);
    g->setFocus();
    pump();
    typeText(QStringLiteral("quit"));
    ASSERT_TRUE(g->isEditing());

    QString storedAtQuestion = QStringLiteral("(no exit question)");
    onModal<frmMsgBackUp>([](frmMsgBackUp*) { return true; }, [&](frmMsgBackUp* box) {
        storedAtQuestion = GetSQLValue(QStringLiteral("SELECT detail FROM cashbook WHERE code = ") + QString::number(code)).toString();
        box->reject();   // Esc: the program stays open
    });
    main->close();
    pump();
    EXPECT_EQ(storedAtQuestion, QStringLiteral("quit"));
    EXPECT_TRUE(main->isVisible());
    SetMainMenuAction(QStringLiteral("mnuCashbook"), {});
    closeMainWindow(main);
}

// An income title picked for an entry of an expense moves the amount to the income side; the
// expense side then holds 0 and shows an empty cell, as every amount of 0 does.
TEST_F(CashBookWindow, AnAmountMovedByATitleLeavesAnEmptyCell)
{
    Seed::account(QStringLiteral("매출"), 0);
    const long code = Seed::cashEntry(QStringLiteral("2027-02-02"), QStringLiteral("기타"), 0, 5000);
    open();
    at(C::colAcnt, 2);
    typeText(QStringLiteral("매"));
    onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [](frmCashFindAcnt* p) {
        ASSERT_EQ(p->spList->maxRows(), 1);
        QTest::keyClick(p->spList->view(), Qt::Key_Return);
    });
    press(Qt::Key_Return);
    EXPECT_EQ(cell(C::colAcnt, 2), QStringLiteral("매출"));
    EXPECT_EQ(cell(C::colIncome, 2), QStringLiteral("5000"));
    EXPECT_EQ(cell(C::colOutlay, 2), QString());
    EXPECT_EQ(g->displayText(C::colOutlay, 2), QString());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT income FROM cashbook WHERE code = %1").arg(code)).toDouble(), 5000.0);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT outlay FROM cashbook WHERE code = %1").arg(code)).toDouble(), 0.0);

    // A 0 typed into an amount is stored and shown as an empty cell as well.
    at(C::colIncome, 2);
    typeText(QStringLiteral("0"));
    press(Qt::Key_Tab);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT income FROM cashbook WHERE code = %1").arg(code)).toDouble(), 0.0);
    EXPECT_EQ(cell(C::colIncome, 2), QString());
}

// Enter and Tab go on to the next cell the clerk may type in, past the amount cell a title closed
// and the balance: on an expense row Enter after 내역 reaches 지출, so the amount typed next is
// stored, and Enter after it the blank row; on an income row Tab after the income goes on to the
// blank row; Shift+Tab goes back past them.
TEST_F(CashBookWindow, EnterAndTabSkipTheCellsThatTakeNoKeys)
{
    Seed::account(QStringLiteral("식대"), 1);
    Seed::account(QStringLiteral("매출"), 0);
    open();
    auto pick = [this](const char* word) {
        typeText(QString::fromUtf8(word));
        onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [](frmCashFindAcnt* p) {
            ASSERT_EQ(p->spList->maxRows(), 1);
            QTest::keyClick(p->spList->view(), Qt::Key_Return);
        });
        press(Qt::Key_Return);
    };
    const struct {
        const char* word;    // picks the title
        const char* title;
        Qt::Key key;         // after the description and after the amount
        int amountCol;       // where the key after the description leads
        const char* stored;  // the column the amount is stored in
    } rows[] = {{"식", "식대", Qt::Key_Return, C::colOutlay, "outlay"}, {"매", "매출", Qt::Key_Tab, C::colIncome, "income"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        const int row = g->activeRow();
        pick(r.word);
        ASSERT_EQ(g->activeCol(), int(C::colDetail));
        typeText(QStringLiteral("내역"));
        press(r.key);
        EXPECT_EQ(g->activeCol(), r.amountCol);
        typeText(QStringLiteral("1200"));
        press(r.key);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT %1 FROM cashbook WHERE AcntName = '%2'").arg(QString::fromLatin1(r.stored), QString::fromUtf8(r.title)))
                      .toDouble(),
                  1200.0);
        EXPECT_EQ(g->activeRow(), row + 1);
        EXPECT_EQ(g->activeCol(), int(C::colAcnt));
    }

    at(C::colDate, 4);
    ::press(Qt::Key_Backtab, Qt::ShiftModifier, g->view());
    EXPECT_EQ(g->activeRow(), 3);
    EXPECT_EQ(g->activeCol(), int(C::colIncome));
}

// The pickers' own keys work with the focus on their list, as their panel says: F2 adds, F3 edits,
// F4 deletes. In 결제구분 선택/관리, which has no buttons for them, they are the only way to a new
// 통장 or 카드 type.
TEST_F(CashBookWindow, PickerKeysWorkWithTheFocusOnTheList)
{
    Seed::account(QStringLiteral("식대"), 1);
    open();
    at(C::colAcnt, 2);
    onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [this](frmCashFindAcnt* p) {
        QApplication::setActiveWindow(p);
        QWidget* list = p->spList->view();
        list->setFocus();
        onModal<frmCashEditAcnt>([](frmCashEditAcnt* e) { return e->isVisible(); }, [](frmCashEditAcnt* e) {
            QApplication::setActiveWindow(e);
            EXPECT_EQ(e->windowTitle(), QStringLiteral("새 계정 등록"));
            e->htField->setText(QStringLiteral("사무용품"));
            QTest::keyClick(e->htField, Qt::Key_F2);
        });
        QTest::keyClick(list, Qt::Key_F2);
        ASSERT_EQ(p->spList->maxRows(), 2);
        EXPECT_EQ(p->spList->activeRow(), 2);
        QApplication::setActiveWindow(p);
        onModal<frmCashEditAcnt>([](frmCashEditAcnt* e) { return e->isVisible(); }, [](frmCashEditAcnt* e) {
            QApplication::setActiveWindow(e);
            EXPECT_EQ(e->windowTitle(), QStringLiteral("기존계정 수정"));
            EXPECT_EQ(e->htField->text(), QStringLiteral("사무용품"));
            e->htField->setText(QStringLiteral("비품"));
            QTest::keyClick(e->htField, Qt::Key_F2);
        });
        QTest::keyClick(list, Qt::Key_F3);
        EXPECT_EQ(p->spList->cellText(1, 2), QStringLiteral("비품"));
        QApplication::setActiveWindow(p);
        p->spList->setActiveCell(1, 1);
        env.boxes().queue(kw::ui::vbYes);
        QTest::keyClick(list, Qt::Key_F4);
        EXPECT_EQ(lastBox(), QStringLiteral("[식대]를 정말로 삭제 하시겠습니까?"));
        p->btnClose->click();
    });
    press(Qt::Key_F6);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM accounts")).toLongLong(), 1);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT name FROM accounts")).toString(), QStringLiteral("비품"));

    // 결제구분: a card type registered by F2 from the list and picked at once.
    at(C::colTypeName, 2);
    typeText(QStringLiteral("신한"));
    onModal<frmCashFindSTL>(listedPicker<frmCashFindSTL>, [](frmCashFindSTL* p) {
        QApplication::setActiveWindow(p);
        QWidget* list = p->spList->view();
        list->setFocus();
        onModal<frmCashEditSTL>([](frmCashEditSTL* e) { return e->isVisible(); }, [](frmCashEditSTL* e) {
            QApplication::setActiveWindow(e);
            e->cmbGubun->setCurrentIndex(2);   // 카드
            e->htField->setText(QStringLiteral("신한카드"));
            QTest::keyClick(e->htField, Qt::Key_F2);
        });
        QTest::keyClick(list, Qt::Key_F2);
        ASSERT_EQ(p->spList->maxRows(), 2);
        QApplication::setActiveWindow(p);
        QTest::keyClick(list, Qt::Key_Return);
    });
    press(Qt::Key_Tab);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT `section` FROM stltypes WHERE name = '신한카드'")).toLongLong(), 3);
    EXPECT_EQ(cell(C::colSection, 2), QStringLiteral("카드"));
    EXPECT_EQ(cell(C::colTypeName, 2), QStringLiteral("신한카드"));
}

// After the question for a title nobody has registered yet (예, then F2 in the editor), the focus is
// back in the cash book's grid on the cell its frame shows: what is typed next goes there.
TEST_F(CashBookWindow, AfterRegisteringANewTitleTypingGoesToTheGrid)
{
    open();
    at(C::colAcnt, 2);
    typeText(QStringLiteral("사무용품"));
    env.boxes().queue(kw::ui::vbYes);   // "등록된 계정이 없습니다. 지금 계정을 등록하시겠습니까?"
    onModal<frmCashEditAcnt>([](frmCashEditAcnt* e) { return e->isVisible(); }, [](frmCashEditAcnt* e) {
        QApplication::setActiveWindow(e);
        EXPECT_EQ(e->htField->text(), QStringLiteral("사무용품"));
        e->htField->setText(QStringLiteral("사무용품"));   // saved either way, so the test goes on
        QTest::keyClick(e->htField, Qt::Key_F2);
    });
    press(Qt::Key_Return);
    pump();
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE name = '사무용품'")).toLongLong(), 1);
    ASSERT_EQ(count(QStringLiteral(" WHERE AcntName = '사무용품'")), 1);
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), int(C::colDetail));
    EXPECT_EQ(QApplication::activeWindow(), w);
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f == g->view() || g->isAncestorOf(f));
    for (QChar c : QStringLiteral("문구")) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        pump();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    pump();
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT detail FROM cashbook WHERE AcntName = '사무용품'")).toString(), QStringLiteral("문구"));
}

// A title no account has, typed into the blank row and looked up with Enter: the picker asks once
// whether to register one, and 아니요 ends it there: the entry is stored with the typed title, and
// the clerk goes on typing in the grid. The boxes are real dialogs.
TEST_F(CashBookWindow, AnUnknownTitleAsksOnceAndNoStoresTheTypedTitle)
{
    Seed::account(QStringLiteral("식대"), 1);
    open();
    kwtest::Clerk clerk({{QStringLiteral("등록된 계정이 없습니다."), kwtest::Clerk::ClickNo}});
    at(C::colAcnt, 2);
    typeText(QStringLiteral("잡비"));
    press(Qt::Key_Return);
    clerk.waitUntilAnswered();
    EXPECT_EQ(clerk.seen, QStringList{QStringLiteral("등록된 계정이 없습니다.\n지금 계정을 등록하시겠습니까?")});
    EXPECT_EQ(count(QStringLiteral(" WHERE AcntName = '잡비'")), 1);
    EXPECT_EQ(count(), 1);
    ASSERT_EQ(g->maxRows(), 3);   // a new blank row under the entry
    EXPECT_EQ(cell(C::colAcnt, 2), QStringLiteral("잡비"));
    EXPECT_FALSE(cell(C::colCode, 2).isEmpty());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM accounts")).toLongLong(), 1);
    // The clerk goes on typing the detail of the entry.
    QApplication::setActiveWindow(w);   // a closed modal window leaves no active window offscreen
    pump();
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f && (f == g->view() || g->isAncestorOf(f)));
    EXPECT_EQ(g->activeRow(), 2);
    EXPECT_EQ(g->activeCol(), int(C::colDetail));
    typeText(QStringLiteral("x"));
    press(Qt::Key_Tab);
    clerk.waitUntilAnswered();
    EXPECT_EQ(clerk.seen.size(), 1);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT detail FROM cashbook WHERE AcntName = '잡비'")).toString(), QStringLiteral("x"));
}

// A data folder without account titles: the account look-up of the blank row (Return or F12 in its
// account cell, the 계정 button, F6) finds none and asks to register one. Backing out of it with
// nothing typed (아니요, Esc, or 예 with the editor closed unsaved and the picker closed) stores
// nothing, round after round: the rows, balances and totals stay as they were and the blank row
// stays blank. A saved entry's title emptied and looked up the same way keeps its title. The boxes
// are real dialogs.
TEST_F(CashBookWindow, BackingOutOfTheAccountLookUpStoresNoBlankEntry)
{
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 10000, 0);
    open();
    ASSERT_EQ(g->maxRows(), 3);
    const auto shownRows = [this] {
        QStringList rows;
        for (int r = 1; r <= g->maxRows(); ++r) {
            QStringList cells;
            for (int c = C::colCode; c <= C::colBalance; ++c) cells << g->displayText(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        for (int c = C::colIncome; c <= C::colOutlay; ++c) rows << w->spTotal->displayText(c, 1);
        return rows.join(QLatin1Char(';')).toStdString();
    };
    const std::string shownBefore = shownRows();

    enum class Reach { Return, F12ThenTab, AccountButton, F6 };
    enum class Out { No, Esc, YesThenClose, YesThenCloseBox };
    const struct {
        const char* what;
        Reach reach;
    } reaches[] = {{"Return", Reach::Return}, {"F12, Tab", Reach::F12ThenTab}, {"계정 button", Reach::AccountButton}, {"F6", Reach::F6}};
    const struct {
        const char* what;
        Out out;
    } outs[] = {{"아니요", Out::No}, {"Esc", Out::Esc}, {"예, nothing registered, 닫기", Out::YesThenClose},
                {"예, nothing registered, close box", Out::YesThenCloseBox}};
    const QString asked = QStringLiteral("등록된 계정이 없습니다.");
    const QString pickAsked = QStringLiteral("리스트에서 계정을 선택하세요.");
    for (const auto& reach : reaches)
        for (const auto& out : outs) {
            SCOPED_TRACE(std::string(reach.what) + " / " + out.what);
            const bool yes = out.out == Out::YesThenClose || out.out == Out::YesThenCloseBox;
            kwtest::Clerk clerk({{asked, out.out == Out::No ? kwtest::Clerk::ClickNo : yes ? kwtest::Clerk::ClickYes : kwtest::Clerk::Escape},
                                 {pickAsked, kwtest::Clerk::Enter}});
            if (yes) {
                onModal<frmCashEditAcnt>([](frmCashEditAcnt* e) { return e->isVisible(); },
                                         [](frmCashEditAcnt* e) { e->btnClose->click(); });
                onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [o = out.out](frmCashFindAcnt* p) {
                    if (o == Out::YesThenClose) p->btnClose->click();
                    else p->close();
                });
            }
            at(C::colAcnt, g->maxRows());   // the blank row's account cell
            switch (reach.reach) {
            case Reach::Return: press(Qt::Key_Return); break;
            case Reach::F12ThenTab:
                press(Qt::Key_F12);
                press(Qt::Key_Tab);
                break;
            case Reach::AccountButton: QTest::mouseClick(w->btnAccount, Qt::LeftButton); break;
            case Reach::F6: press(Qt::Key_F6); break;
            }
            clerk.waitUntilAnswered();
            ASSERT_TRUE(kwtest::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
            pump();
            EXPECT_EQ(clerk.seen.value(0), asked + QStringLiteral("\n지금 계정을 등록하시겠습니까?"));
            EXPECT_EQ(clerk.seen.size(), yes ? 2 : 1);
            EXPECT_EQ(count(), 1);
            EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM accounts")).toLongLong(), 0);
            EXPECT_EQ(shownRows(), shownBefore);
        }
    // A saved entry's title emptied and looked up, then 아니요: the entry keeps its title.
    {
        kwtest::Clerk clerk({{asked, kwtest::Clerk::ClickNo}});
        at(C::colAcnt, 2);
        press(Qt::Key_Backspace);
        ASSERT_TRUE(g->isEditing());
        ASSERT_EQ(g->editText(), QString());
        press(Qt::Key_Return);
        clerk.waitUntilAnswered();
        EXPECT_EQ(clerk.seen.size(), 1);
        EXPECT_EQ(count(QStringLiteral(" WHERE AcntName = '매출'")), 1);
        EXPECT_EQ(shownRows(), shownBefore);
    }
    // A title typed afterwards still makes the entry.
    at(C::colAcnt, 3);
    typeText(QStringLiteral("잡비"));
    press(Qt::Key_Tab);
    EXPECT_EQ(count(QStringLiteral(" WHERE AcntName = '잡비' AND sDate = '2027-02-10'")), 1);
    EXPECT_EQ(g->maxRows(), 4);
}

// Esc in a cell being typed puts back what the cell held when the edit began and stores nothing: an
// amount overtyped in a saved entry (the balances after it stay), its detail and date, a title whose
// look-up F12 asked for (no picker opens), the blank row's title (no entry is made). The next Esc is
// the window's, which has no use for it. The same typing ended with Tab is stored.
TEST_F(CashBookWindow, EscPutsBackWhatTheCellHeldAndStoresNothing)
{
    struct Decimals {
        Decimals() { g_lAmountDecimals = 2; }
        ~Decimals() { g_lAmountDecimals = 0; }
    } decimals;
    Seed::account(QStringLiteral("식대"), 1);
    QList<long> codes;
    codes << Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 100000.01, 0, 1, QStringLiteral("sale"));
    codes << Seed::cashEntry(QStringLiteral("2027-02-04"), QStringLiteral("매입"), 0, 97442.02, 1, QStringLiteral("parts"));
    codes << Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("식대"), 0, 1000);
    open();
    ASSERT_EQ(g->maxRows(), 5);
    ASSERT_EQ(g->displayText(C::colOutlay, 3), QStringLiteral("97,442.02"));
    const auto storedRows = [&] {
        QStringList rows;
        for (long code : codes)
            rows << GetSQLValue(QStringLiteral("SELECT sDate & '|' & AcntName & '|' & detail & '|' & income & '|' & outlay"
                                               " FROM cashbook WHERE code = %1").arg(code)).toString();
        return rows.join(QLatin1Char(';')).toStdString();
    };
    const auto shownRows = [this] {
        QStringList rows;
        for (int r = 1; r <= g->maxRows(); ++r) {
            QStringList cells;
            for (int c = C::colDate; c <= C::colBalance; ++c) cells << g->displayText(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';')).toStdString();
    };
    const std::string storedBefore = storedRows(), shownBefore = shownRows();
    // A picker that opened is closed at once and counted.
    int pickers = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<frmCashFindAcnt*>(QApplication::activeModalWidget())) {
            ++pickers;
            p->btnClose->click();
        }
    });
    closer.start(5);

    const struct {
        const char* what;
        int col, row;
        bool f12;
        const char* typed;
    } cases[] = {{"an amount overtyped", C::colOutlay, 3, false, "5"},
                 {"a detail", C::colDetail, 2, false, "lunch"},
                 {"a date", C::colDate, 2, false, "15"},
                 {"a title looked up with F12", C::colAcnt, 3, true, "x"},
                 {"the blank row's title", C::colAcnt, 5, false, "교통"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        at(c.col, c.row);
        ASSERT_TRUE(g->isEditing());
        if (c.f12) press(Qt::Key_F12);
        typeText(QString::fromUtf8(c.typed));
        ASSERT_EQ(g->editText(), QString::fromUtf8(c.typed));
        press(Qt::Key_Escape);
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(shownRows(), shownBefore);
        EXPECT_EQ(storedRows(), storedBefore);
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(pickers, 0);
        EXPECT_EQ(env.boxes().count(), 0);

        press(Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(shownRows(), shownBefore);
    }

    at(C::colOutlay, 3);
    typeText(QStringLiteral("5"));
    press(Qt::Key_Tab);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT outlay FROM cashbook WHERE code = %1").arg(codes[1])).toDouble(), 5);
    EXPECT_EQ(g->displayText(C::colBalance, 3), QStringLiteral("99,995.01"));
}

// A date typed into a period box is taken whole, year included, or refused with the date message;
// the listing then runs over the period the boxes show.
TEST_F(CashBookWindow, PeriodBoxesTakeATypedDateWhole)
{
    Seed::cashEntry(QStringLiteral("2024-05-10"), QStringLiteral("매출"), 700, 0);
    Seed::cashEntry(QStringLiteral("2025-05-10"), QStringLiteral("매출"), 300, 0);
    open();
    HCDate* from = w->DTPicker[0];
    const struct {
        const char* typed;
        bool tabIn;   // arrives by Tab (the date selected), else a click before its first digit
        const char* shown;
        const char* message;
    } cases[] = {
        {"2024-05-05", true, "2024-05-05", nullptr},
        {"20240505", false, "2024-05-05", nullptr},
        {"2024-02-30", true, "2027-02-10", "날짜의 입력형식이 잘못 되었거나,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        from->setText(QStringLiteral("2025-12-25"));
        w->DTPicker[1]->setText(QStringLiteral("2025-12-31"));
        QApplication::setActiveWindow(w);
        g->setFocus();
        pump();
        if (c.tabIn) {
            from->meDate->setFocus(Qt::TabFocusReason);
        } else {
            from->meDate->setFocus(Qt::MouseFocusReason);
            from->meDate->setCursorPosition(0);
        }
        pump();
        QTest::keyClicks(from->meDate, QString::fromLatin1(c.typed));
        const int before = env.boxes().count();
        press(Qt::Key_F5);
        EXPECT_EQ(from->Text(), QString::fromLatin1(c.shown));
        if (c.message) {
            ASSERT_EQ(env.boxes().count(), before + 1);
            EXPECT_TRUE(lastBox().startsWith(QString::fromUtf8(c.message)));
            continue;
        }
        EXPECT_EQ(env.boxes().count(), before);
        // 2024-05-05 to 2025-12-31: the 2024 entry is listed, none brought forward.
        ASSERT_EQ(g->maxRows(), 4);
        EXPECT_EQ(cell(C::colBalance, 1), QStringLiteral("0"));
        EXPECT_EQ(cell(C::colDate, 2), QStringLiteral("2024-05-10"));
        EXPECT_EQ(cell(C::colBalance, 3), QStringLiteral("1000"));
    }
}

// The title box asks before a close drops a typed name: 닫기 (clicked or Alt+C) and Esc each ask once, 아니요
// keeps the name and the caret in it, 예 closes and stores nothing. A title opened for a change and
// left as stored closes at once.
TEST_F(CashBookWindow, TheTitleBoxAsksBeforeAClosingDropsATypedName)
{
    const QString question = QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?");
    Seed::account(QStringLiteral("식대"), 1);
    frmCashFindAcnt p;
    p.show();
    QApplication::setActiveWindow(&p);
    pump();
    ASSERT_TRUE(p.listed());
    bool closedAtLast = false;
    onModal<frmCashEditAcnt>([](frmCashEditAcnt* e) { return e->isVisible(); }, [&](frmCashEditAcnt* e) {
        QApplication::setActiveWindow(e);
        ASSERT_TRUE(e->htField->hasFocus());
        ::typeText(QStringLiteral("교통비"));
        kwtest::expectEachCloseAsks(env.boxes(), e, e->htField, e->btnClose, question, [e] {
            EXPECT_EQ(e->htField->text(), QStringLiteral("교통비"));
            EXPECT_TRUE(e->htField->hasFocus());
        });
        env.boxes().queue(kw::ui::vbYes);
        QTest::keyClick(e->htField, Qt::Key_Escape);
        pump();
        closedAtLast = !e->isVisible();
    });
    QTest::keyClick(p.spList->view(), Qt::Key_F2);
    pump();
    EXPECT_TRUE(closedAtLast);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM accounts")).toLongLong(), 1);

    // F3 on 식대, nothing changed: 닫기 closes without a question.
    int boxes = -1;
    bool closed = false;
    onModal<frmCashEditAcnt>([](frmCashEditAcnt* e) { return e->isVisible(); }, [&](frmCashEditAcnt* e) {
        QApplication::setActiveWindow(e);
        boxes = env.boxes().count();
        QTest::keyClick(e->htField, Qt::Key_C, Qt::AltModifier);
        kwtest::waitForKeyClicks();
        pump();
        closed = !e->isVisible();
        if (!closed) e->done(QDialog::Rejected);
    });
    QApplication::setActiveWindow(&p);
    p.spList->setActiveCell(1, 1);
    QTest::keyClick(p.spList->view(), Qt::Key_F3);
    pump();
    EXPECT_TRUE(closed);
    EXPECT_EQ(env.boxes().count(), boxes);
    p.btnClose->click();
}

// A write of the grid that the database refuses (an amount, a title, a new entry, a deletion) stops
// with the one error box under the handler's words, whatever refused it: a named pipe put at the
// main database's journal place (the box names it) or a statement the database aborts. The entries
// stay as stored and the grid shows them so; once the cause is gone the same typing is stored.
TEST_F(CashBookWindow, AWriteTheDatabaseRefusesShowsOneBox)
{
    Seed::account(QStringLiteral("매입"), 1);
    const long code = Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 1000, 0);
    open();
    ASSERT_EQ(g->maxRows(), 3);
    const QString journal = QFileInfo(QDir(env.dataFolder()).filePath(QStringLiteral("dbMain.mdb"))).canonicalFilePath() +
                            QStringLiteral("-journal");
    const QString stored = QStringLiteral("SELECT AcntName || ' ' || income FROM cashbook WHERE code = %1").arg(code);
    const struct {
        const char* what;
        std::function<void()> act;
        int questions;   // asked before the write
    } writes[] = {
        {"an amount", [&] { at(C::colIncome, 2); typeText(QStringLiteral("1500")); press(Qt::Key_Tab); }, 0},
        {"a title", [&] { at(C::colAcnt, 2); typeText(QStringLiteral("매입")); press(Qt::Key_Tab); }, 0},
        {"a new entry", [&] { at(C::colAcnt, 3); typeText(QStringLiteral("매입")); press(Qt::Key_Tab); }, 0},
        {"a deletion", [&] { at(C::colDetail, 2); env.boxes().queue(kw::ui::vbYes); press(Qt::Key_F4); }, 1},
    };
    const struct {
        const char* what;
        std::function<void()> make, clear;
        QString told;
    } causes[] = {
        {"a named pipe at the journal's place",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0); },
         [&] { ASSERT_TRUE(QFile::remove(journal)); }, journal},
        {"an aborted statement",
         [&] {
             for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                 ASSERT_EQ(sqlite3_exec(g_cnMain->handle(),
                                        QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON cashbook BEGIN SELECT RAISE(ABORT, 'no writes'); END")
                                            .arg(QLatin1String(when)).toUtf8().constData(), nullptr, nullptr, nullptr),
                           SQLITE_OK);
         },
         [&] {
             for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                 ASSERT_EQ(sqlite3_exec(g_cnMain->handle(), QStringLiteral("DROP TRIGGER refuse_%1").arg(QLatin1String(when)).toUtf8().constData(),
                                        nullptr, nullptr, nullptr),
                           SQLITE_OK);
         },
         QStringLiteral("no writes")},
    };
    for (const auto& cause : causes) {
        for (const auto& write : writes) {
            SCOPED_TRACE(std::string(cause.what) + ", " + write.what);
            cause.make();
            kwtest::untilTheLoopWaits();   // the clerk's next action
            env.boxes().clear();
            write.act();
            ASSERT_EQ(env.boxes().count(), write.questions + 1);
            EXPECT_TRUE(lastBox().contains(cause.told)) << lastBox().toStdString();
            cause.clear();
            EXPECT_EQ(count(), 1);
            EXPECT_EQ(GetSQLValue(stored).toString(), QStringLiteral("매출 1000.0"));
            EXPECT_EQ(cell(C::colAcnt, 2), QStringLiteral("매출"));
            EXPECT_EQ(cell(C::colIncome, 2), QStringLiteral("1000"));
            ASSERT_EQ(g->maxRows(), 3);
            EXPECT_TRUE(cell(C::colCode, 3).isEmpty());
            press(Qt::Key_Escape);
        }
    }
    kwtest::untilTheLoopWaits();
    env.boxes().clear();
    at(C::colIncome, 2);
    typeText(QStringLiteral("1500"));
    press(Qt::Key_Tab);
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(GetSQLValue(stored).toString(), QStringLiteral("매출 1500.0"));
}

// A read the database refuses shows no figure it did not read. With a named pipe at the main
// database's journal place, F5 in the cash book tells the file in one box; the grid then holds the
// brought-forward row without a balance, no entries and no totals (it showed "[전기이월] 0.00" and the
// totals of the rows before). The monthly sums show no months at all (they showed twelve months of
// 0). Once the pipe is gone, F5 shows the book again.
TEST_F(CashBookWindow, AReadTheDatabaseRefusesShowsNoFigure)
{
    g_lAmountDecimals = 2;
    Seed::cashEntry(QStringLiteral("2027-01-15"), QStringLiteral("매출"), 3000.47, 0);
    Seed::cashEntry(QStringLiteral("2027-01-20"), QStringLiteral("식대"), 0, 342.5);
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 1000, 0);
    open();
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->displayText(C::colBalance, 1), QStringLiteral("2,657.97"));
    EXPECT_EQ(w->spTotal->displayText(C::colIncome, 1), QStringLiteral("1,000.00"));
    const QString journal = QFileInfo(QDir(env.dataFolder()).filePath(QStringLiteral("dbMain.mdb"))).canonicalFilePath() +
                            QStringLiteral("-journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    env.boxes().clear();
    press(Qt::Key_F5);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(lastBox().contains(journal)) << lastBox().toStdString();
    ASSERT_EQ(g->maxRows(), 1);
    EXPECT_EQ(cell(C::colDate, 1), QStringLiteral("[전기이월]"));
    EXPECT_EQ(g->displayText(C::colBalance, 1), QString());
    EXPECT_EQ(w->spTotal->displayText(C::colIncome, 1), QString());
    EXPECT_EQ(w->spTotal->displayText(C::colOutlay, 1), QString());
    {
        kwtest::untilTheLoopWaits();   // the clerk's next action
        env.boxes().clear();
        frmCashbookListSum sums;
        EXPECT_GE(env.boxes().count(), 1);
        EXPECT_EQ(sums.spList->maxRows(), 0);
    }
    ASSERT_TRUE(QFile::remove(journal));
    env.boxes().clear();
    press(Qt::Key_F5);
    EXPECT_EQ(env.boxes().count(), 0);
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->displayText(C::colBalance, 1), QStringLiteral("2,657.97"));
    EXPECT_EQ(g->displayText(C::colBalance, 2), QStringLiteral("3,657.97"));
    EXPECT_EQ(w->spTotal->displayText(C::colIncome, 1), QStringLiteral("1,000.00"));
    frmCashbookListSum sums;
    ASSERT_EQ(sums.CmbChooseYear->currentText(), QStringLiteral("2027"));
    ASSERT_EQ(sums.spList->maxRows(), 13);
    EXPECT_EQ(sums.spList->displayText(frmCashbookListSum::colBalance, 1), QStringLiteral("2,657.97"));
}

// F2 saves from every control of the account-title and settlement-type editors: a new one without
// a name is refused by the save's message whichever control held the keys.
TEST_F(CashBookWindow, EditorsF2SavesFromEveryControl)
{
    frmCashEditAcnt titles;
    frmCashEditSTL types;
    for (kw::office::CashCodeEditor* ed : std::initializer_list<kw::office::CashCodeEditor*>{&titles, &types}) {
        SCOPED_TRACE(ed->metaObject()->className());
        ed->setMode(1);
        ed->show();
        QApplication::setActiveWindow(ed);
        pump();
        const QStringList kept = kwtest::controlsKeepingKey(ed, Qt::Key_F2, [&] {
            const bool told = env.boxes().count() == 1;
            env.boxes().clear();
            return told;
        });
        EXPECT_TRUE(kept.isEmpty()) << kept.join(QStringLiteral(", ")).toStdString();
        ed->hide();
    }
}

// The section list of the account-title and settlement-type editors opened by F4 or Alt+Down, a row
// highlighted with the arrow keys, then F2: the new one is stored under the highlighted section, where
// the open list kept F2 and nothing was saved.
TEST_F(CashBookWindow, EditorsF2InTheOpenSectionListStoresTheHighlightedSection)
{
    struct Case {
        bool titles;
        QKeyCombination open;
        Qt::Key move;
        const char* table;
        int section;
    };
    const Case cases[] = {
        {true, QKeyCombination(Qt::Key_F4), Qt::Key_Up, "accounts", 0},                          // 지출 -> 수입
        {false, QKeyCombination(Qt::AltModifier, Qt::Key_Down), Qt::Key_Down, "stltypes", 3},   // 통장 -> 카드
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        frmCashEditAcnt titles;
        frmCashEditSTL types;
        kw::office::CashCodeEditor* ed = c.titles ? static_cast<kw::office::CashCodeEditor*>(&titles) : &types;
        ed->setMode(1);
        ed->show();
        QApplication::setActiveWindow(ed);
        pump();
        ed->htField->setFocus();
        QTest::keyClicks(ed->htField, QStringLiteral("Kept"));
        ed->cmbGubun->setFocus(Qt::TabFocusReason);
        pump();
        QTest::keyClick(ed->cmbGubun, c.open.key(), c.open.keyboardModifiers());
        pump();
        ASSERT_TRUE(ed->cmbGubun->view()->isVisible());
        for (Qt::Key k : {c.move, Qt::Key_F2}) kwtest::pressKey(k);
        EXPECT_FALSE(ed->cmbGubun->view()->isVisible());
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT `section` FROM %1 WHERE name = 'Kept'").arg(QLatin1String(c.table))).toString(),
                  QString::number(c.section));
    }
}

// The cash book's 결제구분 filter opened by Alt+Down or a click (F4 is the window's delete key there),
// 현금 highlighted, then F5: the list shows the cash entries alone, where the open list kept F5 and
// nothing was listed again.
TEST_F(CashBookWindow, F5InTheOpenFilterListSearchesByTheHighlightedSection)
{
    const long card = Seed::stlType(QStringLiteral("신한카드"), 3);
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 500, 0, 1);
    Seed::cashEntry(QStringLiteral("2027-02-04"), QStringLiteral("식대"), 0, 70, card);
    open();
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "Alt+Down");
        w->DTPicker[0]->setText(QStringLiteral("2027-02-01"));
        w->DTPicker[1]->setText(QStringLiteral("2027-02-28"));
        w->cmbStlSec->setCurrentIndex(0);   // 전체
        w->cmbStlSec->setFocus(Qt::TabFocusReason);
        pump();
        if (click) QTest::mouseClick(w->cmbStlSec, Qt::LeftButton);
        else QTest::keyClick(w->cmbStlSec, Qt::Key_Down, Qt::AltModifier);
        pump();
        ASSERT_TRUE(w->cmbStlSec->view()->isVisible());
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_F5}) kwtest::pressKey(k);
        EXPECT_FALSE(w->cmbStlSec->view()->isVisible());
        EXPECT_EQ(w->cmbStlSec->currentText().toStdString(), "현금");
        QStringList titles;
        for (int r = 1; r <= g->maxRows(); ++r) titles << cell(C::colAcnt, r);
        EXPECT_TRUE(titles.contains(QStringLiteral("매출"))) << titles.join(u',').toStdString();
        EXPECT_FALSE(titles.contains(QStringLiteral("식대"))) << titles.join(u',').toStdString();
    }
}

// With 금액소수점수 4 a clerk types two incomes of 60,000,000,000.0001 and two expenses of
// 60,000,000,000 and 59,999,999,999 into new rows: the second income and the second expense would
// take the book past the 1,000억 it counts exactly at four decimals, so each is refused with its
// reason, its cell shows nothing and nothing of it is stored, the keys staying on that cell (where
// Tab or Enter went on to the other amount's cell, and the corrected income typed next was stored as
// an expense), and every balance and both totals are the exact sums of the amounts kept. An expense title picked for the first income would move it to
// the expenses past the same limit: refused too, and the row shows its title and amount as stored.
TEST_F(CashBookWindow, AnAmountPastWhatTheBookCountsExactlyIsRefused)
{
    struct Decimals {
        Decimals() { g_lAmountDecimals = 4; }
        ~Decimals() { g_lAmountDecimals = 0; }
    } decimals;
    Seed::account(QStringLiteral("식대"), 1);
    open();
    const struct {
        const char* title;
        int column;
        const char* typed;
        const char* shown;     // the amount cell after the save
        const char* balance;
    } typed[] = {
        {"매출", C::colIncome, "60000000000.0001", "60,000,000,000.0001", "60,000,000,000.0001"},
        {"매출", C::colIncome, "60000000000.0001", "", "60,000,000,000.0001"},
        {"식대", C::colOutlay, "60000000000", "60,000,000,000.0000", "0.0001"},
        {"식대", C::colOutlay, "59999999999", "", "0.0001"},
    };
    for (const auto& t : typed) {
        const int row = g->maxRows();
        SCOPED_TRACE(row);
        at(C::colAcnt, row);
        typeText(QString::fromUtf8(t.title));
        press(Qt::Key_Tab);
        ASSERT_FALSE(cell(C::colCode, row).isEmpty());
        const int boxes = env.boxes().count();
        at(t.column, row);
        typeText(QString::fromLatin1(t.typed));
        press(Qt::Key_Tab);
        const bool refused = !*t.shown;
        EXPECT_EQ(env.boxes().count(), boxes + (refused ? 1 : 0));
        if (refused) {
            const QString side = t.column == C::colIncome ? QStringLiteral("수입") : QStringLiteral("지출");
            EXPECT_TRUE(lastBox().contains(side + QStringLiteral(" 합계가 ")) &&
                        lastBox().contains(QStringLiteral("범위(1,000억원 미만)를 벗어납니다.")))
                << lastBox().toStdString();
        }
        EXPECT_EQ(g->displayText(t.column, row).toStdString(), t.shown);
        EXPECT_EQ(g->displayText(C::colBalance, row).toStdString(), t.balance);
        if (refused) {
            // The keys stay on the refused cell, so a corrected amount goes to the same side.
            EXPECT_EQ(g->activeCol(), t.column);
            EXPECT_EQ(g->activeRow(), row);
        }
    }
    EXPECT_EQ(w->spTotal->displayText(C::colIncome, 1).toStdString(), "60,000,000,000.0001");
    EXPECT_EQ(w->spTotal->displayText(C::colOutlay, 1).toStdString(), "60,000,000,000.0000");
    const auto stored = [] {
        QStringList out;
        const auto rs = g_cnMain->query(QStringLiteral("SELECT AcntName, income, outlay FROM cashbook ORDER BY code"));
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + QLatin1Char(' ') + kw::text::FormatNumber(rs->value(1).toDouble(), QStringLiteral("0.0000")) +
                       QLatin1Char(' ') + kw::text::FormatNumber(rs->value(2).toDouble(), QStringLiteral("0.0000"));
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const std::string kept = "매출 60000000000.0001 0.0000, 매출 0.0000 0.0000, 식대 0.0000 60000000000.0000, 식대 0.0000 0.0000";
    EXPECT_EQ(stored(), kept);

    at(C::colAcnt, 2);
    typeText(QStringLiteral("식"));
    onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [](frmCashFindAcnt* p) {
        ASSERT_EQ(p->spList->maxRows(), 1);
        QTest::keyClick(p->spList->view(), Qt::Key_Return);
    });
    press(Qt::Key_Return);
    EXPECT_TRUE(lastBox().contains(QStringLiteral("지출 합계가 120,000,000,000.0001원이 되어"))) << lastBox().toStdString();
    EXPECT_EQ(cell(C::colAcnt, 2), QStringLiteral("매출"));
    EXPECT_EQ(g->displayText(C::colIncome, 2).toStdString(), "60,000,000,000.0001");
    EXPECT_EQ(g->displayText(C::colOutlay, 2).toStdString(), "");
    EXPECT_EQ(stored(), kept);
}

// Eighty incomes of 555,555,555.5555 at 금액소수점수 4: the totals line shows their exact sum, as
// the last balance does, where a plain binary sum of the column showed 44,444,444,444.4399.
TEST_F(CashBookWindow, TheTotalOfALongColumnIsItsExactSum)
{
    struct Decimals {
        Decimals() { g_lAmountDecimals = 4; }
        ~Decimals() { g_lAmountDecimals = 0; }
    } decimals;
    for (int i = 0; i < 80; ++i) Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 555'555'555.5555, 0);
    open();
    ASSERT_EQ(g->maxRows(), 82);
    EXPECT_EQ(g->displayText(C::colBalance, 81).toStdString(), "44,444,444,444.4400");
    EXPECT_EQ(w->spTotal->displayText(C::colIncome, 1).toStdString(), "44,444,444,444.4400");
    // F8: the workbook's 수입합계 (the grid's hidden sum column) holds the same sum.
    const auto rows = exportedRows(*w, env, C::colCount);
    ASSERT_TRUE(rows.contains(2));
    const kw::workbook::WorkbookCell& sum = rows[2][C::colSumIncome - 1];
    EXPECT_EQ(int(sum.type), int(kw::workbook::WorkbookCell::Number)) << sum.text.toStdString();
    EXPECT_EQ(sum.displayText().toStdString(), "44444444444.44");
}

// Raising 금액소수점수 to decimals at which the cash book can no longer be counted exactly asks first,
// naming the side, its total and the limit: 아니요 stores nothing of the page, 예 the new decimals,
// and the entries stay as they are either way.
TEST_F(CashBookWindow, RaisingTheDecimalsPastWhatTheBookCountsAsksFirst)
{
    struct Decimals {
        Decimals() { g_lAmountDecimals = 2; SetOption(QStringLiteral("금액소수점수"), QStringLiteral("2")); }
        ~Decimals() { g_lAmountDecimals = 0; SetAmountDecimalsCheck(QStringLiteral("cashbook"), {}); }
    } decimals;
    Seed::cashEntry(QStringLiteral("2026-12-01"), QStringLiteral("이월"), 999'999'999'999, 0);
    Seed::cashEntry(QStringLiteral("2026-12-02"), QStringLiteral("매출"), 1'000.125, 0);
    kw::office::install();
    frmOption o;
    o.show();
    QApplication::setActiveWindow(&o);
    pump();
    o.stOptions->setCurrentIndex(2);
    QWidget* box = o.htField[1]->hwnd();
    const struct {
        const char* typed;
        int answer;         // the answer to the question, 0 when none is asked
        const char* stored;
    } steps[] = {{"1", 0, "1"}, {"2", 0, "2"}, {"4", kw::ui::vbNo, "2"}, {"3", kw::ui::vbYes, "3"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        env.boxes().clear();
        o.htField[1]->SetFocus();
        pump();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QString::fromLatin1(step.typed));
        if (step.answer) env.boxes().queue(step.answer);
        QTest::mouseClick(o.cmdApply, Qt::LeftButton);
        pump();
        const QString asked = step.answer ? kw::office::CashBookPastExactAt(*g_cnMain, QString::fromLatin1(step.typed).toInt()) +
                                                QStringLiteral("\r\n\r\n금액소수점수를 %1자리로 바꾸시겠습니까?").arg(step.typed)
                                          : QString();
        QString question;   // the apply's other boxes (the floating message's) are no question
        for (const auto& shown : env.boxes().shown())
            if (shown.text.contains(QStringLiteral("바꾸시겠습니까"))) question += shown.text;
        EXPECT_EQ(question.toStdString(), asked.toStdString());
        EXPECT_EQ(GetOption(QStringLiteral("금액소수점수"), QString()).toStdString(), step.stored);
        EXPECT_EQ(g_lAmountDecimals, QString::fromLatin1(step.stored).toInt());
        if (step.answer == kw::ui::vbNo) {
            EXPECT_EQ(o.stOptions->currentIndex(), 2);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT SUM(income) FROM cashbook")).toDouble(), 999'999'999'999 + 1'000.125);
}


// A key that opens a picker or a window ends the figure being typed first, by its cell's rules:
// 555 typed over an entry's 수입 of 100.50 (no Enter), then F6 and a title picked, F7 and the book
// printed, or F8 and the book exported, stores 555 (and the export holds it); a detail typed before
// F6 is stored with the title picked. An amount typed into the blank row before its title is refused
// with its message, nothing is picked, and the keys go to the title cell.
TEST_F(CashBookWindow, AKeyThatOpensAPickerOrAWindowStoresTheFigureBeingTypedFirst)
{
    g_lAmountDecimals = 2;
    Seed::account(QStringLiteral("매출"), 0);
    enum Key { F6, F7, F8 };
    const struct {
        Key key;
        int col, row;
        const char* typed;
        const char* column;   // the entry's field the typing is stored in ("" for none)
        const char* stored;
        const char* message;  // the refusal's, or ""
    } cases[] = {
        {F6, C::colIncome, 2, "555", "income", "555", ""},
        {F6, C::colDetail, 2, "임대료", "detail", "임대료", ""},
        {F7, C::colIncome, 2, "777.25", "income", "777.25", ""},
        {F8, C::colIncome, 2, "888", "income", "888", ""},
        {F6, C::colIncome, 3, "5000", "", "", "계정을 먼저 입력하세요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("F%1 in column %2 of row %3").arg(int(c.key) + 6).arg(c.col).arg(c.row).toStdString());
        ExecuteSQL(QStringLiteral("DELETE FROM cashbook"));
        const long code = Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("이자"), 100.5, 0);
        const QString detailBefore = GetSQLValue(QStringLiteral("SELECT detail FROM cashbook WHERE code = %1").arg(code)).toString();
        open();
        ASSERT_EQ(cell(C::colIncome, 2), QStringLiteral("100.5"));
        env.boxes().clear();
        at(c.col, c.row);
        ASSERT_TRUE(g->isEditing());
        typeText(QString::fromUtf8(c.typed));
        ASSERT_EQ(g->editText(), QString::fromUtf8(c.typed));
        bool picked = false;
        QMap<int, QVector<kw::workbook::WorkbookCell>> exported;
        switch (c.key) {
        case F6: {
            // The picker that opens picks 매출.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&picked] {
                auto* p = qobject_cast<frmCashFindAcnt*>(QApplication::activeModalWidget());
                if (!p || !p->listed() || picked) return;
                picked = true;
                for (int r = 1; r <= p->spList->maxRows(); ++r)
                    if (p->spList->cellText(1, r) == QStringLiteral("매출")) p->spList->setActiveCell(1, r);
                QTest::keyClick(p->spList->view(), Qt::Key_Return);
            });
            watch.start(5);
            press(Qt::Key_F6);
            break;
        }
        case F7: {
            printtest::PdfAnswers pdf;
            printToPdf(*w);
            break;
        }
        case F8: exported = exportedRows(*w, env, C::colCount); break;
        }
        pump();
        const QString field = QString::fromLatin1(c.column);
        if (!field.isEmpty()) {
            EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT %1 FROM cashbook WHERE code = %2").arg(field).arg(code)).toString(),
                      QString::fromUtf8(c.stored));
            if (c.key == F6) EXPECT_EQ(env.boxes().count(), 0) << lastBox().toStdString();
        } else {
            EXPECT_EQ(lastBox(), QString::fromUtf8(c.message));
            EXPECT_EQ(g->activeCol(), int(C::colAcnt));
            EXPECT_EQ(g->activeRow(), c.row);
        }
        // The other fields stay as stored; F6 stores the title picked.
        if (field != QStringLiteral("income"))
            EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT income FROM cashbook WHERE code = %1").arg(code)).toDouble(), 100.5);
        if (field != QStringLiteral("detail"))
            EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT detail FROM cashbook WHERE code = %1").arg(code)).toString(), detailBefore);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT AcntName FROM cashbook WHERE code = %1").arg(code)).toString(),
                  c.key == F6 && c.row == 2 ? QStringLiteral("매출") : QStringLiteral("이자"));
        EXPECT_EQ(picked, c.key == F6 && c.row == 2);
        EXPECT_EQ(count(), 1);
        if (c.key == F8) {
            bool found = false;
            for (const auto& cells : exported)
                for (const auto& cell : cells)
                    if (cell.type == kw::workbook::WorkbookCell::Number && cell.number == 888) found = true;
            EXPECT_TRUE(found) << "the export holds the figure typed";
        }
        w->close();   // the window deletes itself
        pump();
        w = nullptr;
    }
    g_lAmountDecimals = 0;
}

// A date that does not exist typed into an 일자 cell is refused however its edit ends: Enter, a click
// on another cell, a click after a drop the grid refused or a drop on the period box, F6 for a title,
// F5. Each time the date message, nothing stored (the entry keeps its date, the blank row makes no
// entry, no picker opens), and the keys stay in the date cell, where the date typed next goes. A date
// that exists typed before F6 is the date the title is stored with.
TEST_F(CashBookWindow, ADateThatDoesNotExistIsRefusedHoweverItsEditEnds)
{
    Seed::account(QStringLiteral("식대"), 1);
    const long code = Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("교통비"), 0, 5000);
    open();
    auto clickCell = [this](int c, int r) {
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->viewport()->mapFrom(g, g->cellRect(c, r).center()));
        pump();
    };
    enum How { Enter, Click, RefusedDropThenClick, PeriodDropThenClick, F6, F5 };
    const struct {
        How how;
        int row;
        const char* name;
    } cases[] = {{Enter, 2, "Enter"},
                 {Click, 2, "a click"},
                 {RefusedDropThenClick, 2, "a drop on another cell, a click"},
                 {PeriodDropThenClick, 3, "a drop on the period box, a click"},
                 {F6, 3, "F6 in the blank row"},
                 {F6, 2, "F6"},
                 {F5, 2, "F5"}};
    const QString message = QStringLiteral("[20261345]는 날짜형식이 아닙니다.");
    QString entryDate = QStringLiteral("2027-02-05");
    int day = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.boxes().clear();
        at(C::colDate, c.row);
        typeText(QStringLiteral("20261345"));
        // A picker that opens is recorded and closed without a pick.
        bool picker = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&picker] {
            if (auto* p = qobject_cast<frmCashFindAcnt*>(QApplication::activeModalWidget())) {
                picker = true;
                p->close();
            }
        });
        watch.start(5);
        switch (c.how) {
        case Enter: press(Qt::Key_Return); break;
        case Click: clickCell(C::colDetail, 2); break;
        case RefusedDropThenClick:
            EXPECT_FALSE(kwtest::dropFromAnotherProgram(g->view()->viewport(), QStringLiteral("50000"),
                                                        g->view()->viewport()->mapFrom(g, g->cellRect(C::colDetail, 2).center())));
            ASSERT_TRUE(kwtest::activate(w));
            clickCell(C::colDetail, 2);
            break;
        case PeriodDropThenClick: {
            auto* period = w->DTPicker[0]->findChild<QLineEdit*>();
            ASSERT_NE(period, nullptr);
            kwtest::dropFromAnotherProgram(period, QStringLiteral("2027-01-01"), QPoint(5, 5));
            ASSERT_TRUE(kwtest::activate(w));
            clickCell(C::colTypeName, 3);
            break;
        }
        case F6: press(Qt::Key_F6); break;
        case F5: press(Qt::Key_F5); break;
        }
        watch.stop();
        ASSERT_GE(env.boxes().count(), 1);
        EXPECT_TRUE(env.boxes().last().text.startsWith(message)) << env.boxes().last().text.toStdString();
        EXPECT_FALSE(picker);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sDate FROM cashbook WHERE code = %1").arg(code)).toString(), entryDate);
        EXPECT_EQ(g->activeCol(), int(C::colDate));
        EXPECT_EQ(g->activeRow(), c.row);
        EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
        // The keys are in the date cell: the date typed at once is its date (the entry's, or the
        // blank row's until its title makes it an entry).
        const QString corrected = QStringLiteral("2027-02-%1").arg(++day);
        const int boxes = env.boxes().count();
        typeText(QString(corrected).remove(QLatin1Char('-')));
        press(Qt::Key_Return);
        EXPECT_EQ(cell(C::colDate, c.row), corrected);
        if (c.row == 2) entryDate = corrected;
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sDate FROM cashbook WHERE code = %1").arg(code)).toString(), entryDate);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(env.boxes().count(), boxes) << lastBox().toStdString();
    }
    // A date that exists, typed in the blank row before F6, is the new entry's date.
    at(C::colDate, 3);
    typeText(QStringLiteral("9"));
    onModal<frmCashFindAcnt>(listedPicker<frmCashFindAcnt>, [](frmCashFindAcnt* p) {
        p->spList->setActiveCell(1, 1);
        QTest::keyClick(p->spList->view(), Qt::Key_Return);
    });
    press(Qt::Key_F6);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sDate FROM cashbook WHERE AcntName = '식대'")).toString(), QStringLiteral("2027-02-09"));
}
