#pragma once
// The cash book and the schedule in the main window's menu.
namespace kw::office {
// Registers the menu items "mnuCashbook" and "mnuSchedule" (and their toolbar buttons) with the main window.
void install();
} // namespace kw::office
