#pragma once
// Registers the pay subsystem's menu items and seams with the main window.
namespace kw::pay {
void install();
}
