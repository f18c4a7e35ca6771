// Statements printed to PDF and read back: what the clerk gets on paper.
#include "PdfPrinting.h"
#include "SmallDisk.h"
#include "builders/StatementBuilders.h"
#include "controls/HCCombo.h"
#include "core/modGlobal.h"
#include "platform/print/Printer.h"
#include "platform/ui/DialogService.h"
#include "printing/PrintListSeam.h"
#include "printing/ui/Install.h"
#include "printing/ui/frmPrintList.h"
#include "reports/ui/frmPaylist.h"
#include "grid/modSpread60.h"
#include "platform/spread/fpSpread.h"
#include <QPushButton>
#include <QProgressDialog>
#include <QTest>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kw::printing;
namespace Seed = StatementSeed;

namespace {

// Fixture for the statement tests, built on PdfPrinting: SetUp seeds one department and one
// position that every employee shares, and employee() and record() register staff and pay records
// and return their codes, which the tests hand to frmPrintList before printing to the fixture's
// pdf path.
class PdfTest : public PdfPrinting {
protected:
    void SetUp() override
    {
        // The run's today is 10 June 2024, and record() defaults to the month before, 2024-05, so
        // the records sit in the month just past.
        setUpPrinting(QDate(2024, 6, 10));
        dept = Seed::department(QStringLiteral("관리부"));
        pos = Seed::position(QStringLiteral("대리"));
    }

    // Each call takes the next staff number from count (E1, E2, E3, …), so two employees never
    // share a number even if they share a name; every one gets the seeded department and position
    // and a basic monthly pay of 2,500,000.
    long employee(const QString& name)
    {
        Seed::Staff s;
        s.name = name;
        s.staffNo = QStringLiteral("E") + QString::number(++count);
        s.department = dept;
        s.position = pos;
        s.basicMon = 2500000;
        return Seed::staff(s);
    }
    // Stores one pay record for the staff code with 21 work days and 209 working hours and returns
    // the record's code; the lines are (account, amount) pairs and the month defaults to 2024-05.
    long record(long staff, double basic, const QList<Seed::Line>& lines, const QString& month = QStringLiteral("2024-05"))
    {
        Seed::PayRecord p;
        p.staff = staff;
        p.month = month;
        p.basic = basic;
        p.workDay = 21;
        p.workingTimes = 209;
        p.lines = lines;
        return Seed::payRecord(p);
    }

    // Zero until SetUp has seeded them; employee() must not run before SetUp.
    long dept = 0, pos = 0;
    // Starts at 0 for each test's fresh fixture, so the first employee is E1.
    int count = 0;
};

// Basic pay runs 2,500,000, 2,600,000 and 2,700,000 for i = 0, 1, 2; every record carries the same
// meal line and five deduction lines, so each page must show its own gross, deductions and net
// totals and every deduction amount.
TEST_F(PdfTest, ThreeRecordsGiveThreeStatementsWithTheirStoredFigures)
{
    const long meal = Seed::account(QStringLiteral("식대"), QStringLiteral("비과세 한도 내"), 0, false, false, 1);
    const QList<Seed::Line> deductions = {{2, 112500}, {3, 88620}, {4, 22500}, {5, 84850}, {6, 8480}};
    QList<long> codes;
    QStringList names = {QStringLiteral("김철수"), QStringLiteral("이영희"), QStringLiteral("박민수")};
    for (int i = 0; i < 3; ++i)
        codes << record(employee(names[i]), 2500000 + i * 100000, QList<Seed::Line>{{meal, 200000}} + deductions);

    // The count passed in matches the three codes handed over next.
    frmPrintList w(nullptr, 3);
    hand(w, codes);
    w.PrintPayStatements();
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The grid's order is the database's; find the page of each employee.
        int page = -1;
        for (int k = 0; k < 3; ++k)
            if (pages[k].contains(names[i]))
                page = k;
        // A name found on no page fails here; if it were on several, the last page found would be
        // checked.
        ASSERT_GE(page, 0) << names[i].toStdString();
        const QString& text = pages[page];
        EXPECT_TRUE(text.contains(amount(Seed::gross(codes[i])))) << text.toStdString();
        for (const Seed::Line& d : deductions)
            EXPECT_TRUE(text.contains(amount(d.amount))) << d.amount;
        EXPECT_TRUE(text.contains(amount(Seed::deductions(codes[i]))));
        EXPECT_TRUE(text.contains(amount(Seed::net(codes[i]))));
        EXPECT_TRUE(text.contains(QStringLiteral("테스트상사")));
        EXPECT_TRUE(text.contains(QStringLiteral("(1/1)")));
    }
    keepPng(QStringLiteral("statement"));
}

// The four May records give gross 1,800,000 + 1,850,000 + 1,900,000 + 1,950,000 = 7,500,000 and
// line-5 tax 10,000 + 11,000 + 12,000 + 13,000 = 46,000; the April record of 9,000,000 must stay
// out of the return.
TEST_F(PdfTest, WithholdingReturnCarriesTheMonthsHeadCountGrossAndIncomeTax)
{
    QList<long> codes;
    double gross = 0, tax = 0;
    for (int i = 0; i < 4; ++i) {
        const double t = 10000 + 1000 * i;
        // The account-6 line is a tenth of t and is not added to the expected tax.
        codes << record(employee(QStringLiteral("직원%1").arg(i)), 1800000 + 50000 * i, {{5, t}, {6, t / 10}});
        gross += 1800000 + 50000 * i;
        tax += t;
    }
    codes << record(employee(QStringLiteral("지난달")), 9000000, {{5, 500000}}, QStringLiteral("2024-04"));

    frmPrintList w(nullptr, 5);
    hand(w, codes);
    auto* layout = w.findChild<HCCombo*>(QStringLiteral("hcmbPrint"));
    auto* year = w.findChild<HCCombo*>(QStringLiteral("hcmbDate_0"));
    auto* month = w.findChild<HCCombo*>(QStringLiteral("hcmbDate_1"));
    year->setListIndex(24);
    layout->setListIndex(1);
    month->setListIndex(4);   // May: the grid keeps the month's four records
    w.PrintPayStatements();
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages[0];
    EXPECT_TRUE(text.contains(QStringLiteral("원천징수이행상황신고서")));
    // The month's gross must appear exactly three times on the return, while the tax may appear
    // more often.
    EXPECT_EQ(text.count(amount(gross)), 3) << text.toStdString();
    EXPECT_GE(text.count(amount(tax)), 3);
    EXPECT_FALSE(text.contains(amount(gross + 9000000)));
    EXPECT_TRUE(text.contains(QStringLiteral("홍대표")));
    keepPng(QStringLiteral("return"));
}

// Twenty allowance lines from 10,000 to 200,000, named 수당01 to 수당20 with zero padding, do not fit
// on one page; the statement continues, and its second page carries the last line and the (2/2)
// marker.
TEST_F(PdfTest, TwentyAllowanceLinesContinueOnASecondPage)
{
    QList<Seed::Line> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back({Seed::account(QStringLiteral("수당%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("규칙%1").arg(i), 0), 10000.0 * i});
    const long code = record(employee(QStringLiteral("김철수")), 2000000, lines);
    frmPrintList w(nullptr, 1);
    hand(w, {code});
    w.PrintPayStatements();
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(1/2)")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("(2/2)")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("수당20")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("200,000")));
    // The second argument keeps the image of page 2, where the continued lines are.
    keepPng(QStringLiteral("continued"), 2);
}

// From registered employees and their month to the PDF, through the hand-over the pay record list
// uses: the ticked records go through the seam, the window opens modally and prints.
TEST_F(PdfTest, TickedRecordsHandedOverThroughTheListSeamPrint)
{
    const long a = record(employee(QStringLiteral("김철수")), 2100000, {{5, 30000}});
    const long b = record(employee(QStringLiteral("이영희")), 2300000, {{5, 40000}});
    // This third record is never handed over, so its name must be absent from the PDF.
    record(employee(QStringLiteral("안뽑힘")), 2700000, {});
    ASSERT_TRUE(HasPrintListOpener());
    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmPrintList*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->PrintPayStatements();
        printed = true;
        w->close();
    });
    // Each handed-over entry ends with the record code; only a and b are ticked.
    OpenPrintList(nullptr, 3, {{1, 0, a}, {3, 0, b}});
    ASSERT_TRUE(printed);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("김철수")));
    EXPECT_TRUE(text.contains(QStringLiteral("이영희")));
    EXPECT_FALSE(text.contains(QStringLiteral("안뽑힘")));
    EXPECT_TRUE(text.contains(amount(Seed::net(a))));
    EXPECT_TRUE(text.contains(amount(Seed::net(b))));
}

// End to end: registered employees and their month, listed in the pay record list, ticked there and
// printed through its statement button.
TEST_F(PdfTest, RecordsTickedInThePayRecordListPrint)
{
    // Today moves into May 2024, the records' month, before the pay list is refreshed.
    env.setToday(QDate(2024, 5, 20));
    const long a = record(employee(QStringLiteral("김철수")), 2100000, {{5, 30000}, {2, 94500}});
    const long b = record(employee(QStringLiteral("이영희")), 2300000, {{5, 40000}});
    record(employee(QStringLiteral("안뽑힘")), 2700000, {});
    frmPaylist list;
    list.show();
    list.RefreshPaylist();
    kw::spread::fpSpread& g = *list.spList;
    int ticked = 0;
    // Grid rows are 1-based; column 4 holds the employee's name, and a click on column 17 ticks
    // that row.
    for (int r = 1; r <= g.maxRows(); ++r) {
        const QString name = GetCellText(g, 4, r);
        if (name == QStringLiteral("김철수") || name == QStringLiteral("이영희")) {
            emit g.click(17, r);
            ++ticked;
        }
    }
    ASSERT_EQ(ticked, 2);
    ASSERT_TRUE(list.btnPayPrint->isEnabled());
    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmPrintList*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->PrintPayStatements();
        printed = true;
        w->close();
    });
    list.btnPayPrint->click();
    ASSERT_TRUE(printed);
    const QStringList pages = pdfPages(pdf);
    // One page for each ticked record; 94,500 is the account-2 line of record a.
    ASSERT_EQ(pages.size(), 2);
    const QString text = pages.join(QString());
    EXPECT_FALSE(text.contains(QStringLiteral("안뽑힘")));
    for (long code : {a, b}) {
        EXPECT_TRUE(text.contains(amount(Seed::gross(code))));
        EXPECT_TRUE(text.contains(amount(Seed::deductions(code))));
        EXPECT_TRUE(text.contains(amount(Seed::net(code))));
    }
    EXPECT_TRUE(text.contains(QStringLiteral("94,500")));
}

// A PC without a printer: the PDF printer is the only one, and the clerk prints with 인쇄 F7.
class PdfPrinterOnlyTest : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        // No installed printer: the collection holds only the PDF printer, which asks for its file.
        kw::print::setTestPrinters({}, [](const QString&) { return QString(); });
        // Each request is recorded, and the handler notes whether any progress box already exists;
        // an empty answer counts as cancelling, and any other answer is accepted with that path.
        kw::ui::setDialogHandler([this](const kw::ui::DialogRequest& r) {
            requests.push_back(r);
            // The run's progress box is not there yet while the file is asked for.
            for (auto* p : QApplication::allWidgets())
                if (qobject_cast<QProgressDialog*>(p))
                    progressOpenAtDialog = true;
            kw::ui::DialogResult res;
            res.accepted = !answer.isEmpty();
            res.path = answer;
            return res;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is cleared before the base teardown runs.
        kw::ui::setDialogHandler({});
        PdfTest::TearDown();
    }
    QList<long> threeRecords()
    {
        QList<long> codes;
        for (const QString& name : {QStringLiteral("김철수"), QStringLiteral("이영희"), QStringLiteral("박민수")})
            codes << record(employee(name), 2500000, {{5, 30000}});
        return codes;
    }
    void clickPrint(frmPrintList& w)
    {
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    }
    // Pages as the PDF holds them, blank ones included (pdftotext ends each page with a form feed).
    static int pageCount(const QString& file) { return int(pdfText(file).count(QChar(u'\f'))); }

    QList<kw::ui::DialogRequest> requests;
    QString answer;
    bool progressOpenAtDialog = false;
};

TEST_F(PdfPrinterOnlyTest, OneFileIsAskedForBeforeTheRunAndHoldsEveryStatement)
{
    // Runs once for layout 2 and once for layout 0; each run must ask for the file exactly once,
    // before any progress box exists, and write all three statements into that one file.
    for (const int layout : {2, 0}) {
        SCOPED_TRACE(layout);
        requests.clear();
        answer = env.programFolder() + QStringLiteral("/layout%1").arg(layout);   // no suffix: .pdf is added
        frmPrintList w(nullptr, 4);
        hand(w, threeRecords());
        w.findChild<HCCombo*>(QStringLiteral("hcmbPrint"))->setListIndex(layout);
        w.show();
        clickPrint(w);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].kind, kw::ui::DialogKind::SaveFile);
        EXPECT_FALSE(progressOpenAtDialog);
        const QString file = answer + QStringLiteral(".pdf");
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(pageCount(file), 3);
        const QStringList pages = pdfPages(file);
        for (const QString& name : {QStringLiteral("김철수"), QStringLiteral("이영희"), QStringLiteral("박민수")})
            EXPECT_EQ(pages.filter(name).size(), 1) << name.toStdString();
        // A run that succeeds shows no message box.
        EXPECT_EQ(env.boxes().count(), 0);
    }
}

// A zero-interval timer polls while the print runs and clicks the progress box's button once its
// value shows the first statement done; the file must then hold exactly one page with one of the
// three names.
TEST_F(PdfPrinterOnlyTest, CancelInTheProgressBoxEndsTheDocumentAfterTheLastWholeStatement)
{
    answer = env.programFolder() + QStringLiteral("/cancelled.pdf");
    frmPrintList w(nullptr, 4);
    hand(w, threeRecords());
    w.show();
    // The clerk clicks 취소 as soon as the box reports the first statement done.
    bool clicked = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = w.findChild<QProgressDialog*>(QStringLiteral("PrintProgress"));
        // clicked allows only a single click, and value() < 1 waits until the first statement is
        // finished.
        if (clicked || !box || !box->isVisible() || box->value() < 1)
            return;
        clicked = true;
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    timer.start();
    clickPrint(w);
    // clickPrint returns only after the run, so the timer polls only while printing.
    timer.stop();
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(QFile::exists(answer));
    EXPECT_EQ(pageCount(answer), 1);
    const QString page = pdfText(answer);
    int names = 0;
    for (const QString& name : {QStringLiteral("김철수"), QStringLiteral("이영희"), QStringLiteral("박민수")})
        names += page.contains(name) ? 1 : 0;
    EXPECT_EQ(names, 1);
}

TEST_F(PdfPrinterOnlyTest, CancelledFileDialogPrintsNothingAndAFileThatCannotBeWrittenIsReported)
{
    frmPrintList w(nullptr, 4);
    hand(w, threeRecords());
    w.show();
    // An empty answer cancels the file dialog: the request is still counted, but no progress box
    // is created and no message box is shown.
    answer.clear();
    clickPrint(w);
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(w.findChild<QProgressDialog*>(QStringLiteral("PrintProgress")), nullptr);
    EXPECT_EQ(env.boxes().count(), 0);

    // A path inside a folder that does not exist makes the second click fail with a box that
    // starts with its message and names the path.
    answer = env.programFolder() + QStringLiteral("/no such folder/statements.pdf");
    clickPrint(w);
    EXPECT_EQ(requests.size(), 2);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith(QStringLiteral("인쇄를 시작할 수 없습니다.")));
    EXPECT_TRUE(env.boxes().last().text.contains(answer));
}

// The statements' PDF onto a disk with 56 KB free: the run ends with a box that names the full disk,
// and no part of a PDF is left under the chosen name.
TEST_F(PdfPrinterOnlyTest, APdfThatFillsTheDiskIsReportedAndLeavesNoFile)
{
    // The disk offers 56 KB free; where it cannot be set up, the test is skipped with the reason
    // it gives.
    kwtest::SmallDisk disk(56 * 1024);
    if (!disk.available())
        GTEST_SKIP() << disk.why().toStdString();
    QList<long> codes;
    // Twelve statements make the PDF outgrow the small disk.
    for (int i = 0; i < 12; ++i)
        codes << record(employee(QStringLiteral("사원%1").arg(i)), 2500000 + i * 1000, {{5, 30000}});
    frmPrintList w(nullptr, 4);
    hand(w, codes);
    w.show();
    answer = disk.filePath(QStringLiteral("급여명세서.pdf"));
    clickPrint(w);
    ASSERT_EQ(requests.size(), 1);
    ASSERT_EQ(env.boxes().count(), 1);
    // The whole message text is compared, its line breaks included, with the chosen file named at
    // its end.
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("인쇄하지 못했습니다.\n디스크 공간이 부족하여 파일을 쓸 수 없습니다.\r\n") + kw::ui::nameInText(answer));
    // No entry may remain on the disk, so not even a partial PDF is left under the chosen name.
    EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(QLatin1Char(' ')).toStdString();
}

} // namespace
