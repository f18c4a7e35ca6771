// A year-end refund month imported from the pay workbook: income tax and local income tax come back
// to the employee (negative). Every output of the month shows the refund on the tax's own line and
// adds its lines up to the record's deductions total: the ledger's and the detail view's cells, the
// printed statement in both layouts (read back with pdftotext), the mailed and the plain-text
// statement.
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
#include "reports/PayStatementText.h"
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

// The month as the workbook gives it: four premiums of 233,210 won, the taxes refunded.
constexpr double kGross = 3'200'000, kDeductions = 178'210, kNet = 3'021'790;
constexpr double kIncomeTax = -50'000, kLocalTax = -5'000;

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
        StatementSeed::Staff s;
        s.name = QStringLiteral("김철수");
        s.staffNo = QStringLiteral("E1");
        s.department = StatementSeed::department(QStringLiteral("관리부"));
        s.position = StatementSeed::position(QStringLiteral("대리"));
        s.basicMon = 3'000'000;
        staff = StatementSeed::staff(s);

        const QString book = dir.filePath(QStringLiteral("급여.xlsx"));
        writeXlsx(book, {march({payRow("김철수", {3'000'000.0, 200'000.0, {}, {}, {}, kGross, 26'420.0, 63'560.0, 8'230.0, 135'000.0,
                                                  kIncomeTax, kLocalTax, kDeductions, kNet})})});
        QString error;
        auto reader = kw::workbook::WorkbookReader::open(book, &error);
        ASSERT_TRUE(reader) << error.toStdString();
        const kw::pay::PayImportResult r =
            kw::pay::ImportPayFromWorkbook(*reader, QStringLiteral("2026"), QStringLiteral("03"), {{QStringLiteral("김철수"), staff}});
        ASSERT_EQ(r.imported, 1) << r.message.toStdString() << r.refused.join(QStringLiteral("|")).toStdString();
        payCode = GetSQLValue(QStringLiteral("SELECT code FROM paylist WHERE scode = %1").arg(staff)).toLongLong();
        ASSERT_GT(payCode, 0);
    }

    // The cell of the first record row under the heading `caption` (second heading row).
    static QString cellUnder(kw::spread::fpSpread& g, const QString& caption)
    {
        for (int c = 1; c <= g.maxCols(); ++c)
            if (g.headerText(c, 1) == caption) return GetCellText(g, c, 1);
        ADD_FAILURE() << "no column " << caption.toStdString();
        return QString();
    }

    QTemporaryDir dir;
    long staff = 0, payCode = 0;
};

} // namespace

// The ledger and the detail view put the refund under 소득세 and 지방소득세, not under 기타공제.
TEST_F(RefundMonth, LedgerAndDetailShowTheRefundUnderTheTaxes)
{
    frmPaylist3 ledger;
    ledger.show();
    ASSERT_EQ(ledger.btnDate->text(), QStringLiteral("2026-03"));
    ledger.btnQuery->click();
    frmPaylist2 detail;
    detail.show();
    detail.btnQuery->click();
    for (kw::spread::fpSpread* g : {ledger.spList, detail.spList}) {
        SCOPED_TRACE(g->window()->objectName().toStdString());
        ASSERT_GE(g->maxRows(), 1);
        EXPECT_EQ(amountOf(cellUnder(*g, QStringLiteral("국민연금"))), 135'000);
        EXPECT_EQ(amountOf(cellUnder(*g, QStringLiteral("소득세"))), kIncomeTax);
        EXPECT_EQ(amountOf(cellUnder(*g, QStringLiteral("지방소득세"))), kLocalTax);
        EXPECT_EQ(amountOf(cellUnder(*g, QStringLiteral("기타공제"))), 0);
        EXPECT_EQ(amountOf(cellUnder(*g, QStringLiteral("공제합계"))), kDeductions);
    }
}

// Both printed layouts list the refunded taxes among the deductions, and the deduction lines add up
// to the deductions total printed beside them.
TEST_F(RefundMonth, PrintedStatementsListTheRefundAndAddUpToTheirTotal)
{
    for (int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        QFile::remove(pdf);
        frmPrintList w(nullptr, 1);
        hand(w, {payCode});
        w.findChild<HCCombo*>(QStringLiteral("hcmbPrint"))->setListIndex(layout);
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
        keepPng(QStringLiteral("refund-month-layout%1").arg(layout));
        ASSERT_EQ(kwtest::pdfPages(pdf), 1);
        const QList<Word> words = kwtest::pdfWords(pdf);
        // Each deduction's name in the deduction column (right of the pay columns) with the amount
        // printed to its right on the same row.
        double sum = 0;
        QMap<QString, double> found;
        for (const char* name : {"국민연금", "건강보험", "요양보험", "고용보험", "소득세", "지방소득세"}) {
            const QString n = QString::fromUtf8(name);
            for (const Word& w : words) {
                if (w.text != n || w.xMin < 280) continue;
                const Word* amount = nullptr;
                for (const Word& a : words)
                    if (std::abs(a.yMin - w.yMin) < 3 && a.xMin > w.xMin && QRegularExpression(QStringLiteral("^-?[\\d,]+$")).match(a.text).hasMatch() &&
                        (!amount || a.xMin < amount->xMin))
                        amount = &a;
                if (amount) {
                    found[n] = amountOf(amount->text);
                    sum += found[n];
                }
                break;
            }
        }
        EXPECT_EQ(found.value(QStringLiteral("소득세")), kIncomeTax);
        EXPECT_EQ(found.value(QStringLiteral("지방소득세")), kLocalTax);
        EXPECT_EQ(found.size(), 6);
        EXPECT_EQ(sum, kDeductions);
        bool total = false;
        for (const Word& w : words) total = total || w.text == QStringLiteral("178,210");
        EXPECT_TRUE(total);
    }
}

// The mailed statement and the plain-text statement: the refund on its lines, which add up to the
// deductions total.
TEST_F(RefundMonth, TextStatementsListTheRefundAndAddUpToTheirTotal)
{
    const kw::online::StatementText mail = kw::online::MakePayStatementText(payCode);
    ASSERT_TRUE(mail.ok()) << mail.error.toStdString();
    kw::reports::StatementData data;
    ASSERT_TRUE(kw::reports::LoadStatementData(payCode, data));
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
        EXPECT_EQ(found.value(QStringLiteral("소득세")), kIncomeTax);
        EXPECT_EQ(found.value(QStringLiteral("지방소득세")), kLocalTax);
        EXPECT_EQ(sum, kDeductions);
    }
}
