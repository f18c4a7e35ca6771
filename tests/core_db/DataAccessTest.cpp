// Statement execution, recordsets, counts, next codes, the delete guard and the options table.
#include "ChildRun.h"
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modSQLLog.h"
#include "core/text/modCodec.h"
#include "core/ui/modMsgBox.h"
#include "platform/settings/Registry.h"
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kw::ui;

// Each test opens the main database through TestEnv and creates t_codes with an autonumber, two
// text columns and a long. The boxes shown during setup are cleared, so every count starts at
// zero.
class DataAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.openMainDb());
        ExecuteSQL("CREATE TABLE t_codes (code COUNTER, sacode TEXT(10), hname TEXT(20), scode LONG)");
        env.boxes().clear();
    }
    TestEnv env;
};

// Only an upper-case "TRUNCATE" followed by a blank is rewritten to "DELETE FROM", and the rewrite
// goes back through the reference argument. ExecuteSQL returns the number of affected rows, 1
// here.
TEST_F(DataAccess, TruncateRewritesOnlyTheUpperCaseWordWithBlank)
{
    ExecuteSQL("INSERT INTO t_codes (hname) VALUES ('a')");
    QString sql = "TRUNCATE t_codes";
    EXPECT_EQ(ExecuteSQL(sql), 1);
    EXPECT_EQ(sql, "DELETE FROM t_codes");
    QString lower = "truncate t_codes";
    EXPECT_EQ(ExecuteSQL(lower), 0);
    EXPECT_EQ(lower, "truncate t_codes");   // unchanged, and it fails with a box
    EXPECT_EQ(env.boxes().count(), 1);
}

TEST_F(DataAccess, FailingInsertShowsOneBoxReturnsZeroAndIsLogged)
{
    // A slow-statement limit of 0 makes every statement count as slow, so even the failing insert
    // gets a line in the slow log.
    kw::settings::SaveSetting(g_sAppTitle, "Config", "SQLSlowTime", "0");
    env.closeDatabases();
    ASSERT_TRUE(env.openMainDb());   // the limit is read at connection time
    EXPECT_EQ(ExecuteSQL("INSERT INTO nosuch (a) VALUES (1)"), 0);
    ASSERT_EQ(env.boxes().count(), 1);
    // The box text begins "Error <number>: " with the no-such-table code, and the box carries the
    // application title.
    EXPECT_TRUE(env.boxes().last().text.startsWith(QString("Error %1: ").arg(kw::db::errNoSuchTable)));
    EXPECT_EQ(env.boxes().last().title, g_sAppTitle);
    QFile slow(SQLLogFolder() + "/" + g_sSQLSlowLogFile);
    ASSERT_TRUE(slow.open(QIODevice::ReadOnly));
    // The slow log holds its lines as hex text, so they are decoded before checking. Literal
    // values appear as "?", and the result count follows after a tab and an arrow.
    const QString line = HexDecodeText(QString::fromLatin1(slow.readAll()).trimmed());
    EXPECT_TRUE(line.endsWith("INSERT INTO nosuch (a) VALUES (?);\t -> 0")) << line.toStdString();   // values masked
    // an UPDATE that matches nothing also returns 0, without a box
    env.boxes().clear();
    EXPECT_EQ(ExecuteSQL("UPDATE t_codes SET hname = 'x' WHERE code = 5"), 0);
    EXPECT_EQ(env.boxes().count(), 0);
}

// The failure record of an upgrade run holds one line per failed statement, also when the statement
// and the error's description span several lines.
TEST_F(DataAccess, FailureRecordIsOneLinePerStatement)
{
    QString record;
    QTextStream out(&record);
    // Given a stream, ExecuteSQL writes each failed statement to it as one line of three
    // tab-separated fields: the error number, a middle field and the statement.
    EXPECT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO nosuch (a)\n  VALUES (1)"), true, false, &out), 0);
    out.flush();
    const QStringList lines = record.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << record.toStdString();
    const QStringList fields = lines.first().split(u'\t');
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], QString::number(kw::db::errNoSuchTable));
    // The newline becomes one blank, so "(a)" followed by a newline and two indent blanks reads
    // "(a)" followed by three blanks.
    EXPECT_EQ(fields[2], QStringLiteral("INSERT INTO nosuch (a)   VALUES (1)"));
}

TEST_F(DataAccess, ReadOnlyWriteHasItsOwnWording)
{
    env.closeDatabases();
    // The third argument opens the file read-only. A write then fails with its own read-only
    // message instead of the generic error text.
    ASSERT_TRUE(DBConnect(env.dataFolder() + "/dbMain.mdb", DBPassword(), true, 0, QString()));
    EXPECT_EQ(ExecuteSQL("DELETE FROM options"), 0);
    EXPECT_EQ(env.boxes().last().text, QString::fromUtf8("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다."));
}

// OpenRecordset returns the row count, which is 0 for the empty table, and -1 on failure. An
// unbalanced quote gives an information box titled "Error" about special characters. Other
// failures give an "ERROR" box ending with a CR and the statement.
TEST_F(DataAccess, OpenRecordsetMessagesAndCounts)
{
    RecordsetPtr rs;
    EXPECT_EQ(OpenRecordset(rs, "SELECT * FROM t_codes"), 0);
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(OpenRecordset(rs, "SELECT * FROM t_codes WHERE hname = 'a''"), -1);
    EXPECT_EQ(env.boxes().last().title, "Error");
    EXPECT_EQ(env.boxes().last().icon, Icon::Information);
    EXPECT_TRUE(env.boxes().last().text.startsWith(QString::fromUtf8("입력된 DB 데이터 중 특수문자")));
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(OpenRecordset(rs, "SELECT nosuch FROM t_codes"), -1);
    EXPECT_EQ(env.boxes().last().title, "ERROR");
    EXPECT_TRUE(env.boxes().last().text.endsWith("\rSELECT nosuch FROM t_codes"));
    // a variable holding an open recordset is closed before reuse
    ExecuteSQL("INSERT INTO t_codes (hname) VALUES ('a')");
    RecordsetPtr first;
    ASSERT_EQ(OpenRecordset(first, "SELECT * FROM t_codes"), 1);
    // keep shares the recordset object with first, so it shows that reopening into first closed
    // the old recordset.
    RecordsetPtr keep = first;
    OpenRecordset(first, "SELECT * FROM t_codes");
    EXPECT_FALSE(keep->isOpen());
    // CloseRecordset closes the recordset and also clears the pointer.
    CloseRecordset(first);
    EXPECT_EQ(first, nullptr);
    CloseRecordset(first);   // nothing to do
}

// GetSQLValue yields the first column of the first row. Both an empty result and a NULL read as an
// empty string, while a missing table throws DbException instead of showing a box. GetIdentity
// gives the autonumber of the last insert, 1 for the first row.
TEST_F(DataAccess, SingleValuesAndIdentity)
{
    EXPECT_EQ(GetSQLValue("SELECT hname FROM t_codes").toString(), "");
    ExecuteSQL("INSERT INTO t_codes (hname) VALUES (NULL)");
    EXPECT_EQ(GetIdentity(), 1);
    EXPECT_EQ(GetSQLValue("SELECT hname FROM t_codes").toString(), "");
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM t_codes").toInt(), 1);
    EXPECT_THROW(GetSQLValue("SELECT x FROM nosuch"), kw::db::DbException);
}

// The text is cut at the first NUL and every apostrophe is doubled, so "O'Brien", NUL, "'tail"
// becomes "O''Brien".
TEST_F(DataAccess, SQLQuoteCutsAtNulAndDoublesApostrophes)
{
    QString s = QString("O'Brien") + QChar(0) + QString("'tail");
    EXPECT_EQ(SQLQuote(s), "O''Brien");
    EXPECT_EQ(SQLQuote("a'b'c"), "a''b''c");
}

// GetNextCode considers codes of the given length that start with the prefix and are numeric after
// it, and returns the largest plus one, zero-padded. "99999" and "12345X" are skipped, so after
// 000001 to 000123 the result is 000124. With no match it starts at 1. A prefix longer than the
// width comes back unchanged.
TEST_F(DataAccess, NextCodeSeries)
{
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 6), "000001");
    for (int i = 1; i <= 123; ++i) ExecuteSQL(QString("INSERT INTO t_codes (sacode) VALUES ('%1')").arg(i, 6, 10, QChar('0')));
    ExecuteSQL("INSERT INTO t_codes (sacode) VALUES ('99999')");    // another length
    ExecuteSQL("INSERT INTO t_codes (sacode) VALUES ('12345X')");   // not a number
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 6), "000124");
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 5, "A"), "A0001");
    ExecuteSQL("INSERT INTO t_codes (sacode) VALUES ('A0012')");
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 5, "A"), "A0013");
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 5, "ABCDEF"), "ABCDEF");
    // A prefix is matched as typed: "_" and "%" in it are no patterns that would reach another series.
    ExecuteSQL("INSERT INTO t_codes (sacode) VALUES ('AB0077')");
    ExecuteSQL("INSERT INTO t_codes (sacode) VALUES ('A%0500')");
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 6, "A_"), "A_0001");
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 6, "A%"), "A%0501");
    // After 999999 the next number would need seven digits, so the result is empty and one box
    // names the table and column.
    ExecuteSQL("INSERT INTO t_codes (sacode) VALUES ('999999')");
    env.boxes().clear();
    EXPECT_EQ(GetNextCode("t_codes", "sacode", 6), "");
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QString::fromUtf8("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(t_codes.sacode)"));
}

TEST_F(DataAccess, NewSequenceAndDeleteGuard)
{
    // TBLNewSEQ gives the column's maximum plus one: 1 on the empty table and 8 after 7. A failing
    // query, such as one on a missing table, gives -1.
    EXPECT_EQ(TBLNewSEQ("t_codes", "scode"), 1);
    ExecuteSQL("INSERT INTO t_codes (scode, hname) VALUES (7, 'x')");
    EXPECT_EQ(TBLNewSEQ("t_codes", "scode"), 8);
    EXPECT_EQ(TBLNewSEQ("nosuch", "scode"), -1);
    env.boxes().clear();
    // CheckDataInUse returns true when a row holds the value, and the fourth argument marks a text
    // value to be quoted. By default a found value shows an information box naming where it is
    // used; a last argument of false suppresses the box.
    EXPECT_FALSE(CheckDataInUse("t_codes", "scode", 3, false, QString::fromUtf8("급여내역")));
    EXPECT_TRUE(CheckDataInUse("t_codes", "scode", 7, false, QString::fromUtf8("급여내역"), false));
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_TRUE(CheckDataInUse("t_codes", "hname", "x", true, QString::fromUtf8("사원정보")));
    EXPECT_EQ(env.boxes().last().text, QString::fromUtf8("해당 데이터가 「사원정보」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(env.boxes().last().icon, Icon::Information);
    // a text value cannot break out of its quotes
    EXPECT_FALSE(CheckDataInUse("t_codes", "hname", "x' OR 1=1 --", true, "p", false));
}

// The stored name ends in a blank, yet "O'Neil" still matches it. Without asking, a found name
// returns true. When asking, the box defaults to button 2, and a Yes answer returns false. The
// extra condition "code <> 1" excludes the only row, so nothing is found.
TEST_F(DataAccess, DuplicateCheckAsksWithNoAsDefault)
{
    ExecuteSQL(QString::fromUtf8("INSERT INTO t_codes (hname) VALUES ('O''Neil ')"));
    EXPECT_FALSE(CheckDuplicate("t_codes", "hname", "nobody", "", true, QString::fromUtf8("이름")));
    EXPECT_TRUE(CheckDuplicate("t_codes", "hname", "O'Neil", "", false, QString::fromUtf8("이름"), "", true));
    EXPECT_EQ(env.boxes().count(), 0);
    env.boxes().queue(vbYes);
    EXPECT_FALSE(CheckDuplicate("t_codes", "hname", "O'Neil", "", true, QString::fromUtf8("이름"), "", true));
    EXPECT_EQ(env.boxes().last().title, QString::fromUtf8("동일 이름 발견"));
    EXPECT_EQ(env.boxes().last().text, QString::fromUtf8("『O'Neil』는 이미 등록된 이름입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    EXPECT_FALSE(CheckDuplicate("t_codes", "hname", "O'Neil ", "code <> 1", false, QString::fromUtf8("이름")));
}

// GetOption stores the default when the name is missing, so later reads return the stored value. A
// row that exists with a NULL value reads as empty and is not written again. A deleted DBVer is
// stored again with its default.
TEST_F(DataAccess, OptionsStoreDefaultsOnce)
{
    EXPECT_EQ(GetOption("NewOpt", "7"), "7");
    EXPECT_EQ(GetRecordCount("options", "optname = 'NewOpt'"), 1);
    SetOption("NewOpt", "8");
    EXPECT_EQ(GetOption("NewOpt", "7"), "8");
    ExecuteSQL("INSERT INTO options (optname, optvalue) VALUES ('NullOpt', NULL)");
    EXPECT_EQ(GetOption("NullOpt", "x"), "");
    EXPECT_EQ(GetRecordCount("options", "optname = 'NullOpt'"), 1);
    EXPECT_TRUE(SetOption("It's", "a'b"));   // quoted, so the statement does not break
    EXPECT_EQ(GetOption("It's", ""), "a'b");
    ExecuteSQL("DELETE FROM options WHERE optname = 'DBVer'");
    EXPECT_EQ(GetOption("DBVer", "0"), "0");
    EXPECT_EQ(GetSQLValue("SELECT optvalue FROM options WHERE optname = 'DBVer'").toString(), "0");
}

TEST_F(DataAccess, ShowErrorReportsTheCurrentError)
{
    // SetErr sets the current error number and description, and ShowError appends both under the
    // message in a box with a fixed title. ShowInfo uses the application title unless a title is
    // given.
    SetErr(3022, "X");
    ShowError(QString::fromUtf8("자료를 저장하는 중 오류가 발생했습니다."));
    EXPECT_EQ(env.boxes().last().text, QString::fromUtf8("자료를 저장하는 중 오류가 발생했습니다.\r\n오류번호 : 3022\r\n오류내용 : X"));
    EXPECT_EQ(env.boxes().last().title, QString::fromUtf8("오류"));
    ShowInfo("a");
    EXPECT_EQ(env.boxes().last().title, g_sAppTitle);
    ShowInfo("a", QString::fromUtf8("확인"));
    EXPECT_EQ(env.boxes().last().title, QString::fromUtf8("확인"));
    EXPECT_EQ(AskYesNo("q", "", false), vbNo);
    EXPECT_EQ(AskYesNo("q", "", true), vbYes);
}

TEST_F(DataAccess, ConnectFailureBox)
{
    env.closeDatabases();
    EXPECT_FALSE(DBConnect(env.dataFolder() + "/missing.mdb", DBPassword(), false, 0, QString()));
    EXPECT_EQ(env.boxes().last().title, QString::fromUtf8("오류"));
    EXPECT_TRUE(env.boxes().last().text.startsWith(QString::fromUtf8("DB 연결 실패\r\n")));
    // The Jet password part is appended only when a password is given.
    EXPECT_EQ(BuildConnectionString("a.mdb", ""), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb");
    EXPECT_EQ(BuildConnectionString("a.mdb", "pw"), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=pw");
}

// A named pipe at the journal's place stops every read and write. The statements and queries of one
// action show one box for it, in the clerk's words (no number, no query); the procedure box and
// ShowError of the callers after it show none. Once the program has waited for the clerk, the next
// action tells it again, each box with the same words. In a child, so that a wait for good ends it.
TEST_F(DataAccess, AFileInTheWayIsToldOncePerAction)
{
    // The named pipe goes at the canonical database path with "-journal" appended.
    const QString journal = QFileInfo(env.dataFolder() + "/dbMain.mdb").canonicalFilePath() + "-journal";
    // Runs the event loop until the dispatcher is about to block, that is, until the queued work
    // is done, which ends the current action.
    const auto waitForTheClerk = [] {
        QEventLoop loop;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         &QEventLoop::quit);
        loop.exec();
    };
    const auto procedureFails = [] {
        try {
            GetSQLValue("SELECT COUNT(*) FROM t_codes");
        } catch (const std::exception& e) {
            ShowProcError(e, "CountCodes", "modTest");
        }
    };
    // Runs in a child process so that an open blocking on the pipe for good ends only the child.
    // The child reports through its exit code which check failed, and writes every box it saw into
    // said.
    const ChildRun run = runInChild([&](QByteArray& said) {
        if (::mkfifo(QFile::encodeName(journal).constData(), 0600) != 0) return 1;
        RecordsetPtr rs;
        const bool failed = OpenRecordset(rs, "SELECT * FROM t_codes") == -1 &&
                            ExecuteSQL("INSERT INTO t_codes (hname) VALUES ('a')") == 0;
        procedureFails();
        ShowError(QString::fromUtf8("프로그램 수행도중 오류가 발생했습니다."));
        const int boxesOfOneAction = env.boxes().count();
        waitForTheClerk();
        procedureFails();
        waitForTheClerk();
        ShowError(QString::fromUtf8("프로그램 수행도중 오류가 발생했습니다."));
        waitForTheClerk();
        ExecuteSQL("INSERT INTO t_codes (hname) VALUES ('a')");
        said += "boxes of one action: " + QByteArray::number(boxesOfOneAction) + "\n";
        for (const ShownBox& box : env.boxes().shown()) said += box.title.toUtf8() + ": " + box.text.toUtf8() + "\n--\n";
        const QList<ShownBox>& shown = env.boxes().shown();
        // Four boxes are expected: one for the whole first action (recordset, insert, procedure
        // error and ShowError), then one after each of the three waits.
        if (!failed || boxesOfOneAction != 1 || shown.size() != 4) return 2;
        if (!shown[0].text.contains(QString::fromUtf8("이름 있는 파이프가 있어")) || !shown[0].text.endsWith(kw::ui::nameInText(journal))) return 3;
        for (const ShownBox& box : shown)
            if (box.text != shown[0].text) return 4;
        // The third box comes from ShowError alone and keeps that function's title.
        return shown[2].title == QString::fromUtf8("오류") ? 0 : 5;
    });
    // The pipe is removed so the parent's own count can read the table. The table stays empty
    // because the child's inserts failed.
    QFile::remove(journal);
    ASSERT_TRUE(run.ended) << "a statement waited on the journal's place";
    EXPECT_EQ(run.exitCode, 0) << run.said.constData();
    EXPECT_EQ(GetRecordCount("t_codes", QString()), 0);
}
