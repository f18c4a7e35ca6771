#pragma once
// The schema the program's own databases may hold, and the objects of a database file beyond it.
// A database the program made holds the objects of its shipped empty database, in any version the
// schema upgrade passes through: the same tables, each column declared as the program declares it
// (its constraints in any order, a column the upgrade adds, a column whose type the upgrade changes
// as it was declared before that step), the program's
// indexes, and SQLite's own rows. Every other row of sqlite_master (a trigger or a view however its
// type is spelled, a table or column the program never wrote, a constraint or default it never
// declared, an index it never made) runs or answers inside the program's statements and is
// another program's. The reference is the shipped empty database itself, built in memory from the
// same scripts the build uses.
// Besides the text of each statement, every column and index is compared as SQLite itself reads it
// for the archive and for the reference: a column's declared type and the affinity SQLite gives it,
// NOT NULL, default, primary key position, collation and AUTOINCREMENT; an index's unique flag,
// origin, partial flag and key columns with their order and collation. A word in quotes or brackets
// ([PRIMARY], `KEY`) is a name, never a key word, and a comment can change a type's affinity
// (VARCHAR(80/*int*/) holds numbers), so two statements that look alike can make other tables.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace kw::backup {

enum class OwnDatabase {
    Main,   // dbMain.mdb
    Tax     // dbTaxList.mdb, the statutory tables
};

// The objects of the open database that are not the program's, each named for the clerk:
// "<type> <name>", and for a table that is the program's but declared otherwise, the declaration
// that differs ("table staff: CHECK(length(hname)<0)"; a column SQLite reads otherwise than the
// program's, as SQLite reads it: "table staff: code INTEGER [PRIMARY] [KEY]"). Empty when the database holds only the
// program's schema. False with *error when the schema can't be read.
bool ForeignSchemaObjects(sqlite3* db, OwnDatabase which, QStringList* foreign, QString* error);

// The program's columns that the open database's tables lack, each as "<table>.<column>", leaving
// out the columns the schema upgrade adds to a main database of `schemaVersion` (the tax database
// is never upgraded). A table the database lacks as a whole is not looked at. Empty when every
// column the program reads and writes is there or comes with the upgrade. False with *error when
// the schema can't be read.
bool MissingOwnColumns(sqlite3* db, OwnDatabase which, int schemaVersion, QStringList* missing, QString* error);

// The program's tables that the open database lacks as a whole, by name, in alphabetical order:
// every table of the shipped empty database, which the program reads in some window or at the
// start (the schema upgrade adds no table, so a database of any version holds them all). Empty
// when every one is there. False with *error when the schema can't be read.
bool MissingOwnTables(sqlite3* db, OwnDatabase which, QStringList* missing, QString* error);

// The rows the installation brings that the open database lacks. The main database keeps from its
// installation on rows the program never makes again nor deletes: the company record whose login
// id the login checks, the reserved code 1 of the employees, the code tables and the pay accounts,
// the statutory deductions' accounts 2 to 6, the captions' row of the user fields and the cash
// book's settlement type 1; each missing one is named "<table> <key> <code>" ("local_user code 1").
// The tax file's statutory tables the pay calculation looks up hold rows; each one without any is
// named for the clerk with its table ("소득세 간이세액표(incometax)"). A table the database lacks as
// a whole is not looked at (MissingOwnTables names it). Empty when every row is there. False with
// *error when a table can't be read.
bool MissingOwnRows(sqlite3* db, OwnDatabase which, QStringList* missing, QString* error);

} // namespace kw::backup
