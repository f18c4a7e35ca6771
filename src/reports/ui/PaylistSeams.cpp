/*
 * Holds one opener per outside window (pay entry, statement print, e-mail, totals), each in a
 * function-local static that is created on first use. An empty std::function means that no part
 * has registered an opener. Each setter replaces its opener and then asks an open pay list to
 * re-check its buttons. The getters return references that the list tests before each call.
 */
#include "reports/ui/PaylistSeams.h"
#include "core/ui/modFrmCtrl.h"
#include "reports/ui/frmPaylist.h"

namespace kw::reports {

namespace {
PayEntryOpener& payEntry()
{
    static PayEntryOpener f;
    return f;
}
StatementPrintOpener& statementPrint()
{
    static StatementPrintOpener f;
    return f;
}
EmailOpener& email()
{
    static EmailOpener f;
    return f;
}
TotalsOpener& totals()
{
    static TotalsOpener f;
    return f;
}
// Tells the open pay record list that an opener came or went, so its buttons follow.
void refreshButtons()
{
    // When no pay list window is open, FindForm yields null and nothing happens.
    if (auto* list = kw::ui::FindForm<frmPaylist>()) list->UpdateSeamButtons();
}
} // namespace

void SetPayEntryOpener(PayEntryOpener opener)
{
    payEntry() = std::move(opener);
    refreshButtons();
}
const PayEntryOpener& PayEntryOpenerFn() { return payEntry(); }

void PaySavedInList(QWidget* caller, long mode, long payCode, long staffCode)
{
    // Callers other than the pay list fail the cast and are ignored. The mode and codes are passed
    // on but do not affect the refill.
    if (auto* list = dynamic_cast<frmPaylist*>(caller)) list->UpdatePaylist(caller, mode, payCode, staffCode);
}

void SetStatementPrintOpener(StatementPrintOpener opener)
{
    statementPrint() = std::move(opener);
    refreshButtons();
}
const StatementPrintOpener& StatementPrintOpenerFn() { return statementPrint(); }

void SetEmailOpener(EmailOpener opener)
{
    email() = std::move(opener);
    refreshButtons();
}
const EmailOpener& EmailOpenerFn() { return email(); }

void SetTotalsOpener(TotalsOpener opener)
{
    totals() = std::move(opener);
    refreshButtons();
}
const TotalsOpener& TotalsOpenerFn() { return totals(); }

} // namespace kw::reports
