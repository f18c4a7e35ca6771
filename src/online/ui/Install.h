#pragma once
// The online subsystem's start-up: the server directory step of the program's start, the e-mail
// window's opener for the pay record list, and the text-message window's menu item.
namespace kw::online {
void install();
}
