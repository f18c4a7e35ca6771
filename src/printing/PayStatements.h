#pragma once
// The pay records the statement window lists and prints: the window's 24 grid columns, the query
// that fills them from the handed-in pay-record codes, and the print run with its three layouts
// (classic statement, withholding return, current statement).
#include "core/modGlobal.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kw::printing {

// Columns of the statement window's grid (1-based, as the grid numbers them).
enum StatementCol {
    colDate = 1, colDept, colPosition, colName, colStaffNo, colEntryDate, colAccount, colPayType, colWorkDay,
    colBasic, colBonus, colIncentive, colGross, colCompanyCost, colDeductions, colNet, colPensionGrade,
    colEmploymentIns, colLocalTax, colFamily, colMemo, colPayCode, colBirth, colPayDate,
    kStatementCols = colPayDate
};
// Header texts of the grid, index 1..24 (index 0 empty).
QStringList StatementHeaders();
// First and last amount column (number cells).
constexpr int kFirstAmountCol = colBasic;
constexpr int kLastAmountCol = colNet;

// One row as the layouts read it: the cell texts (amounts as plain numbers) and the texts as the
// grid shows them (amounts with separators). Index 1..24.
struct StatementRow {
    QVector<QString> text = QVector<QString>(kStatementCols + 1);
    QVector<QString> shown = QVector<QString>(kStatementCols + 1);
    QString t(int col) const { return text.value(col); }
    QString d(int col) const { return shown.value(col).isEmpty() ? text.value(col) : shown.value(col); }
};

// The handed-in records: pay-record codes by the row number of the pay record list (0 = none).
struct HandedCodes {
    QVector<long> payCodes;   // index 0 unused
    bool given = false;       // true after the first hand-in
    QList<long> codes() const;   // the non-zero codes, in row order
};

// The condition that keeps the handed-in records: " AND p.code IN (...)" over one bound value, the
// set of the non-zero codes (CodeSetValue(codes.codes())); no code handed in keeps no record.
QString PayCodeCondition();

// The pattern of an amount at the amount decimals, as the windows show it: "#,##0" for 0, "#,##0.00"
// for 2.
QString AmountPattern(int decimals);

// The rows of the records handed in, restricted to one month ("YYYY-MM") unless month is empty.
// Amounts carry their plain value in text and their separated form (amountDecimals) in shown.
// Returns false when a query failed (its box was shown).
bool QueryStatementRows(const HandedCodes& codes, const QString& month, int amountDecimals,
                        QList<StatementRow>* rows);

// Options of one print run (the statement window's controls).
struct StatementOptions {
    int layout = 2;              // 0 classic, 1 withholding return, 2 current; another value prints nothing
    double top = 0;              // margins, layout rows and columns
    double left = 0;
    bool printMemo = false;      // "메모인쇄"
    bool printBirth = false;     // "생년월일 인쇄"
    bool printPayDate = false;   // "급여지급일 인쇄"
    bool taxOrder = true;        // "과세/비과세 정렬": lines by section, tax type, code (else section, code)
    bool startOfMonth = false;   // "월초 명세서 형식"
    QString returnMonth;         // the withholding return's month "YYYY-MM"
    HandedCodes codes;           // the records handed in (the withholding return sums them)
    QString companyName;         // printed at the top of every statement
    int amountDecimals = g_lAmountDecimals;   // 금액소수점수: the decimals every amount prints at
    // Called before each statement with (index, count); returning false stops the run.
    std::function<bool(int, int)> progress;
};

// The registry key of the printer chosen for a document kind ("A4일반" -> "A4일반_Printer").
QString PrinterKey(const QString& kindName);
// The printer stored for the statements ("A4일반_Printer", "" when none).
QString StatementPrinterName();

// The print run behind the statement window's print button: prepares the printer stored for
// "A4일반", prints the chosen layout over the rows and ends the document.
void PrintPayStatements(const QList<StatementRow>& rows, const StatementOptions& options);

// A text of several lines (CR LF separated) one layout row apart at 11 pt; maxRow 0 = no limit.
void PrintMulty(double yPos, double xPos, const QString& text, int maxRow);

// The year and month printed in a statement's title: the pay month, or with the start-of-month
// format the month before it.
QPair<QString, QString> StatementTitleMonth(const QString& payMonth, bool startOfMonth);

// Page count of a current-layout statement with `shownLines` lines in its calculation section.
int CurrentLayoutPages(int shownLines);

} // namespace kw::printing
