#pragma once
// The shell's part of the start-up: drive letters of stored paths resolve to mounted folders, the
// main window is the one the window helpers create, and the shell's own menu items (backup and
// restore, clear-all, options, network and data folder set-up, support tools) are registered.
namespace kw::shell {
void install();
}
