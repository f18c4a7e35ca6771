// The pension grade table: what a new database ships with, and the upgrade that puts it in place of
// the table shipped before while leaving a company's own table alone.
#include "DbFixture.h"
#include "TestEnv.h"
#include "core/db/PensionGrades.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/text/modRound.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString templateDb() { return TestEnv::templateFolder() + "/dbMain.mdb"; }

QStringList GradeRows(RawDb& db)
{
    return db.column("SELECT code || '|' || upcost || '|' || downcost || '|' || avgcost || '|' || staffcost || '|' || "
                     "comcost || '|' || tocost || '|' || regioncost FROM taxlist ORDER BY code");
}

} // namespace

// The grades of a new database span the newest pension bounds (grade 1 at the lower bound, the last
// grade at the upper bound, from there up), each standard income inside its band, the bands
// joined without gap, and the premiums at the pension account's rate as the pay calculation
// withholds them. A newer bounds row or rate without a new table fails here.
TEST(PensionGradeTable, NewDatabaseHoldsTheGradesInForce)
{
    RawDb tax(TestEnv::templateFolder() + "/dbTaxList.mdb", true);
    const double low = tax.value("SELECT lowcost FROM pensionbound ORDER BY frommonth DESC LIMIT 1").toDouble();
    const double high = tax.value("SELECT highcost FROM pensionbound ORDER BY frommonth DESC LIMIT 1").toDouble();
    ASSERT_GT(low, 0);
    RawDb db(templateDb(), true);
    const double rate = db.value("SELECT ipercent FROM gejung WHERE code = 2").toDouble();
    EXPECT_EQ(rate, kw::pensiongrades::kShippedEmployeeRate);

    struct Row {
        int code;
        double up, down, avg, staff, com, total, region;
    };
    QList<Row> rows;
    for (const QString& line : GradeRows(db)) {
        const QStringList v = line.split('|');
        rows << Row{v[0].toInt(),     v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                    v[4].toDouble(), v[5].toDouble(), v[6].toDouble(), v[7].toDouble()};
    }
    // The income filter "소득월액(미만)" leaves out grade 45, the open-ended last one.
    ASSERT_EQ(rows.size(), 45);
    EXPECT_EQ(rows.first().up, 0);
    EXPECT_EQ(rows.first().avg, low);
    EXPECT_EQ(rows.last().code, 45);
    EXPECT_EQ(rows.last().up, high);
    EXPECT_EQ(rows.last().avg, high);
    EXPECT_EQ(rows.last().down, 0);
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.code);
        EXPECT_EQ(r.code, i + 1);
        EXPECT_LE(r.up, r.avg);
        if (i + 1 < rows.size()) {
            EXPECT_LT(r.avg, r.down);
            EXPECT_EQ(r.down, rows[i + 1].up);
        }
        EXPECT_EQ(r.staff, RoundDown(r.avg * rate / 100, -1));
        EXPECT_EQ(r.total, RoundDown(r.avg * rate * 2 / 100, -1));
        EXPECT_EQ(r.staff + r.com, r.total);
        EXPECT_EQ(r.region, r.total);
    }
}

namespace {

class PensionGradeUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fnAutoCopyOldVerDB = [](QString&) { return true; };
    }
    void TearDown() override { g_fnAutoCopyOldVerDB = nullptr; }
    QString dbPath() const { return env.dataFolder() + "/dbMain.mdb"; }

    TestEnv env{true};
};

} // namespace

// A database still holding the table shipped before gets the grades in force; a table the
// company changed in any way (a value, a row less, a row more) is the company's and stays.
TEST_F(PensionGradeUpgrade, ReplacesOnlyTheFormerTableRowForRow)
{
    QStringList shipped;
    {
        RawDb t(templateDb(), true);
        shipped = GradeRows(t);
    }
    struct Case {
        const char* name;
        const char* change;   // applied to the version-16 database with the former table
        bool replaced;
    };
    const Case cases[] = {
        {"former table", "", true},
        {"an own premium", "UPDATE taxlist SET staffcost = 10000 WHERE code = 3", false},
        {"a grade removed", "DELETE FROM taxlist WHERE code = 45", false},
        {"a grade added", "INSERT INTO taxlist VALUES (46, 3600000, 0, 3700000, 166500, 166500, 333000, 333000)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.closeDatabases();
        QFile::remove(dbPath());
        ASSERT_TRUE(QFile::copy(templateDb(), dbPath()));
        QFile(dbPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        MakeOldVersion(dbPath(), 16);
        QStringList before;
        {
            RawDb db(dbPath());
            if (*c.change) ASSERT_TRUE(db.exec(c.change));
            before = GradeRows(db);
        }
        ASSERT_NE(before, shipped);
        ASSERT_TRUE(env.openMainDb());
        env.boxes().clear();

        ASSERT_TRUE(CheckDBPatch());
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(GetSQLValue("SELECT optvalue FROM options WHERE optname = 'DBVer'").toString(), "18");
        env.closeDatabases();
        RawDb db(dbPath(), true);
        EXPECT_EQ(GradeRows(db), c.replaced ? shipped : before);
    }
}
