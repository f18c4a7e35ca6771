#pragma once
// The pay lists' part of the program: registers the main window's menu items of the pay record
// list, the details, the ledger, the totals and the analysis graph.
namespace kw::reports {
void install();
}
