// A clerk's month through the real program: start and log in, company and pay options, departments
// and three employees, the month's pay of each, the pay record list and its totals, the statements
// and the withholding return printed to PDF, the statements e-mailed to the test's mail server, the
// bank-transfer sheet and an Excel export, two cash book entries, then a backup, clearing all pay data, the restore and the month found as it was.
// The figures of every window are compared with the pay engine's.
#include "E2EFixture.h"
#include "LocalServer.h"
#include "core/text/AnsiText.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "pay/PayRecord.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "pay/ui/frmPay.h"
#include "platform/print/Printer.h"
#include "platform/ui/DialogService.h"
#include "platform/spread/fpSpread.h"
#include "printing/ui/frmPrintList.h"
#include "online/ui/frmEmailLogin.h"
#include "reports/ui/frmPaylist.h"
#include "shell/FrmLogin.h"
#include "shell/FrmTool_ClearAll.h"
#include "shell/frmMsgBackUp.h"
#include "shell/frmOption.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/workbook/WorkbookReader.h"
#include "shell/modBackUp.h"
#include "shell/modDataArchive.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include "office/ui/frmCashbook.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <cmath>

namespace {
using kw::spread::fpSpread;
using kw::text::Val;

// Runs `act` on the next modal window of type T and closes the window afterwards if `act` left it
// open, so that a failed step can not leave the test waiting on a window.
template <class T>
void inModal(std::function<void(T*)> act)
{
    kwtest::onNextModal<T>([act](T* w) {
        QPointer<T> guard(w);
        act(w);
        if (guard && guard->isVisible()) guard->close();
    });
}

// One employee of the month: as registered, and the month's pay as entered.
struct Employee {
    const char* name;
    const char* department;
    double monthly;         // monthly pay
    const char* bank;
    const char* account;
    const char* email;
    double bonus = 0;       // the month's bonus
    double flatRate = 0;    // income tax at this percent instead of the table
    long code = 0;          // staff.code once registered
    // What the pay engine gives for the month.
    double gross = 0, deductions = 0, net = 0, pension = 0, incomeTax = 0;
};

class ClerksMonth : public ShellTest {
protected:
    bool openDatabases() const override { return false; }

    void SetUp() override
    {
        ShellTest::SetUp();
        kwe2e::installAll();
        g_bBackupStarted = false;
        // The outside data-access check passed on an earlier day; no start-up notice.
        kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", "YES");
        saveSetting("Config", "NoMsg", "1");
        QFile tool(BackupToolPath());
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.close();
        // A PC without a printer: the PDF printer is the only one, and its file dialog is answered
        // with the file the test names.
        kw::print::setTestPrinters({}, [](const QString&) { return QString(); });
        kw::ui::setDialogHandler([this](const kw::ui::DialogRequest& r) {
            kw::ui::DialogResult res;
            if (r.kind == kw::ui::DialogKind::SaveFile && r.title == kw::print::pdfPrinterName() && !pdf.isEmpty()) {
                ++pdfAsked;
                res.accepted = true;
                res.path = pdf;
            }
            return res;
        });
        staff = {
            Employee{"김철수", "영업부", 2'500'000, "국민", "123-45-678", "kim@hanbit.example", 500'000},
            Employee{"이영희", "관리부", 2'000'000, "신한", "110-222-333", "lee@hanbit.example", 0, 3},
            Employee{"박민수", "영업부", 6'500'000, "우리", "1002-555-777", "park@hanbit.example"},
        };
    }
    void TearDown() override
    {
        kw::print::setTestPrinters({}, {});
        kw::ui::setDialogHandler({});
        g_bBackupStarted = false;
        ShellTest::TearDown();
    }

    // ---- the program's start and end
    // The start-up up to the login window, then Enter in the empty password box.
    void startAndLogIn()
    {
        endCodes.clear();
        ASSERT_TRUE(Main());
        FrmLogin* login = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<FrmLogin*>(w); l && l->isVisible()) login = l;
        ASSERT_NE(login, nullptr);
        auto* pass = login->findChild<QLineEdit*>("txtPass");
        QTest::keyClick(pass, Qt::Key_Return);
        kwtest::pump();
        main = MainForm();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->isVisible());
        EXPECT_TRUE(endCodes.empty());
    }
    // The program has ended (the main window closed and the end was asked for).
    void expectEnded()
    {
        kwtest::pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(endCodes, std::vector<int>{0});
        EXPECT_TRUE(main.isNull());
        ReleaseSingleInstance();
    }
    void menu(const char* item)
    {
        ASSERT_TRUE(main);
        QAction* a = main->menuItem(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        kwtest::pump();
    }

    // ---- keyboard and mouse
    static void typeInto(HCText* box, const QString& text)
    {
        QApplication::setActiveWindow(box->window());
        box->SetFocus();
        kwtest::pump();
        box->txtBox->selectAll();
        kwtest::typeText(QApplication::focusWidget(), text);
        kwtest::pump();
    }
    static void press(Qt::Key k, QWidget* target = nullptr)
    {
        if (!target) target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        kwtest::pump();
    }
    // A clerk clicks only what shows. QTest hands a click to the widget at any point, also one beyond
    // the grid's viewport or its window, where the grid still finds a cell by its content position;
    // so the cell is first brought into the part of the grid that shows (the grid can be wider than
    // its window) with the scroll bars, then clicked in the middle of what shows of it.
    static void clickCell(fpSpread* g, int col, int row)
    {
        QWidget* port = g->view()->viewport();
        const QRect shows = port->visibleRegion().boundingRect();
        QRect cell;
        for (int step = 0; step < 500; ++step) {
            const QRect r = g->cellRect(col, row);
            ASSERT_FALSE(r.isNull()) << col << "," << row;
            cell = QRect(port->mapFrom(g, r.topLeft()), r.size());
            if (shows.contains(cell)) break;
            QScrollBar* h = g->view()->horizontalScrollBar();
            QScrollBar* v = g->view()->verticalScrollBar();
            const int hv = h->value(), vv = v->value();
            if (cell.right() > shows.right()) h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            else if (cell.left() < shows.left()) h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            if (cell.bottom() > shows.bottom()) v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            else if (cell.top() < shows.top()) v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            if (h->value() == hv && v->value() == vv) break;
            kwtest::pump();
        }
        const QRect target = cell.intersected(shows);
        ASSERT_FALSE(target.isEmpty()) << "cell " << col << "," << row << " does not show";
        QTest::mouseClick(port, Qt::LeftButton, {}, target.center());
        kwtest::pump();
    }
    static void typeCell(fpSpread* g, int col, int row, const QString& text)
    {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        if (g->isEditing()) g->setEditMode(false);
        g->setActiveCell(col, row);
        kwtest::pump();
        kwtest::typeText(QApplication::focusWidget(), text);
        press(Qt::Key_Return);
    }

    // Keys to the focused widget (a grid's cell editor once the first key opened it).
    static QWidget* focusedOr(QWidget* fallback)
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : fallback;
    }
    static void typeFocused(const QString& text, QWidget* fallback)
    {
        for (QChar c : text) {
            kwtest::typeText(focusedOr(fallback), QString(c));
            kwtest::pump();
        }
    }

    static double sqlNumber(const QString& sql) { return Val(GetSQLValue(sql).toString()); }

    // ---- the steps of the month
    void setUpCompany();
    void registerDepartments();
    void registerEmployees();
    void setIncomeTaxRate(double percent);
    void computeWithTheEngine(Employee& e);
    void enterPay();
    void checkPayList();
    void printStatementsAndReturn();
    void emailStatements();
    void writeBankSheetAndExport();
    void addCashBookEntries();
    void backUpClearAndRestore();
    void checkDatabaseAgainstTheEngine();

    // The pay record list's rows by employee name, and its total row.
    struct ListFigures {
        QMap<QString, QVector<double>> rows;   // columns 5..14 of each record row
        QVector<double> total;
        int records = 0;
    };
    ListFigures readPayList();

    QString month() const { return QStringLiteral("2026-12"); }

    std::vector<Employee> staff;
    QPointer<frmMain> main;
    QString pdf;
    int pdfAsked = 0;
    SmtpRecorder smtp;         // the mail server the maker's relay setting names
    ListFigures listed;        // the pay record list as it stood before the backup
    QString excelFiles[2];     // the bank sheet and the list's export
};

// Columns of the pay record list: gross, deductions total and net pay.
constexpr int kColGross = 10, kColDeductions = 13, kColNet = 14;

QString won(double v) { return QLocale(QLocale::English).toString(qint64(v)); }

// 환경설정: the company (its business number is the one whose pay list offers the bank sheet) and
// the insurances computed with the pay.
void ClerksMonth::setUpCompany()
{
    // The maker's relay as the installation sets it: the test's mail server, without a login.
    for (auto [key, value] : {std::pair{"SMTP_RELAY_HOST", QString("127.0.0.1")}, {"SMTP_RELAY_PORT", QString::number(smtp.port())},
                              {"SMTP_RELAY_EMAIL", QString("boss@hanbit.example")}})
        kw::settings::SaveSetting(g_sAppTitle, "Config", key, value);
    inModal<frmOption>([this](frmOption* w) {
        typeInto(w->htUser[0], U("한빛상사"));
        typeInto(w->htUser[1], U("홍대표"));
        typeInto(w->htUser[2], "0000000000");
        typeInto(w->htUser[6], "0212345678");   // leaving the number formats it
        w->stOptions->setCurrentIndex(2);
        kwtest::pump();
        if (!w->chkGoAuto->isChecked()) QTest::mouseClick(w->chkGoAuto, Qt::LeftButton, {}, QPoint(4, w->chkGoAuto->height() / 2));
        EXPECT_TRUE(w->chkGoAuto->isChecked());
        // The mail page: the maker's relay, which takes mail without a login (the test's server speaks
        // no TLS, and a login goes out only over an encrypted connection).
        w->stOptions->setCurrentIndex(3);
        kwtest::pump();
        QTest::mouseClick(w->optMailType[0], Qt::LeftButton, {}, QPoint(4, w->optMailType[0]->height() / 2));
        ASSERT_FALSE(w->fraServer->isVisible());
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    menu("mnuBasic_Option");
    EXPECT_EQ(g_sCompanyName, U("한빛상사"));
    EXPECT_EQ(g_sBizNo, "000-00-00000");
    EXPECT_EQ(g_iInsuranceAuto, 1);
    EXPECT_NE(kw::settings::GetSetting(g_sAppTitle, "Config", "SMTP_TYPE"), "1");   // the relay stays chosen
}

// 부서등록: two departments typed into the register's entry row.
void ClerksMonth::registerDepartments()
{
    inModal<kw::staff::frmStation>([](kw::staff::frmStation* w) {
        fpSpread* g = w->spList;
        for (const char* name : {"영업부", "관리부"}) {
            typeCell(g, 1, g->maxRows(), U(name));
        }
        EXPECT_EQ(g->maxRows(), 3);
        QTest::mouseClick(w->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    menu("mnuBasic_Station");
    for (const char* name : {"영업부", "관리부"})
        EXPECT_EQ(GetRecordCount("bstation", U("bname = '%1'").arg(U(name))), 1) << name;
}

// 사원관리: the list the main window opened at the start; 추가 opens the editor, which stays open
// for the next employee ("계속 등록하기") until it is closed.
void ClerksMonth::registerEmployees()
{
    auto* list = qobject_cast<frmStaff*>(kwe2e::visibleWindow("frmStaff"));
    ASSERT_NE(list, nullptr);
    inModal<frmStaff_sub>([this](frmStaff_sub* ed) {
        EXPECT_TRUE(ed->chkCun->isChecked());
        for (const Employee& e : staff) {
            typeInto(ed->htField[2], U(e.name));
            ed->cmbStation->setCurrentIndex(ed->cmbStation->findText(U(e.department)));
            QTest::mouseClick(ed->optPay[1], Qt::LeftButton, {}, QPoint(4, ed->optPay[1]->height() / 2));
            typeInto(ed->htField[27], QString::number(qint64(e.monthly)));
            typeInto(ed->htField[21], U(e.bank));   // leaving the pay sets the grade and the marks
            typeInto(ed->htField[22], QString::fromLatin1(e.account));
            typeInto(ed->htField[12], QString::fromLatin1(e.email));
            EXPECT_TRUE(ed->optPopTax[1]->isChecked()) << e.name;
            for (QCheckBox* c : ed->chk4Bohum) EXPECT_TRUE(c->isChecked()) << e.name;
            press(Qt::Key_F2);
            EXPECT_EQ(ed->htField[2]->Text(), QString()) << e.name;   // cleared for the next one
        }
        QTest::mouseClick(ed->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(list->btnRecAdd, Qt::LeftButton);
    kwtest::pump();
    for (Employee& e : staff) {
        e.code = long(sqlNumber(U("SELECT code FROM staff WHERE hname = '%1'").arg(U(e.name))));
        ASSERT_GT(e.code, 1) << e.name;
    }
    EXPECT_EQ(list->spList->maxRows(), 4);   // three employees and the total row
}

// 계정등록: the income-tax account's rate (0: the simplified table, above 0: that flat percent).
void ClerksMonth::setIncomeTaxRate(double percent)
{
    inModal<frmGejung>([percent](frmGejung* reg) {
        fpSpread* g = reg->spList;
        int row = 0;
        for (int r = 1; r <= g->maxRows(); ++r)
            if (g->cellText(1, r) == U("소득세")) row = r;
        ASSERT_GT(row, 0);
        clickCell(g, 1, row);
        inModal<frmGejung_sub>([percent](frmGejung_sub* ed) {
            EXPECT_FALSE(ed->htField[0]->Enabled());   // a statutory account: only its rate changes
            typeInto(ed->htPercent, kw::pay::PlainNumber(percent));
            press(Qt::Key_F2);
        });
        reg->RecEdit();
        QTest::mouseClick(reg->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    menu("mnuBasic_Gejung");
    EXPECT_EQ(sqlNumber("SELECT ipercent FROM gejung WHERE code = 5"), percent);
}

// The pay engine on its own: the employee's new month with the month's bonus, computed.
void ClerksMonth::computeWithTheEngine(Employee& e)
{
    kw::pay::PayRecord rec;
    ASSERT_TRUE(rec.LoadStaffPaySettings(e.code));
    rec.year = month().left(4);
    rec.month = month().right(2);
    rec.LoadPayMonth(1, 0);
    rec.SetDefaultWorkdayAndPayDate(rec.year, rec.month, true);
    if (e.bonus > 0) {
        rec.setField(3, e.bonus);
        rec.CalcPayFields(3);
    }
    e.gross = rec.V(6);
    e.deductions = rec.V(8);
    e.net = rec.V(10);
    e.pension = rec.line(kw::pay::PayRecord::Deductions, rec.m_RowPension).amount;
    e.incomeTax = rec.line(kw::pay::PayRecord::Deductions, rec.m_RowIncomeTax).amount;
}

// 급여계산: the window beside the main window; each employee picked from its staff list with the
// mouse, the bonus typed, F2 saves.
void ClerksMonth::enterPay()
{
    menu("mnuPays_Count");
    auto* pay = qobject_cast<frmPay*>(kwe2e::visibleWindow("frmPay"));
    ASSERT_NE(pay, nullptr);
    for (Employee& e : staff) {
        if (e.flatRate > 0) ASSERT_NO_FATAL_FAILURE(setIncomeTaxRate(e.flatRate));
        ASSERT_NO_FATAL_FAILURE(computeWithTheEngine(e));
        fpSpread* picker = pay->spList[2];
        int row = 0;
        for (int r = 1; r <= picker->maxRows(); ++r)
            if (picker->cellText(2, r) == U(e.name)) row = r;
        ASSERT_GT(row, 0) << e.name;
        QApplication::setActiveWindow(pay);
        clickCell(picker, 2, row);
        QTest::qWait(20);
        kwtest::pump();
        EXPECT_EQ(pay->record().m_StaffCode, e.code) << e.name;
        EXPECT_EQ(pay->record().payMonth(), month());
        if (e.bonus > 0) {
            typeInto(pay->htField[3], QString::number(qint64(e.bonus)));
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(Val(pay->htField[6]->Text()), e.gross) << e.name;
        EXPECT_EQ(Val(pay->htField[8]->Text()), e.deductions) << e.name;
        EXPECT_EQ(Val(pay->htField[10]->Text()), e.net) << e.name;
        QApplication::setActiveWindow(pay);
        press(Qt::Key_F2, pay->htField[1]);
        EXPECT_EQ(GetRecordCount("paylist", U("scode = %1 AND sdate = '%2'").arg(e.code).arg(month())), 1) << e.name;
        if (e.flatRate > 0) ASSERT_NO_FATAL_FAILURE(setIncomeTaxRate(0));
    }
    pay->close();
    kwtest::pump();
    // The flat rate was used for its employee only; the pension base stays within the bounds of
    // the pay month, at the account's rate.
    EXPECT_EQ(staff[1].incomeTax, std::floor(staff[1].gross * staff[1].flatRate / 100 / 10) * 10);
    const double pensionRate = GetSQLValue("SELECT ipercent FROM gejung WHERE code = 2").toDouble() / 100;
    const double pensionBase = std::min(6'500'000.0, kw::pay::PensionBoundsOf(month()).upper);
    EXPECT_EQ(staff[2].pension, std::floor(pensionBase * pensionRate / 10) * 10);
}

ClerksMonth::ListFigures ClerksMonth::readPayList()
{
    ListFigures out;
    auto* list = qobject_cast<frmPaylist*>(kwe2e::visibleWindow("frmPaylist"));
    if (!list) {
        ADD_FAILURE() << "no pay record list";
        return out;
    }
    fpSpread& g = *list->spList;
    for (int r = 1; r <= g.maxRows(); ++r) {
        QVector<double> v;
        for (int c = 5; c <= 14; ++c) v << Val(g.cellText(c, r));
        const QString name = g.cellText(4, r);
        if (g.cellText(1, r) == U("[합 계]")) out.total = v;
        else if (list->GetRowPayCode(r) > 0) {
            out.rows[name] = v;
            ++out.records;
        }
    }
    return out;
}

// 급여내역: one row per employee with the engine's figures, and the total row their sum.
void ClerksMonth::checkPayList()
{
    menu("mnuPays_List");
    listed = readPayList();
    ASSERT_EQ(listed.records, 3);
    ASSERT_EQ(listed.total.size(), 10);
    double gross = 0, deductions = 0, net = 0;
    for (const Employee& e : staff) {
        const QVector<double> v = listed.rows.value(U(e.name));
        ASSERT_EQ(v.size(), 10) << e.name;
        EXPECT_EQ(v[kColGross - 5], e.gross) << e.name;
        EXPECT_EQ(v[kColDeductions - 5], e.deductions) << e.name;
        EXPECT_EQ(v[kColNet - 5], e.net) << e.name;
        gross += e.gross;
        deductions += e.deductions;
        net += e.net;
    }
    EXPECT_EQ(listed.total[kColGross - 5], gross);
    EXPECT_EQ(listed.total[kColDeductions - 5], deductions);
    EXPECT_EQ(listed.total[kColNet - 5], net);
}

// The pay record list's ticks and its statement button: the statement window prints the three
// statements (F7), then the month's withholding return, each to its PDF.
void ClerksMonth::printStatementsAndReturn()
{
    auto* list = qobject_cast<frmPaylist*>(kwe2e::visibleWindow("frmPaylist"));
    ASSERT_NE(list, nullptr);
    fpSpread& g = *list->spList;
    // The clerk ticks the three records with the mouse in the tick column.
    for (int r = 1; r <= g.maxRows(); ++r)
        if (list->GetRowPayCode(r) > 0) ASSERT_NO_FATAL_FAILURE(clickCell(&g, 17, r));
    ASSERT_EQ(list->TickedRecordRows().size(), 3);
    ASSERT_TRUE(list->btnPayPrint->isEnabled());

    const QString statements = env->programFolder() + "/statements.pdf";
    const QString withholding = env->programFolder() + "/withholding.pdf";
    inModal<frmPrintList>([&](frmPrintList* w) {
        pdf = statements;
        QApplication::setActiveWindow(w);
        press(Qt::Key_F7, w);
        pdf = withholding;
        auto* layout = w->findChild<HCCombo*>("hcmbPrint");
        auto* year = w->findChild<HCCombo*>("hcmbDate_0");
        auto* mon = w->findChild<HCCombo*>("hcmbDate_1");
        ASSERT_TRUE(layout && year && mon);
        year->setListIndex(year->cmbMain->findText(month().left(4)));
        layout->setListIndex(1);
        mon->setListIndex(mon->cmbMain->findText(month().right(2)));
        QApplication::setActiveWindow(w);   // back from the first run's progress box
        press(Qt::Key_F7, w);
        QTest::mouseClick(w->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    QTest::mouseClick(list->btnPayPrint, Qt::LeftButton);
    kwtest::pump();

    EXPECT_EQ(pdfAsked, 2);
    ASSERT_EQ(kwtest::pdfPages(statements), 3);
    for (const Employee& e : staff) {
        QString page;
        for (int p = 1; p <= 3; ++p)
            if (const QString t = kwtest::pdfText(statements, p); t.contains(U(e.name))) page = t;
        ASSERT_FALSE(page.isEmpty()) << e.name;
        EXPECT_TRUE(page.contains(won(e.gross))) << e.name << "\n" << page.toStdString();
        EXPECT_TRUE(page.contains(won(e.deductions))) << e.name;
        EXPECT_TRUE(page.contains(won(e.net))) << e.name;
        EXPECT_TRUE(page.contains(U("한빛상사")));
    }
    ASSERT_EQ(kwtest::pdfPages(withholding), 1);
    const QString ret = kwtest::pdfText(withholding, 1);
    double gross = 0, tax = 0;
    for (const Employee& e : staff) {
        gross += e.gross;
        tax += e.incomeTax;
    }
    EXPECT_TRUE(ret.contains(U("원천징수이행상황신고서")));
    EXPECT_TRUE(ret.contains(won(gross))) << won(gross).toStdString() << "\n" << ret.toStdString();
    EXPECT_TRUE(ret.contains(won(tax))) << won(tax).toStdString();
}

// The list's e-mail button with the same three ticks: the e-mail window sends each employee's
// statement to the address of the staff register through the maker's relay, and each mail
// shows the employee's gross, deductions and net pay.
void ClerksMonth::emailStatements()
{
    auto* list = qobject_cast<frmPaylist*>(kwe2e::visibleWindow("frmPaylist"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->TickedRecordRows().size(), 3);
    ASSERT_TRUE(list->btnEmail->isEnabled());
    inModal<frmEmailLogin>([this](frmEmailLogin* w) {
        env->boxes().queue(kw::ui::vbYes);   // "정말 전송하시겠습니까?"
        QTest::mouseClick(w->findChild<QPushButton*>("btnSend"), Qt::LeftButton);
        EXPECT_EQ(env->boxes().shown().last().title, U("Email 전송"));
    });
    QTest::mouseClick(list->btnEmail, Qt::LeftButton);
    kwtest::pump();

    const std::vector<SmtpRecorder::Mail> mails = smtp.mails();
    ASSERT_EQ(mails.size(), 3u);
    for (const Employee& e : staff) {
        QString body;
        for (const SmtpRecorder::Mail& m : mails) {
            if (m.to.size() != 1 || m.to[0].find(e.email) == std::string::npos) continue;
            const QByteArray data = QByteArray::fromStdString(m.data);
            const qsizetype start = data.indexOf("\r\n\r\n");
            ASSERT_GT(start, 0);
            body = kw::text::fromAnsi(QByteArray::fromBase64(data.mid(start + 4)));
        }
        ASSERT_FALSE(body.isEmpty()) << e.name;
        EXPECT_TRUE(body.contains(U(e.name))) << e.name << "\n" << body.toStdString();
        EXPECT_TRUE(body.contains(won(e.gross))) << e.name << "\n" << body.toStdString();
        EXPECT_TRUE(body.contains(won(e.deductions))) << e.name;
        EXPECT_TRUE(body.contains(won(e.net))) << e.name;
    }
    EXPECT_EQ(GetRecordCount("paylist", U("emaildate IS NOT NULL AND emaildate <> ''")), 3);
}

// The list's Excel export (F8) and the bank-transfer sheet: the files the program opens hold each
// employee's net pay.
void ClerksMonth::writeBankSheetAndExport()
{
    auto* list = qobject_cast<frmPaylist*>(kwe2e::visibleWindow("frmPaylist"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->btnExcel_Pay->isVisible());
    launches.clear();
    env->boxes().queue(kw::ui::vbYes);
    QApplication::setActiveWindow(list);
    press(Qt::Key_F8, list);
    env->boxes().queue(kw::ui::vbYes);
    QTest::mouseClick(list->btnExcel_Pay, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 2u);
    for (int i = 0; i < 2; ++i) excelFiles[i] = launches[i].program;

    QString error;
    auto exported = kw::workbook::WorkbookReader::open(excelFiles[0], &error);
    ASSERT_TRUE(exported) << error.toStdString();
    auto bank = kw::workbook::WorkbookReader::open(excelFiles[1], &error);
    ASSERT_TRUE(bank) << error.toStdString();
    // The rows of each workbook's first sheet, read in order.
    const auto rowsOf = [](const kw::workbook::WorkbookReader& book, int lastCol) {
        QVector<QVector<kw::workbook::WorkbookCell>> rows;
        QString why;
        EXPECT_TRUE(book.readRows(0, lastCol, [&rows](int, const QVector<kw::workbook::WorkbookCell>& cells, double) {
            rows.push_back(cells);
            return true;
        }, &why)) << why.toStdString();
        return rows;
    };
    const auto exportedRows = rowsOf(*exported, 22), bankRows = rowsOf(*bank, 3);
    // The export's row of each employee carries the net pay; the bank sheet's row, found by the
    // account number, the amount to transfer.
    for (const Employee& e : staff) {
        bool inExport = false, inSheet = false;
        for (const auto& row : exportedRows) {
            bool named = false, paid = false;
            for (const auto& cell : row) {
                named = named || cell.displayText() == U(e.name);
                paid = paid || (cell.type == kw::workbook::WorkbookCell::Number && cell.number == e.net);
            }
            inExport = inExport || (named && paid);
        }
        QString digits = QString::fromLatin1(e.account);
        digits.remove('-');
        for (const auto& row : bankRows)
            if (row[1].displayText() == digits) {
                inSheet = true;
                EXPECT_EQ(Val(row[2].displayText()), e.net) << e.name;
                EXPECT_EQ(row[0].displayText(), U(e.bank));
            }
        EXPECT_TRUE(inExport) << e.name;
        EXPECT_TRUE(inSheet) << e.name;
    }
}

// 현금 출납장: the month's sales and the pay paid out, typed into the entry row.
void ClerksMonth::addCashBookEntries()
{
    using C = frmCashbook::Col;
    UnloadFormsExcept(main->objectName());
    menu("mnuCashbook");
    auto* book = qobject_cast<frmCashbook*>(kwe2e::visibleWindow("frmCashbook"));
    ASSERT_NE(book, nullptr);
    fpSpread* g = book->spList;
    double paid = 0;
    for (const Employee& e : staff) paid += e.net;
    const struct {
        const char* account;
        const char* detail;
        int col;
        double amount;
    } entries[] = {{"매출", "12월 매출", C::colIncome, 20'000'000}, {"급여", "12월 급여", C::colOutlay, paid}};
    for (const auto& entry : entries) {
        const int row = g->maxRows();
        auto at = [&](int col) {
            QApplication::setActiveWindow(book->window());
            g->setActiveCell(col, row);
            g->setFocus();
            kwtest::pump();
        };
        at(C::colDate);
        typeFocused(QStringLiteral("14"), g->view());   // the day of this month
        press(Qt::Key_Tab, focusedOr(g->view()));
        at(C::colAcnt);
        typeFocused(U(entry.account), g->view());
        press(Qt::Key_Tab, focusedOr(g->view()));
        typeFocused(U(entry.detail), g->view());
        press(Qt::Key_Tab, focusedOr(g->view()));
        if (g->activeCol() != entry.col) at(entry.col);
        typeFocused(QString::number(qint64(entry.amount)), g->view());
        press(Qt::Key_Return, focusedOr(g->view()));
    }
    EXPECT_EQ(GetRecordCount("cashbook"), 2);
    EXPECT_EQ(sqlNumber("SELECT SUM(income) FROM cashbook"), 20'000'000);
    EXPECT_EQ(sqlNumber("SELECT SUM(outlay) FROM cashbook"), paid);
    EXPECT_EQ(Val(g->cellText(C::colBalance, g->maxRows() - 1)), 20'000'000 - paid);
}

// The data of the month as the database holds it: one record per employee with the engine's
// gross, deductions and net, and the lines that make up the deductions.
void ClerksMonth::checkDatabaseAgainstTheEngine()
{
    EXPECT_EQ(GetRecordCount("paylist"), 3);
    for (const Employee& e : staff) {
        const QString where = U(" FROM paylist WHERE scode = %1 AND sdate = '%2'").arg(e.code).arg(month());
        EXPECT_EQ(sqlNumber("SELECT tocost" + where), e.gross) << e.name;
        EXPECT_EQ(sqlNumber("SELECT gocost" + where), e.deductions) << e.name;
        EXPECT_EQ(sqlNumber("SELECT recost" + where), e.net) << e.name;
        EXPECT_EQ(sqlNumber(U("SELECT SUM(gcost) FROM gejunglist WHERE isection = 1 AND paycode = (SELECT code") + where + ")"),
                  e.deductions)
            << e.name;
    }
}

// The backup program's work after the program handed over and ended: the data folder it was told
// packed into an archive, or an archive restored into it.
QString dataFolderHandedOver()
{
    QString path = kw::settings::GetSetting("Backup", U("DB경로"), U("경로"));
    while (path.endsWith('/')) path.chop(1);
    return path;
}

// 데이터 백업 hands the data folder to the backup program and ends the program; 데이터 삭제 초기화
// deletes every pay record; 데이터 가져오기 hands the restore over and ends the program; started
// again, the month is there as it was.
void ClerksMonth::backUpClearAndRestore()
{
    UnloadFormsExcept(main->objectName());
    launches.clear();
    env->boxes().queue(kw::ui::vbYes);
    menu("mnuFile_BackUp");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, BackupToolPath());
    EXPECT_TRUE(launches[0].arguments.isEmpty());
    expectEnded();
    const QString data = dataFolderHandedOver();
    EXPECT_EQ(QDir(data).canonicalPath(), QDir(env->dataFolder()).canonicalPath());
    const kw::backup::ArchiveResult packed =
        kw::backup::BackupDataFolder(data, kw::os::programDrive() + U("/백업"), "20261214_180000");
    ASSERT_TRUE(packed.ok) << packed.error.toStdString();
    g_bBackupStarted = false;

    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    inModal<FrmTool_ClearAll>([this](FrmTool_ClearAll* w) {
        env->boxes().queue(kw::ui::vbYes);
        QTest::mouseClick(w->btnDelete, Qt::LeftButton);
        EXPECT_EQ(env->boxes().last().text, U("삭제가 완료되었습니다."));
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
    });
    menu("mnuFile_Delte");
    EXPECT_EQ(GetRecordCount("paylist"), 0);
    EXPECT_EQ(GetRecordCount("gejunglist"), 0);
    menu("mnuPays_List");
    EXPECT_EQ(readPayList().records, 0);
    UnloadFormsExcept(main->objectName());

    launches.clear();
    env->boxes().queue(kw::ui::vbYes);
    menu("mnuFile_Restore");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, QStringList{"UNZIP"});
    expectEnded();
    const kw::backup::ArchiveResult restored = kw::backup::RestoreDataFolder(packed.archive, dataFolderHandedOver());
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    g_bBackupStarted = false;

    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    menu("mnuPays_List");
    const ListFigures again = readPayList();
    EXPECT_EQ(again.records, 3);
    EXPECT_EQ(again.rows, listed.rows);
    EXPECT_EQ(again.total, listed.total);
    checkDatabaseAgainstTheEngine();
    EXPECT_EQ(GetRecordCount("cashbook"), 2);
}

TEST_F(ClerksMonth, FromTheLoginToTheRestore)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    ASSERT_NO_FATAL_FAILURE(setUpCompany());
    ASSERT_NO_FATAL_FAILURE(registerDepartments());
    ASSERT_NO_FATAL_FAILURE(registerEmployees());
    ASSERT_NO_FATAL_FAILURE(enterPay());
    ASSERT_NO_FATAL_FAILURE(checkPayList());
    checkDatabaseAgainstTheEngine();
    ASSERT_NO_FATAL_FAILURE(printStatementsAndReturn());
    ASSERT_NO_FATAL_FAILURE(emailStatements());
    ASSERT_NO_FATAL_FAILURE(writeBankSheetAndExport());
    ASSERT_NO_FATAL_FAILURE(addCashBookEntries());
    ASSERT_NO_FATAL_FAILURE(backUpClearAndRestore());
    // The end of the day: the exit question answered with 종 료 (no backup) closes the program.
    inModal<frmMsgBackUp>([](frmMsgBackUp* w) { QTest::mouseClick(w->cmdResult[2], Qt::LeftButton); });
    menu("mnuExit");
    expectEnded();
}

} // namespace
