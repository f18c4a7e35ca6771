#pragma once
// The grid kit's part of the program's start-up.
namespace kw::grid {
// Lets the layout files reach the windows' grids (saved column widths and orders). The grid kit
// has no menu items of its own.
void install();
} // namespace kw::grid
