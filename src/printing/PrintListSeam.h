#pragma once
// How the pay record list opens the statement window without linking the window: the list calls
// OpenPrintList with its ticked records; the printing subsystem's install() registers the opener.
#include <QList>
#include <functional>

class QObject;

namespace kw::printing {

// One ticked record of the pay record list.
struct PrintListEntry {
    int listRow = 0;       // the record's row number in the list's grid (1-based)
    long staffCode = 0;    // staff.code
    long payCode = 0;      // paylist.code
};

// owner: the pay record list window; listRowCount: its grid's row count (the entries' rows lie
// within 1..listRowCount). The statement window shows modally and returns when it closes.
using PrintListOpener = std::function<void(QObject* owner, int listRowCount, const QList<PrintListEntry>& entries)>;
void SetPrintListOpener(PrintListOpener opener);
bool HasPrintListOpener();
// Opens the statement window with the records; false when no opener is registered.
bool OpenPrintList(QObject* owner, int listRowCount, const QList<PrintListEntry>& entries);

} // namespace kw::printing
