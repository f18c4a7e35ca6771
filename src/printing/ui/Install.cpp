/*
 * Wires pay statement printing in at start-up. One PrinterDevice, created on first request and
 * held in a file-local pointer, is made the current device of the page-printing functions, and two
 * openers are registered. The pay record list's statement button turns its items into print list
 * entries and calls OpenPrintList. The print list opener builds the statement window from such
 * entries and shows it modally.
 */
#include "printing/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "printing/PrintListSeam.h"
#include "printing/modPrn.h"
#include "printing/ui/PrinterDevice.h"
#include "printing/ui/frmPrintList.h"
#include "reports/ui/PaylistSeams.h"
#include <QPointer>
#include <QWidget>

namespace kw::printing {
namespace {
std::shared_ptr<PrinterDevice> g_device;
}

PrinterDevice& StatementPrinterDevice()
{
    if (!g_device)
        g_device = std::make_shared<PrinterDevice>();
    // The device is reinstalled whenever another one has become current, so the device returned is
    // also the current one.
    if (CurrentPrnDevice() != g_device.get())
        SetPrnDevice(g_device);
    return *g_device;
}

void install()
{
    StatementPrinterDevice();
    // The pay record list hands its ticked records over and shows the statement window modally.
    SetPrintListOpener([](QObject* owner, int listRowCount, const QList<PrintListEntry>& entries) {
        QWidget* ownerWidget = qobject_cast<QWidget*>(owner);
        auto* form = new frmPrintList(ownerWidget, listRowCount);
        // The guard becomes null if the window is deleted during the modal run, so it is deleted
        // here only if it still exists.
        QPointer<frmPrintList> guard(form);
        for (const PrintListEntry& e : entries)
            form->GetPayList(e.listRow, e.staffCode, e.payCode);
        form->Refresh_Sheet();
        ShowModalForm(form, ownerWidget);
        if (guard)
            delete guard.data();
    });
    // The pay record list's button for statements.
    kw::reports::SetStatementPrintOpener(
        [](QWidget* caller, int rowCount, const QVector<kw::reports::StatementItem>& items) {
            QList<PrintListEntry> entries;
            for (const kw::reports::StatementItem& i : items)
                entries.push_back({i.position, i.staffCode, i.payCode});
            OpenPrintList(caller, rowCount, entries);
        });
}

} // namespace kw::printing
