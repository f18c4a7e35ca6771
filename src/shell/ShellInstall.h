#pragma once
// Registers the shell's own menu items (backup and restore, clear-all, options, network and data
// folder set-up, support tools) with the main window.
namespace kw::shell {
void install();
}
