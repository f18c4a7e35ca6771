#pragma once
// Test tooling on database files with SQLite directly: older schema versions made from the
// template, and a snapshot of a database's schema and rows to compare two files.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

struct sqlite3;

// A database file opened directly, outside the program's connection.
class RawDb {
public:
    explicit RawDb(const QString& path, bool readOnly = false);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* handle() const { return m_db; }
    // Runs statements; a failure fails the current test and returns false.
    bool exec(const QString& sql);
    // The first column of the first row as text ("" for no row, "<null>" for Null).
    QString value(const QString& sql);
    QStringList column(const QString& sql);

    // Rebuilds a table from its own CREATE statement: edit gets each column's name and
    // definition and returns false to leave the column out. Rows and column order are kept.
    bool rebuildTable(const QString& table, const std::function<bool(const QString& name, QString& def)>& edit);
    bool dropColumns(const QString& table, const QStringList& columns);

private:
    sqlite3* m_db = nullptr;
};

// The columns the upgrade adds, by table, in the order it adds them.
const std::map<QString, QStringList>& UpgradeColumns(int fromVersion);

// Turns a copy of the template (version 18) into the database of an older version:
// version 0: no upgrade column, paylist.workday whole-numbered, no "요양보험" and no overtime
// accounts, the old name "주민세" of code 6, old rule texts, no "DBVer" row.
// version 12: without the columns of steps 13 to 15 and 18, "DBVer" = "12".
// version 15: without the indexes of step 16, "DBVer" = "15". Every older version has no index.
// version 16: the former pension grade table, "DBVer" = "16"; every older version has it too.
// version 17: without paylist.gocalcmode (step 18), "DBVer" = "17"; every older version lacks it too.
void MakeOldVersion(const QString& path, int version);

// Schema and rows of a database, to compare two files exactly.
struct DbSnapshot {
    std::map<QString, QStringList> columns;   // table -> "name|type|notnull|default|pk|collation|autoinc"
    std::map<QString, QStringList> rows;      // table -> rows as typed values, by rowid
    QStringList objects;                      // indexes and other schema objects
};
DbSnapshot TakeSnapshot(const QString& path);

// Declared column: "name|type|notnull|default|pk|collation|autoinc".
QString ColumnInfo(const QString& path, const QString& table, const QString& column);
