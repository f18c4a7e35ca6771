// A refund month imported from the pay workbook: a year-end settlement gives back income tax and
// local income tax, an insurer's settlement gives back a premium (health insurance, employment
// insurance, national pension, long-term care) as a negative amount. Every output of the month shows
// each refund on its own statutory line and adds its lines up to the record's deductions total: the
// ledger's and the detail view's cells, the printed statement in both layouts (read back with
// pdftotext), the mailed and the plain-text statement, which write a deductions total below 0 as
// given back.
#include "PdfPrinting.h"
#include "WidgetTestUtil.h"
#include "builders/PayWorkbookBuilders.h"
#include "controls/HCCombo.h"
#include "core/db/modMDB_Func.h"
#include "grid/modSpread60.h"
#include "online/modPayStatementText.h"
#include "pay/PayExcelImport.h"
#include "platform/spread/fpSpread.h"
#include "platform/workbook/WorkbookReader.h"
#include "core/modGlobal.h"
#include "core/text/modString.h"
#include "platform/os/Launcher.h"
#include "reports/PayStatementText.h"
#include "reports/ui/frmPaylist.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist3.h"
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace PayWorkbook;

// The statutory deductions in the order of the workbook's columns and their accounts' names.
const char* const kStatutory[] = {"고용보험", "건강보험", "요양보험", "국민연금", "소득세", "지방소득세"};

// One employee row of the month: base pay 3,000,000 and car allowance 200,000, then the six
// statutory deductions in the order above; the deductions total is their sum.
struct Refund {
    const char* what;
    const char* name;
    double deductions[6];
    double total() const
    {
        double t = 0;
        for (double d : deductions) t += d;
        return t;
    }
};
constexpr double kGross = 3'200'000;
const Refund kRefunds[] = {
    {"income tax refunded", "김철수", {26'420, 63'560, 8'230, 135'000, -50'000, -5'000}},
    {"health premium refunded", "이영희", {24'000, -20'000, 9'650, 45'000, 32'730, 3'270}},
    {"employment, care and pension refunded", "박민수", {-5'000, 60'000, -1'000, -10'000, 30'000, 3'000}},
    // A year-end settlement that gives back more than the month deducts: a deductions total below 0.
    {"refund beyond the month's deductions", "최환급", {24'000, 88'580, 11'500, 74'000, -600'000, -60'000}},
};

double amountOf(const QString& text) { return QString(text).remove(u',').toDouble(); }

using Word = kwtest::PdfWord;

class RefundMonth : public PdfPrinting {
protected:
    void SetUp() override
    {
        setUpPrinting(QDate(2026, 3, 20));
        ASSERT_TRUE(dir.isValid());
        for (const char* a : {"교통비(비과세)", "육아수당(비과세)"}) StatementSeed::account(QString::fromUtf8(a), QString(), 0, false, false, 1);
        StatementSeed::account(QStringLiteral("전월실적수당"), QString(), 0);
        QVector<kw::pay::PayImportStaff> picker;
        std::vector<std::vector<Value>> rows;
        int n = 0;
        for (const Refund& f : kRefunds) {
            StatementSeed::Staff s;
            s.name = QString::fromUtf8(f.name);
            s.staffNo = QStringLiteral("E%1").arg(++n);
            s.department = StatementSeed::department(QStringLiteral("관리부"));
            s.position = StatementSeed::position(QStringLiteral("대리"));
            s.basicMon = 3'000'000;
            picker.push_back({s.name, StatementSeed::staff(s)});
            const double* d = f.deductions;
            rows.push_back(payRow(f.name, {3'000'000.0, 200'000.0, {}, {}, {}, kGross, d[0], d[1], d[2], d[3], d[4], d[5], f.total(),
                                           kGross - f.total()}));
        }
        const QString book = dir.filePath(QStringLiteral("급여.xlsx"));
        writeXlsx(book, {march(rows)});
        QString error;
        auto reader = kw::workbook::WorkbookReader::open(book, &error);
        ASSERT_TRUE(reader) << error.toStdString();
        const kw::pay::PayImportResult r = kw::pay::ImportPayFromWorkbook(*reader, QStringLiteral("2026"), QStringLiteral("03"), picker);
        ASSERT_EQ(r.imported, int(std::size(kRefunds))) << r.message.toStdString() << r.refused.join(QStringLiteral("|")).toStdString();
        for (const auto& p : picker) {
            payCodes << GetSQLValue(QStringLiteral("SELECT code FROM paylist WHERE scode = %1").arg(p.code)).toLongLong();
            ASSERT_GT(payCodes.last(), 0);
        }
    }

    // The cell of the employee's row under the heading `caption` (second heading row; the first
    // caption found of those given).
    static QString cellOf(kw::spread::fpSpread& g, const QString& name, const QStringList& captions)
    {
        int row = 0;
        for (int r = 1; r <= g.maxRows() && row == 0; ++r)
            for (int c = 1; c <= g.maxCols() && row == 0; ++c)
                if (GetCellText(g, c, r) == name) row = r;
        for (int c = 1; row > 0 && c <= g.maxCols(); ++c)
            if (captions.contains(g.headerText(c, 1))) return GetCellText(g, c, row);
        ADD_FAILURE() << "no cell of " << name.toStdString() << " under " << captions.join(u'/').toStdString();
        return QString();
    }

    QTemporaryDir dir;
    QList<long> payCodes;   // the records of kRefunds, in that order
};

} // namespace

// The ledger and the detail view put each refund under its own deduction's column, none under
// 기타공제.
TEST_F(RefundMonth, LedgerAndDetailShowEachRefundInItsOwnColumn)
{
    frmPaylist3 ledger;
    ledger.show();
    ASSERT_EQ(ledger.btnDate->text(), QStringLiteral("2026-03"));
    ledger.btnQuery->click();
    frmPaylist2 detail;
    detail.show();
    detail.btnQuery->click();
    for (kw::spread::fpSpread* g : {ledger.spList, detail.spList}) {
        for (const Refund& f : kRefunds) {
            SCOPED_TRACE(g->window()->objectName().toStdString() + " " + f.what);
            const QString name = QString::fromUtf8(f.name);
            for (int i = 0; i < 6; ++i) {
                QStringList captions{QString::fromUtf8(kStatutory[i])};
                if (i == 2) captions << QStringLiteral("장기요양");
                EXPECT_EQ(amountOf(cellOf(*g, name, captions)), f.deductions[i]) << kStatutory[i];
            }
            EXPECT_EQ(amountOf(cellOf(*g, name, {QStringLiteral("기타공제")})), 0);
            EXPECT_EQ(amountOf(cellOf(*g, name, {QStringLiteral("공제합계")})), f.total());
        }
    }
}

// Both printed layouts list every deduction with its refund, and the deduction lines add up to the
// deductions total printed beside them.
TEST_F(RefundMonth, PrintedStatementsListEachRefundAndAddUpToTheirTotal)
{
    for (int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        QFile::remove(pdf);
        frmPrintList w(nullptr, int(payCodes.size()));
        hand(w, payCodes);
        w.findChild<HCCombo*>(QStringLiteral("hcmbPrint"))->setListIndex(layout);
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
        keepPng(QStringLiteral("refund-month-layout%1").arg(layout));
        ASSERT_EQ(kwtest::pdfPages(pdf), int(std::size(kRefunds)));
        const QList<Word> all = kwtest::pdfWords(pdf);
        for (int page = 1; page <= int(std::size(kRefunds)); ++page) {
            const Refund& f = kRefunds[page - 1];
            SCOPED_TRACE(f.what);
            QList<Word> words;
            for (const Word& w : all)
                if (w.page == page) words << w;
            // Each deduction's name in the deduction column (right of the pay columns) with the
            // amount printed to its right on the same row.
            double sum = 0;
            QMap<QString, double> found;
            for (const char* name : kStatutory) {
                const QString n = QString::fromUtf8(name);
                for (const Word& w : words) {
                    if (w.text != n || w.xMin < 280) continue;
                    const Word* amount = nullptr;
                    for (const Word& a : words)
                        if (std::abs(a.yMin - w.yMin) < 3 && a.xMin > w.xMin &&
                            QRegularExpression(QStringLiteral("^-?[\\d,]+$")).match(a.text).hasMatch() && (!amount || a.xMin < amount->xMin))
                            amount = &a;
                    if (amount) {
                        found[n] = amountOf(amount->text);
                        sum += found[n];
                    }
                    break;
                }
            }
            for (int i = 0; i < 6; ++i) EXPECT_EQ(found.value(QString::fromUtf8(kStatutory[i])), f.deductions[i]) << kStatutory[i];
            EXPECT_EQ(sum, f.total());
            bool total = false;
            for (const Word& w : words) total = total || w.text == amount(f.total());
            EXPECT_TRUE(total);
        }
    }
}

// The mailed statement and the plain-text statement: each refund on its own line, and the lines add
// up to the deductions total.
TEST_F(RefundMonth, TextStatementsListEachRefundAndAddUpToTheirTotal)
{
    for (int k = 0; k < payCodes.size(); ++k) {
        const Refund& f = kRefunds[k];
        SCOPED_TRACE(f.what);
        const kw::online::StatementText mail = kw::online::MakePayStatementText(payCodes[k]);
        ASSERT_TRUE(mail.ok()) << mail.error.toStdString();
        kw::reports::StatementData data;
        ASSERT_TRUE(kw::reports::LoadStatementData(payCodes[k], data));
        const QStringList file = kw::reports::BuildPayStatementLines(data, false);
        const struct {
            const char* what;
            QStringList lines;
            const char* from;
            const char* to;
        } texts[] = {
            {"mail", mail.text.split(QStringLiteral("\r\n")), "▶공제내역", "▶기본공제합계"},
            {"file", file, "-공제내역", "-기본공제합계"},
        };
        static const QRegularExpression line(QStringLiteral(R"(^\d+\.([^:]+):[;\s]*(-?[\d,]+)[;\s]*\[)"));
        for (const auto& t : texts) {
            SCOPED_TRACE(t.what);
            const int from = int(t.lines.indexOf(QString::fromUtf8(t.from)));
            ASSERT_GE(from, 0);
            double sum = 0;
            QMap<QString, double> found;
            for (int i = from + 1; i < t.lines.size() && !t.lines[i].startsWith(QString::fromUtf8(t.to)); ++i) {
                const auto m = line.match(t.lines[i]);
                ASSERT_TRUE(m.hasMatch()) << t.lines[i].toStdString();
                found[m.captured(1).trimmed()] = amountOf(m.captured(2));
                sum += amountOf(m.captured(2));
            }
            for (int i = 0; i < 6; ++i) EXPECT_EQ(found.value(QString::fromUtf8(kStatutory[i])), f.deductions[i]) << kStatutory[i];
            EXPECT_EQ(sum, f.total());
        }
    }
}

// The deductions total of the mailed statement and of the plain-text statement the pay record list
// writes (the layout of every company and the one company's): a minus in front of a total taken off
// the pay, a plus in front of a total below 0, which the pay gives back, so that a refund never
// reads as a deduction.
TEST_F(RefundMonth, TextStatementsWriteARefundTotalAsGivenBack)
{
    const char* const shown[] = {"-178,210", "-94,650", "-77,000", "+461,920"};
    static_assert(std::size(shown) == std::size(kRefunds));
    kw::os::setLaunchHandler([](const kw::os::LaunchRequest&) { return kw::os::LaunchResult{true, 0, 1}; });
    const QString bizNo = g_sBizNo;
    for (const bool oneCompany : {false, true}) {
        SCOPED_TRACE(oneCompany ? "the one company's layout" : "every company's layout");
        g_sBizNo = oneCompany ? QStringLiteral("000-00-00000") : bizNo;
        frmPaylist list;
        list.show();
        kw::spread::fpSpread& g = *list.spList;
        for (int k = 0; k < int(std::size(kRefunds)); ++k) {
            SCOPED_TRACE(kRefunds[k].what);
            const int row = g.searchCol(4, 0, 4, QString::fromUtf8(kRefunds[k].name), 0);
            ASSERT_GT(row, 0);
            g.setActiveCell(16, row);
            emit g.click(16, row);
            QFile f(kw::reports::PayStatementPath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList file = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
            EXPECT_EQ(file.filter(QStringLiteral("▶공제합계:")).join(u'|').toStdString(),
                      (QStringLiteral("▶공제합계:\t") + LPad(QString::fromUtf8(shown[k]), 12, QStringLiteral(" "))).toStdString());
        }
    }
    g_sBizNo = bizNo;
    kw::os::setLaunchHandler({});
    for (int k = 0; k < int(std::size(kRefunds)); ++k) {
        SCOPED_TRACE(kRefunds[k].what);
        const kw::online::StatementText mail = kw::online::MakePayStatementText(payCodes[k]);
        ASSERT_TRUE(mail.ok()) << mail.error.toStdString();
        EXPECT_EQ(mail.text.split(QStringLiteral("\r\n")).filter(QStringLiteral("▶공제합계:")).join(u'|').toStdString(),
                  (rpad(QStringLiteral("▶공제합계:"), 18, QStringLiteral(" ")) + LPad(QString::fromUtf8(shown[k]), 12, QStringLiteral(" "))).toStdString());
    }
}
