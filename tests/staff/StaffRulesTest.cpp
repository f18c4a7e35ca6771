/*
 * Tests the staff module's rules and data layer: phone-number formatting, saving and loading an
 * employee record, automatic numbering, the search filter, deleting an employee with its detail
 * rows, hiding, the department/position/class code tables, pay-setting derivation and service
 * length. Every database test runs inside the StaffDbTest fixture, whose TestEnv supplies the data
 * folder and the record of shown message boxes. Two tests open a second sqlite3 connection to the
 * same database file, so that a write lands between this connection's read and its own write. The
 * pay and service-length rules need no database.
 */
#include "SearchNames.h"
#include "TestEnv.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "staff/CodeTables.h"
#include "staff/StaffPayRules.h"
#include "staff/StaffRecord.h"
#include "staff/StaffSearch.h"
#include "staff/modPhone.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kw::staff;

// FormatPhoneNumber returns the formatted number and writes the part after the area code into its
// second argument; each row checks both. For example, "0311234567" gives "031-123-4567" with rest
// "123-4567".
TEST(StaffPhone, FormatsTheTableOfNumbers)
{
    // Each case holds the input, the expected return value and the expected rest, in that order.
    struct Case { const char* in; const char* out; const char* rest; };
    const Case cases[] = {
        {"0212345678", "02-1234-5678", "1234-5678"}, {"02-123-4567", "02-123-4567", "123-4567"},
        {"(02)123-4567", "02-123-4567", "123-4567"}, {"01012345678", "010-1234-5678", "1234-5678"},
        {"010-1234-5678", "010-1234-5678", "1234-5678"}, {"0311234567", "031-123-4567", "123-4567"},
        {"031123456", "031-12-3456", "12-3456"}, {"02123456", "02-12-3456", "12-3456"},
        {"021234", "02--1234", "-1234"}, {"010-****-5678", "010-****-5678", "****-5678"},
        {"12345678", "1234-5678", "1234-5678"}, {"1588-1234", "1588-1234", "1588-1234"},
        {"123456789", "12345-6789", "12345-6789"}, {"12345", "12345", "(kept)"}, {"abc-12", "12", "(kept)"},
        {"01234567", "0123-4567", "0123-4567"}, {"02-123", "0-2123", "0-2123"},
    };
    for (const Case& c : cases) {
        // Presetting rest to a marker shows whether the function wrote it at all: for "12345" and
        // "abc-12" the marker must come back unchanged.
        QString rest = QStringLiteral("(kept)");
        // Streaming c.in labels a failing expectation with the input that caused it.
        EXPECT_EQ(FormatPhoneNumber(QString::fromUtf8(c.in), rest), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.in;
    }
}

// Fixture for the tests that touch the database; each TEST_F gets a fresh instance and so a fresh
// env.
class StaffDbTest : public ::testing::Test {
protected:
    // The tests use env for dataFolder(), the folder holding dbMain.mdb, and for boxes(), which
    // lists the message boxes shown.
    TestEnv env{true};
};

// Puts apostrophes and Korean text into the text fields, so the round trip fails if any generated
// SQL mishandles quotes or encoding.
TEST_F(StaffDbTest, RecordRoundTripsEveryFieldWithApostrophes)
{
    // The Seed helpers return the code of the new code-table row, which goes into f_station,
    // f_promotion and f_gubun.
    const long dept = Seed::department(QStringLiteral("영업'부"));
    const long pos = Seed::position(QStringLiteral("과장"));
    const long cls = Seed::staffClass(QStringLiteral("정규"));
    StaffRecord r;
    r.sacode = QStringLiteral("A'01");
    r.hname = QStringLiteral("O'Brien 김");
    r.cname = QStringLiteral("金'");
    r.ename = QStringLiteral("O'Brien");
    r.staff_id = QStringLiteral("800101-1234567");
    r.hp = QStringLiteral("010-1234-5678");
    r.tel = QStringLiteral("02-123-4567");
    r.fax = QStringLiteral("02'");
    r.zipcode = QStringLiteral("123-456");
    r.add1 = QStringLiteral("서울시 '강남구'");
    r.add2 = QStringLiteral("1'2");
    r.email = QStringLiteral("o'b@x.kr");
    r.bigo = QStringLiteral("memo's");
    r.outreason = QStringLiteral("it's");
    r.style = QStringLiteral("정규직");
    r.sex = QStringLiteral("남");
    r.blood = QStringLiteral("AB형");
    r.marry = QStringLiteral("기 혼");
    r.f_gubun = cls;
    r.f_station = dept;
    r.f_promotion = pos;
    r.staff_in = QStringLiteral("2020-01-02");
    r.staff_out = QStringLiteral("2024-03-04");
    r.suendday = QStringLiteral("2020-04-02");
    r.birth = QStringLiteral("1980-01-01");
    r.etcday = QStringLiteral("2001-05-05");
    r.marryday = QStringLiteral("2005-06-06");
    r.picload = QStringLiteral("/home/x/it's.jpg");
    r.birthsm = 1;
    r.etcsm = 1;
    r.marrysm = 0;
    r.paynum = 2;
    r.payyear = 30000000;
    r.yeardiv = 13;
    r.basicyear = 2307693;
    r.basicmon = 2000000;
    r.basictime = 10000;
    r.paytime = 209.5;
    r.gugmin = 30;
    r.gugnum = 2090000;
    r.gugnum1 = 123;
    r.gugnum2 = 1234567890;
    r.goyong = 5;
    r.bank = QStringLiteral("국민'");
    r.bankself = QStringLiteral("O'Brien");
    r.banknum = QStringLiteral("123-45'");
    r.wife = 1;
    r.children = 2;
    r.family = 3;
    r.poptax = 1;
    r.quitjob = 1;
    r.in_retire_pay = 1;
    r.notax = {100000, 200000, 300000, 400000};
    r.regularpay = 1;
    r.thismonthyn = 1;

    // With true, SaveStaffRecord inserts, returns the number of rows written and stores the new
    // row's code in r.code.
    ASSERT_EQ(SaveStaffRecord(r, true), 1);
    // The new code must be above 1; code 1 is the reserved row that DeleteStaff refuses further
    // down.
    ASSERT_GT(r.code, 1);
    StaffRecord back;
    ASSERT_TRUE(LoadStaffRecord(r.code, back));
    EXPECT_EQ(back.sacode, r.sacode);
    EXPECT_EQ(back.hname, r.hname);
    EXPECT_EQ(back.cname, r.cname);
    EXPECT_EQ(back.ename, r.ename);
    EXPECT_EQ(back.staff_id, r.staff_id);
    EXPECT_EQ(back.hp, r.hp);
    EXPECT_EQ(back.tel, r.tel);
    EXPECT_EQ(back.fax, r.fax);
    EXPECT_EQ(back.zipcode, r.zipcode);
    EXPECT_EQ(back.add1, r.add1);
    EXPECT_EQ(back.add2, r.add2);
    EXPECT_EQ(back.email, r.email);
    EXPECT_EQ(back.bigo, r.bigo);
    EXPECT_EQ(back.outreason, r.outreason);
    EXPECT_EQ(back.style, r.style);
    EXPECT_EQ(back.sex, r.sex);
    EXPECT_EQ(back.blood, r.blood);
    EXPECT_EQ(back.marry, r.marry);
    EXPECT_EQ(back.f_gubun, cls);
    EXPECT_EQ(back.f_station, dept);
    EXPECT_EQ(back.f_promotion, pos);
    EXPECT_EQ(back.staff_in, r.staff_in);
    EXPECT_EQ(back.staff_out, r.staff_out);
    EXPECT_EQ(back.suendday, r.suendday);
    EXPECT_EQ(back.birth, r.birth);
    EXPECT_EQ(back.etcday, r.etcday);
    EXPECT_EQ(back.marryday, r.marryday);
    EXPECT_EQ(back.picload, r.picload);
    EXPECT_EQ(back.birthsm, 1);
    EXPECT_EQ(back.etcsm, 1);
    EXPECT_EQ(back.marrysm, 0);
    EXPECT_EQ(back.paynum, 2);
    // payselect is never set on r; the load gives "시급" for paynum 2.
    EXPECT_EQ(back.payselect, QStringLiteral("시급"));
    EXPECT_EQ(back.payyear, r.payyear);
    EXPECT_EQ(back.yeardiv, r.yeardiv);
    EXPECT_EQ(back.basicyear, r.basicyear);
    EXPECT_EQ(back.basicmon, r.basicmon);
    EXPECT_EQ(back.basictime, r.basictime);
    EXPECT_DOUBLE_EQ(back.paytime, 209.5);
    EXPECT_EQ(back.gugmin, 30);
    EXPECT_EQ(back.gugnum, r.gugnum);
    EXPECT_EQ(back.gugnum1, 123);
    // gugnum2 comes back as a double, so it is compared with 1234567890.0.
    EXPECT_EQ(back.gugnum2, 1234567890.0);
    EXPECT_EQ(back.goyong, 5);
    EXPECT_EQ(back.bank, r.bank);
    EXPECT_EQ(back.bankself, r.bankself);
    EXPECT_EQ(back.banknum, r.banknum);
    EXPECT_EQ(back.wife, 1);
    EXPECT_EQ(back.children, 2);
    EXPECT_EQ(back.family, 3);
    EXPECT_EQ(back.poptax, 1);
    EXPECT_EQ(back.quitjob, 1);
    EXPECT_EQ(back.in_retire_pay, 1);
    EXPECT_EQ(back.notax, r.notax);
    EXPECT_EQ(back.regularpay, 1);
    EXPECT_EQ(back.thismonthyn, 1);
    // hidden was left at its default and must load as 0.
    EXPECT_EQ(back.hidden, 0);

    // An update without changes still writes the row; a gone row writes none.
    EXPECT_EQ(SaveStaffRecord(back, false), 1);
    // A copy given a code that no row has: the update writes 0 rows and the load returns false.
    StaffRecord gone = back;
    gone.code = 9999;
    EXPECT_EQ(SaveStaffRecord(gone, false), 0);
    EXPECT_FALSE(LoadStaffRecord(9999, gone));
    // The second argument names the employee whose own row is ignored; 0 ignores none, so A'01 is
    // taken, while r.code ignores the row that holds it.
    EXPECT_TRUE(StaffNumberTaken(QStringLiteral("A'01"), 0));
    EXPECT_FALSE(StaffNumberTaken(QStringLiteral("A'01"), r.code));
}

// GetNextCode(table, column, width, prefix): after 000007 the width-6 sequence gives 000008. At
// width 4 the six-character number does not raise the count, so it starts at 0001. The prefix A1
// plus the counter fills the six characters, giving A10001.
TEST_F(StaffDbTest, AutomaticNumbersFollowTheConfiguredWidth)
{
    Seed::employee({.sacode = QStringLiteral("000007")});
    EXPECT_EQ(GetNextCode(QStringLiteral("staff"), QStringLiteral("sacode"), 6), QStringLiteral("000008"));
    EXPECT_EQ(GetNextCode(QStringLiteral("staff"), QStringLiteral("sacode"), 4), QStringLiteral("0001"));
    EXPECT_EQ(GetNextCode(QStringLiteral("staff"), QStringLiteral("sacode"), 6, QStringLiteral("A1")),
              QStringLiteral("A10001"));
}

// Six employees cover the default view: one hidden, one who quit, an apostrophe in a name, and one
// whose department code 77 has no row.
TEST_F(StaffDbTest, SearchFiltersWordsPeriodsDepartmentsAndSwitches)
{
    const long sales = Seed::department(QStringLiteral("영업부"));
    const long admin = Seed::department(QStringLiteral("관리부"));
    Seed::employee({.name = QStringLiteral("김영업"), .station = sales, .staffIn = QStringLiteral("2024-03-01"),
                    .birth = QStringLiteral("2024-05-05")});
    Seed::employee({.name = QStringLiteral("이관리"), .station = admin, .staffIn = QStringLiteral("2019-01-01"),
                    .birth = QStringLiteral("1990-05-05")});
    Seed::employee({.name = QStringLiteral("박숨김"), .station = sales, .hidden = 1});
    Seed::employee({.name = QStringLiteral("최퇴사"), .station = admin, .quitjob = 1});
    Seed::employee({.name = QStringLiteral("O'Neil"), .station = admin});
    Seed::employee({.name = QStringLiteral("고아"), .station = 77});   // department without a row

    // namesFound runs the search and returns the names found, in result order.
    auto run = [&](StaffSearch s) { return kwtest::namesFound(s); };
    using L = QList<QString>;
    // The default StaffSearch leaves out hidden employees and those who quit.
    StaffSearch s;
    // Ordered by department code, then position, then number; the reserved and orphan rows never show.
    EXPECT_EQ(run(s), (L{QStringLiteral("김영업"), QStringLiteral("이관리"), QStringLiteral("O'Neil")}));
    // Turning leaveOutQuit off adds 최퇴사, making 4; the hidden 박숨김 still stays out.
    s.leaveOutQuit = false;
    EXPECT_EQ(run(s).size(), 4);
    // hiddenOnly shows only hidden rows, here the single hidden employee.
    s.hiddenOnly = true;
    EXPECT_EQ(run(s), L{QStringLiteral("박숨김")});
    // Resets every switch, so settings from the previous group do not carry over.
    s = {};
    // With field 1 the word "영업" finds only 김영업; 박숨김, also in sales, is hidden.
    s.field = 1;
    s.word = QStringLiteral("영업");
    EXPECT_EQ(run(s), L{QStringLiteral("김영업")});
    s.field = 4;
    s.word = QStringLiteral("O'N");   // an apostrophe in the word is a letter, not the end of the text
    EXPECT_EQ(run(s), L{QStringLiteral("O'Neil")});
    s.word = QStringLiteral("_관_");   // % and _ stay wildcards
    // Each _ matches one character on either side of 관, which 이관리 fits.
    EXPECT_EQ(run(s), L{QStringLiteral("이관리")});
    s = {};
    // The word and the period combine: dateField 1 with the 2019 range keeps only 이관리, whose
    // staffIn is 2019-01-01.
    s.field = 0;
    s.word = QStringLiteral("관리");
    s.dateField = 1;
    s.from = QStringLiteral("2019-01-01");
    s.to = QStringLiteral("2019-12-31");
    EXPECT_EQ(run(s), L{QStringLiteral("이관리")});
    s.word.clear();
    s.dateField = 3;   // birthday compares the whole date, year included
    // 이관리 (1990-05-05) shares the month and day with 김영업 (2024-05-05) but falls outside the 2024
    // range, so only 김영업 remains.
    s.from = QStringLiteral("2024-01-01");
    s.to = QStringLiteral("2024-12-31");
    EXPECT_EQ(run(s), L{QStringLiteral("김영업")});
    s = {};
    // A station filter keeps only that department; exclude inverts it. Inverting still leaves out
    // the hidden, quit and orphan rows, so only 이관리 and O'Neil remain.
    s.station = sales;
    EXPECT_EQ(run(s), L{QStringLiteral("김영업")});
    s.exclude = true;
    EXPECT_EQ(run(s), (L{QStringLiteral("이관리"), QStringLiteral("O'Neil")}));
}

// Gives kim rows in family, career and userselect, and gives lee a family row, so the delete can
// be checked for removing kim's rows only.
TEST_F(StaffDbTest, DeleteTakesTheDetailRowsInOneTransaction)
{
    const long kim = Seed::monthlyEmployee(QStringLiteral("김"), 2000000);
    const long lee = Seed::monthlyEmployee(QStringLiteral("이"), 2000000);
    Seed::familyMember(kim, QStringLiteral("김부"));
    Seed::familyMember(lee, QStringLiteral("이부"));
    // The code is a number, so it is spliced into the SQL without quotes.
    ExecuteSQL(QStringLiteral("INSERT INTO career (scode, name) VALUES (%1, 'A')").arg(kim));
    ExecuteSQL(QStringLiteral("INSERT INTO userselect (scode, userfield0) VALUES (%1, 'v')").arg(kim));

    // DeleteStaff returns the number of staff rows it removed.
    EXPECT_EQ(DeleteStaff(kim), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("code = %1").arg(kim)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("family"), QStringLiteral("scode = %1").arg(kim)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("career"), QStringLiteral("scode = %1").arg(kim)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("userselect"), QStringLiteral("scode = %1").arg(kim)), 0);
    // The other employee's rows and the caption row stay.
    EXPECT_EQ(GetRecordCount(QStringLiteral("family"), QStringLiteral("scode = %1").arg(lee)), 1);
    // The userselect row with scode 1 belongs to the reserved code and must survive the delete.
    EXPECT_EQ(GetRecordCount(QStringLiteral("userselect"), QStringLiteral("scode = 1")), 1);
    // A second delete finds no row and returns 0; code 1 is refused outright and its row remains.
    EXPECT_EQ(DeleteStaff(kim), 0);
    EXPECT_EQ(DeleteStaff(1), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("code = 1")), 1);

    // A failure half-way leaves everything: the staff row comes back with the detail rows.
    // A trigger written straight to the engine (the data layer runs one statement per call).
    ASSERT_EQ(sqlite3_exec(g_cnMain->handle(),
                           "CREATE TRIGGER t_fail BEFORE DELETE ON reward BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Gives lee a reward row, so deleting lee reaches the trigger and aborts partway through.
    ExecuteSQL(QStringLiteral("INSERT INTO reward (scode, name) VALUES (%1, 'r')").arg(lee));
    // The abort reaches the caller as a DbException, and the checks below show that the
    // transaction rolled back.
    EXPECT_THROW(DeleteStaff(lee), kw::db::DbException);
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("code = %1").arg(lee)), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("family"), QStringLiteral("scode = %1").arg(lee)), 1);
}

// SetStaffHidden and SaveThisMonthTotal each return the number of rows updated, 0 for a code with
// no row.
TEST_F(StaffDbTest, HideRestoreAndThisMonthTotal)
{
    const long kim = Seed::monthlyEmployee(QStringLiteral("김"), 2000000);
    EXPECT_EQ(SetStaffHidden(kim, true), 1);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT hidden FROM staff WHERE code = %1").arg(kim)).toInt(), 1);
    EXPECT_EQ(SetStaffHidden(kim, false), 1);
    EXPECT_EQ(SetStaffHidden(999, true), 0);
    EXPECT_EQ(SaveThisMonthTotal(kim, 1500000), 1);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT thismonthtotal FROM staff WHERE code = %1").arg(kim)).toDouble(),
              1500000.0);
    EXPECT_EQ(SaveThisMonthTotal(999, 1), 0);
    // After the restore, kim is the only employee and is visible, so ListStaff returns one row.
    EXPECT_EQ(ListStaff().size(), 1);
}

// Another PC adds a department between this PC's read of the largest code and its insert: the
// insert takes the next code instead of failing on the duplicate key.
TEST_F(StaffDbTest, ACodeTakenByAnotherPCMeanwhileGoesToTheNextCode)
{
    // Context for the trace callback: the path of the database file, and a count that limits the
    // foreign write to one.
    struct OtherPC {
        QByteArray path;
        int inserts = 0;
    } other{(env.dataFolder() + QStringLiteral("/dbMain.mdb")).toUtf8()};
    // The other PC writes when this PC's INSERT starts, before it takes its lock.
    auto onStatement = [](unsigned, void* ctx, void* stmt, void*) -> int {
        // The callback captures nothing, so it reaches its state through the ctx pointer passed to
        // sqlite3_trace_v2.
        auto* o = static_cast<OtherPC*>(ctx);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        // Acts only before the first statement starting with INSERT INTO BSTATION (case folded
        // with toUpper); every other statement passes through untouched.
        if (o->inserts > 0 || !sql || !QByteArray(sql).toUpper().startsWith("INSERT INTO BSTATION")) return 0;
        sqlite3* db = nullptr;
        // A separate connection takes code 2, the first free code after the reserved 1, which
        // InsertCodeRow has just read as its next code.
        if (sqlite3_open(o->path.constData(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "INSERT INTO bstation (code, bname) VALUES (2, 'other')", nullptr, nullptr, nullptr) == SQLITE_OK)
            ++o->inserts;
        // Closes on every path; sqlite3_close accepts a null handle.
        sqlite3_close(db);
        return 0;
    };
    // SQLITE_TRACE_STMT calls the callback as each statement starts, after InsertCodeRow has
    // picked its code but before its insert runs.
    sqlite3_trace_v2(g_cnMain->handle(), SQLITE_TRACE_STMT, onStatement, &other);
    long code = -1;
    EXPECT_NO_THROW(code = InsertCodeRow(StationTable(), QStringLiteral("mine"), QString()));
    // Unregisters before other's lifetime ends, so no later statement calls the callback with a
    // dangling context.
    sqlite3_trace_v2(g_cnMain->handle(), 0, nullptr, nullptr);
    EXPECT_EQ(other.inserts, 1);
    // Code 2 was taken meanwhile, so the insert must move on to 3 instead of throwing on the
    // duplicate key.
    EXPECT_EQ(code, 3);
    const auto rows = LoadCodeRows(StationTable());
    // LoadCodeRows lists both rows by code: the other connection's code 2 first, then this one's
    // code 3.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, QStringLiteral("other"));
    EXPECT_EQ(rows[1].name, QStringLiteral("mine"));
    // The retry must not show any message box.
    EXPECT_EQ(env.boxes().count(), 0);
}

// Two PCs adding an employee with the same number: the other PC saved first, so this PC's save is
// refused with the number's message and writes nothing, also in a database whose duplicates kept
// the unique index out. An employee without a number is never compared.
TEST_F(StaffDbTest, AnEmployeeNumberSavedByAnotherPCMeanwhileIsRefused)
{
    // Runs the same check twice: once with the unique index on sacode, and once after dropping it,
    // so the refusal cannot depend on the index.
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "with the unique index" : "without it");
        if (!withIndex) ASSERT_GE(ExecuteSQL(QStringLiteral("DROP INDEX idx_staff_sacode")), 0);
        // Each pass uses a different number, so the row left by the first pass does not affect the
        // second.
        const QString number = withIndex ? QStringLiteral("K-01") : QStringLiteral("K-02");
        StaffRecord mine;
        mine.sacode = number;
        mine.hname = QStringLiteral("내PC");
        {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open((env.dataFolder() + QStringLiteral("/dbMain.mdb")).toUtf8().constData(), &other), SQLITE_OK);
            // The other connection stores the number in lowercase; the count of 'K-01' below still
            // finds that row, and this save must be refused, so the comparison ignores case.
            const QByteArray sql = QStringLiteral("INSERT INTO staff (sacode, hname) VALUES ('%1', '다른PC')").arg(number.toLower()).toUtf8();
            EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        // SaveStaffRecord must throw StaffNumberTakenError; returning normally counts as a
        // failure.
        try {
            SaveStaffRecord(mine, true);
            ADD_FAILURE() << "saved a second employee with the number";
        } catch (const StaffNumberTakenError& e) {
            // The message quotes the number as this PC typed it, not as the other PC stored it.
            EXPECT_EQ(e.message(), QStringLiteral("『%1』는 이미 등록된 사원코드입니다.").arg(number));
        }
        EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("sacode = '%1'").arg(number)), 1);
        EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = '내PC'")), 0);
    }
    // Two employees with blank numbers both save, because a blank number is never checked for
    // duplicates.
    StaffRecord a, b;
    a.hname = QStringLiteral("번호없음1");
    b.hname = QStringLiteral("번호없음2");
    EXPECT_EQ(SaveStaffRecord(a, true), 1);
    EXPECT_EQ(SaveStaffRecord(b, true), 1);
}

// Runs the same checks on the department, position and class tables.
TEST_F(StaffDbTest, CodeTablesAddRenameDeleteAndGuard)
{
    for (const CodeTableDef* def : {&StationTable(), &PromotionTable(), &GubunTable()}) {
        SCOPED_TRACE(def->table.toStdString());
        // The reserved row with code 1 exists but is not listed, so the listing starts empty.
        EXPECT_TRUE(LoadCodeRows(*def).isEmpty());
        // The first new code is 2, after the reserved 1, and the next is 3.
        const long a = InsertCodeRow(*def, QStringLiteral("A'부"), QStringLiteral("m'emo"));
        EXPECT_EQ(a, 2);
        const long b = InsertCodeRow(*def, QStringLiteral("B"), QString());
        EXPECT_EQ(b, 3);
        EXPECT_FALSE(CodeNameFree(*def, QStringLiteral("a'부")));          // compared without case
        EXPECT_FALSE(CodeNameFree(*def, QStringLiteral("미지정")));        // the reserved row counts
        // The third argument is the row's own code, whose current name does not count as taken.
        EXPECT_TRUE(CodeNameFree(*def, QStringLiteral("A'부"), a));         // the row's own name is free to it
        EXPECT_EQ(UpdateCodeRow(*def, a, QStringLiteral("C"), QStringLiteral("x")), 1);
        // The reserved row 1 cannot be renamed, so the update writes 0 rows.
        EXPECT_EQ(UpdateCodeRow(*def, 1, QStringLiteral("Z"), QString()), 0);
        const auto rows = LoadCodeRows(*def);
        ASSERT_EQ(rows.size(), 2);
        // Rows are listed by code, so a (code 2) comes first with its new name and memo.
        EXPECT_EQ(rows[0].name, QStringLiteral("C"));
        EXPECT_EQ(rows[0].memo, QStringLiteral("x"));

        // The employee using b is hidden, and CodeInUse still counts it.
        Seed::Employee e;
        e.hidden = 1;
        if (def == &StationTable()) e.station = b;
        if (def == &PromotionTable()) e.promotion = b;
        if (def == &GubunTable()) e.gubun = b;
        Seed::employee(e);
        EXPECT_TRUE(CodeInUse(*def, b));
        EXPECT_FALSE(CodeInUse(*def, a));
        // Deleting a removes one row, deleting it again removes none, and the reserved row 1 is
        // refused.
        EXPECT_EQ(DeleteCodeRow(*def, a), 1);
        EXPECT_EQ(DeleteCodeRow(*def, a), 0);
        EXPECT_EQ(DeleteCodeRow(*def, 1), 0);
    }
}

// Each case gives the typed fields of one pay type (0 annual, 1 monthly, 2 hourly), the rounding
// unit, and the expected base amount, pension grade, pension amount and marks. Marks means that
// the income-tax flag and all three insurance flags are set.
TEST_F(StaffDbTest, DerivedPaySettingsTable)
{
    struct Case {
        const char* what;
        int payType;
        const char *payyear, *yeardiv, *basicmon, *basictime, *paytime, *gugmin;
        bool gugChange;
        int unit;
        const char *expBase, *expGrade, *expPension;
        bool marks;
    };
    // The grades are computed in advance, so the table can refer to them as g2500 and so on. The
    // asserts make sure that 869999 and 2500000 get different grades, so a wrong amount cannot
    // pass by chance.
    const QString g2500 = PensionGradeOf(2500000);
    const QString g2307 = PensionGradeOf(2307000);
    const QString g869 = PensionGradeOf(869999);
    const QString g870 = PensionGradeOf(870000);
    const QString g2090 = PensionGradeOf(2090000);
    ASSERT_FALSE(g2500.isEmpty());
    ASSERT_NE(g869, g2500);
    // 30000000/13 is 2307692.3: unit 0 expects 2307693, unit 1 2307700, and units 2 and 3 expect
    // 2307690. "grade kept" keeps the typed grade 7 when gugChange is false; "grade renewed"
    // replaces it. Hourly gives 10000 × 209 = 2090000.
    const Case cases[] = {
        {"annual /12", 0, "30000000", "12", "", "", "", "", false, 0, "2500000", "g2500", "2500000", true},
        {"annual /13 unit 0", 0, "30000000", "13", "", "", "", "", false, 0, "2307693", "g2307", "2307693", true},
        {"annual /13 unit 1", 0, "30000000", "13", "", "", "", "", false, 1, "2307700", "g2307", "2307700", true},
        {"annual /13 unit 2", 0, "30000000", "13", "", "", "", "", false, 2, "2307690", "g2307", "2307690", true},
        {"annual /13 unit 3", 0, "30000000", "13", "", "", "", "", false, 3, "2307690", "g2307", "2307690", true},
        {"divisor 0", 0, "30000000", "0", "", "", "", "", false, 0, "", "", "", false},
        {"grade kept", 0, "30000000", "12", "", "", "", "7", false, 0, "2500000", "7", "", false},
        {"grade renewed", 0, "30000000", "12", "", "", "", "7", true, 0, "2500000", "g2500", "2500000", true},
        {"annual, monthly type", 1, "30000000", "12", "", "", "", "", false, 0, "2500000", "", "", false},
        {"annual 0", 0, "0", "12", "", "", "", "", false, 0, "0", "g0", "0", false},
        {"monthly 869,999", 1, "", "", "869999", "", "", "", false, 0, "", "g869", "869999", false},
        {"monthly 870,000", 1, "", "", "870000", "", "", "3", false, 0, "", "g870", "870000", true},
        {"hourly", 2, "", "", "", "10000", "209", "", false, 0, "", "g2090", "2090000", true},
        {"hourly, no hours", 2, "", "", "", "10000", "", "", false, 0, "", "", "", false},
    };
    // Maps a g-name to its precomputed grade; any other text, such as "7" or an empty string, is
    // expected as written.
    auto grade = [&](const char* g) {
        const QString s = QString::fromUtf8(g);
        if (s == QStringLiteral("g2500")) return g2500;
        if (s == QStringLiteral("g2307")) return g2307;
        if (s == QStringLiteral("g869")) return g869;
        if (s == QStringLiteral("g870")) return g870;
        if (s == QStringLiteral("g2090")) return g2090;
        if (s == QStringLiteral("g0")) return PensionGradeOf(0);
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PayBasisFields f;
        f.payType = c.payType;
        f.payyear = QString::fromUtf8(c.payyear);
        f.yeardiv = QString::fromUtf8(c.yeardiv);
        f.basicmon = QString::fromUtf8(c.basicmon);
        f.basictime = QString::fromUtf8(c.basictime);
        f.paytime = QString::fromUtf8(c.paytime);
        f.gugmin = QString::fromUtf8(c.gugmin);
        f.gugChange = c.gugChange;
        // The annual rule also runs for a monthly case that has an annual amount; it then fills in
        // basicyear but no grade, pension or marks.
        if (c.payType == 0 || QString::fromUtf8(c.payyear).size()) ApplyAnnualRule(f, c.unit);
        if (c.payType == 1) ApplyMonthlyRule(f);
        if (c.payType == 2) ApplyHourlyRule(f);
        if (c.payType == 0 || QString::fromUtf8(c.payyear).size()) EXPECT_EQ(f.basicyear, QString::fromUtf8(c.expBase));
        EXPECT_EQ(f.gugmin, grade(c.expGrade));
        EXPECT_EQ(f.gugnum, QString::fromUtf8(c.expPension));
        EXPECT_EQ(f.incomeTax, c.marks);
        EXPECT_EQ(f.insurance[0] && f.insurance[1] && f.insurance[2], c.marks);
    }
    // A negative amount has no grade.
    EXPECT_EQ(PensionGradeOf(-1000), QString());
}

// The date is fixed so that the open-ended service length has a stable result.
TEST(StaffRules, ServiceLengthAndDependants)
{
    const QDate today(2026, 12, 14);
    // Months are counted from year and month alone: January 31 to February 1 is one month. From
    // 2020-01 to 2026-12 gives 83 months, shown as 6년 11개월, even though the 14th comes before the
    // 31st.
    EXPECT_EQ(ServiceLength(QStringLiteral("2020-01-31"), QStringLiteral("2020-02-01"), today),
              QStringLiteral("0년 1개월"));
    EXPECT_EQ(ServiceLength(QStringLiteral("2020-01-31"), QString(), today), QStringLiteral("6년 11개월"));
    // A leaving date before the joining date gives a negative length: 2021-03 to 2020-01 is -14
    // months, shown as -1년 -2개월.
    EXPECT_EQ(ServiceLength(QStringLiteral("2021-03-01"), QStringLiteral("2020-01-01"), today),
              QStringLiteral("-1년 -2개월"));
    // No joining date, or an invalid date such as month 13, gives no value.
    EXPECT_FALSE(ServiceLength(QString(), QString(), today).has_value());
    EXPECT_FALSE(ServiceLength(QStringLiteral("2020-01-01"), QStringLiteral("2020-13-01"), today).has_value());
    EXPECT_EQ(DependantsTotal(1, 2, 1), 4);
    // A negative child count gives 0 rather than a negative total.
    EXPECT_EQ(DependantsTotal(0, -3, 1), 0);
}
