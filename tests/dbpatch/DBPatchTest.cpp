// The schema upgrade to version 18: an old database comes out exactly as the template, the
// version decides which steps run, and a failed copy or statement changes nothing.
#include "DbFixture.h"
#include "TestEnv.h"
#include "core/db/DBIndexes.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

class DBPatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fnAutoCopyOldVerDB = [this](QString& folder) {
            ++copies;
            copiedFolder = folder;
            return copyResult;
        };
    }
    void TearDown() override { g_fnAutoCopyOldVerDB = nullptr; }

    QString dbPath() const { return env.dataFolder() + "/dbMain.mdb"; }
    // Lets the test change the file directly, then opens it as the program does.
    void prepare(const std::function<void(RawDb&)>& change)
    {
        env.closeDatabases();
        {
            RawDb db(dbPath());
            change(db);
        }
        ASSERT_TRUE(env.openMainDb());
        env.boxes().clear();
    }
    void prepareVersion(int version)
    {
        env.closeDatabases();
        MakeOldVersion(dbPath(), version);
        ASSERT_TRUE(env.openMainDb());
        env.boxes().clear();
    }
    QString sqlValue(const QString& sql) { return GetSQLValue(sql).toString(); }
    QString dbVer() { return sqlValue("SELECT optvalue FROM options WHERE optname = 'DBVer'"); }
    QString boxTexts()
    {
        QStringList texts;
        for (const ShownBox& b : env.boxes().shown()) texts << b.text;
        return texts.join(" / ");
    }

    TestEnv env{true};
    int copies = 0;
    QString copiedFolder;
    bool copyResult = true;
};

void ExpectSameDatabase(const DbSnapshot& expected, const DbSnapshot& actual)
{
    std::vector<QString> expectedTables, actualTables;
    for (const auto& [t, c] : expected.columns) expectedTables.push_back(t);
    for (const auto& [t, c] : actual.columns) actualTables.push_back(t);
    ASSERT_EQ(expectedTables, actualTables);
    for (const auto& [table, columns] : expected.columns) {
        EXPECT_EQ(columns.join("\n").toStdString(), actual.columns.at(table).join("\n").toStdString()) << "columns of " << table.toStdString();
        EXPECT_EQ(expected.rows.at(table).join("\n").toStdString(), actual.rows.at(table).join("\n").toStdString()) << "rows of " << table.toStdString();
    }
    EXPECT_EQ(expected.objects, actual.objects);
}

} // namespace

// A database of version 0 (no "DBVer" row) is copied once and then upgraded through all fifteen
// steps to exactly the schema and rows of the template: the long-term-care account and the remarks
// of the statutory accounts differ, because the upgrade inserts the account with the rate 4.05 of
// its time and writes the remarks of its time.
TEST_F(DBPatch, VersionZeroBecomesTheTemplate)
{
    prepareVersion(0);
    ASSERT_EQ(ColumnInfo(dbPath(), "paylist", "workday"), "workday|INTEGER|1|0|0|BINARY|0");
    ASSERT_EQ(ColumnInfo(dbPath(), "gejung", "isystem"), "");

    EXPECT_TRUE(CheckDBPatch());
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(copiedFolder, env.dataFolder());
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
    env.closeDatabases();

    const QString expectedPath = env.programFolder() + "/expected.mdb";
    ASSERT_TRUE(QFile::copy(TestEnv::templateFolder() + "/dbMain.mdb", expectedPath));
    {
        RawDb expected(expectedPath);
        expected.exec("UPDATE gejung SET ipercent = 4.05 WHERE slist = '요양보험'");
        // The upgrade's remarks state the rates the accounts hold, as a new database's do.
        expected.exec("UPDATE gejung SET bigo = '건강보험*4.05%' WHERE slist = '요양보험'");
    }
    ExpectSameDatabase(TakeSnapshot(expectedPath), TakeSnapshot(dbPath()));
}

// The remarks written for empty ones, and for standard ones that state an earlier rate, state the
// rate each statutory account holds; a remark the clerk wrote stays.
TEST_F(DBPatch, StatutoryRemarksStateTheRatesTheAccountsHold)
{
    prepare([](RawDb& db) {
        db.exec("UPDATE gejung SET bigo = '' WHERE isystem = 1");
        db.exec("UPDATE gejung SET bigo = '기준소득월액*4.75%' WHERE code = 2");   // the rate before
        db.exec("UPDATE gejung SET ipercent = 4.5 WHERE code = 2");
        db.exec("UPDATE gejung SET ipercent = 3.545 WHERE code = 3");
        db.exec("UPDATE gejung SET ipercent = 0, bigo = '고용보험 요율표' WHERE code = 4");
        db.exec("UPDATE gejung SET ipercent = 0 WHERE code = 6");
        db.exec("UPDATE gejung SET ipercent = 12.95 WHERE slist = '요양보험'");
    });
    FillStatutoryRemarks(true);
    const struct {
        const char* where;
        const char* remark;
    } expected[] = {
        {"code = 2", "기준소득월액*4.5%"}, {"code = 3", "과세임금*3.545%"}, {"code = 4", "고용보험 요율표"},
        {"code = 5", "간이세액표 기준"},    {"code = 6", "근로소득세*10%"},   {"slist = '요양보험'", "건강보험*12.95%"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT bigo FROM gejung WHERE %1").arg(QString::fromUtf8(e.where))),
                  QString::fromUtf8(e.remark)) << e.where;
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
}

// A statutory remark states the rate the calculation takes: an insurance account's own rate, 0
// included (its premium is then 0), and 10 % for the local income tax whatever rate that account
// holds. So the upgrade and the start write an empty remark, the start restates a standard one an
// earlier start left, and the next start leaves it as it is.
TEST_F(DBPatch, StatutoryRemarksStateTheRateTheCalculationTakesAtEveryStart)
{
    const struct {
        const char* where;
        double rate;
        const char* left;     // the remark before
        const char* remark;
    } cases[] = {
        {"code = 2", 0, "", "기준소득월액*0%"},
        {"code = 4", 0, "", "과세임금*0%"},
        {"code = 4", 0, "과세임금*0.8%", "과세임금*0%"},
        {"slist = '요양보험'", 0, "", "건강보험*0%"},
        {"code = 3", 3.545, "", "과세임금*3.545%"},
        {"code = 6", 12, "", "근로소득세*10%"},
        {"code = 6", 12, "근로소득세*12%", "근로소득세*10%"},
        {"code = 6", 0, "", "근로소득세*10%"},
    };
    for (const auto& c : cases) {
        for (bool upgrade : {true, false}) {
            SCOPED_TRACE(std::string(c.where) + " " + c.left + (upgrade ? " upgrade" : " start"));
            ExecuteBoundSQL(QStringLiteral("UPDATE gejung SET ipercent = ?, bigo = ? WHERE %1").arg(QString::fromUtf8(c.where)),
                            {c.rate, QString::fromUtf8(c.left)});
            FillStatutoryRemarks(!upgrade);
            const QString remark = QStringLiteral("SELECT bigo FROM gejung WHERE %1").arg(QString::fromUtf8(c.where));
            EXPECT_EQ(sqlValue(remark).toStdString(), c.remark);
            FillStatutoryRemarks(true);
            EXPECT_EQ(sqlValue(remark).toStdString(), c.remark) << "at the next start";
        }
    }
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
}

// A remark the database refuses is reported as any failing statement of the upgrade is: one line
// (number, description, statement) however many lines the refusal's text has, no box, and the
// other accounts still get theirs.
TEST_F(DBPatch, RefusedStatutoryRemarkIsOneFailureLine)
{
    prepare([](RawDb& db) {
        db.exec("UPDATE gejung SET bigo = '' WHERE isystem = 1");
        db.exec("CREATE TRIGGER refuse_remark BEFORE UPDATE OF bigo ON gejung WHEN old.code = 3 "
                "BEGIN SELECT RAISE(ABORT, 'first line\nsecond line'); END");
    });
    QString failures;
    {
        QTextStream out(&failures);
        FillStatutoryRemarks(true, &out);
    }
    const QStringList lines = failures.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << failures.toStdString();
    const QStringList fields = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 3) << lines[0].toStdString();
    EXPECT_TRUE(fields[1].contains("second line")) << fields[1].toStdString();
    EXPECT_TRUE(fields[2].startsWith("UPDATE gejung SET bigo")) << fields[2].toStdString();
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE code = 3"), "");
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE code = 5"), "간이세액표 기준");
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
}

// The template itself holds what the program relies on.
TEST_F(DBPatch, TemplateHoldsTheReservedRows)
{
    EXPECT_EQ(dbVer(), "18");
    EXPECT_EQ(sqlValue("SELECT loginid FROM local_user WHERE code = 1"), "ADMIN");
    EXPECT_EQ(sqlValue("SELECT name FROM stltypes WHERE code = 1 AND `section` = 1"), "현금");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM userselect WHERE scode = 1"), "1");
    for (const char* table : {"staff", "bstation", "promotion", "gubun", "gejung"})
        EXPECT_EQ(sqlValue(QString("SELECT COUNT(*) FROM %1 WHERE code = 1").arg(table)), "1") << table;
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM taxlist"), "45");
    // The default deduction lines: statutory accounts above code 1 in iord order.
    RecordsetPtr rs;
    ASSERT_EQ(OpenRecordset(rs, "SELECT slist, ipercent FROM gejung WHERE isystem = 1 AND code > 1 ORDER BY iord"), 6);
    QStringList lines;
    for (; !rs->eof(); rs->moveNext()) lines << rs->text("slist") + " " + rs->text("ipercent");
    // A new database starts with the rates in force in 2026, and its remarks say them.
    EXPECT_EQ(lines.join(", "), "국민연금 4.75, 건강보험 3.595, 요양보험 13.14, 고용보험 0.9, 소득세 0, 지방소득세 10");
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE code = 2"), "기준소득월액*4.75%");
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE code = 3"), "과세임금*3.595%");
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE code = 4"), "과세임금*0.9%");
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE slist = '요양보험'"), "건강보험*13.14%");
    // Text compares without case; an unset text is '' and never Null.
    ExecuteSQL("INSERT INTO staff (sacode, hname) VALUES ('a01', 'Kim')");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM staff WHERE sacode = 'A01' AND staff_out = '' AND email = ''"), "1");
}

// Which steps run is decided by the stored version alone.
TEST_F(DBPatch, StoredVersionDecidesWhatRuns)
{
    // 18 and above: no copy, nothing changed.
    for (const char* version : {"18", "19", "020"}) {
        ExecuteSQL(QString("UPDATE options SET optvalue = '%1' WHERE optname = 'DBVer'").arg(version));
        copies = 0;
        EXPECT_TRUE(CheckDBPatch()) << version;
        EXPECT_EQ(copies, 0) << version;
        EXPECT_EQ(dbVer(), version);
    }
}

// Version 18 gives each pay month the mark of how its statutory deductions were made: the months a
// database of version 17 holds come out marked 0 ("not recorded"), the column declared as the
// template declares it.
TEST_F(DBPatch, FromSeventeenThePayMonthsHeldSayNothingOfTheirDeductions)
{
    const QString declared = ColumnInfo(dbPath(), "paylist", "gocalcmode");
    ASSERT_EQ(declared, "gocalcmode|INTEGER|1|0|0|BINARY|0");
    prepareVersion(17);
    ASSERT_EQ(ColumnInfo(dbPath(), "paylist", "gocalcmode"), "");
    ExecuteSQL("INSERT INTO paylist (scode, sdate, basicost) VALUES (2, '2026-11', 1000000), (2, '2026-12', 1000000)");

    EXPECT_TRUE(CheckDBPatch()) << boxTexts().toStdString();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(dbVer(), "18");
    EXPECT_EQ(ColumnInfo(dbPath(), "paylist", "gocalcmode"), declared);
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM paylist WHERE gocalcmode = 0"), "2");
}

TEST_F(DBPatch, FromTwelveOnlyStepsThirteenToFifteenRun)
{
    prepareVersion(12);
    // What the earlier steps would change.
    ExecuteSQL("UPDATE gejung SET bigo = 'own rule' WHERE code = 2");
    ExecuteSQL("UPDATE gejung SET slist = '주민세' WHERE code = 6");
    ExecuteSQL("DELETE FROM gejung WHERE code >= 8");
    ExecuteSQL("INSERT INTO staff (sacode, hname, goyong, staff_out) VALUES ('000001', 'A', 1, '2020-01-31')");

    EXPECT_TRUE(CheckDBPatch());
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(dbVer(), "18");
    EXPECT_EQ(sqlValue("SELECT bigo FROM gejung WHERE code = 2"), "own rule");
    EXPECT_EQ(sqlValue("SELECT slist FROM gejung WHERE code = 6"), "주민세");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM gejung"), "7");
    EXPECT_EQ(sqlValue("SELECT goyong FROM staff WHERE sacode = '000001'"), "1");
    EXPECT_EQ(sqlValue("SELECT QuitJob FROM staff WHERE sacode = '000001'"), "0");
    // Steps 13 to 15 added their columns with 0 in every row.
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM staff WHERE regularpay = 0 AND thismonthyn = 0 AND thismonthtotal = 0"), "2");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM gejung WHERE regularpay = 0 AND specificationhidden = 0"), "7");
    EXPECT_EQ(ColumnInfo(dbPath(), "gejung", "specificationhidden"), "specificationhidden|INTEGER|1|0|0|BINARY|0");
}

// Step 1 turns the old insurance flag 1 into the bit set 7 only while no employee has a value
// above 1. A template marked version 0 also shows every step running again on a complete schema:
// existing columns are kept, the fixed statements run, and no account is inserted twice.
TEST_F(DBPatch, StepOneGuardAndRerunOnCompleteSchema)
{
    struct Case {
        int first, second, firstAfter, secondAfter;
    };
    for (const Case c : {Case{1, 1, 7, 7}, Case{1, 0, 7, 0}, Case{1, 3, 1, 3}, Case{2, 1, 2, 1}}) {
        ExecuteSQL("DELETE FROM staff WHERE code > 1");
        ExecuteSQL(QString("INSERT INTO staff (sacode, goyong) VALUES ('a', %1)").arg(c.first));
        ExecuteSQL(QString("INSERT INTO staff (sacode, goyong) VALUES ('b', %1)").arg(c.second));
        ExecuteSQL("UPDATE options SET optvalue = '0' WHERE optname = 'DBVer'");
        EXPECT_TRUE(CheckDBPatch());
        EXPECT_EQ(sqlValue("SELECT goyong FROM staff WHERE sacode = 'a'").toInt(), c.firstAfter) << c.first << "," << c.second;
        EXPECT_EQ(sqlValue("SELECT goyong FROM staff WHERE sacode = 'b'").toInt(), c.secondAfter) << c.first << "," << c.second;
    }
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM gejung"), "10");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM options WHERE optname = 'DBVer'"), "1");
}

// A column that exists is neither altered nor filled; the fixed statements after it still run.
TEST_F(DBPatch, ExistingColumnKeptWhileFixedUpdatesRun)
{
    prepare([](RawDb& db) {
        // An older QuitJob of another declaration that may hold Null.
        db.rebuildTable("staff", [](const QString& name, QString& def) {
            if (name == "QuitJob") def = "QuitJob SMALLINT";
            return true;
        });
        db.exec("INSERT INTO staff (sacode, staff_out, QuitJob) VALUES ('in', '', NULL);"
                "INSERT INTO staff (sacode, staff_out, QuitJob) VALUES ('out', '2020-05-31', NULL);"
                "UPDATE gejung SET isystem = 0 WHERE code = 3;"
                "UPDATE gejung SET iord = 0 WHERE code = 4;"
                "UPDATE options SET optvalue = '1' WHERE optname = 'DBVer';");
    });
    EXPECT_TRUE(CheckDBPatch());
    EXPECT_EQ(ColumnInfo(dbPath(), "staff", "QuitJob"), "QuitJob|SMALLINT|0|<null>|0|BINARY|0");
    EXPECT_EQ(sqlValue("SELECT QuitJob FROM staff WHERE sacode = 'in'"), "");   // Null stays
    EXPECT_EQ(sqlValue("SELECT QuitJob FROM staff WHERE sacode = 'out'"), "1");
    EXPECT_EQ(sqlValue("SELECT isystem FROM gejung WHERE code = 3"), "1");
    EXPECT_EQ(sqlValue("SELECT iord FROM gejung WHERE code = 4"), "4");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM gejung WHERE slist = '요양보험'"), "1");
}

// No copy, no upgrade: a failed or cancelled copy, or no copy routine at all, leaves the
// database as it was.
TEST_F(DBPatch, FailedCopyChangesNothing)
{
    prepareVersion(0);
    copyResult = false;
    EXPECT_FALSE(CheckDBPatch());
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(dbVer(), "0");
    EXPECT_EQ(ColumnInfo(dbPath(), "gejung", "isystem"), "");

    g_fnAutoCopyOldVerDB = nullptr;
    EXPECT_FALSE(CheckDBPatch());
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "이전버전DB백업이 취소 되었습니다.");
    EXPECT_EQ(ColumnInfo(dbPath(), "gejung", "isystem"), "");
}

// A statement that fails makes the run fail: the other steps still run, then the whole run is
// undone and "DBVer" keeps its value, so the next start repeats it. The user gets one message that
// names the file and says that the data is unchanged, not one box per failing statement.
TEST_F(DBPatch, FailedStatementUndoesTheRun)
{
    prepareVersion(0);
    ExecuteSQL("DROP TABLE paylist");
    env.boxes().clear();

    EXPECT_FALSE(CheckDBPatch());
    ASSERT_EQ(env.boxes().count(), 1) << boxTexts().toStdString();
    const QString text = env.boxes().last().text;
    EXPECT_TRUE(text.startsWith("데이터베이스를 새 버전으로 바꾸지 못했습니다. 데이터는 바뀌지 않았습니다."))
        << text.toStdString();
    EXPECT_TRUE(text.contains(dbPath())) << text.toStdString();
    EXPECT_EQ(dbVer(), "0");
    EXPECT_EQ(ColumnInfo(dbPath(), "gejung", "isystem"), "");
    EXPECT_EQ(ColumnInfo(dbPath(), "staff", "thismonthtotal"), "");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM gejung"), "6");
    EXPECT_EQ(sqlValue("SELECT slist FROM gejung WHERE code = 6"), "주민세");
}

// A count that fails inside a step ends the run with the procedure's error box.
TEST_F(DBPatch, FailedCountEndsTheRunWithTheErrorBox)
{
    prepareVersion(0);
    ExecuteSQL("DROP TABLE staff");
    env.boxes().clear();
    EXPECT_FALSE(CheckDBPatch());
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.endsWith("in procedure DBpatch_MDB of Module modMain_dbPatch"))
        << env.boxes().last().text.toStdString();
    EXPECT_EQ(dbVer(), "0");
}

TEST_F(DBPatch, ExistenceCheck)
{
    struct Case {
        long mode;
        const char *table, *column;
        bool exists;
    };
    for (const Case c : {Case{1, "staff", "", true}, Case{1, "nosuchtable", "", false},
                         Case{2, "staff", "QuitJob", true}, Case{2, "Staff", "quitjob", true},
                         Case{2, "staff", "nosuchcolumn", false}, Case{2, "nosuchtable", "code", false}}) {
        EXPECT_EQ(DBChkExistence(c.mode, c.table, c.column), c.exists) << c.table << "." << c.column;
    }
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
}

TEST_F(DBPatch, AddColumnTypesAndWrittenBackArguments)
{
    ExecuteSQL("CREATE TABLE t_add (code COUNTER)");
    ExecuteSQL("INSERT INTO t_add (code) VALUES (1)");
    // A text column of size 0 is VARCHAR(255); the size and the empty default go back.
    long size = 0;
    QVariant def = QString();
    EXPECT_TRUE(DBAddColumn("t_add", "memo", dbColVarChar, size, def, "DEF_UPDATE"));
    EXPECT_EQ(size, 255);
    EXPECT_EQ(def.toString(), "\"\"");
    EXPECT_EQ(ColumnInfo(dbPath(), "t_add", "memo"), "memo|VARCHAR(255)|1|''|0|NOCASE|0");
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM t_add WHERE memo = ''"), "1");

    long noSize = 0;
    QVariant quotes = QString("\"\"\"\"");
    EXPECT_TRUE(DBAddColumn("t_add", "note", dbColText, noSize, quotes, ""));
    EXPECT_EQ(quotes.toString(), "\"\"");
    EXPECT_EQ(ColumnInfo(dbPath(), "t_add", "note"), "note|TEXT|1|''|0|NOCASE|0");

    QVariant rate = 4.05;
    EXPECT_TRUE(DBAddColumn("t_add", "rate", dbColDouble, noSize, rate, "DEF_UPDATE"));
    EXPECT_EQ(ColumnInfo(dbPath(), "t_add", "rate"), "rate|DOUBLE|1|4.05|0|BINARY|0");
    EXPECT_EQ(sqlValue("SELECT rate FROM t_add WHERE code = 1"), "4.05");

    // An existing column: True and nothing run.
    QVariant zero = 0;
    EXPECT_TRUE(DBAddColumn("t_add", "rate", dbColDouble, noSize, zero, "DROP TABLE t_add"));
    EXPECT_EQ(sqlValue("SELECT COUNT(*) FROM t_add"), "1");
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
}

namespace {
// Overwrites the first page of a table's b-tree with junk, as a damaged disk sector would.
void DamageTablePage(const QString& path, const QString& table)
{
    int page = 0, pageSize = 0;
    {
        RawDb db(path);
        page = db.value("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'").toInt();
        pageSize = db.value("PRAGMA page_size").toInt();
    }
    ASSERT_GT(page, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
    f.write(QByteArray(pageSize, char(0x5A)));
}
} // namespace

// A version that cannot be read is not version 0: with a damaged page of options the start-up
// stops with one message, and neither the copy nor any step of the upgrade runs.
TEST_F(DBPatch, UnreadableVersionRunsNoUpgrade)
{
    const QString before = sqlValue("SELECT slist FROM gejung WHERE code = 6");
    env.closeDatabases();
    DamageTablePage(dbPath(), "options");
    ASSERT_TRUE(env.openMainDb());
    env.boxes().clear();

    EXPECT_FALSE(CheckDBPatch());
    EXPECT_EQ(copies, 0);
    ASSERT_EQ(env.boxes().count(), 1) << boxTexts().toStdString();
    EXPECT_TRUE(env.boxes().last().text.startsWith("데이터베이스의 버전을 읽을 수 없어")) << boxTexts().toStdString();
    EXPECT_TRUE(env.boxes().last().text.contains("데이터는 바뀌지 않았습니다."));
    EXPECT_EQ(sqlValue("SELECT slist FROM gejung WHERE code = 6"), before);
    EXPECT_EQ(ColumnInfo(dbPath(), "staff", "thismonthtotal").isEmpty(), false);
}

// When another PC holds the write lock past the wait, the upgrade does not start at all: one
// message, no step ran, the version stays.
TEST_F(DBPatch, UpgradeThatCannotBeginItsTransactionDoesNotStart)
{
    prepareVersion(12);
    g_cnMain->setBusyTimeout(200);
    {
        RawDb other(dbPath());
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        EXPECT_FALSE(CheckDBPatch());
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(copies, 1);
    ASSERT_EQ(env.boxes().count(), 1) << boxTexts().toStdString();
    EXPECT_TRUE(env.boxes().last().text.startsWith("다른 PC에서 데이터를 사용하고 있어")) << boxTexts().toStdString();
    EXPECT_EQ(dbVer(), "12");
    EXPECT_EQ(ColumnInfo(dbPath(), "staff", "regularpay"), "");
    EXPECT_EQ(ColumnInfo(dbPath(), "staff", "thismonthtotal"), "");

    // Once the other PC is done, the upgrade runs and writes its version with its steps.
    g_cnMain->setBusyTimeout(kw::db::Connection::kBusyTimeoutMs);
    env.boxes().clear();
    EXPECT_TRUE(CheckDBPatch()) << boxTexts().toStdString();
    EXPECT_EQ(dbVer(), "18");
    EXPECT_NE(ColumnInfo(dbPath(), "staff", "thismonthtotal"), "");
}

namespace {
QStringList IndexNames(const QString& path)
{
    RawDb db(path, true);
    return db.column("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name");
}
QString PatchLog(const TestEnv& env)
{
    QFile f(env.programFolder() + "/log/DBPatch.log");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}
} // namespace

// Step 16 adds the indexes. A unique index whose key the rows already hold twice is left out and
// those rows go to the upgrade's log; the upgrade still succeeds and the other indexes are made.
// Employees without a number never count as duplicates.
TEST_F(DBPatch, VersionSixteenAddsIndexesWhereTheDataAllows)
{
    QStringList all;
    for (const auto& index : kw::dbindex::kMainIndexes) all << QString::fromUtf8(index.name);
    all.sort();
    EXPECT_EQ(IndexNames(dbPath()), all);   // the template has them

    struct Case {
        const char* name;
        const char* rows;             // data of the version-15 database
        QString leftOut;              // the unique index the rows keep out
        QStringList logged;           // texts the log holds
    };
    const Case cases[] = {
        {"clean", "INSERT INTO staff (sacode) VALUES ('A1'), (''), ('');"
                  "INSERT INTO paylist (scode, sdate) VALUES (2, '2026-07'), (2, '2026-08'), (3, '2026-08');",
         QString(), {}},
        {"pay month twice", "INSERT INTO staff (sacode) VALUES ('A1'), ('A2');"
                            "INSERT INTO paylist (scode, sdate) VALUES (2, '2026-08'), (3, '2026-08'), (2, '2026-08');",
         "idx_paylist_scode_sdate", {"idx_paylist_scode_sdate", "(2, 2026-08) 중복 2건, code 1,3"}},
        {"number twice, case apart", "INSERT INTO staff (sacode) VALUES ('a1'), ('A1'), ('');"
                                     "INSERT INTO paylist (scode, sdate) VALUES (2, '2026-08');",
         "idx_staff_sacode", {"idx_staff_sacode", "중복 2건, code 2,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.closeDatabases();
        QFile::remove(dbPath());
        QFile::remove(env.programFolder() + "/log/DBPatch.log");
        ASSERT_TRUE(QFile::copy(TestEnv::templateFolder() + "/dbMain.mdb", dbPath()));
        QFile(dbPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        MakeOldVersion(dbPath(), 15);
        {
            RawDb db(dbPath());
            db.exec(c.rows);
        }
        ASSERT_TRUE(env.openMainDb());
        env.boxes().clear();
        copies = 0;

        EXPECT_TRUE(CheckDBPatch());
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(dbVer(), "18");
        EXPECT_EQ(env.boxes().count(), 0) << boxTexts().toStdString();
        QStringList expected = all;
        expected.removeAll(c.leftOut);
        EXPECT_EQ(IndexNames(dbPath()), expected);
        const QString log = PatchLog(env);
        if (c.logged.isEmpty()) EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        for (const QString& text : c.logged) EXPECT_TRUE(log.contains(text)) << log.toStdString();
    }
}

// With the indexes in place the database itself refuses a second pay record of an employee and
// month and a second employee number, whatever wrote it.
TEST_F(DBPatch, UniqueIndexesRefuseASecondRow)
{
    ASSERT_EQ(ExecuteSQL("INSERT INTO paylist (scode, sdate) VALUES (2, '2026-08')"), 1);
    kw::db::DbError err;
    long affected = 0;
    EXPECT_FALSE(g_cnMain->execute("INSERT INTO paylist (scode, sdate) VALUES (2, '2026-08')", &affected, &err));
    EXPECT_EQ(err.number, kw::db::errIntegrity);
    EXPECT_TRUE(g_cnMain->execute("INSERT INTO paylist (scode, sdate) VALUES (2, '2026-09')", &affected, &err));

    EXPECT_TRUE(g_cnMain->execute("INSERT INTO staff (sacode) VALUES ('K7')", &affected, &err));
    EXPECT_FALSE(g_cnMain->execute("INSERT INTO staff (sacode) VALUES ('k7')", &affected, &err));
    EXPECT_EQ(err.number, kw::db::errIntegrity);
    EXPECT_TRUE(g_cnMain->execute("INSERT INTO staff (sacode) VALUES ('')", &affected, &err));
    EXPECT_TRUE(g_cnMain->execute("INSERT INTO staff (sacode) VALUES ('')", &affected, &err));
}
