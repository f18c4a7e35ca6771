/*
 * Records SQL statements with their run times in the program-data log folder, and records faults
 * in Error.log. PrepareSQLLog must run first. It sets today's file names and the slow-statement
 * limit from the settings, and removes files that a run on the same month and day left.
 * WriteSQLLog builds and hex-encodes one line, then hands the encoded text down through
 * WriteSQLFullLog to WriteSQLSlowLog. Each of these appends it to its own file (daily, hourly or
 * slow) when the log level or the run time allows. Every append opens through OpenLogForAppend,
 * and any file created there is given owner-only permission.
 */
#include "core/db/modSQLLog.h"
#include "core/modGlobal.h"
#include "core/text/modCodec.h"
#include "platform/db/AccessSql.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QLocale>
#include <stdexcept>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// These are references, not copies: changing g_iSQLLogLevel changes the shared application state
// that the write functions read on every call.
short& g_iSQLLogLevel = kw::detail::theAppState.sqlLogLevel;
double& g_dSQLSlowTime = kw::detail::theAppState.sqlSlowTime;
QString& g_sSQLLogFile = kw::detail::theAppState.sqlLogFile;
QString& g_sSQLFullLogFile = kw::detail::theAppState.sqlFullLogFile;
QString& g_sSQLSlowLogFile = kw::detail::theAppState.sqlSlowLogFile;

namespace {

double leadingNumber(const QString& text)
{
    // The number at the start of the text; text without one counts as 0.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == u'.')) ++i;
    bool ok = false;
    // A prefix such as "2.5s" gives 2.5. "1.2.3" fails to convert and text without digits leaves
    // an empty prefix, so both give 0.
    const double d = t.left(i).toDouble(&ok);
    return ok ? d : 0.0;
}

QString buildLine(const QString& text, const QString& result, double seconds)
{
    // Twelve digits, from a two-digit year down to the second.
    const QString stamp = kw::os::now().toString(QStringLiteral("yyMMddHHmmss"));
    // Uses the shortest form that reads back as the same double, so 0.25 is written as 0.25 rather
    // than 0.250000.
    const QString secs = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    // The statement's values (names, resident and phone numbers, amounts) stay out of the log.
    return stamp + u'\t' + secs + u'\t' + kw::db::maskSqlLiterals(text) + u';' + u'\t' + QStringLiteral(" -> ") +
           result;
}

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

void appendLine(const QString& fileName, const QString& encoded)
{
    QFile f;
    bool isNew = false;
    // A failed open throws, so the caller of an SQL log write is stopped rather than the write
    // being skipped as Error.log writes are.
    if (!OpenLogForAppend(f, QDir(SQLLogFolder()).filePath(fileName), &isNew))
        throw std::runtime_error(QStringLiteral("로그 파일을 쓸 수 없습니다: %1").arg(f.fileName()).toStdString());
    // Only the user who runs the program reads the log.
    if (isNew) f.setPermissions(kOwnerOnlyFile);
    // Latin-1 bytes followed by CRLF, so each entry is one line.
    f.write(encoded.toLatin1());
    f.write("\r\n");
}

} // namespace

bool OpenLogForAppend(QFile& file, const QString& path, bool* made)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL lets creation tell whether the file is new, and O_NONBLOCK keeps the open from
    // waiting on a named pipe.
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    const bool isNew = fd >= 0;
    // The file already exists, so it is opened again without creating it, and *made will report
    // false.
    if (fd < 0 && errno == EEXIST) fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only a regular file is kept. On any failure the descriptor is closed here, because QFile has
    // not taken it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // *made is set only on success.
    if (made) *made = isNew;
    return true;
}

QString SQLLogFolder() { return kw::os::programDataFolder() + QStringLiteral("/log"); }

QString ErrorLogPath() { return QDir(SQLLogFolder()).filePath(QStringLiteral("Error.log")); }

void WriteErrorLog(const QString& where, const QString& what)
{
    const QString path = ErrorLogPath();
    // Creates the folder when it is missing, since this write does not depend on PrepareSQLLog
    // having run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f;
    bool isNew = false;
    // A log that can't be opened is skipped without any message.
    if (!OpenLogForAppend(f, path, &isNew)) return;
    if (isNew) f.setPermissions(kOwnerOnlyFile);
    QTextStream out(&f);
    // Line breaks inside the message become spaces, so each fault stays one tab-separated line.
    out << kw::os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\t' << where << '\t'
        << QString(what).replace(u'\n', u' ').remove(u'\r') << '\n';
}

void PrepareSQLLog(const QString& logName)
{
    // A log name goes right after "SQLLog_" with an underscore of its own ("SQLLog__name0313.dat").
    const QString name = logName.isEmpty() ? QString() : QStringLiteral("_") + logName;
    // With an empty name and month-day 0313, the names are SQLLog_0313.dat, the hourly prefix
    // SQLLog_0313_full_ and SQLLog_0313_slow.dat.
    const QDate today = kw::os::today();
    const QString mmdd = today.toString(QStringLiteral("MMdd"));
    g_sSQLLogFile = QStringLiteral("SQLLog_") + name + mmdd + QStringLiteral(".dat");
    g_sSQLFullLogFile = QStringLiteral("SQLLog_") + name + mmdd + QStringLiteral("_full_");
    g_sSQLSlowLogFile = QStringLiteral("SQLLog_") + name + mmdd + QStringLiteral("_slow.dat");
    // The limit defaults to 3 seconds. Unreadable text gives 0, which sends every statement of
    // zero or more seconds to the slow log.
    g_dSQLSlowTime = leadingNumber(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("SQLSlowTime"),
                                                            QStringLiteral("3")));
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    QDir dir(SQLLogFolder());
    // A new folder holds no old files, so the date is recorded and the clean-up is skipped.
    if (!dir.exists()) {
        if (!QDir().mkpath(SQLLogFolder()))
            throw std::runtime_error(QStringLiteral("로그 폴더를 만들 수 없습니다: %1").arg(SQLLogFolder()).toStdString());
        QFile::setPermissions(SQLLogFolder(), kOwnerOnlyFolder);
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("SQLLogLast"), todayText);
        return;
    }
    // Permissions are reset on every preparation, even for an existing folder.
    QFile::setPermissions(SQLLogFolder(), kOwnerOnlyFolder);
    // Only the first preparation of a day cleans up; later ones find today's date already stored.
    if (kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("SQLLogLast")) == todayText) return;
    // File names carry month and day only: the first run of a day removes what a run on the same
    // date of an earlier year left.
    dir.remove(g_sSQLLogFile);
    dir.remove(g_sSQLSlowLogFile);
    // Matches the hourly files of any hour, such as SQLLog_0313_full_14.dat.
    for (const QString& f : dir.entryList({g_sSQLFullLogFile + QStringLiteral("*.dat")}, QDir::Files)) dir.remove(f);
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("SQLLogLast"), todayText);
}

void WriteSQLLog(const QString& sql, const QString& result, double seconds)
{
    // At level 0 or below, only the slow log can receive the statement.
    if (g_iSQLLogLevel <= 0) {
        WriteSQLSlowLog(sql, result, seconds, false);
        return;
    }
    // The line is built and encoded once. The lower levels get it with encoded = true and an empty
    // result, because the result is already inside the line.
    const QString encoded = HexEncodeLine(buildLine(sql, result, seconds));
    appendLine(g_sSQLLogFile, encoded);
    WriteSQLFullLog(encoded, QString(), seconds, true);
}

void WriteSQLFullLog(const QString& text, const QString& result, double seconds, bool encoded)
{
    // At level 1 only the daily file is written; level 2 and above also writes the hourly file.
    if (g_iSQLLogLevel <= 1) {
        WriteSQLSlowLog(text, result, seconds, encoded);
        return;
    }
    const QString line = encoded ? text : HexEncodeLine(buildLine(text, result, seconds));
    // One file for each hour of the current clock, so a statement logged at 14:05 goes to the file
    // ending 14.dat.
    appendLine(g_sSQLFullLogFile + kw::os::now().toString(QStringLiteral("HH")) + QStringLiteral(".dat"), line);
    WriteSQLSlowLog(line, QString(), seconds, true);
}

void WriteSQLSlowLog(const QString& text, const QString& result, double seconds, bool encoded)
{
    // A statement shorter than the limit is left out; with a limit of 3, one that took exactly 3.0
    // seconds is logged.
    if (seconds < g_dSQLSlowTime) return;
    const QString line = encoded ? text : HexEncodeLine(buildLine(text, result, seconds));
    appendLine(g_sSQLSlowLogFile, line);
}

QString HexEncodeLine(const QString& text)
{
    // The log shares the four-digit hexadecimal text form of the settings backup.
    return HexEncodeText(text);
}
