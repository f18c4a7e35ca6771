#pragma once
// The cash book and the schedule in the main window's menu.
namespace kw::office {
// Registers the menu items "mnuCashbook" (and its toolbar button) with the main window.
void install();
} // namespace kw::office
