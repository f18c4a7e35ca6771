#pragma once
// SQL timing log in <program folder>/log: slow statements always, daily and hourly files by level.
#include <QDate>
#include <QString>

extern short& g_iSQLLogLevel;
extern double& g_dSQLSlowTime;
extern QString& g_sSQLLogFile;       // daily file name
extern QString& g_sSQLFullLogFile;   // hourly prefix
extern QString& g_sSQLSlowLogFile;   // slow-statement file name

// Prepares the log at connection time: names, limit, folder and the daily clean-up. Throws on failure.
void PrepareSQLLog(const QString& logName);
void WriteSQLLog(const QString& sql, const QString& result, double seconds);
void WriteSQLFullLog(const QString& text, const QString& result, double seconds, bool encoded = false);
void WriteSQLSlowLog(const QString& text, const QString& result, double seconds, bool encoded = false);
QString HexEncodeLine(const QString& text);
// Opens a log file of the log folder for appending, making it owner-only when missing (*made).
// Only a plain file is opened, and the open never waits: a named pipe in a log's place (or a link
// to one) would hold the open up until something reads it. False: the log can't be written.
class QFile;
bool OpenLogForAppend(QFile& file, const QString& path, bool* made = nullptr);
// Folder of the log files.
QString SQLLogFolder();

// Error.log in the log folder (readable by its owner alone): one line per fault a box did not show
// whole, with the time, where it happened and what happened. A log that can't be written is skipped.
QString ErrorLogPath();
void WriteErrorLog(const QString& where, const QString& what);
