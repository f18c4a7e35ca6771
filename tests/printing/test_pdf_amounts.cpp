// Large amounts and long names on the printed statement, read back from the PDF the statement window
// prints: every amount whole, names and account numbers inside their cells, the pay lines adding up
// to the payments total, in both layouts.
#include "PdfPrinting.h"
#include "WidgetTestUtil.h"
#include "controls/HCCombo.h"
#include "core/db/modMDB_Func.h"
#include "platform/spread/fpSpread.h"
#include <QFile>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace kw::printing;
namespace Seed = StatementSeed;

namespace {

using Word = kwtest::PdfWord;
using kwtest::pdfWords;

// Form pixels (96 per inch) to PDF points (72 per inch).
double pt(double px) { return px * 0.75; }

class PdfAmounts : public PdfPrinting {
protected:
    void SetUp() override { setUpPrinting(QDate(2026, 8, 10)); }

    // Prints the records with the layout through the window's print button (the withholding return
    // for the month of August 2026).
    void print(const QList<long>& codes, int layout)
    {
        QFile::remove(pdf);
        frmPrintList w(nullptr, int(codes.size()));
        hand(w, codes);
        w.findChild<HCCombo*>(QStringLiteral("hcmbPrint"))->setListIndex(layout);
        if (layout == 1) {
            w.findChild<HCCombo*>(QStringLiteral("hcmbDate_0"))->setListIndex(26);
            w.findChild<HCCombo*>(QStringLiteral("hcmbDate_1"))->setListIndex(7);
        }
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(pdf));
        for (int page = 1; page <= int(codes.size()); ++page)
            keepPng(QStringLiteral("amounts-layout%1-%2").arg(layout).arg(page), page);
    }
    // A new employee on a monthly pay of 2,000,000 and the record of August 2026 with these lines.
    static long augustRecord(const QString& name, const QList<Seed::Line>& lines = {})
    {
        Seed::Staff s;
        s.name = name;
        s.staffNo = QStringLiteral("E1");
        s.basicMon = 2'000'000;
        Seed::PayRecord r;
        r.staff = Seed::staff(s);
        r.month = QStringLiteral("2026-08");
        r.basic = 2'000'000;
        r.lines = lines;
        return Seed::payRecord(r);
    }
};

} // namespace

// Amounts of ten million won and more, up to 999,999,999,999, print whole in both statement layouts
// (fixed rows, allowance and deduction lines, the three totals); long account names stay left of
// their amount column and the account number inside the staff box.
TEST_F(PdfAmounts, EveryAmountPrintsWholeAndNamesStayInTheirCells)
{
    const long transport = Seed::account(QStringLiteral("교통비(비과세)"), QStringLiteral("실비"), 0, false, false, 1);
    const long childcare = Seed::account(QStringLiteral("육아수당(비과세)"), QStringLiteral("자녀 1인당"), 0, false, false, 1);
    Seed::Staff s;
    s.name = QStringLiteral("김부자");
    s.staffNo = QStringLiteral("E1");
    s.basicMon = 10'000'000;
    s.bank = QStringLiteral("한국스탠다드차타드은행");
    s.bankNum = QStringLiteral("123-456789-01-234");
    s.bankSelf = QStringLiteral("김부자");
    const long rich = Seed::staff(s);

    Seed::PayRecord ten;
    ten.staff = rich;
    ten.month = QStringLiteral("2026-07");
    ten.basic = 10'000'000;
    ten.workDay = 23;
    ten.workingTimes = 209;
    ten.lines = {{transport, 200'000}, {childcare, 200'000}, {2, 313'020}, {5, 1'234'560}, {6, 123'450}};
    const long tenCode = Seed::payRecord(ten);

    Seed::PayRecord huge = ten;
    huge.month = QStringLiteral("2026-08");
    huge.basic = 900'000'000'000;
    huge.bonus = 98'111'111'112;
    huge.lines = {{transport, 999'999'999}, {childcare, 888'888'888}, {5, 111'111'111'111}, {6, 11'111'111'111}};
    const long hugeCode = Seed::payRecord(huge);
    ASSERT_EQ(Seed::gross(tenCode), 10'400'000);
    ASSERT_EQ(Seed::gross(hugeCode), 999'999'999'999);
    // The amount as a whole number on the page, not a part of a longer one.
    const auto holds = [](const QString& page, const QString& a) {
        return QRegularExpression(QStringLiteral("(^|[^\\d,])") + QRegularExpression::escape(a) + QStringLiteral("($|[^\\d,])"))
            .match(page)
            .hasMatch();
    };

    for (const int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        print({tenCode, hugeCode}, layout);
        const QStringList pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 2);
        for (const long code : {tenCode, hugeCode}) {
            const Seed::PayRecord& r = code == tenCode ? ten : huge;
            // The page whose title holds the record's month.
            const QRegularExpression title(QStringLiteral("\\b") + r.month.right(2) + QStringLiteral("\\s*월"));
            const QString page = title.match(pages[0]).hasMatch() ? pages[0] : pages[1];
            QStringList expected = {amount(r.basic), amount(Seed::gross(code)), amount(Seed::deductions(code)),
                                    amount(Seed::net(code))};
            if (r.bonus != 0) expected << amount(r.bonus);
            for (const Seed::Line& l : r.lines) expected << amount(l.amount);
            for (const QString& a : expected)
                EXPECT_TRUE(holds(page, a)) << r.month.toStdString() << ": " << a.toStdString() << "\n" << page.toStdString();
        }

        // The boxes of the words on the paper: a name ends before the next column line of its row
        // (the pay table's, or on the current layout below its totals the calculation section's), and
        // the account number ends inside the staff box.
        const QList<double> tableLines = layout == 0 ? QList<double>{166, 263, 378, 487, 610, 711}
                                                     : QList<double>{149, 230, 307, 381, 550, 710};
        const QList<double> calcLines = {230, 550, 710};
        const double boxRight = layout == 0 ? pt(711) : pt(710);
        int names = 0, accounts = 0;
        for (const Word& w : pdfWords(pdf)) {
            if (w.text == QStringLiteral("교통비(비과세)") || w.text == QStringLiteral("육아수당(비과세)")) {
                ++names;
                const QList<double>& lines = layout == 2 && w.yMin > pt(577) ? calcLines : tableLines;
                double next = boxRight;
                for (double line : lines)
                    if (pt(line) > w.xMin) {
                        next = pt(line);
                        break;
                    }
                EXPECT_LE(w.xMax, next) << w.text.toStdString() << " page " << w.page << " at " << w.xMin;
            }
            if (w.text.contains(QStringLiteral("123-456789-01-234"))) {
                ++accounts;
                EXPECT_LE(w.xMax, boxRight) << w.text.toStdString();
            }
        }
        EXPECT_GE(names, 4);
        EXPECT_GE(accounts, 2);
    }

    // The month's withholding return carries the gross pay and the income tax whole as well.
    print({hugeCode}, 1);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(amount(999'999'999'999)), 3) << text.toStdString();
    EXPECT_GE(text.count(amount(111'111'111'111)), 3) << text.toStdString();
}

// The withholding return's own labels stand whole in their cells of the form: read back from the
// PDF, the words inside each cell spell the label, and none of them reaches past the cell.
TEST_F(PdfAmounts, WithholdingReturnLabelsStandWholeInTheirCells)
{
    print({augustRecord(QStringLiteral("김신고"), {{5, 19'520}, {6, 1'950}})}, 1);
    const QList<Word> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());

    struct Cell {
        const char* label;
        double x1, y1, x2, y2;   // form pixels
    };
    const double cols[] = {52, 145, 179, 227, 333, 399, 458, 515, 578, 664, 712};
    const double c2[] = {52, 152, 252, 352, 452, 542, 632, 712};
    QList<Cell> cells = {{"법인명(상호)", 52, 74, 145, 107},   {"대표자(성명)", 300, 74, 392, 107},
                         {"사업자(주민)등록번호", 52, 107, 145, 142}, {"사업장 소재지", 300, 107, 392, 142},
                         {"전화번호", 578, 107, 624, 142},     {"간이세액", 52, 253, 145, 274},
                         {"가감계", 52, 336, 145, 357},        {"총합계", 52, 624, 145, 645}};
    const char* heads[] = {"구분", "코드", "④인원", "⑤총지급액", "⑥소득세 등", "⑦농어촌특별세", "⑧가산세",
                           "⑨당월조정환급세액", "⑩소득세 등(가산세 포함)", "⑪농어촌특별세"};
    for (int i = 0; i < 10; ++i) {
        const bool grouped = (i >= 2 && i <= 6) || i >= 8;
        cells.push_back({heads[i], cols[i], grouped ? 200.0 : 170.0, cols[i + 1], 253});
    }
    const char* h2[] = {"⑫전월미환급세액", "⑬기환급신청세액", "⑭차감잔액", "⑮일반환급", "⑯신탁재산",
                        "⑰그 밖의 환급세액", "⑱조정대상환급세액"};
    for (int i = 0; i < 7; ++i) cells.push_back({h2[i], c2[i], 679, c2[i + 1], 725});
    const char* rowLabels[] = {"퇴직소득", "사업 매월징수", "사업 연말정산", "사업 가감계", "기타소득", "연금 매월징수",
                               "연금 연말정산", "연금 가감계", "이자소득", "배당소득", "저축해지 추징", "비거주자 양도"};
    const double step = (624.0 - 357.0) / 12;
    for (int i = 0; i < 12; ++i) cells.push_back({rowLabels[i], 52, 357 + i * step, 145, 357 + (i + 1) * step});

    for (const Cell& c : cells) {
        const QString label = QString::fromUtf8(c.label);
        SCOPED_TRACE(label.toStdString());
        QList<Word> inside;
        for (const Word& w : words) {
            const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
            if (w.page == 1 && cx > pt(c.x1) && cx < pt(c.x2) && cy > pt(c.y1) && cy < pt(c.y2)) inside << w;
        }
        std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) {
            return std::abs(a.yMin - b.yMin) > 2 ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        QString spelled;
        for (const Word& w : inside) {
            spelled += w.text;
            EXPECT_GE(w.xMin, pt(c.x1) - 0.5) << w.text.toStdString();
            EXPECT_LE(w.xMax, pt(c.x2) + 0.5) << w.text.toStdString();
            EXPECT_GE(w.yMin, pt(c.y1) - 0.5) << w.text.toStdString();
            EXPECT_LE(w.yMax, pt(c.y2) + 0.5) << w.text.toStdString();
        }
        EXPECT_EQ(spelled, QString(label).remove(QLatin1Char(' ')));
    }
    keepPng(QStringLiteral("return-labels"));
}

// The pay not deducted (comcost: lines paid outside tax and deductions, and the pension difference
// the pay window pays out for an allowance of tax type 4) is printed in both layouts, so that the
// amounts of the pay column add up to the payments total printed below them; a line paid outside
// is not counted twice.
TEST_F(PdfAmounts, PayLinesAddUpToThePrintedPaymentsTotal)
{
    const long research = Seed::account(QStringLiteral("연구수당"), QStringLiteral("국민연금만 미적용"), 0, false, false, 4);
    const long outside = Seed::account(QStringLiteral("경조금"), QString(), 0, false, false, 2);
    Seed::Staff s;
    s.name = QStringLiteral("김연구");
    s.staffNo = QStringLiteral("E1");
    s.basicMon = 2'400'000;
    const long staff = Seed::staff(s);
    const struct Case {
        const char* what;
        QList<Seed::Line> lines;
        double pensionDifference;   // paid out beyond the lines paid outside
        double payments;            // the payments total: gross pay and the pay not deducted
        const char* notDeducted;    // the amount printed as 미공제합계 ("" none)
    } cases[] = {
        {"type-4 allowance", {{research, 300'000}, {2, 114'000}}, 14'250, 2'714'250, "14,250"},
        {"line paid outside", {{outside, 100'000}, {2, 114'000}}, 0, 2'500'000, ""},
        {"both", {{research, 300'000}, {outside, 100'000}, {2, 114'000}}, 14'250, 2'814'250, "14,250"},
    };
    QList<long> codes;
    int month = 0;
    for (const Case& c : cases) {
        Seed::PayRecord r;
        r.staff = staff;
        r.month = QStringLiteral("2026-0%1").arg(++month);
        r.basic = 2'400'000;
        r.lines = c.lines;
        r.companyCost = c.pensionDifference;
        codes << Seed::payRecord(r);
    }

    for (const int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        print(codes, layout);
        // The pay column's amounts (form pixels across) between the table's head and its total
        // row, and the cell of the payments total.
        struct Span { double x1, x2; };
        const QList<Span> amounts = layout == 0 ? QList<Span>{{378, 487}} : QList<Span>{{149, 230}, {307, 381}};
        const double top = layout == 0 ? 356 : 343, bottom = layout == 0 ? 820 : 551;
        const Span total = layout == 0 ? Span{378, 487} : Span{230, 381};
        const double totalTop = layout == 0 ? 820 : 551, totalBottom = layout == 0 ? 849 : 577;
        static const QRegularExpression number(QStringLiteral("^-?[\\d,]+$"));
        const QList<Word> words = pdfWords(pdf);
        for (int k = 0; k < codes.size(); ++k) {
            SCOPED_TRACE(cases[k].what);
            double sum = 0, printed = -1;
            QString notDeducted;
            for (const Word& w : words) {
                if (w.page != k + 1) continue;
                const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
                if (w.text == QStringLiteral("미공제합계")) {
                    for (const Word& a : words)
                        if (a.page == w.page && std::abs(a.yMin - w.yMin) < 3 && a.xMin > w.xMax && number.match(a.text).hasMatch() &&
                            notDeducted.isEmpty())
                            notDeducted = a.text;
                }
                if (!number.match(w.text).hasMatch()) continue;
                for (const Span& s : amounts)
                    if (cx > pt(s.x1) && cx < pt(s.x2) && cy > pt(top) && cy < pt(bottom)) sum += QString(w.text).remove(u',').toDouble();
                if (cx > pt(total.x1) && cx < pt(total.x2) && cy > pt(totalTop) && cy < pt(totalBottom))
                    printed = QString(w.text).remove(u',').toDouble();
            }
            EXPECT_EQ(printed, cases[k].payments);
            EXPECT_EQ(sum, printed);
            EXPECT_EQ(notDeducted, QString::fromUtf8(cases[k].notDeducted));
        }
    }
}

// The amounts print at the decimals the windows show (금액소수점수) in both layouts: the fixed rows,
// every allowance and deduction line and the three totals; the pay column adds up to the payments
// total and the deduction column to the deductions total, as printed.
TEST_F(PdfAmounts, AmountsPrintAtTheAmountDecimalsAndEachColumnAddsUp)
{
    const long duty = Seed::account(QStringLiteral("직책수당"), QString(), 0);
    const long meal = Seed::account(QStringLiteral("식대"), QString(), 0, false, false, 1);
    const struct Case {
        int decimals;
        double basic, bonus;
        QList<Seed::Line> lines;
        QStringList shown;   // every amount the statement prints, as the windows show it
    } cases[] = {
        {0, 1'000'000, 100'000, {{duty, 50'000}, {meal, 100'000}, {2, 45'000}, {5, 12'345}},
         {"1,000,000", "100,000", "50,000", "100,000", "45,000", "12,345", "1,250,000", "57,345", "1,192,655"}},
        {2, 1'000'000.40, 100'000.40, {{duty, 50'000.25}, {meal, 100'000.10}, {2, 45'000.02}, {5, 12'345.67}},
         {"1,000,000.40", "100,000.40", "50,000.25", "100,000.10", "45,000.02", "12,345.67", "1,250,001.15", "57,345.69",
          "1,192,655.46"}},
    };
    static const QRegularExpression number(QStringLiteral(R"(^-?[\d,]+(\.\d+)?$)"));
    int month = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        g_lAmountDecimals = c.decimals;
        Seed::Staff s;
        s.name = QStringLiteral("김소수");
        s.staffNo = QStringLiteral("E%1").arg(c.decimals);
        s.basicMon = c.basic;
        Seed::PayRecord r;
        r.staff = Seed::staff(s);
        r.month = QStringLiteral("2026-0%1").arg(++month);
        r.basic = c.basic;
        r.bonus = c.bonus;
        r.lines = c.lines;
        const long code = Seed::payRecord(r);
        for (const int layout : {0, 2}) {
            SCOPED_TRACE(layout);
            print({code}, layout);
            const QString page = pdfText(pdf);
            for (const QString& a : c.shown)
                EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|[^\\d,.])") + QRegularExpression::escape(a) +
                                               QStringLiteral("($|[^\\d,.])"))
                                .match(page)
                                .hasMatch())
                    << a.toStdString() << "\n" << page.toStdString();
            // The columns (form pixels across) between the table's head and its total row, and the
            // cell of the column's total below them.
            struct Span { double x1, x2; };
            struct Column {
                const char* what;
                QList<Span> amounts;
                Span total;
            };
            const QList<Column> columns =
                layout == 0 ? QList<Column>{{"pay", {{378, 487}}, {378, 487}}, {"deductions", {{610, 711}}, {610, 711}}}
                            : QList<Column>{{"pay", {{149, 230}, {307, 381}}, {230, 381}}, {"deductions", {{550, 710}}, {550, 710}}};
            const double top = layout == 0 ? 356 : 343, bottom = layout == 0 ? 820 : 551;
            const double totalTop = layout == 0 ? 820 : 551, totalBottom = layout == 0 ? 849 : 577;
            for (const Column& col : columns) {
                SCOPED_TRACE(col.what);
                qint64 sum = 0, printed = -1;
                for (const Word& w : pdfWords(pdf)) {
                    if (!number.match(w.text).hasMatch()) continue;
                    const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
                    const qint64 cents = qRound64(QString(w.text).remove(u',').toDouble() * 100);
                    for (const Span& sp : col.amounts)
                        if (cx > pt(sp.x1) && cx < pt(sp.x2) && cy > pt(top) && cy < pt(bottom)) sum += cents;
                    if (cx > pt(col.total.x1) && cx < pt(col.total.x2) && cy > pt(totalTop) && cy < pt(totalBottom)) printed = cents;
                }
                EXPECT_GT(printed, 0);
                EXPECT_EQ(sum, printed);
            }
            keepPng(QStringLiteral("amounts-decimals%1-layout%2").arg(c.decimals).arg(layout));
        }
    }
    g_lAmountDecimals = 0;
}

// The statement's title stands at its designed size in both layouts: 년 and 월 at 19 pixels of the
// form, 급여명세서 at 22 in bold; each word is as wide on paper as the font at that size makes it.
TEST_F(PdfAmounts, TheStatementTitleKeepsItsDesignedSize)
{
    const long code = augustRecord(QStringLiteral("김제목"));
    const struct {
        const char* word;
        int px;
        bool bold;
    } title[] = {{"년", 19, false}, {"월", 19, false}, {"급여명세서", 22, true}};
    for (const int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        print({code}, layout);
        const QList<Word> words = pdfWords(pdf);
        for (const auto& t : title) {
            SCOPED_TRACE(t.word);
            QFont f(QStringLiteral("굴림"));
            f.setPixelSize(t.px);
            f.setBold(t.bold);
            const double designed = pt(QFontMetricsF(f).horizontalAdvance(QString::fromUtf8(t.word)));
            const Word* found = nullptr;
            for (const Word& w : words)
                if (w.page == 1 && w.text == QString::fromUtf8(t.word) && w.yMax < pt(150)) found = &w;
            ASSERT_NE(found, nullptr);
            EXPECT_NEAR(found->xMax - found->xMin, designed, designed * 0.03);
        }
    }
}

// An amount another program left as no number (an Infinity, in its spellings) lists and prints as
// 범위초과, as every other list shows it: the window's grid and both statements, the payments total
// over it included; never "inf", nor a total that took it for 0.
TEST_F(PdfAmounts, AnAmountStoredAsNoNumberListsAndPrintsAsOutOfRange)
{
    const long code = augustRecord(QStringLiteral("김무한"));
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = 'Infinity', tocost = '1.#INF', comcost = 50000 WHERE code = %1")
                             .arg(code)),
              1);
    frmPrintList w(nullptr, 1);
    hand(w, {code});
    auto* grid = w.findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
    ASSERT_EQ(grid->maxRows(), 1);
    for (const int col : {colBasic, colGross})
        EXPECT_EQ(grid->displayText(col, 1).toStdString(), "범위초과") << col;

    for (const int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        print({code}, layout);
        const QStringList pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        // The base pay and the payments total (gross pay plus the pay not deducted) over it.
        EXPECT_GE(pages[0].count(QStringLiteral("범위초과")), 2) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << pages[0].toStdString();
    }
}
