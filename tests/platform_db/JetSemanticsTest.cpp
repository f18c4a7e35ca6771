// Where Access SQL means something other than the same text in SQLite: each row is the Access
// text, the statement that runs, and the value Access gives for it.
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "platform/db/AccessSql.h"
#include "platform/db/Connection.h"
#include <QTemporaryDir>
#include <utility>
#include <gtest/gtest.h>

using namespace kw::db;

namespace {

// One parameter row. The Access text is what the test runs, `runs` must equal `translateAccessSql`
// of that text exactly, and `result` is compared with `rowsOf` of the returned recordset.
struct JetCase {
    const char* access;
    const char* runs;       // the translated statement
    const char* result;     // rows joined by '|', columns by ','; Null as <null>
};

// Lets googletest print a failing parameter as its Access text instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const JetCase& c) { return os << c.access; }

// Walks the recordset from its current row to eof with `moveNext`, so it consumes the recordset
// and can be used once per query. For `pl` grouped by month this gives "2024-01,2|2024-02,1", and
// for a recordset with no rows it gives an empty string.
QString rowsOf(const RecordsetPtr& rs)
{
    QStringList rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cols;
        for (int c = 0; c < rs->fieldCount(); ++c) {
            const QVariant v = rs->value(c);
            // A Null is written as `<null>` so that it stays distinct from empty text, as in
            // "SELECT Null & Null" versus "SELECT 'a' & Null".
            cols << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << cols.join(',');
    }
    return rows.join('|');
}

// One database is shared by every parameter row and by the `TEST_F` below it. It is filled once in
// `SetUpTestSuite`, and since no case writes to it, each case sees the rows exactly as inserted.
class JetSemantics : public ::testing::TestWithParam<JetCase> {
protected:
    static void SetUpTestSuite()
    {
        // Held through a static pointer so that the folder outlives every test of the suite; it is
        // deleted only in `TearDownTestSuite`.
        dir = new QTemporaryDir;
        cn = std::make_shared<Connection>();
        // Cases select staff rows by code 1 and 2, and `COUNTER` numbers the rows in insertion
        // order, so the order of the inserts below matters. Row 1 is ' Kim ' with pay 2000000, and
        // row 2 is 'Lee' with pay 1500000.5.
        ASSERT_TRUE(cn->create(dir->filePath("jet.db")));
        // Row 1 of `staff` keeps its padding and has no memo, so its memo is Null. `pl` has two
        // January rows summing to 300 and one February row of 50. `ord` gets b, A, a, B in that
        // order, so ordering by text without case has to fall back on code to break ties, giving
        // A|a|b|B.
        for (const char* sql : {
                 "CREATE TABLE staff (code COUNTER, hname TEXT(20), sacode TEXT(10), pay DOUBLE, n LONG, memo MEMO)",
                 "INSERT INTO staff (hname, sacode, pay, n) VALUES (' Kim ', 'A01', 2000000, 7)",
                 "INSERT INTO staff (hname, sacode, pay, n, memo) VALUES ('Lee', 'a02', 1500000.5, 2, 'x')",
                 "CREATE TABLE pl (code COUNTER, sdate TEXT(7), recost DOUBLE)",
                 "INSERT INTO pl (sdate, recost) VALUES ('2024-01', 100)",
                 "INSERT INTO pl (sdate, recost) VALUES ('2024-01', 200)",
                 "INSERT INTO pl (sdate, recost) VALUES ('2024-02', 50)",
                 "CREATE TABLE ord (code COUNTER, v TEXT(5))",
                 "INSERT INTO ord (v) VALUES ('b')", "INSERT INTO ord (v) VALUES ('A')",
                 "INSERT INTO ord (v) VALUES ('a')", "INSERT INTO ord (v) VALUES ('B')"}) {
            DbError e;
            // An ASSERT here ends only `SetUpTestSuite`. The message carries the failing statement
            // and the driver's description.
            ASSERT_TRUE(cn->execute(QString::fromUtf8(sql), nullptr, &e)) << sql << e.description.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        // The suite's hold on the connection is dropped before the folder holding jet.db is
        // deleted.
        cn.reset();
        delete dir;
    }
    static inline QTemporaryDir* dir = nullptr;
    static inline ConnectionPtr cn;
};

TEST_P(JetSemantics, RunsAsAccessDoes)
{
    const JetCase& c = GetParam();
    const QString access = QString::fromUtf8(c.access);
    EXPECT_EQ(translateAccessSql(access).toStdString(), c.runs);
    DbError e;
    // The Access text, not `c.runs`, is handed to `query`. So the expected result, for example 3.5
    // for "7 / 2", also requires that the connection translates the text itself.
    RecordsetPtr rs = cn->query(access, &e);
    // Stops here so that a null recordset never reaches `rowsOf`.
    ASSERT_TRUE(rs) << e.description.toStdString();
    EXPECT_EQ(rowsOf(rs).toStdString(), c.result);
}

// A constant anywhere in a GROUP BY list groups nothing (SQLite would take a number for a
// column position).
INSTANTIATE_TEST_SUITE_P(GroupByConstant, JetSemantics, ::testing::Values(
    JetCase{"SELECT sdate, COUNT(*) FROM pl GROUP BY sdate, 00 ORDER BY sdate",
            "SELECT sdate, COUNT(*) FROM pl GROUP BY sdate, '00' ORDER BY sdate", "2024-01,2|2024-02,1"},
    JetCase{"SELECT LEFT(sdate,4), SUM(recost) FROM pl GROUP BY 0, LEFT(sdate,4)",
            "SELECT acc_left(sdate,4) COLLATE NOCASE, SUM(recost) FROM pl GROUP BY '0', acc_left(sdate,4) COLLATE NOCASE",
            "2024,350"},
    JetCase{"SELECT SUM(recost) FROM pl GROUP BY 1", "SELECT SUM(recost) FROM pl GROUP BY '1'", "350"},
    JetCase{"SELECT COUNT(*) FROM (SELECT sdate FROM pl GROUP BY sdate , 2 HAVING COUNT(*) > 1)",
            "SELECT COUNT(*) FROM (SELECT sdate FROM pl GROUP BY sdate , '2' HAVING COUNT(*) > 1)", "1"},
    JetCase{"SELECT sdate FROM pl GROUP BY sdate, recost + 1 ORDER BY 1",
            "SELECT sdate FROM pl GROUP BY sdate, recost + 1 ORDER BY 1", "2024-01|2024-01|2024-02"}));

// & joins Null as empty text, whole doubles without decimals, and binds looser than + and -.
INSTANTIATE_TEST_SUITE_P(Concatenation, JetSemantics, ::testing::Values(
    JetCase{"SELECT 'a' & Null", "SELECT acc_concat('a' COLLATE NOCASE , Null) COLLATE NOCASE", "a"},
    JetCase{"SELECT Null & Null", "SELECT acc_concat(Null , Null) COLLATE NOCASE", "<null>"},
    JetCase{"SELECT pay & '원' FROM staff WHERE code = 1",
            "SELECT acc_concat(pay , '원') COLLATE NOCASE FROM staff WHERE code = 1", "2000000원"},
    JetCase{"SELECT pay & '' FROM staff WHERE code = 2",
            "SELECT acc_concat(pay , '') COLLATE NOCASE FROM staff WHERE code = 2", "1500000.5"},
    JetCase{"SELECT 'a' & 1 + 2", "SELECT acc_concat('a' COLLATE NOCASE , 1 + 2) COLLATE NOCASE", "a3"},
    JetCase{"SELECT 'a' & -1 * 2 & 'b'",
            "SELECT acc_concat('a' COLLATE NOCASE , -1 * 2 , 'b' COLLATE NOCASE) COLLATE NOCASE", "a-2b"},
    JetCase{"SELECT hname & '(' & sacode & ')' FROM staff WHERE code = 2",
            "SELECT acc_concat(hname , '(' , sacode , ')') COLLATE NOCASE FROM staff WHERE code = 2", "Lee(a02)"},
    JetCase{"SELECT s.memo & 'y' FROM staff AS s WHERE s.code = 1",
            "SELECT acc_concat(s.memo , 'y' COLLATE NOCASE) COLLATE NOCASE FROM staff AS s WHERE s.code = 1", "y"},
    JetCase{"SELECT 'n=' & COUNT(*) FROM staff",
            "SELECT acc_concat('n=' COLLATE NOCASE , COUNT(*)) COLLATE NOCASE FROM staff", "n=2"},
    JetCase{"SELECT LEFT(hname & 'zz', 3) FROM staff WHERE code = 2",
            "SELECT acc_left(acc_concat(hname , 'zz' COLLATE NOCASE) COLLATE NOCASE, 3) COLLATE NOCASE FROM staff WHERE code = 2",
            "Lee"},
    JetCase{"SELECT COUNT(*) FROM staff WHERE hname & sacode = 'LEEA02'",
            "SELECT COUNT(*) FROM staff WHERE acc_concat(hname , sacode) COLLATE NOCASE = 'LEEA02' COLLATE NOCASE", "1"},
    JetCase{"SELECT (1 & 2) + 1", "SELECT (acc_concat(1 , 2) COLLATE NOCASE) + 1", "13"}));

// / divides as floating point, also over integer columns; \ is the integer division, with its
// operands rounded first and binding looser than * and /.
INSTANTIATE_TEST_SUITE_P(Division, JetSemantics, ::testing::Values(
    JetCase{"SELECT 7 / 2", "SELECT 7 *1.0/ 2", "3.5"},
    JetCase{"SELECT n / 2 FROM staff WHERE code = 1", "SELECT n *1.0/ 2 FROM staff WHERE code = 1", "3.5"},
    JetCase{"SELECT 6/2", "SELECT 6*1.0/2", "3"},
    JetCase{"SELECT 7 \\ 2", "SELECT acc_idiv(7 , 2)", "3"},
    JetCase{"SELECT -7 \\ 2", "SELECT acc_idiv(-7 , 2)", "-3"},
    JetCase{"SELECT 7.5 \\ 2", "SELECT acc_idiv(7.5 , 2)", "4"},
    JetCase{"SELECT 2 + 7 \\ 2 * 1", "SELECT 2 + acc_idiv(7 , 2 * 1)", "5"},
    JetCase{"SELECT 9 \\ 2 \\ 2", "SELECT acc_idiv(acc_idiv(9 , 2) , 2)", "2"},
    JetCase{"SELECT n \\ 2 MOD 2 FROM staff WHERE code = 1", "SELECT acc_idiv(n , 2) % 2 FROM staff WHERE code = 1", "1"},
    JetCase{"SELECT 'q' & n \\ 2 FROM staff WHERE code = 1",
            "SELECT acc_concat('q' COLLATE NOCASE , acc_idiv(n , 2)) COLLATE NOCASE FROM staff WHERE code = 1", "q3"}));

// Text compares without case wherever text meets text.
INSTANTIATE_TEST_SUITE_P(TextWithoutCase, JetSemantics, ::testing::Values(
    JetCase{"SELECT COUNT(*) FROM staff WHERE TRIM(hname) = 'KIM'",
            "SELECT COUNT(*) FROM staff WHERE acc_trim(hname) COLLATE NOCASE = 'KIM' COLLATE NOCASE", "1"},
    JetCase{"SELECT COUNT(*) FROM staff WHERE UCASE(hname) = 'lee'",
            "SELECT COUNT(*) FROM staff WHERE acc_ucase(hname) COLLATE NOCASE = 'lee' COLLATE NOCASE", "1"},
    JetCase{"SELECT COUNT(*) FROM staff WHERE LEFT(sacode, 1) IN ('a')",
            "SELECT COUNT(*) FROM staff WHERE acc_left(sacode, 1) COLLATE NOCASE IN ('a' COLLATE NOCASE)", "2"},
    JetCase{"SELECT COUNT(*) FROM (SELECT TRIM(hname) AS h FROM staff) AS s WHERE s.h = 'kim'",
            "SELECT COUNT(*) FROM (SELECT acc_trim(hname) COLLATE NOCASE AS h FROM staff) AS s WHERE s.h = 'kim' COLLATE NOCASE",
            "1"},
    JetCase{"SELECT COUNT(*) FROM staff WHERE TRIM(hname) IN (SELECT UCASE(hname) FROM staff)",
            "SELECT COUNT(*) FROM staff WHERE acc_trim(hname) COLLATE NOCASE IN (SELECT acc_ucase(hname) COLLATE NOCASE FROM staff)",
            "1"},
    JetCase{"SELECT TRIM(v) FROM ord ORDER BY TRIM(v), code",
            "SELECT acc_trim(v) COLLATE NOCASE FROM ord ORDER BY acc_trim(v) COLLATE NOCASE, code", "A|a|b|B"},
    JetCase{"SELECT COUNT(*) FROM (SELECT LCASE(v) FROM ord GROUP BY UCASE(v))",
            "SELECT COUNT(*) FROM (SELECT acc_lcase(v) COLLATE NOCASE FROM ord GROUP BY acc_ucase(v) COLLATE NOCASE)", "2"},
    JetCase{"SELECT IIF('abc' = \"ABC\", 1, 0)",
            "SELECT acc_iif('abc' COLLATE NOCASE = 'ABC' COLLATE NOCASE, 1, 0) COLLATE NOCASE", "1"},
    JetCase{"SELECT COUNT(*) FROM staff WHERE sacode LIKE 'a%'",
            "SELECT COUNT(*) FROM staff WHERE sacode LIKE 'a%' COLLATE NOCASE", "2"},
    JetCase{"SELECT COUNT(*) FROM staff WHERE code = '1' AND n > '3'",
            "SELECT COUNT(*) FROM staff WHERE code = '1' AND n > '3'", "1"},
    JetCase{"SELECT 'x' AS [k] FROM staff WHERE code = 1", "SELECT 'x' COLLATE NOCASE AS [k] FROM staff WHERE code = 1", "x"}));

// For each text, this checks three things. First, it checks `hasSecondStatement`'s verdict.
// Second, it checks that exactly the refused texts fail to run, with `errSyntax`. Third, it checks
// that rows 'a' and 'b' are both still present afterwards. Trailing semicolons and semicolons
// inside single-quoted text or doubled double quotes do not count as a second statement. A
// semicolon on the line after a `--` comment does count.
TEST(OneStatement, ASecondStatementIsRefusedAndNothingRuns)
{
    QTemporaryDir dir;
    Connection cn;
    ASSERT_TRUE(cn.create(dir.filePath("one.db")));
    ASSERT_TRUE(cn.execute("CREATE TABLE staff (code COUNTER, hname TEXT(20))"));
    ASSERT_TRUE(cn.execute("INSERT INTO staff (hname) VALUES ('a')"));
    ASSERT_TRUE(cn.execute("INSERT INTO staff (hname) VALUES ('b')"));
    // The accepted updates target code 9, which matches no row, so running them leaves the count
    // at 2. The refused texts would change or delete rows if any part of them ran.
    struct { const char* sql; bool refused; } cases[] = {
        {"UPDATE staff SET hname = 'x' WHERE code = 1; DELETE FROM staff", true},
        {"UPDATE staff SET hname = 'x' WHERE hname = ''; DELETE FROM staff;", true},
        {"UPDATE staff SET hname = 'x' WHERE code = 9 ;;", false},
        {"UPDATE staff SET hname = 'y;DELETE FROM staff' WHERE code = 9;", false},
        {"UPDATE staff SET hname = \"y\"\";DELETE FROM staff\" WHERE code = 9", false},
        {"UPDATE staff SET hname = 'x' WHERE code = 9 -- ;\n; DELETE FROM staff", true},
        {"SELECT * FROM staff; DELETE FROM staff", true},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(hasSecondStatement(sql), c.refused) << c.sql;
        DbError e;
        // Texts starting with SELECT go through `query` and all others through `execute`. `ran` is
        // true when a recordset or success comes back.
        const bool ran = sql.startsWith("SELECT") ? bool(cn.query(sql, &e)) : cn.execute(sql, nullptr, &e);
        EXPECT_EQ(ran, !c.refused) << c.sql;
        if (c.refused) EXPECT_EQ(e.number, errSyntax) << c.sql;
        // Checking after every case shows that a refused text ran no part of itself, neither its
        // first update nor the DELETE.
        RecordsetPtr rs = cn.query("SELECT COUNT(*) FROM staff WHERE hname IN ('a', 'b')");
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->value(0).toInt(), 2) << c.sql;
    }
}

// Statements the windows of later subsystems write, on the staged empty database through the
// data-access functions.
TEST(OnStagedDatabase, StatementsOfTheWindowsRun)
{
    TestEnv env(true);
    ExecuteSQL("INSERT INTO staff (code, hname, sacode, f_station, f_promotion, hidden) VALUES (2, ' Kim ', 'A01', 1, 1, 0)");
    ExecuteSQL("INSERT INTO paylist (scode, sdate, recost, basicost) VALUES (2, '2024-03', 2000000, 2000000)");
    ExecuteSQL("INSERT INTO paylist (scode, sdate, recost, basicost) VALUES (2, '2024-04', 2100000, 2100000)");
    // Any message box raised by the inserts fails the test here, reporting the last box's text.
    ASSERT_EQ(env.boxes().count(), 0) << env.boxes().last().text.toStdString();

    // Pay totals, "전체": a constant group key after the month.
    RecordsetPtr rs;
    // Both paylist months belong to staff 2. The constant 00 groups nothing, so the count of 2 is
    // one row per month, and the first row's `ireal` is March's 2000000.
    const long n = OpenRecordset(rs, "SELECT sdate as sdate , 00 , COUNT(recost) as icount , SUM(recost) as ireal"
                                     " FROM paylist as p , staff as s , promotion as m , bstation as b"
                                     " WHERE  s.code <> 1 AND s.f_station = b.code  AND s.f_promotion = m.code "
                                     " AND s.code = p.scode AND sdate BETWEEN '2024-01' AND '2024-12'"
                                     " AND s.hidden <> 1 GROUP BY sdate, 00");
    ASSERT_EQ(n, 2) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
    EXPECT_EQ(rs->value("ireal").toLongLong(), 2000000);
    // Yearly totals take a function of the month as the date key.
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM (SELECT LEFT(sdate,4) as sdate, 00, SUM(recost) FROM paylist"
                          " GROUP BY LEFT(sdate,4), 00)").toInt(), 1);
    // An amount joined with its unit, and an average.
    EXPECT_EQ(GetSQLValue("SELECT recost & '원' FROM paylist WHERE sdate = '2024-03'").toString(), QString::fromUtf8("2000000원"));
    // (2000000 + 2100000) / 2 = 2050000, a whole double, which is written without decimals.
    EXPECT_EQ(GetSQLValue("SELECT SUM(recost) / COUNT(*) FROM paylist").toString(), "2050000");
    // COUNT(*) is 2, and 2 / 4 gives 0.5 rather than integer division's 0.
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) / 4 FROM paylist").toString(), "0.5");
    // Duplicate checks with trimming find the name whatever its case.
    EXPECT_EQ(CountTrimmed("staff", "hname", "hname='KIM'"), 1);
    // The stored ' Kim ', padded and capitalised, is reported as a duplicate of 'kim'.
    EXPECT_TRUE(CheckDuplicate("staff", "hname", "kim", QString(), false, QString::fromUtf8("사원"), QString(), true));
    // 'a01' matches the stored 'A01' without case.
    EXPECT_TRUE(CheckDuplicate("staff", "sacode", "a01", QString(), false, QString::fromUtf8("사번")));
    // A text with a second statement runs nothing, through every function.
    EXPECT_EQ(ExecuteSQL("UPDATE staff SET hname = 'x' WHERE code = 2; DELETE FROM staff", true), 0);
    // Each data-access function shows a refusal in its own way: `ExecuteSQL` returns 0 above,
    // `OpenRecordset` returns -1 here, and `GetSQLValue` throws `DbException` below.
    EXPECT_EQ(OpenRecordset(rs, "SELECT 1; DELETE FROM staff"), -1);
    EXPECT_THROW(GetSQLValue("SELECT 1; DELETE FROM staff"), DbException);
    // Staff 2 is still present, so neither refused text's UPDATE nor its DELETE touched the table.
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM staff WHERE TRIM(hname) = 'Kim'").toInt(), 1);
}

// A number turned into text by the SQL (joined with &, CSTR, FORMAT) or read as a field's text is
// written in its digits however large or small, as a list or a statement shows it to the clerk.
TEST_F(JetSemantics, NumbersTurnedIntoTextAreWrittenInTheirDigits)
{
    // These values are large or small enough that a double's shortest text would use an exponent.
    // `CSTR` of -9.22337203685478E+18 keeps its fifteen significant digits and pads the rest with
    // zeros. `FORMAT` keeps its grouping and fixed decimals at that size.
    const struct { const char* sql; const char* text; } cases[] = {
        {"SELECT 3.1E+16 & '원'", "31000000000000000원"},
        {"SELECT 'x' & -1E+20", "x-100000000000000000000"},
        {"SELECT 0.00001 & ''", "0.00001"},
        {"SELECT CSTR(-9.22337203685478E+18)", "-9223372036854780000"},
        {"SELECT FORMAT(3.1E+16, '#,##0')", "31,000,000,000,000,000"},
        {"SELECT FORMAT(-1E+20, '0.00')", "-100000000000000000000.00"},
    };
    for (const auto& c : cases) {
        DbError e;
        RecordsetPtr rs = cn->query(QString::fromUtf8(c.sql), &e);
        ASSERT_TRUE(rs) << c.sql << " " << e.description.toStdString();
        EXPECT_EQ(rs->value(0).toString().toStdString(), c.text) << c.sql;
    }
    // The same holds when a plain numeric column is read through `Recordset::text` by field name
    // instead of through `value(0).toString()`. For example, 3.5E-7 reads as 0.00000035 and 1234.5
    // stays 1234.5.
    for (const auto& [sql, text] : {std::pair{"SELECT 1E+16 AS v", "10000000000000000"}, std::pair{"SELECT 3.5E-7 AS v", "0.00000035"},
                                    std::pair{"SELECT 1234.5 AS v", "1234.5"}}) {
        DbError e;
        RecordsetPtr rs = cn->query(QString::fromUtf8(sql), &e);
        ASSERT_TRUE(rs) << sql << " " << e.description.toStdString();
        EXPECT_EQ(rs->text(QStringLiteral("v")).toStdString(), text) << sql;
    }
}

} // namespace
