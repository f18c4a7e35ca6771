#pragma once
// The pay statement printing subsystem's start-up: the printer the page-printing functions use and
// the opener of the statement window that the pay record list calls.
namespace kw::printing {

class PrinterDevice;

void install();
// The device the statements print on (installed for the page-printing functions on first use).
PrinterDevice& StatementPrinterDevice();

} // namespace kw::printing
