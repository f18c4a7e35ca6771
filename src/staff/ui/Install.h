#pragma once
// The staff register's windows join the program: its menu items (staff list, departments,
// positions, staff classes) are registered with the main window.
namespace kw::staff {
void install();
} // namespace kw::staff
