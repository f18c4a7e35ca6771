#pragma once
// The staff register's three code tables: departments (bstation), positions (promotion) and staff
// classes (gubun). Each row has a code (the largest code plus one for a new row), a name unique in
// its table and a memo; code 1 is the reserved row, never listed. Employees refer to the rows
// through staff.f_station, f_promotion and f_gubun.
#include <QList>
#include <QString>

namespace kw::staff {

struct CodeTableDef {
    QString table;          // "bstation"
    QString nameColumn;     // "bname"
    QString staffColumn;    // the staff column that refers to a row: "f_station"
    bool hasDivid = false;  // bstation carries the unused column divid along
};
const CodeTableDef& StationTable();
const CodeTableDef& PromotionTable();
const CodeTableDef& GubunTable();

struct CodeRow {
    long code = 0;
    QString name;
    QString memo;
    QString divid;          // bstation only; carried along unread
};

// Every row but the reserved one, by code.
QList<CodeRow> LoadCodeRows(const CodeTableDef& def);
// True when no row other than exceptCode has the name (compared without case, as the table does).
bool CodeNameFree(const CodeTableDef& def, const QString& name, long exceptCode = 0);
// Inserts a row with the next code; returns the code, or 0 when no row was written.
long InsertCodeRow(const CodeTableDef& def, const QString& name, const QString& memo, const QString& divid = QString());
// Rewrites name and memo (and divid); returns the rows written.
long UpdateCodeRow(const CodeTableDef& def, long code, const QString& name, const QString& memo,
                   const QString& divid = QString());
// True when an employee (hidden or former employees included) refers to the code.
bool CodeInUse(const CodeTableDef& def, long code);
// Deletes the row; returns the rows deleted. The reserved row is never deleted.
long DeleteCodeRow(const CodeTableDef& def, long code);

} // namespace kw::staff
