#pragma once
// Helpers of the tests that work on a database file as another program would: a statement run
// on the file itself, and kw_dbholder (tests/shell_tools/DbHolder.cpp) as a real second process.
// A test program that includes this header defines KW_DBHOLDER_EXE.
#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Runs sql on the database file (created when missing) through a connection of its own.
inline void execOn(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Another program on a database (see DbHolder.cpp), started and holding it.
class Holder {
public:
    Holder(const QString& database, const char* mode, int holdMs = 0, const QString& program = QStringLiteral(KW_DBHOLDER_EXE))
    {
        m_process.start(program, {database, QString::fromLatin1(mode), QString::number(holdMs)});
        EXPECT_TRUE(m_process.waitForStarted());
        EXPECT_TRUE(m_process.waitForReadyRead(10000)) << m_process.readAllStandardError().toStdString();
        EXPECT_EQ(m_process.readLine().trimmed(), "ready");
    }
    ~Holder() { kill(); }
    // kill -9: the process dies in the middle of its work.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    bool waitForEnd() { return m_process.waitForFinished(20000) && m_process.exitCode() == 0; }

private:
    QProcess m_process;
};
