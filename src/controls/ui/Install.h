#pragma once
// The input controls' part of the program's start-up.
namespace kw::controls {
// The controls have no menu items and need no seam set at start-up; the call keeps the one-line-per-
// subsystem start-up complete, and is where a seam of the controls would be installed.
void install();
} // namespace kw::controls
