#pragma once
// The window a modal window was opened over becomes the active window again when the modal window
// closes, with the keyboard focus where that window last had it.
//
// Which window gets the keyboard after a window closes is the window system's choice, and a window
// manager on X chooses from the windows it still knows of: when a box and the picker beneath it close
// one right after the other (a title registered in a picker that then closes itself), the choice falls
// on the window already gone, and the keyboard ends on no window of the program at all. So the program
// names the next active window itself, for every modal window (dialogs, pickers, editors, message
// boxes): the modal window still open beneath it, or else the window it was opened over (its owner's
// window when it was opened while none was active), passing over windows that closed with it. On X
// the keyboard focus goes to that window before the closing one leaves the screen, so no key typed
// after the key that closed it falls between the two (onto the window manager's frame, or nowhere).
class QWidget;

namespace kw::ui {

// Installs the rule on the application, once; the program's start-up and the test programs call it.
void installModalReturn();

// Brings `window` forward (restored when minimised, raised, activated) for a modal window that opens
// over it at once, such as a question about what it holds. The window system grants the activation
// only later, so the active window the modal window finds when it opens may still be the one before;
// the modal window counts as opened over `window` all the same and goes back there when it closes.
void bringForward(QWidget* window);

} // namespace kw::ui
