#pragma once
// The plain-text pay statement of one pay record: "명세서.txt" in the program folder, text in code
// page 949, one line per statement line ended by CR LF, columns separated by TAB. The statement is
// composed as texts in which ";" marks a column break.
#include "core/modGlobal.h"
#include <QString>
#include <QStringList>
#include <QVector>

namespace kw::reports {

struct StatementLine {
    long gcode = 0;
    QString name;        // the account's name
    QString rule;        // the account's rule text (gejung.bigo)
    double gcost = 0;
    int isection = 0;
    int freetax = 0;
    int staffRegularPay = 0;     // the employee's "통상시급에 수당포함"
    int accountRegularPay = 0;   // the account's "통상시급에 수당포함"
};

struct StatementData {
    QString hname, nameCell, sdate, spaydate, email, staffIn, birth, deptName, positionName, saBigo, notice;
    int paynum = 0;
    double payyear = 0, basicyear = 0, basicmon = 0, basictime = 0;
    QString yeardiv;
    int inRetirePay = 0;
    double basicost = 0, sacost = 0, bocost = 0, sucost = 0, tocost = 0, freecost = 0, bagocost = 0, sugocost = 0,
           gocost = 0, comcost = 0, recost = 0;
    double workingDays = 0, workingTimes = 0, extensionTimes = 0, nightTimes = 0, holidayTimes = 0;
    QVector<StatementLine> lines;
};

// The field of a whole number (the working days and hours, the ordinary hourly wage): halves to even, "#,##0",
// right-aligned in 12 bytes. A number wider than the field is written whole rather than cut.
QString StatementAmount(double value);
// The field of an amount: at the amount decimals (금액소수점수) as the windows show it, right-aligned
// in 12 bytes, written whole when wider.
QString StatementAmount(double value, int amountDecimals);

// The statement's lines as composed texts (";" = column break); amounts at amountDecimals.
QStringList BuildPayStatementLines(const StatementData& d, bool special, int amountDecimals = g_lAmountDecimals);

// Reads the record, its employee and its lines (a record may have none: its lists are then empty).
// False when the record or its employee is not there (deleted since the list was read). Throws kw::db::DbException when a query fails.
bool LoadStatementData(long payCode, StatementData& d);

// The file's bytes: every ";" a TAB, each line followed by CR LF, in UTF-8 (which the editors of
// the desktop read without asking). Columns are still padded by code-page widths, which are the
// widths the characters take on screen.
QByteArray StatementFileBytes(const QStringList& lines);

// The statement file's path: "<program folder>/명세서.txt".
QString PayStatementPath();

// Writes the new file whole in the place of the old one. False when the file cannot be written
// (error gets the reason, naming the file: a full disk, or a file the user may not write); the old
// file is then as it was and no half file is left.
bool WriteStatementFile(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace kw::reports
