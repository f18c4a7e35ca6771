#pragma once
// Schema upgrade of the main database to version 18. The installation supplies the database; the
// program never creates tables, it only brings older databases up to date: it adds and widens
// columns, fills them, corrects flags and rule texts, inserts a few pay accounts, adds the
// indexes of core/db/DBIndexes.h, renews the pension grade table of core/db/PensionGrades.h
// where it is still the one shipped before, and gives each pay month the mark of how its statutory
// deductions were made.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Copies the data folder aside before an upgrade (the shell's AutoCopyOldVerDB, set at start-up;
// tests set their own). True when the copy succeeded. Core cannot link the shell, hence the hook.
// While it is unset no upgrade runs: a database is never changed without its copy.
extern std::function<bool(QString&)>& g_fnAutoCopyOldVerDB;

// The schema version the program needs.
constexpr int kDBVersion = 18;
// The version whose upgrade step adds the indexes of core/db/DBIndexes.h: a database of an older
// version has none of them.
constexpr int kIndexesVersion = 16;

// True when the database is at version 18 or above, already or after the upgrade; False when the
// copy or the upgrade failed ("DBVer" then keeps its old value and nothing of the upgrade stays).
bool CheckDBPatch();

// After the upgrade, at every start: a unique index the upgrade had to leave out because rows held
// its key twice is made as soon as they no longer do. While two pay records of one employee and
// month remain, the clerk is told once (again only when the doubled months change) which employees
// and months they are, and where to remove the spare record.
void CheckLeftOutIndexes();

// Runs every upgrade step above fromVersion, in order, in one transaction. True when all steps ran
// and every statement succeeded; False otherwise (after the boxes of the failing statements or
// the procedure's error box), with every change of the run undone.
bool DBpatch_MDB(short& fromVersion);

// The remark a statutory account (code, or the long-term care row by its name) holds when it holds
// the rate `rate`: a remark in the account's standard form (its rule and a rate, "과세임금*0.9%") is
// restated with the rate its deduction is computed at: an insurance's own rate ("과세임금*1%"), 0
// included, and 10 % for the local income tax whatever the account holds. Any other remark, and
// the remark of any other account, is returned as it is.
QString RestatedStatutoryRemark(long code, const QString& name, const QString& remark, double rate);

// Writes the standard remarks of the statutory pay accounts, each stating the rate its deduction is
// computed at.
// keepOwnRemarks (the main window's start): only an account whose remark is empty, or in the
// standard form stating another rate than its deduction is computed at, gets its remark, and a remark the
// clerk wrote stays; otherwise every one does (the schema upgrade). A failing account is reported
// as a failing statement of ExecuteSQL is (a line in errorFile, else a box) and the others are
// still written.
void FillStatutoryRemarks(bool keepOwnRemarks, class QTextStream* errorFile = nullptr);

// Mode 1: does the table exist; mode 2: does the column of the table exist.
bool DBChkExistence(long mode, const QString& table, const QString& column = QString());

// Column type numbers of DBAddColumn and DBAlterColumn.
enum DBColumnType : long {
    dbColSmallInt = 1,  // SMALLINT
    dbColLong = 2,      // LONG
    dbColDouble = 3,    // DOUBLE
    dbColVarChar = 4,   // VARCHAR(size), 255 for size 0
    dbColText = 5,      // TEXT
    dbColDate = 6,      // DATE (DBAddColumn only)
    dbColTinyInt = 7    // TINYINT (DBAddColumn only)
};

// Adds the column (NOT NULL with the default) when it is missing, then runs the follow-up:
// "DEF_UPDATE" fills Nulls with the type's fill value, any other text is run as a statement.
// A default of an invalid/null QVariant stands for Null. For text types an empty default (or one
// of double quotes only) becomes "\"\"" and a size of 0 becomes 255; both are written back.
// Always True: statement failures are reported by ExecuteSQL.
bool DBAddColumn(const QString& table, const QString& column, long typeNo, long& size,
                 QVariant& defaultValue, const QString& followUp);

// Changes the column's type (types 1 to 5) with its default, NOT NULL. Always True.
bool DBAlterColumn(const QString& table, const QString& column, long typeNo, long& size,
                   QVariant& defaultValue);

// A column the schema upgrade adds: the step adds it (NOT NULL, default 0, or the empty text for
// VARCHAR) to a database whose stored version is below `step`, then runs the follow-up (nullptr:
// "DEF_UPDATE"). The upgrade adds exactly the columns of this list, so a database of an older
// version may lack these columns and no others.
struct UpgradeColumn {
    int step;
    const char* table;
    const char* column;
    DBColumnType type;
    long size;
    const char* followUp;
};
extern const UpgradeColumn kUpgradeColumns[];
extern const int kUpgradeColumnCount;

// True when the upgrade of a database at schema version `version` adds the column (names compared
// without case): a database of that version may lack it.
bool UpgradeAddsColumn(const QString& table, const QString& column, int version);
