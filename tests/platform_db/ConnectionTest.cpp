// Connection and recordset behaviour the data-access functions rely on.
#include "ChildRun.h"
#include "ForeignWal.h"
#include "platform/db/Connection.h"
#include "platform/msg/MsgBox.h"
#include "platform/db/SqliteFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <chrono>
#include <cmath>
#include <limits>
#include <functional>
#include <thread>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kw::db;

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cn = std::make_shared<Connection>();
        ASSERT_TRUE(cn->create(dir.filePath("t.db")));
        ASSERT_TRUE(cn->execute("CREATE TABLE staff (code COUNTER, hname TEXT(20), pay DOUBLE, memo MEMO)"));
        ASSERT_TRUE(cn->execute("INSERT INTO staff (hname, pay) VALUES ('김철수', 1500000)"));
        ASSERT_TRUE(cn->execute("INSERT INTO staff (hname, pay, memo) VALUES ('Lee', 2000000.5, 'x')"));
    }
    QTemporaryDir dir;
    ConnectionPtr cn;
};

TEST_F(ConnectionTest, RecordsetFieldsAndNavigation)
{
    RecordsetPtr rs = cn->query("SELECT code, hname AS Name, pay, memo, code FROM staff ORDER BY code");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->value("NAME").toString(), QString::fromUtf8("김철수"));
    EXPECT_EQ(rs->value("pay").toString(), "1500000");   // whole numbers read without exponent
    EXPECT_TRUE(rs->value("memo").isNull());
    rs->moveNext();
    EXPECT_EQ(rs->value("Pay").toDouble(), 2000000.5);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_THROW(rs->value(0), DbException);
    EXPECT_THROW(rs->value("nosuch"), DbException);
    rs->moveFirst();
    EXPECT_EQ(rs->value(0).toInt(), 1);

    RecordsetPtr empty = cn->query("SELECT * FROM staff WHERE code = 99");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
}

// A query of a few rows holds a few kilobytes while it is open. Storage sized for thousands of rows
// was handed back to the system at every close and taken again at the next query, which made a
// thousand pay months loaded one after the other spend their time growing and shrinking the heap.
TEST_F(ConnectionTest, AQueryOfAFewRowsHoldsLittleOfTheHeap)
{
    const QString sql = "SELECT code, hname, pay, memo FROM staff ORDER BY code";
    cn->query(sql);   // the statement's first run, so that what the engine keeps is not counted
    const size_t before = mallinfo2().uordblks;
    RecordsetPtr rs = cn->query(sql);
    const size_t held = mallinfo2().uordblks - before;
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_LT(held, 16u * 1024) << held << " bytes held by a recordset of two rows";
}

// Values of every length in a result far larger than a block of cells or of texts read back as they
// were stored, short texts among long ones, and a text written back to such a recordset.
TEST_F(ConnectionTest, AResultOfManyBlocksReadsBackEveryValue)
{
    const auto textOf = [](int i) {
        return i % 997 == 0 ? QString(20'000 + i, QChar(u'가' + i % 50)) : QString(i % 61, QChar(u'a' + i % 26));
    };
    ASSERT_TRUE(cn->beginTrans());
    Statement ins = cn->prepare("INSERT INTO staff (hname, pay, memo) VALUES (?, ?, ?)");
    for (int i = 0; i < 6'000; ++i) ins.bind(1, QString::number(i)).bind(2, i + 0.25).bind(3, textOf(i)).execute();
    ASSERT_TRUE(cn->commitTrans());

    RecordsetPtr rs = cn->query("SELECT hname, pay, memo FROM staff WHERE code > 2 ORDER BY code", nullptr, true);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 6'000);
    rs->setAbsolutePosition(3'001);
    ASSERT_TRUE(rs->setValue("memo", QStringLiteral("바뀐 메모")));
    for (int i = 0; i < 6'000; ++i) {
        rs->setAbsolutePosition(i + 1);
        ASSERT_EQ(rs->value("hname").toString(), QString::number(i)) << i;
        ASSERT_EQ(rs->value("pay").toDouble(), i + 0.25) << i;
        ASSERT_EQ(rs->value("memo").toString(), i == 3'000 ? QStringLiteral("바뀐 메모") : textOf(i)) << i;
    }
}

TEST_F(ConnectionTest, AffectedCountAndTextWithoutCase)
{
    long n = -1;
    ASSERT_TRUE(cn->execute("UPDATE staff SET pay = 1 WHERE hname = 'LEE'", &n));
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(cn->execute("UPDATE staff SET pay = 1 WHERE code = 42", &n));
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(cn->execute("DELETE * FROM staff", &n));
    EXPECT_EQ(n, 2);
}

TEST_F(ConnectionTest, ErrorsCarryClassicNumbers)
{
    DbError e;
    EXPECT_FALSE(cn->execute("SELEC * FROM staff", nullptr, &e));
    EXPECT_EQ(e.number, errSyntax);
    EXPECT_FALSE(cn->query("SELECT * FROM nosuch", &e));
    EXPECT_EQ(e.number, errNoSuchTable);
    EXPECT_FALSE(cn->query("SELECT nosuch FROM staff", &e));
    EXPECT_EQ(e.number, errUnknownColumn);
    Connection closed;
    EXPECT_FALSE(closed.execute("DELETE FROM staff", nullptr, &e));
    EXPECT_EQ(e.number, errObjectNotSet);
}

TEST_F(ConnectionTest, TransactionRollsBackEverything)
{
    ASSERT_TRUE(cn->beginTrans());
    ASSERT_TRUE(cn->execute("INSERT INTO staff (hname) VALUES ('a')"));
    ASSERT_TRUE(cn->beginTrans());
    ASSERT_TRUE(cn->execute("INSERT INTO staff (hname) VALUES ('b')"));
    ASSERT_TRUE(cn->commitTrans());
    ASSERT_TRUE(cn->rollbackTrans());
    EXPECT_EQ(cn->query("SELECT COUNT(*) FROM staff")->value(0).toInt(), 2);
    EXPECT_FALSE(cn->inTransaction());
}

TEST_F(ConnectionTest, WritableRecordsetWritesOneFieldBack)
{
    RecordsetPtr rs = cn->query("SELECT * FROM staff WHERE code = 2", nullptr, true);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->setValue("memo", QString("changed")));
    EXPECT_EQ(rs->value("memo").toString(), "changed");
    EXPECT_EQ(cn->query("SELECT memo FROM staff WHERE code = 2")->value(0).toString(), "changed");
    EXPECT_EQ(rs->fieldName(0), "code");   // the row id used for the write stays hidden
}

TEST_F(ConnectionTest, AlterColumnWidensOrRebuilds)
{
    ASSERT_TRUE(cn->execute("ALTER TABLE staff ALTER COLUMN hname TEXT(50)"));
    ASSERT_TRUE(cn->execute("ALTER TABLE staff ALTER COLUMN memo LONG"));
    RecordsetPtr info = cn->query("SELECT type FROM pragma_table_info('staff') WHERE name = 'memo'");
    EXPECT_EQ(info->value(0).toString(), "INTEGER");
    EXPECT_EQ(cn->query("SELECT COUNT(*) FROM staff")->value(0).toInt(), 2);
    // the AutoNumber counter survives the rebuild: a deleted last code is not handed out again
    ASSERT_TRUE(cn->execute("INSERT INTO staff (hname) VALUES ('c')"));
    ASSERT_TRUE(cn->execute("DELETE FROM staff WHERE code = 3"));
    ASSERT_TRUE(cn->execute("ALTER TABLE staff ALTER COLUMN memo TEXT(10)"));
    ASSERT_TRUE(cn->execute("INSERT INTO staff (hname) VALUES ('d')"));
    EXPECT_EQ(cn->lastInsertId(), 4);
    DbError e;
    EXPECT_FALSE(cn->execute("ALTER TABLE staff ALTER COLUMN nosuch LONG", nullptr, &e));
}

TEST_F(ConnectionTest, ReadOnlyOpenRefusesWritesAndMissingFileFails)
{
    Connection ro;
    ASSERT_TRUE(ro.open(dir.filePath("t.db"), true));
    DbError e;
    EXPECT_FALSE(ro.execute("DELETE FROM staff", nullptr, &e));
    EXPECT_EQ(e.number, errFail);
    Connection missing;
    EXPECT_FALSE(missing.open(dir.filePath("nosuch.db"), false, &e));
    EXPECT_FALSE(QFile::exists(dir.filePath("nosuch.db")));
}

TEST_F(ConnectionTest, SecondWriterWaitsForTheFirst)
{
    // A second PC's connection waits (busy timeout) instead of failing at once.
    Connection other;
    ASSERT_TRUE(other.open(dir.filePath("t.db"), false));
    // the timeout is a connection property we can read back through a pragma
    EXPECT_EQ(other.query("PRAGMA busy_timeout")->value(0).toInt(), Connection::kBusyTimeoutMs);
}

TEST_F(ConnectionTest, OpeningWaitsForAnotherPCsLock)
{
    // Another PC holds an exclusive lock for a moment: the first read of the opening waits for
    // it instead of ending with "database is locked".
    cn->close();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath("t.db").toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; UPDATE staff SET pay = pay", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    Connection late;
    DbError e;
    const bool opened = late.open(dir.filePath("t.db"), false, &e);
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(opened) << e.description.toStdString();
}

TEST_F(ConnectionTest, FailuresAClerkCanMeetReadInKoreanWithTheEngineTextAsDetail)
{
    struct Case {
        const char* name;
        std::function<bool(DbError*)> fail;   // makes the failure happen, false when it did
        int number;
        const char* korean;
        const char* engine;
    };
    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    Connection readOnly;
    ASSERT_TRUE(readOnly.open(dir.filePath("t.db"), true));
    Connection full;
    ASSERT_TRUE(full.open(dir.filePath("t.db"), false));
    Connection locked;
    ASSERT_TRUE(locked.open(dir.filePath("t.db"), false));
    locked.setBusyTimeout(50);

    const std::vector<Case> cases = {
        {"read-only file", [&](DbError* e) { return readOnly.execute("UPDATE staff SET pay = 1", nullptr, e); },
         errFail, "읽기 전용", "attempt to write a readonly database"},
        {"disk full", [&](DbError* e) {
             full.execute("PRAGMA max_page_count = " + full.query("PRAGMA page_count")->value(0).toString());
             return full.execute("INSERT INTO staff (memo) VALUES ('" + QString(20000, 'x') + "')", nullptr, e);
         }, errFail, "디스크 공간", "full"},
        {"locked by another PC", [&](DbError* e) {
             cn->execute("BEGIN EXCLUSIVE");
             cn->execute("UPDATE staff SET pay = pay");
             const bool ok = locked.execute("UPDATE staff SET pay = 2", nullptr, e);
             cn->execute("ROLLBACK");
             return ok;
         }, errLockedOrMissing, "다른 PC", "locked"},
        {"damaged file", [&](DbError* e) { return Connection().open(dir.filePath("junk.mdb"), false, e); },
         errFail, "손상", "not a database"},
        {"file replaced under the connection", [&](DbError* e) {
             // As a restore does to a program it could not see: the file moves aside, another takes its name.
             EXPECT_TRUE(QFile::copy(dir.filePath("t.db"), dir.filePath("m.db")));
             Connection moved;
             EXPECT_TRUE(moved.open(dir.filePath("m.db"), false));
             moved.query("SELECT count(*) FROM staff");
             EXPECT_TRUE(QFile::rename(dir.filePath("m.db"), dir.filePath("m.old")));
             EXPECT_TRUE(QFile::copy(dir.filePath("t.db"), dir.filePath("m.db")));
             return moved.execute("UPDATE staff SET pay = 3", nullptr, e);
         }, errFail, "다른 파일로 바뀌어", "readonly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbError e;
        ASSERT_FALSE(c.fail(&e));
        EXPECT_EQ(e.number, c.number);
        const QStringList lines = e.description.split("\r\n");
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.korean))) << lines[0].toStdString();
        EXPECT_TRUE(lines.last().startsWith(QString::fromUtf8("상세: "))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(QLatin1String(c.engine))) << lines.last().toStdString();
    }
    // Other failures keep the engine's words alone.
    DbError syntax;
    EXPECT_FALSE(cn->execute("SELEC 1", nullptr, &syntax));
    EXPECT_FALSE(syntax.description.contains("\r\n"));
}

// Another program may leave an infinity or a not-a-number in a number column as a text of its own
// spelling (SQLite keeps a text it can't read as a number), with a line break or a NUL after it, or
// as bytes (a BLOB). A number column reads it as the value it spells, through a recordset and a
// single-value query alike, never as 0; any other text or bytes there is no number (a NaN), never 0;
// a text column keeps its text.
TEST_F(ConnectionTest, ANumberColumnReadsAnyValueStoredAsNoNumberAsNoNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* sql;   // the value as an SQL literal
        double expected;
    };
    const Case cases[] = {
        {"'Infinity'", inf}, {"'-Infinity'", -inf}, {"'+Infinity'", inf}, {"'INFINITY'", inf}, {"'inf'", inf}, {"'-inf'", -inf},
        {"'Inf'", inf}, {"' -Infinity '", -inf}, {"'NaN'", nan}, {"'nan'", nan}, {"'-nan'", nan}, {"'+NAN'", nan},
        {"'nan(0x8000)'", nan}, {"'-nan(ind)'", nan}, {"'1.#INF'", inf}, {"'-1.#INF00'", -inf}, {"'1.#QNAN'", nan},
        {"'-1.#IND'", nan}, {"'1.#SNAN0'", nan}, {"'∞'", inf}, {"'-∞'", -inf}, {"1e999", inf}, {"-1e999", -inf},
        // After a line break or a NUL, or as bytes.
        {"'Infinity' || char(10)", inf}, {"'-Infinity' || char(13, 10)", -inf}, {"CAST(X'496E66696E69747900' AS TEXT)", inf},
        {"X'496E66696E697479'", inf}, {"X'2D696E66'", -inf}, {"X'4E614E'", nan},
        // Texts and bytes that spell no number at all.
        {"'Info'", nan}, {"'nano'", nan}, {"'in'", nan}, {"'nan('", nan}, {"'1.#'", nan}, {"'1.#INFO'", nan},
        {"'--inf'", nan}, {"'∞∞'", nan}, {"''", nan}, {"' '", nan}, {"'1,000'", nan}, {"'12원'", nan},
        {"X''", nan}, {"X'00FF'", nan},
        // A number another program wrote as bytes or with a NUL after it is that number.
        {"X'31323530'", 1250}, {"CAST(X'2D312E3500' AS TEXT)", -1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(cn->execute("DELETE FROM staff"));
        ASSERT_TRUE(cn->execute(QStringLiteral("INSERT INTO staff (hname, pay) VALUES ('x', %1)").arg(QString::fromUtf8(c.sql))));
        RecordsetPtr rs = cn->query("SELECT hname, pay FROM staff");
        ASSERT_TRUE(rs && !rs->eof());
        for (const QVariant& v : {rs->value("pay"), cn->prepare("SELECT pay FROM staff").scalar()}) {
            ASSERT_EQ(v.typeId(), QMetaType::Double) << v.toString().toStdString();
            const double d = v.toDouble();
            if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(d)) << d;
            else EXPECT_EQ(d, c.expected);
        }
    }
    // A text column keeps what it holds, a spelling of an infinity included.
    for (const char* text : {"Infinity", "-nan", "Info", ""}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(cn->execute(QStringLiteral("UPDATE staff SET hname = '%1'").arg(QString::fromUtf8(text))));
        EXPECT_EQ(cn->query("SELECT hname FROM staff")->value("hname"), QVariant(QString::fromUtf8(text)));
        EXPECT_EQ(cn->prepare("SELECT hname FROM staff").scalar(), QVariant(QString::fromUtf8(text)));
    }
}

// A journal, WAL or shared-memory file beside the database that is no plain file: SQLite would open
// a named pipe and wait for its writer for good, or play a link's target into the database. The open
// is refused at once, naming the file and what it is, and what lies there stays.
TEST_F(ConnectionTest, ASideFileThatIsNoPlainFileIsNamedBeforeTheOpen)
{
    cn->close();
    const QString db = dir.filePath("t.db");
    struct Case {
        const char* suffix;
        const char* kind;   // how lstat sees it
        const char* named;  // in the message
    } cases[] = {
        {"-journal", "pipe", "이름 있는 파이프가 있어"}, {"-journal", "zero", "다른 곳을 가리키는 링크가 있어"},
        {"-wal", "pipe", "이름 있는 파이프가 있어"},     {"-shm", "folder", "같은 이름의 폴더가 있어"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + c.kind);
        const QString side = db + c.suffix;
        const QByteArray name = QFile::encodeName(side);
        if (std::string(c.kind) == "pipe") ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        if (std::string(c.kind) == "zero") ASSERT_TRUE(QFile::link("/dev/zero", side));
        if (std::string(c.kind) == "folder") ASSERT_TRUE(QDir().mkdir(side));
        // An open that waits for good ends the child.
        const ChildRun run = runInChild([&](QByteArray&) {
            Connection c2;
            DbError err;
            if (c2.open(db, false, &err)) return 1;
            const bool says = err.worded && err.description.contains(QString::fromUtf8(c.named)) && err.description.endsWith(kw::ui::nameInText(side));
            if (!says) std::fprintf(stderr, "%s\n", err.description.toUtf8().constData());
            return says ? 0 : 2;
        }, 10);
        ASSERT_TRUE(run.ended) << "the open waited on " << c.suffix;
        EXPECT_EQ(run.exitCode, 0);
        struct stat st {};
        EXPECT_EQ(::lstat(name.constData(), &st), 0);
        if (std::string(c.kind) == "folder") QDir(side).removeRecursively();
        else QFile::remove(side);
    }
    Connection again;
    EXPECT_TRUE(again.open(db, false));
}

// SQLite looks for a hot journal on every read and opens the journal on every write, long after the
// open: something that is no plain file put at the journal's place while the database is open fails
// the read or the write at once, naming the file and what lies there, and the database stays as it was.
TEST_F(ConnectionTest, AJournalPlaceThatIsNoPlainFileFailsTheStatementAtOnce)
{
    cn->close();
    const QString db = dir.filePath("t.db");
    const QString journal = QFileInfo(db).canonicalFilePath() + QStringLiteral("-journal");
    const QString pipe = dir.filePath("elsewhere");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto bytes = [&] {
        QFile f(db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    struct Case {
        const char* kind;
        const char* named;   // in the message
    } cases[] = {
        {"pipe", "이름 있는 파이프가 있어"},
        {"link to a pipe", "다른 곳을 가리키는 링크가 있어"},
        {"link to /dev/zero", "다른 곳을 가리키는 링크가 있어"},
        {"folder", "같은 이름의 폴더가 있어"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string kind = c.kind;
        // A statement that waits for good ends the child.
        const ChildRun run = runInChild([&](QByteArray& said) {
            Connection open;
            if (!open.open(db, false)) return 1;
            if (kind == "pipe" && ::mkfifo(QFile::encodeName(journal).constData(), 0600) != 0) return 2;
            if (kind == "link to a pipe" && !QFile::link(pipe, journal)) return 2;
            if (kind == "link to /dev/zero" && !QFile::link(QStringLiteral("/dev/zero"), journal)) return 2;
            if (kind == "folder" && !QDir().mkdir(journal)) return 2;
            int code = 0;
            for (const char* sql : {"SELECT hname FROM staff", "UPDATE staff SET pay = 1"}) {
                DbError err;
                const bool ran = open.execute(QString::fromUtf8(sql), nullptr, &err);
                said += QByteArray(sql) + ": " + err.description.toUtf8() + '\n';
                const bool says = err.worded && err.description.contains(QString::fromUtf8(c.named)) &&
                                  err.description.contains(QStringLiteral("t.db")) && err.description.endsWith(kw::ui::nameInText(journal));
                if (ran || !says) code = 3;
            }
            return code;
        }, 10);
        ASSERT_TRUE(run.ended) << "the statement waited on the journal's place";
        EXPECT_EQ(run.exitCode, 0) << run.said.constData();
        if (kind == "folder") QDir(journal).removeRecursively();
        else QFile::remove(journal);
        EXPECT_EQ(bytes(), before);
    }
    Connection again;
    ASSERT_TRUE(again.open(db, false));
    EXPECT_EQ(again.query("SELECT pay FROM staff WHERE hname = 'Lee'")->value(0).toDouble(), 2000000.5);
}

// Every file SQLite opens goes through the guard, whoever opens the database (the backup and the
// restore open theirs with SQLite itself): the WAL and shared-memory files of a database in WAL mode
// and the database's own place, with nothing checked before. A named pipe there fails the open or
// the first read at once, and the failure names it.
TEST_F(ConnectionTest, EveryFileSQLiteOpensIsTakenOnlyWhenItIsAPlainFile)
{
    ASSERT_TRUE(cn->execute("PRAGMA journal_mode = WAL"));
    cn->close();
    const QString db = dir.filePath("t.db");
    const QString pipe = dir.filePath("elsewhere");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* suffix;   // the file at the pipe's place: the database itself when empty
        QString opened;       // the database opened
        int flags;
    } cases[] = {{"-wal", db, SQLITE_OPEN_READWRITE},
                 {"-shm", db, SQLITE_OPEN_READWRITE},
                 {"", dir.filePath("link.db"), SQLITE_OPEN_READONLY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString place = *c.suffix ? QFileInfo(db).canonicalFilePath() + QLatin1String(c.suffix) : c.opened;
        if (*c.suffix) ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
        else ASSERT_TRUE(QFile::link(pipe, place));
        // An open that waits for good ends the child.
        const ChildRun run = runInChild([&](QByteArray& said) {
            sqlite3* handle = nullptr;
            int rc = openSqlite(c.opened, &handle, c.flags);
            if (rc == SQLITE_OK) rc = sqlite3_exec(handle, "SELECT count(*) FROM staff", nullptr, nullptr, nullptr);
            QString told = takeRefusedFile(handle, stoppedWorkText(), QStringLiteral("다시 하세요."));
            if (told.isEmpty()) told = takeRefusedFile(c.opened, stoppedOpenText(), QStringLiteral("다시 하세요."));
            sqlite3_close(handle);
            said = told.toUtf8();
            return rc != SQLITE_OK && told.contains(QStringLiteral("이름 있는 파이프가 있어")) && told.endsWith(kw::ui::nameInText(place)) ? 0 : 1;
        }, 10);
        ASSERT_TRUE(run.ended) << "the open waited on " << place.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.said.constData();
        QFile::remove(place);
    }
    Connection again;
    ASSERT_TRUE(again.open(db, false));
    EXPECT_EQ(again.query("SELECT count(*) FROM staff")->value(0).toInt(), 2);
}

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// A WAL of another database (made by SQLite in WAL mode) copied beside a database that is not in
// WAL mode: SQLite would read that database's pages in place of this one's and, when the connection
// ends, write them into the file. Whoever opens the database, and also a read of a connection opened
// before the WAL came, stops at words that name the WAL and say to move it away; the database, the
// WAL and the folder stay byte for byte as they were (no shared-memory file is made).
TEST_F(ConnectionTest, AWalOfAnotherDatabaseIsNeverReadIntoTheDatabase)
{
    cn->close();
    const QString db = dir.filePath("t.db");
    const QString wal = QFileInfo(db).canonicalFilePath() + QStringLiteral("-wal");
    const QByteArray before = fileBytes(db);
    Connection early;
    ASSERT_TRUE(early.open(db, false));
    ASSERT_TRUE(PutForeignWal(wal));
    const QByteArray walBytes = fileBytes(wal);
    EXPECT_EQ(walBeside(db), WalBeside::Stray);
    EXPECT_FALSE(cutOffSaveBeside(db));
    const auto saysMoveIt = [&](const QString& told) {
        return told.contains(QStringLiteral("다른 데이터베이스의 작업 기록(WAL) 파일이 있어")) && told.contains(QStringLiteral("옮긴 뒤")) &&
               told.endsWith(kw::ui::nameInText(wal));
    };
    struct Case {
        const char* how;
        std::function<QString()> open;   // what it said; empty when it read the database
    } cases[] = {
        {"program's connection, read-write", [&] {
             Connection c;
             DbError err;
             return c.open(db, false, &err) ? QString() : err.description;
         }},
        {"program's connection, read-only", [&] {
             Connection c;
             DbError err;
             return c.open(db, true, &err) ? QString() : err.description;
         }},
        {"SQLite opened by the backup's own code", [&] {
             sqlite3* handle = nullptr;
             int rc = openSqlite(db, &handle, SQLITE_OPEN_READWRITE);
             if (rc == SQLITE_OK) rc = sqlite3_exec(handle, "SELECT count(*) FROM staff", nullptr, nullptr, nullptr);
             const QString told = rc == SQLITE_OK ? QString() : takeRefusedFile(handle, stoppedWorkText(), QStringLiteral("다시 하세요."));
             sqlite3_close(handle);
             return rc == SQLITE_OK ? QString() : told.isEmpty() ? QStringLiteral("failed without words") : told;
         }},
        {"a connection opened before the WAL came", [&] {
             DbError err;
             return early.query(QStringLiteral("SELECT count(*) FROM staff"), &err) ? QString() : err.description;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString told = c.open();
        EXPECT_TRUE(saysMoveIt(told)) << told.toStdString();
        EXPECT_EQ(fileBytes(db), before);
        EXPECT_EQ(fileBytes(wal), walBytes);
        EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("-shm")));
    }
    early.close();
    EXPECT_EQ(fileBytes(db), before);
    // A shared-memory file that came with it is to go with it.
    {
        QFile shm(db + QStringLiteral("-shm"));
        ASSERT_TRUE(shm.open(QIODevice::WriteOnly));
        shm.write(QByteArray(32768, '\0'));
    }
    const QString told = walInTheWayText(db, stoppedOpenText(), QStringLiteral("다시 하세요."));
    EXPECT_TRUE(told.contains(QStringLiteral("그 파일과 옆의 공유 메모리 파일(t.db-shm)을 다른 폴더로 옮긴 뒤 다시 하세요."))) << told.toStdString();
    ASSERT_TRUE(QFile::remove(db + QStringLiteral("-shm")));
    // Moved away, the database is as it was.
    ASSERT_TRUE(QFile::remove(wal));
    Connection again;
    ASSERT_TRUE(again.open(db, false));
    EXPECT_EQ(again.query("SELECT count(*) FROM staff")->value(0).toInt(), 2);
}

// A WAL file that holds no frame (empty, only the header, or a frame cut short) holds nothing of any
// database: no sign of a cut-off save, and the database opens and is worked on as without it. Its
// saves go into the database itself, never into that file (SQLite would run the connection in WAL
// mode and keep them there until it ends), and the file stays as it was.
TEST_F(ConnectionTest, AWalThatHoldsNoFrameIsNoWal)
{
    cn->close();
    const QString db = dir.filePath("t.db");
    const QString wal = db + QStringLiteral("-wal");
    const qsizetype cases[] = {0, 32, 32 + 24 + 100};
    for (const qsizetype size : cases) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(PutForeignWal(wal, size));
        const QByteArray walBytes = fileBytes(wal);
        EXPECT_EQ(walBeside(db), WalBeside::None);
        EXPECT_FALSE(cutOffSaveBeside(db));
        EXPECT_TRUE(openBlockedBeside(db, QStringLiteral("확인할 수 없습니다."), QStringLiteral("다시 하세요.")).isEmpty());
        Connection c;
        DbError err;
        ASSERT_TRUE(c.open(db, false, &err)) << err.description.toStdString();
        ASSERT_TRUE(c.execute(QStringLiteral("UPDATE staff SET pay = %1").arg(size + 1)));
        // Read from a copy of the file alone while the connection is still open.
        const QString alone = dir.filePath(QStringLiteral("alone.db"));
        QFile::remove(alone);
        ASSERT_TRUE(QFile::copy(db, alone));
        Connection copy;
        ASSERT_TRUE(copy.open(alone, true));
        EXPECT_EQ(copy.query("SELECT max(pay) FROM staff")->value(0).toLongLong(), size + 1);
        copy.close();
        c.close();
        EXPECT_EQ(fileBytes(wal), walBytes);
        QFile::remove(wal);
    }
}

// A database in WAL mode left with its own WAL by a connection that never ended (a program killed
// after its save): the WAL is that database's, and its save is read as SQLite reads it.
TEST_F(ConnectionTest, ADatabaseInWalModeKeepsItsOwnWal)
{
    ASSERT_TRUE(cn->execute("PRAGMA journal_mode = WAL"));
    ASSERT_TRUE(cn->execute("PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(cn->execute("UPDATE staff SET pay = 7"));
    // The file and its WAL as the killed program left them.
    const QString left = dir.filePath("left.db");
    ASSERT_TRUE(QFile::copy(dir.filePath("t.db"), left));
    ASSERT_TRUE(QFile::copy(dir.filePath("t.db") + QStringLiteral("-wal"), left + QStringLiteral("-wal")));
    EXPECT_EQ(walBeside(left), WalBeside::Own);
    EXPECT_TRUE(cutOffSaveBeside(left));
    Connection c;
    DbError err;
    ASSERT_TRUE(c.open(left, false, &err)) << err.description.toStdString();
    EXPECT_EQ(c.query("SELECT min(pay) FROM staff")->value(0).toInt(), 7);
}

// A WAL file the clerk can't read (another account's, with no permission at all) beside a database
// the clerk works on. Its size says, without a read, whether it can hold a frame: one that can't
// (empty, or only a header) is no WAL, and the database opens and takes saves as without it; one
// that can is neither read nor taken for another database's: the open, and a read of a connection
// opened before it came, stop at words that say it can't be read, name it and say what to do
// (beside a database in WAL mode, where it may hold the last saves, to leave it where it is).
// Before, every open took any WAL it couldn't read for another database's. The database and that
// file stay as they were.
TEST_F(ConnectionTest, AWalTheClerkCantReadIsNoWalWhenItsSizeHoldsNoFrameAndNamedAsUnreadableOtherwise)
{
    constexpr uid_t kClerk = 65534;
    cn->close();
    // The same data in a database in WAL mode.
    const QString walModeDb = dir.filePath("w.db");
    ASSERT_TRUE(QFile::copy(dir.filePath("t.db"), walModeDb));
    {
        Connection w;
        ASSERT_TRUE(w.open(walModeDb, false));
        ASSERT_TRUE(w.execute("PRAGMA journal_mode = WAL"));
    }
    for (const QString& path : {dir.path(), dir.filePath("t.db"), walModeDb})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kClerk, kClerk), 0);
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString unreadable = QStringLiteral("작업 기록(WAL) 파일을 읽을 수 없어 ");
    struct Case {
        const char* what;
        const char* file;
        qsizetype walSize;     // -1: a whole WAL with frames
        bool cameLater;        // put in place while a connection is open
        WalBeside beside;      // as the clerk sees it
        const char* toDo;      // the words of what to do, empty when it opens
    };
    const Case cases[] = {
        {"empty", "t.db", 0, false, WalBeside::None, ""},
        {"header only", "t.db", 32, false, WalBeside::None, ""},
        {"holding frames", "t.db", -1, false, WalBeside::Unreadable, "그 파일에 읽기 권한이 있는지 확인하거나 그 파일을 다른 폴더로 옮긴 뒤 다시 시작하세요."},
        {"holding frames, come after the open", "t.db", -1, true, WalBeside::Unreadable, "그 파일에 읽기 권한이 있는지 확인하거나 그 파일을 다른 폴더로 옮긴 뒤 다시 하세요."},
        {"holding frames, beside a database in WAL mode", "w.db", -1, false, WalBeside::Unreadable, "그 파일에 읽기·쓰기 권한을 준 뒤 다시 시작하세요.\r\n그 파일은 지우거나 옮기지 마세요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString db = dir.filePath(QString::fromUtf8(c.file));
        const QString wal = QFileInfo(db).canonicalFilePath() + QStringLiteral("-wal");
        // Another account's file (this one's, root), readable by nobody else; one that comes later
        // waits under another name.
        const QString put = c.cameLater ? wal + QStringLiteral(".later") : wal;
        ASSERT_TRUE(PutForeignWal(put, c.walSize));
        ASSERT_EQ(::chmod(QFile::encodeName(put).constData(), 0), 0);
        const QByteArray walBytes = bytesOf(put), before = bytesOf(db);
        const ChildRun run = runInChild([&](QByteArray& said) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClerk, kClerk, kClerk) != 0 || ::setresuid(kClerk, kClerk, kClerk) != 0) {
                said = "SKIP";
                return 0;
            }
            QStringList out;
            if (c.cameLater) {
                Connection early;
                if (!early.open(db, false) || ::rename(QFile::encodeName(put).constData(), QFile::encodeName(wal).constData()) != 0)
                    return 2;
                DbError err;
                out << QString::number(int(walBeside(db)))
                    << (early.query(QStringLiteral("SELECT count(*) FROM staff"), &err) ? QStringLiteral("read") : err.description);
            } else {
                out << QString::number(int(walBeside(db)));
                for (const bool readOnly : {false, true}) {
                    Connection cn;
                    DbError err;
                    if (!cn.open(db, readOnly, &err) || (!readOnly && !cn.execute(QStringLiteral("UPDATE staff SET pay = 7"), nullptr, &err)))
                        out << err.description;
                    else out << QStringLiteral("pay ") + cn.query(QStringLiteral("SELECT min(pay) FROM staff"))->value(0).toString();
                }
            }
            said = out.join(QChar(0x1e)).toUtf8();
            return 0;
        });
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.exitCode, 0) << run.said.constData();
        if (run.said == "SKIP") GTEST_SKIP() << "can't work as another user here";
        const QStringList said = QString::fromUtf8(run.said).split(QChar(0x1e));
        ASSERT_GE(said.size(), 2) << run.said.constData();
        EXPECT_EQ(said[0], QString::number(int(c.beside)));
        for (const QString& told : said.mid(1)) {
            if (!*c.toDo) {
                EXPECT_EQ(told.toStdString(), "pay 7");
                continue;
            }
            EXPECT_TRUE(told.contains(unreadable) && told.contains(QString::fromUtf8(c.toDo)) && told.endsWith(kw::ui::nameInText(wal))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("다른 데이터베이스"))) << told.toStdString();
            EXPECT_EQ(bytesOf(db), before);
        }
        EXPECT_EQ(bytesOf(wal), walBytes);
        EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("-shm")));
        ASSERT_TRUE(QFile::remove(wal));
    }
}

// A journal beside the database that the clerk may not write (another account's, left empty; one
// without any permission): the save stops with words that name that file and say to give it the
// rights and leave it there, and the data stay as they were. SQLite blames the database ("disk I/O
// error", "unable to open database file"), and the clerk was told the data file could not be written.
TEST_F(ConnectionTest, AJournalTheClerkMayNotWriteIsNamedByTheSaveItStops)
{
    constexpr uid_t kClerk = 65534;
    cn->close();
    const QString db = dir.filePath("t.db"), journal = db + QStringLiteral("-journal");
    for (const QString& path : {dir.path(), db}) ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kClerk, kClerk), 0);
    for (const mode_t mode : {0644, 0}) {
        SCOPED_TRACE(mode);
        QFile left(journal);   // root's, as the tests run as root
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.close();
        ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), mode), 0);
        const ChildRun run = runInChild([&](QByteArray& said) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClerk, kClerk, kClerk) != 0 || ::setresuid(kClerk, kClerk, kClerk) != 0) {
                said = "SKIP";
                return 0;
            }
            Connection clerks;
            DbError err;
            if (!clerks.open(db, false, &err)) said = "open: " + err.description.toUtf8();
            else if (clerks.execute(QStringLiteral("UPDATE staff SET pay = 7"), nullptr, &err)) said = "saved";
            else said = (err.description + QChar(0x1e) + err.fileInTheWay).toUtf8();
            return 0;
        });
        ASSERT_TRUE(run.ended);
        if (run.said == "SKIP") GTEST_SKIP() << "can't work as another user here";
        const QStringList said = QString::fromUtf8(run.said).split(QChar(0x1e));
        ASSERT_EQ(said.size(), 2) << run.said.constData();
        // SQLite removes a journal it could open only for reading once the save failed: then it is in
        // the way no more.
        const bool stays = QFileInfo::exists(journal);
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("데이터베이스(t.db)의 작업 기록 파일을 읽거나 쓸 권한이 없어 데이터를 읽거나 저장할 수 없습니다.")) &&
                    said[0].contains(stays ? QStringLiteral("그 파일에 읽기·쓰기 권한을 준 뒤 다시 하세요.") : QStringLiteral("\r\n다시 하세요.\r\n")) &&
                    said[0].endsWith(QStringLiteral("\r\n") + kw::ui::nameInText(journal)))
            << run.said.constData();
        EXPECT_EQ(stays, mode == 0);
        EXPECT_EQ(said[1], journal);
        Connection look;
        ASSERT_TRUE(look.open(db, true));
        EXPECT_EQ(look.query(QStringLiteral("SELECT max(pay) FROM staff"))->value(0).toDouble(), 2000000.5);
        look.close();
        QFile::remove(journal);
    }
}
