// The statutory figures and table look-ups shared by the pay calculation.
#include "HardNumbers.h"
#include "TestEnv.h"
#include "core/db/modTaxDB.h"
#include "core/text/VbConv.h"
#include "pay/PayRecord.h"
#include "pay/modPayCalc.h"
#include "platform/db/DbError.h"
#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kw::pay;

// The range of the worked examples (2020-07 to 2021-06): both bounds pass unchanged.
TEST(PayCalc, ClampPensionBaseKeepsTheRange)
{
    TestEnv env(true);
    const struct { double in, out; } cases[] = {
        {250'000, 320'000}, {319'999, 320'000}, {320'000, 320'000}, {2'000'000, 2'000'000},
        {5'030'000, 5'030'000}, {5'030'001, 5'030'000}, {6'000'000, 5'030'000}, {-5, 320'000},
    };
    for (const char* month : {"2020-07", "2021-06"})
        for (const auto& c : cases) EXPECT_EQ(ClampPensionBase(c.in, QString::fromUtf8(month)), c.out) << month << " " << c.in;
}

// The range changes every July: each month on both sides of each change, and months before the
// table's first row (2010-07), which use that row.
TEST(PayCalc, PensionBoundsByPayMonth)
{
    TestEnv env(true);
    const struct { const char* month; double lower, upper; } cases[] = {
        {"2008-07", 230'000, 3'680'000}, {"2010-06", 230'000, 3'680'000}, {"2010-07", 230'000, 3'680'000},
        {"2011-07", 240'000, 3'750'000}, {"2012-07", 250'000, 3'890'000}, {"2013-07", 260'000, 3'980'000},
        {"2014-07", 270'000, 4'080'000}, {"2015-07", 280'000, 4'210'000}, {"2016-07", 280'000, 4'340'000},
        {"2017-06", 280'000, 4'340'000}, {"2017-07", 290'000, 4'490'000}, {"2018-06", 290'000, 4'490'000},
        {"2018-07", 300'000, 4'680'000}, {"2019-05", 300'000, 4'680'000}, {"2019-06", 300'000, 4'680'000},
        {"2019-07", 310'000, 4'860'000}, {"2020-06", 310'000, 4'860'000}, {"2020-07", 320'000, 5'030'000},
        {"2021-06", 320'000, 5'030'000}, {"2021-07", 330'000, 5'240'000}, {"2022-06", 330'000, 5'240'000},
        {"2022-07", 350'000, 5'530'000}, {"2023-06", 350'000, 5'530'000}, {"2023-07", 370'000, 5'900'000},
        {"2024-06", 370'000, 5'900'000}, {"2024-07", 390'000, 6'170'000}, {"2025-06", 390'000, 6'170'000},
        {"2025-07", 400'000, 6'370'000}, {"2026-06", 400'000, 6'370'000}, {"2026-07", 410'000, 6'590'000},
        {"2030-01", 410'000, 6'590'000},
    };
    for (const auto& c : cases) {
        const PensionBounds b = PensionBoundsOf(QString::fromUtf8(c.month));
        EXPECT_EQ(b.lower, c.lower) << c.month;
        EXPECT_EQ(b.upper, c.upper) << c.month;
        EXPECT_EQ(ClampPensionBase(c.upper + 1, QString::fromUtf8(c.month)), c.upper) << c.month;
        EXPECT_EQ(ClampPensionBase(c.lower - 1, QString::fromUtf8(c.month)), c.lower) << c.month;
    }
    // Without the tax-table database there is no range to clamp to.
    env.closeDatabases();
    EXPECT_THROW(PensionBoundsOf(QStringLiteral("2026-08")), kw::db::DbException);
}

TEST(PayCalc, BracketAmountAboveTheTable)
{
    const struct { double base, extra; } cases[] = {
        {9'999'999, 0}, {10'000'000, 0}, {10'000'001, 0}, {12'000'000, 686'000},
        {14'000'000, 1'372'000}, {20'000'000, 3'606'400}, {28'000'000, 6'585'600},
        {30'000'000, 7'369'600}, {45'000'000, 13'249'600}, {50'000'000, 15'307'600},
        {10'000'123, 40},   // 123 x 0.98 x 0.35 = 42.19, cut to 10 won
    };
    for (const auto& c : cases) EXPECT_EQ(IncomeTaxBracketExtra(c.base), c.extra) << c.base;
}

TEST(PayCalc, FamilyColumnCountsChildrenTwiceAndIsCapped)
{
    const struct { int wife, family, children; const char* column; } cases[] = {
        {0, 0, 0, "tax1"}, {1, 0, 0, "tax2"}, {0, 2, 0, "taxn3"}, {1, 0, 2, "taxn6"},
        {1, 0, 6, "taxn11"}, {1, 3, 3, "taxn11"}, {1, 9, 9, "taxn11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncomeTaxColumn(IncomeTaxFamilyCount(c.wife, c.family, c.children)), QLatin1String(c.column))
            << c.wife << ' ' << c.family << ' ' << c.children;
}

TEST(PayCalc, NetPayRoundingByPayUnit)
{
    const struct { double net; int unit; double out; } cases[] = {
        {1'234'561, 0, 1'234'561}, {1'234'561, 1, 1'234'570}, {1'234'561, 2, 1'234'560},
        {1'234'561, 3, 1'234'560}, {1'234'565, 3, 1'234'570}, {-15, 3, -20}, {-15, 2, -10},
        {1'234'560.05, 1, 1'234'560}, {1'234'560.05, 0, 1'234'560.05},
    };
    for (const auto& c : cases) {
        double r = 0;
        ASSERT_TRUE(RoundNetPay(c.net, c.unit, &r));
        EXPECT_EQ(r, c.out) << c.net << " unit " << c.unit;
    }
    double r = 7;
    EXPECT_FALSE(RoundNetPay(100, 4, &r));
    EXPECT_EQ(r, 7);
}

TEST(PayCalc, PlainNumberText)
{
    EXPECT_EQ(PlainNumber(1'577'600), QStringLiteral("1577600"));
    EXPECT_EQ(PlainNumber(1'234'560.05), QStringLiteral("1234560.05"));
    EXPECT_EQ(PlainNumber(-20), QStringLiteral("-20"));
    EXPECT_EQ(PlainNumber(0.1 + 0.2), QStringLiteral("0.3"));
}

namespace {

// The field text as first written (its decimals counted through log10 and std::pow, a whole number
// through QString::number), kept as the reference of the text written from a number's digits.
QString referencePlainNumber(double value)
{
    if (!kw::text::IsHeldNumber(value)) return kw::text::NumberAsStored(value);
    value = kw::text::Round15(value);
    if (value == 0) return QStringLiteral("0");
    if (value == double(qint64(value)) && value > -9.0e15 && value < 9.0e15) return QString::number(qint64(value));
    int whole = std::fabs(value) >= 1 ? int(std::floor(std::log10(std::fabs(value)))) + 1 : 0;
    if (whole > 0 && std::fabs(value) < std::pow(10.0, whole - 1)) --whole;
    QString s = QString::number(value, 'f', std::clamp(15 - whole, 0, 8));
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

} // namespace

// A field holds the text of the reference for every hard number, written into the same field one
// after the other (longer and shorter texts), and reads back as that text reads.
TEST(PayCalc, FieldTextsAgreeWithTheReference)
{
    TestEnv env;
    PayRecord record;
    const QString mark = kw::text::NumberAsStored(std::numeric_limits<double>::infinity());
    const std::vector<double> values = kwtest::HardNumbers(8'000, 20261217);
    int wrong = 0;
    for (const double v : values) {
        const QString expected = referencePlainNumber(v);
        record.setField(2, v);
        const double read = expected == mark ? std::numeric_limits<double>::infinity() : kw::text::Val(expected);
        const bool same = PlainNumber(v) == expected && record.field(2) == expected
                          && std::bit_cast<quint64>(record.V(2)) == std::bit_cast<quint64>(read);
        if (!same && ++wrong <= 10)
            ADD_FAILURE() << QString::number(v, 'g', 17).toStdString() << ": " << PlainNumber(v).toStdString() << ", field "
                          << record.field(2).toStdString() << ", the reference " << expected.toStdString();
    }
    EXPECT_EQ(wrong, 0) << "of " << values.size();
}

// The table row of a pay is the band its whole thousands of won fall in, for bands of 5,000,
// 10,000 and 20,000 won alike.
TEST(PayCalc, TaxTableBandEdges)
{
    TestEnv env(true);
    const auto rowTax = [](int upcost, const char* column) {
        return kw::text::Val(GetTaxSQLValue(QStringLiteral("SELECT ") + QLatin1String(column)
                                            + QStringLiteral(" FROM incometax WHERE upcost = ") + QString::number(upcost))
                                 .toString());
    };
    const struct { double pay; int band; } cases[] = {
        {1'237'000, 1235},                                      // inside a 5,000-won band
        {1'235'000, 1235}, {1'239'999, 1235}, {1'240'000, 1240}, // its edges
        {1'234'999, 1230},
        {1'770'000, 1770}, {1'779'999, 1770}, {1'780'000, 1780}, // 10,000-won bands
        {3'000'000, 3000}, {3'019'999, 3000}, {3'020'000, 3020}, // 20,000-won bands
        {9'999'999, 9980},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookupTableIncomeTax(c.pay, 1), rowTax(c.band, "tax1")) << c.pay;
        EXPECT_EQ(LookupTableIncomeTax(c.pay, 4), rowTax(c.band, "taxn4")) << c.pay;
    }
    // Below the table: the first band (no tax there).
    EXPECT_EQ(LookupTableIncomeTax(999, 1), rowTax(770, "tax1"));
    // At and above the top: the top row, plus the bracket amount.
    const double top = rowTax(10000, "tax1");
    EXPECT_GT(top, 0);
    EXPECT_EQ(LookupTableIncomeTax(10'000'000, 1), top);
    EXPECT_EQ(LookupTableIncomeTax(10'000'001, 1), top);
    EXPECT_EQ(LookupTableIncomeTax(12'000'000, 1), top + 686'000);
    EXPECT_EQ(LookupTableIncomeTax(50'000'000, 11), rowTax(10000, "taxn11") + 15'307'600);
}

// A look-up gives what the open table file holds: after the file is renewed and opened again, the
// same pay and family read the new amounts, below the top and at it.
TEST(PayCalc, TaxTableReadAgainAfterTheFileIsOpenedAgain)
{
    TestEnv env(true);
    const double band = LookupTableIncomeTax(3'000'000, 3), top = LookupTableIncomeTax(10'000'000, 3);
    EXPECT_EQ(LookupTableIncomeTax(3'000'000, 3), band);
    DBTax_Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((env.dataFolder() + QStringLiteral("/dbTaxList.mdb")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE incometax SET taxn3 = taxn3 + 1000 WHERE upcost IN (3000, 10000)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(DBTax_Open());
    EXPECT_EQ(LookupTableIncomeTax(3'000'000, 3), band + 1000);
    EXPECT_EQ(LookupTableIncomeTax(10'000'000, 3), top + 1000);
}

// A tax table amount another program left as no number (a word, an empty text, bytes, an Infinity
// with a line break after it) is no tax amount: the look-up gives no number, never 0, so the pay
// window marks the income tax and refuses to save it; a number with a NUL after it is that number.
TEST(PayCalc, TaxTableAmountStoredAsNoNumberReadsAsNoNumber)
{
    TestEnv env(true);
    const struct {
        const char* stored;
        double tax;   // 0: no number
    } cases[] = {{"'abc'", 0}, {"''", 0}, {"x'00'", 0}, {"'Infinity' || char(10)", 0}, {"'28600' || char(0)", 28600}};
    for (const auto& c : cases) {
        DBTax_Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((env.dataFolder() + QStringLiteral("/dbTaxList.mdb")).toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = QByteArray("UPDATE incometax SET taxn3 = ") + c.stored + " WHERE upcost = 3000";
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << c.stored;
        sqlite3_close(db);
        ASSERT_TRUE(DBTax_Open());
        const double tax = LookupTableIncomeTax(3'000'000, 3);
        if (c.tax == 0) EXPECT_FALSE(std::isfinite(tax)) << c.stored << " read as " << tax;
        else EXPECT_EQ(tax, c.tax) << c.stored;
    }
}

// A tax table without the row of a pay (emptied, or cut short below its top) has no tax for it:
// the look-up stops with the clerk's words naming the table, the pay and the file, never a tax of 0.
// A pay below the first band finds the first band and its tax of 0, whatever band the table
// starts with.
TEST(PayCalc, ATaxTableWithoutTheRowOfAPayStopsTheLookUp)
{
    TestEnv env(true);
    const QString file = env.dataFolder() + QStringLiteral("/dbTaxList.mdb");
    const QString shipped = TestEnv::templateFolder() + QStringLiteral("/dbTaxList.mdb");
    const struct {
        const char* sql;   // run on the shipped table
        double pay;
        int band;   // the band whose tax the pay reads (upcost)
        const char* stops = nullptr;   // else the words naming the missing row
    } cases[] = {
        {"", 500'000, 770},
        {"", 0, 770},
        {"", -100'000, 770},
        {"DELETE FROM incometax WHERE upcost < 1000", 500'000, 1000},
        {"DELETE FROM incometax", 3'000'000, 0, "월 과세급여 3,000,000원이 드는 구간"},
        {"DELETE FROM incometax", 500'000, 0, "월 과세급여 500,000원이 드는 구간"},
        {"DELETE FROM incometax WHERE upcost >= 5000", 4'990'000, 4980},
        {"DELETE FROM incometax WHERE upcost >= 5000", 6'000'000, 0, "월 과세급여 6,000,000원이 드는 구간"},
        {"DELETE FROM incometax WHERE upcost >= 5000", 12'000'000, 0, "월 과세급여 12,000,000원의 세액(1,000만원 행)"},
        {"DELETE FROM incometax WHERE upcost = 10000", 9'999'999, 9980},
        {"DELETE FROM incometax WHERE upcost = 10000", 10'000'000, 0, "월 과세급여 10,000,000원의 세액(1,000만원 행)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + std::to_string(c.pay));
        DBTax_Close();
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(shipped, file));
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_TRUE(DBTax_Open());
        if (!c.stops) {
            const QVariant bandTax = GetTaxSQLValue(QStringLiteral("SELECT tax1 FROM incometax WHERE upcost = %1").arg(c.band));
            ASSERT_TRUE(bandTax.isValid());
            EXPECT_EQ(LookupTableIncomeTax(c.pay, 1), bandTax.toDouble());
            continue;
        }
        try {
            const double tax = LookupTableIncomeTax(c.pay, 1);
            ADD_FAILURE() << "a tax of " << tax;
        } catch (const kw::db::DbException& e) {
            const QString said = QString::fromUtf8(e.what());
            EXPECT_TRUE(said.contains(QStringLiteral("세액표 파일의 근로소득 간이세액표(incometax)에 ") + QString::fromUtf8(c.stops) +
                                      QStringLiteral("의 자료가 없어 급여를 계산할 수 없습니다.")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(file)) << said.toStdString();
        }
    }
    // A pay no number holds finds no band either, and its tax is no number, not 0.
    EXPECT_TRUE(std::isnan(LookupTableIncomeTax(std::numeric_limits<double>::quiet_NaN(), 1)));
}
