// The Access SQL the windows write, translated for SQLite; and the Access functions' results.
#include "platform/db/AccessSql.h"
#include "platform/db/Connection.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kw::db;

// Pairs one Access statement with the exact SQLite text that translateAccessSql must return.
// Spacing and every COLLATE NOCASE count, because the comparison is of whole strings.
struct TranslateCase {
    const char* access;
    const char* sqlite;
};

// A parameterized fixture: each TranslateCase below runs and is reported as its own test instance.
class TranslateTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateTest, Translates)
{
    // Both sides are compared as std::string, so the output must match character for character.
    // For example, "SELECT 7 MOD 3" must become exactly "SELECT 7 % 3".
    EXPECT_EQ(translateAccessSql(QString::fromUtf8(GetParam().access)).toStdString(), GetParam().sqlite);
}

// The expected texts show several rules. TOP n moves to a trailing LIMIT n, inside the parentheses
// when it sits in a subquery. Quoted text is left alone, even when it holds True, &, # or TOP.
// Expressions that yield text gain COLLATE NOCASE, while number-yielding ones such as acc_len and
// acc_clng do not. CINT maps to acc_clng, and ALTER TABLE with two columns splits into two
// statements.
INSTANTIATE_TEST_SUITE_P(Constructs, TranslateTest, ::testing::Values(
    TranslateCase{"SELECT TOP 1 tax1 FROM incometax WHERE downcost > 1500 ORDER BY code",
                  "SELECT tax1 FROM incometax WHERE downcost > 1500 ORDER BY code LIMIT 1"},
    TranslateCase{"SELECT TOP 0 * FROM staff", "SELECT * FROM staff LIMIT 0"},
    TranslateCase{"SELECT DISTINCT TOP 3 a FROM t;", "SELECT DISTINCT a FROM t LIMIT 3;"},
    TranslateCase{"SELECT a FROM t WHERE a IN (SELECT TOP 2 b FROM u ORDER BY b)",
                  "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b LIMIT 2)"},
    TranslateCase{"DELETE * FROM gejunglist WHERE paycode = 3", "DELETE FROM gejunglist WHERE paycode = 3"},
    TranslateCase{"DELETE gejunglist.* FROM gejunglist", "DELETE FROM gejunglist"},
    TranslateCase{"SELECT @@Identity", "SELECT last_insert_rowid()"},
    TranslateCase{"SELECT \"\" AS x, \"a'b\" AS y", "SELECT '' AS x, 'a''b' COLLATE NOCASE AS y"},
    TranslateCase{"SELECT hname & '(' & sacode & ')' FROM staff", "SELECT acc_concat(hname , '(' , sacode , ')') COLLATE NOCASE FROM staff"},
    TranslateCase{"SELECT * FROM t WHERE d >= #2024-03-01# AND e < #3/15/2024#",
                  "SELECT * FROM t WHERE d >= '2024-03-01' AND e < '2024-03-15'"},
    TranslateCase{"UPDATE t SET hidden = True WHERE flag = False", "UPDATE t SET hidden = 1 WHERE flag = 0"},
    TranslateCase{"SELECT 'True & False # TOP 1' FROM t", "SELECT 'True & False # TOP 1' COLLATE NOCASE FROM t"},
    TranslateCase{"SELECT LEN(a), LEFT(a,2), RIGHT(a,2), MID(a,2,1), INSTR(a,'x') FROM t",
                  "SELECT acc_len(a), acc_left(a,2) COLLATE NOCASE, acc_right(a,2) COLLATE NOCASE, acc_mid(a,2,1) COLLATE NOCASE, "
                  "acc_instr(a,'x' COLLATE NOCASE) FROM t"},
    TranslateCase{"SELECT ISNUMERIC(a), VAL(a), NZ(a,0), IIF(a>1,'y','n'), FORMAT(a,'#,##0') FROM t",
                  "SELECT acc_isnumeric(a), acc_val(a), acc_nz(a,0) COLLATE NOCASE, acc_iif(a>1,'y' COLLATE NOCASE,'n' COLLATE NOCASE) "
                  "COLLATE NOCASE, acc_format(a,'#,##0') COLLATE NOCASE FROM t"},
    TranslateCase{"SELECT UCASE(a), LCASE(a), CSTR(a), CLNG(a), CDBL(a), CINT(a), INT(a), FIX(a) FROM t",
                  "SELECT acc_ucase(a) COLLATE NOCASE, acc_lcase(a) COLLATE NOCASE, acc_cstr(a) COLLATE NOCASE, acc_clng(a), acc_cdbl(a), acc_clng(a), acc_int(a), acc_fix(a) FROM t"},
    TranslateCase{"SELECT a FROM s LEFT JOIN t ON s.x = t.x", "SELECT a FROM s LEFT JOIN t ON s.x = t.x"},
    TranslateCase{"SELECT SUM(a) FROM t GROUP BY 1", "SELECT SUM(a) FROM t GROUP BY '1'"},
    TranslateCase{"SELECT 7 MOD 3", "SELECT 7 % 3"},
    TranslateCase{"CREATE TABLE x (code COUNTER, nm TEXT(20), memo1 MEMO, n LONG, f YESNO, c CURRENCY, d DOUBLE, s SMALLINT)",
                  "CREATE TABLE x (code INTEGER PRIMARY KEY AUTOINCREMENT, nm VARCHAR(20) COLLATE NOCASE, memo1 TEXT COLLATE NOCASE, "
                  "n INTEGER, f INTEGER, c DOUBLE, d DOUBLE, s INTEGER)"},
    TranslateCase{"ALTER TABLE staff ADD COLUMN email VARCHAR(100)",
                  "ALTER TABLE staff ADD COLUMN email VARCHAR(100) COLLATE NOCASE"},
    TranslateCase{"ALTER TABLE staff ADD a TEXT(0), b LONG DEFAULT 0",
                  "ALTER TABLE staff ADD COLUMN a VARCHAR(255) COLLATE NOCASE;\nALTER TABLE staff ADD COLUMN b INTEGER DEFAULT 0"},
    TranslateCase{"SELECT c.Code, s.`Section` FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code",
                  "SELECT c.Code, s.`Section` FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code"}));

// Both functions see the same input, and their results can disagree. "1,234,567" counts as
// numeric, yet its value stops at the comma and gives 1. "1 2 3" is not numeric, yet its value
// skips the spaces and gives 123. "&H1F" reads as hexadecimal, giving 31.
TEST(AccessSql, NumericTestAndVal)
{
    struct { const char* text; bool numeric; double val; } cases[] = {
        {"123", true, 123},        {" 12.5 ", true, 12.5},   {"-3", true, -3},      {"1,234,567", true, 1},
        {"1e3", true, 1000},       {"12abc", false, 12},     {"", false, 0},        {"abc", false, 0},
        {"3-", true, 3},           {"(42)", true, 0},        {".5", true, 0.5},     {"1 2 3", false, 123},
        {"&H1F", true, 31},        {"000123", true, 123},
    };
    for (const auto& c : cases) {
        // Streaming c.text names the failing input, since every row shares one loop.
        EXPECT_EQ(isNumericText(QString::fromUtf8(c.text)), c.numeric) << c.text;
        EXPECT_DOUBLE_EQ(valOfText(QString::fromUtf8(c.text)), c.val) << c.text;
    }
}

// Each statement goes through Connection::query. It is translated first and then evaluated by
// SQLite on a fresh database file, so the Access functions are checked as the running program
// meets them.
TEST(AccessSql, FunctionsEvaluate)
{
    // The folder, with the database file in it, is removed when dir goes out of scope at the end
    // of the test.
    QTemporaryDir dir;
    Connection cn;
    ASSERT_TRUE(cn.create(dir.filePath("f.db")));
    // Some expected values show the rounding rules. CLNG(2.5) gives 2 and CLNG(3.5) gives 4, so
    // halves round to the even neighbour. INT(-2.5) floors to -3, while FIX(-2.5) truncates to -2.
    // INSTR(4, 'abcABC', 'a') starts at position 4 and finds 'A' there, ignoring case. LEN('가나다')
    // counts 3 characters.
    struct { const char* sql; QVariant expected; } cases[] = {
        {"SELECT LEN('가나다')", 3},
        {"SELECT LEFT('2024-03-15', 7)", QString("2024-03")},
        {"SELECT RIGHT('000123', 3)", QString("123")},
        {"SELECT MID('abcdef', 2, 3)", QString("bcd")},
        {"SELECT MID('abcdef', 4)", QString("def")},
        {"SELECT INSTR('abcABC', 'C')", 3},
        {"SELECT INSTR(4, 'abcABC', 'a')", 4},
        {"SELECT ISNUMERIC('000123')", 1},
        {"SELECT ISNUMERIC('12a')", 0},
        {"SELECT VAL('12,000')", 12},
        {"SELECT NZ(NULL, 5)", 5},
        {"SELECT IIF(2 > 1, 'y', 'n')", QString("y")},
        {"SELECT FORMAT(1234567, '#,##0')", QString("1,234,567")},
        {"SELECT FORMAT(-5.5, '0.00')", QString("-5.50")},
        {"SELECT FORMAT(150000000.015, '#,##0.00')", QString("150,000,000.02")},   // the 15-digit figure's half
        {"SELECT FORMAT(913636144504609.88, '#,##0.00')", QString("913,636,144,504,610.00")},
        {"SELECT FORMAT('2024-03-05', 'yyyy.mm.dd')", QString("2024.03.05")},
        {"SELECT CLNG(2.5)", 2},
        {"SELECT CLNG(3.5)", 4},
        {"SELECT INT(-2.5)", -3},
        {"SELECT FIX(-2.5)", -2},
        {"SELECT 'a' & 1 & \"b\"", QString("a1b")},
        {"SELECT TRIM('  x  ')", QString("x")},
        {"SELECT UCASE('abc')", QString("ABC")},
    };
    for (const auto& c : cases) {
        DbError e;
        // On failure, query returns a null pointer and fills e, so the assertion below can print
        // the engine's description.
        RecordsetPtr rs = cn.query(QString::fromUtf8(c.sql), &e);
        // ASSERT ends the test at the first statement that fails to run. The rows after it would
        // otherwise dereference a null recordset.
        ASSERT_TRUE(rs) << c.sql << " " << e.description.toStdString();
        // The result is compared through toString, so an integer result 3 matches an expected int
        // or "3" alike.
        EXPECT_EQ(rs->value(0).toString(), c.expected.toString()) << c.sql;
    }
}
