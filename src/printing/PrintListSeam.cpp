/*
 * Holds one registered opener for the statement window; OpenPrintList forwards to it, and returns
 * false until SetPrintListOpener installs one.
 */
#include "printing/PrintListSeam.h"

namespace kw::printing {
namespace {
PrintListOpener g_opener;
}

void SetPrintListOpener(PrintListOpener opener) { g_opener = std::move(opener); }
bool HasPrintListOpener() { return bool(g_opener); }

bool OpenPrintList(QObject* owner, int listRowCount, const QList<PrintListEntry>& entries)
{
    if (!g_opener)
        return false;
    g_opener(owner, listRowCount, entries);
    return true;
}

} // namespace kw::printing
