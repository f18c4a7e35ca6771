#pragma once
// The personnel detail sheet's tables: the values of the ten user-defined fields (userselect) and
// eight kinds of personnel history (family, officialorder, career, certification, school,
// education, speak, reward), one row per entry with its AutoNumber code and the employee's code
// in scode. The userselect row with scode 1 holds the ten captions and is never an employee's.
#include "staff/StaffCommon.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace kw::staff {

enum class DetailKind { Text, Date, Number, Money, List, Phone };

struct DetailColumn {
    QString field;       // table column
    QString header;      // grid header ("" for the user fields: their captions)
    DetailKind kind = DetailKind::Text;
    double width = 0;    // grid width in characters, 0 the default
};

struct DetailTab {
    QString caption;            // "가족사항"
    QString table;              // "family"
    QList<DetailColumn> columns;   // grid columns 1..n; the hidden code column is n + 1
    QString requiredMessage;    // emptied column 1 (tabs with a required first column), else ""
    QString firstMessage;       // another column typed first in the entry row, else ""
    int codeColumn() const { return int(columns.size()) + 1; }
    bool requiresFirst() const { return !requiredMessage.isEmpty(); }
};

constexpr int kDetailTabCount = 9;
const DetailTab& DetailTabAt(int tab);

// The employee's rows of a tab as grid texts (columns 1..n, then the code), in the order the
// database returns them. family.together shows "비동거" for 0 and "동거" otherwise.
QList<QStringList> LoadDetailRows(int tab, long staffCode);

// Inserts a record from the entry row: tabs 0 and 1 store the edited cell alone, the others every
// column of the row (cells: grid columns 1..n). Returns the new record's code (0: nothing written).
long InsertDetailRow(int tab, long staffCode, int editedColumn, const QStringList& cells);
// Updates the field behind one grid column of the record; returns the rows written.
long UpdateDetailCell(int tab, long code, int column, const QString& text);
// Deletes one record of the tab's table; returns the rows deleted.
long DeleteDetailRow(int tab, long code);

// The ten captions of the user-defined fields as stored ("" for a missing row or an empty caption).
QStringList LoadUserCaptions();
// The caption a grid shows: the stored one, or "사용자정의<n>" (n = 1..10) when it is empty.
QString UserCaptionShown(const QStringList& captions, int index);
// Writes the ten captions into the caption row; returns the rows written (0: the row is missing).
long SaveUserCaptions(const QStringList& captions);

// The national-pension grade table.
struct TaxGrade {
    long code = 0;
    double upcost = 0, downcost = 0, avgcost = 0, staffcost = 0, comcost = 0, tocost = 0, regioncost = 0;
};
// searchBy: 0 grade, 1 income from (upcost >=), 2 income below (downcost <, never grade 45);
// a value of 0 lists every grade. The statement with the value bound.
BoundSql BuildTaxListSql(int searchBy, double value);
QList<TaxGrade> LoadTaxList(int searchBy, double value);

} // namespace kw::staff
