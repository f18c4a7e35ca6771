#pragma once
// How the pay record list reaches the windows other parts of the program build: the pay entry
// window, the pay statement print window and the e-mail window. Each part registers its opener here
// from its install(); while an opener is missing the list's button for it stays disabled.
#include <QString>
#include <QVector>
#include <functional>

class QWidget;

namespace kw::reports {

// Opens the pay entry window modally for the list window `caller`: mode 1 a new record, mode 2 the
// record payCode, with staffName (the list row's employee name) in its name box. After each save
// the pay entry window calls PaySavedInList(caller, ...) so the list shows the saved record.
struct PayEntryCall {
    int mode = 1;
    long payCode = 0;
    QString staffName;
    QWidget* caller = nullptr;
};
using PayEntryOpener = std::function<void(const PayEntryCall&)>;
void SetPayEntryOpener(PayEntryOpener opener);
const PayEntryOpener& PayEntryOpenerFn();
// Re-runs the query of the list window `caller` when it is the pay record list; the arguments are
// the pay entry window's mode, the pay record's and the employee's code (not used by the list).
void PaySavedInList(QWidget* caller, long mode, long payCode, long staffCode);

// Prints pay statements: rowCount is the row count of the caller's grid (the positions lie in
// 1..rowCount); each item names the grid row it came from, the employee and the pay record.
struct StatementItem {
    int position = 0;
    long staffCode = 0;
    long payCode = 0;
};
using StatementPrintOpener = std::function<void(QWidget* caller, int rowCount, const QVector<StatementItem>& items)>;
void SetStatementPrintOpener(StatementPrintOpener opener);
const StatementPrintOpener& StatementPrintOpenerFn();

// E-mails pay statements: payCodes is "<pay code>,<staff code>" items joined by ";". Returns true
// when at least one mail went out (and its record's sent date was set).
using EmailOpener = std::function<bool(QWidget* caller, const QString& payCodes)>;
void SetEmailOpener(EmailOpener opener);
const EmailOpener& EmailOpenerFn();

// Opens the pay totals window (from the list's totals button).
using TotalsOpener = std::function<void()>;
void SetTotalsOpener(TotalsOpener opener);
const TotalsOpener& TotalsOpenerFn();

} // namespace kw::reports
