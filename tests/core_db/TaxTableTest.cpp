// The income-tax table database as built from the statutory table, opened read-only.
#include "TestEnv.h"
#include "core/db/modTaxDB.h"
#include <QFile>
#include <gtest/gtest.h>

TEST(TaxTable, OpensReadOnlyWithItsDate)
{
    TestEnv env(true);
    EXPECT_EQ(GetTaxTableDate(), "2024-03-01");
    kw::db::DbError e;
    // The tax connection is opened read-only, so the delete returns false with the error in e.
    EXPECT_FALSE(g_cnTax->execute("DELETE FROM incometax", nullptr, &e));
    // The 647 rows are all still there after the refused delete.
    EXPECT_EQ(GetTaxSQLValue("SELECT COUNT(*) FROM incometax").toInt(), 647);
    RecordsetPtr rs;
    // Malformed SQL makes OpenTaxRecordset return -1 and show a box titled "ERROR" whose text ends
    // with "\r" followed by the statement.
    EXPECT_EQ(OpenTaxRecordset(rs, "SELEC x"), -1);
    EXPECT_EQ(env.boxes().last().title, "ERROR");   // not the special-characters message
    EXPECT_TRUE(env.boxes().last().text.endsWith("\rSELEC x"));
}

TEST(TaxTable, MissingFileAndEmptyDate)
{
    TestEnv env;
    // Without the tax file, DBTax_Open returns false and shows a "file error" box.
    QFile::remove(env.dataFolder() + "/dbTaxList.mdb");
    EXPECT_FALSE(DBTax_Open());
    EXPECT_EQ(env.boxes().last().title, QString::fromUtf8("파일 오류"));
    EXPECT_TRUE(env.boxes().last().text.startsWith(QString::fromUtf8("간이 세액표 DB파일을 찾을 수 없습니다.\r\n")));
    DBTax_Close();   // releases the unopened connection
}

TEST(TaxTable, StatutoryTableInvariants)
{
    TestEnv env(true);
    RecordsetPtr rs;
    ASSERT_EQ(OpenTaxRecordset(rs, "SELECT * FROM incometax ORDER BY code"), 647);
    const QStringList cols = {"tax1", "tax2", "taxn3", "taxn4", "taxn5", "taxn6", "taxn7", "taxn8", "taxn9", "taxn10", "taxn11"};
    QVector<double> prev(cols.size(), -1);
    // Starting at 770 requires the first band to begin at 770.
    double prevDown = 770;
    for (; !rs->eof(); rs->moveNext()) {
        const double up = rs->value("upcost").toDouble(), down = rs->value("downcost").toDouble();
        // A row with both bounds at 10000 is exempt. Every other band starts where the previous
        // one ended and is 5 wide below 1500, 10 wide below 3000 and 20 wide from 3000 on.
        if (down != 10000 || up != 10000) {
            EXPECT_EQ(up, prevDown) << "bands are contiguous at " << up;
            const double step = up < 1500 ? 5 : up < 3000 ? 10 : 20;
            EXPECT_EQ(down - up, step) << up;
        }
        prevDown = down;
        for (int c = 0; c < cols.size(); ++c) {
            const double v = rs->value(cols[c]).toDouble();
            // Every column never falls from one row to the next, and never exceeds the column
            // before it in the same row.
            EXPECT_GE(v, prev[c]) << "column " << cols[c].toStdString() << " falls at " << up;
            if (c > 0) EXPECT_LE(v, rs->value(cols[c - 1]).toDouble()) << "row " << up;
            // mid(4) turns "taxn3" into "3", so each taxnN must equal taxcN.
            if (c >= 2) EXPECT_EQ(v, rs->value("taxc" + cols[c].mid(4)).toDouble());
            prev[c] = v;
        }
    }
    ASSERT_EQ(OpenTaxRecordset(rs, "SELECT * FROM incometax WHERE upcost = 3000"), 1);
    // The expected values are the figures of the band starting at 3000.
    const double expected[] = {74350, 56850, 31940, 26690, 21440, 17100, 13730, 10350, 6980, 3600, 0};
    for (int c = 0; c < cols.size(); ++c) EXPECT_EQ(rs->value(cols[c]).toDouble(), expected[c]) << cols[c].toStdString();
}
