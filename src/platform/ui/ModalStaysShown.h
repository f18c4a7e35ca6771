#pragma once
// A modal window is never hidden from the windows it blocks: minimised (by its title bar's button, its
// window menu or a request of another program), it comes straight back on screen, on top, with the
// keyboard, as a modal window without a minimise button stays where it is.
//
// A window manager may minimise a modal window even when the window asks for no minimise button
// (openbox does: the button and the request work on every window, the program's own modal windows
// too). Left minimised, the modal window would leave the program's other windows on screen refusing
// every click and key, with nothing on screen to say why. The program as a whole is still minimised by
// its main window's own button.
namespace kw::ui {

// Installs the rule on the application, once; the program's start-up and the test programs call it.
void installModalStaysShown();

} // namespace kw::ui
