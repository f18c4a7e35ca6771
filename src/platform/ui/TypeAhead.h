#pragma once
#include <functional>

class QObject;

// Keys typed while a window opens go to that window; keys typed as a window closes go to the window
// that gets the keyboard after it.
//
// On the X desktop a window that is shown gets the keyboard only once the window manager has framed
// it and handed it the focus. Keys the clerk types before that (right after the key that opened it)
// go to the window that had the focus: to a list under a window of its own, or nowhere when the new
// window is modal (the window under it takes no keys then). From the moment a window that takes the
// focus shows until it has it, the keys are held back and then given to it, in the order typed. A
// window the window manager never gives the focus gets the keys held for it after a few seconds, as
// they would have gone without the hold. No key waits for a window that a modal window keeps the
// keyboard from (the main window brought back from the taskbar under it): the modal window has the
// keyboard, and a key the window manager addresses to such a window on its way to the modal window
// waits for the modal window instead. Keys typed as the window with the focus closes, until the
// window manager has handed the focus on, are held the same way: they were typed while it still had
// the keyboard and would reach it after it closed. A window the window manager takes off the screen
// with the keyboard (minimised) has not closed: the keys typed meanwhile go to it as soon as it has
// the keyboard again. Keys read from the window system together with a key that opens a window (a
// modal one, or one of its own over the main window), still addressed to the window it was opened
// from, go to the new window the same way; those read together with the key that closes a window,
// still addressed to it, go to the window that gets the keyboard after it, once. A shortcut of a
// window that a modal window blocks does not act (Qt matches the keys against the window still
// active as the modal one opens), and a step a window puts off until a key's handling is done runs
// before the keys typed after that key. A button's access key clicks it only a moment later: the
// keys typed after it wait for the click, so that a window the button closes does not take them
// with it. Other platforms (the tests' offscreen one) hand the focus over at once and need no hold.
namespace kw::ui {

// Installs the hold for the application (once; nothing on platforms other than X).
void installTypeAhead();

// Runs `step` from the event loop, as a step of a key's handling put off until the handling is
// done, while `context` lives. The keys typed after that key, read with it or typed since, wait
// until the step has run (or a window it opens has the keyboard), as they would on an idle machine.
void queueBeforeLaterKeys(QObject* context, std::function<void()> step);

// Test seam: how long keys wait for a window the window manager does not hand the focus to (3 s;
// 0 or less: 3 s again). A test that makes it longer than its own waits sees every key held for a
// window as a key that never acts.
void setTypeAheadFocusWaitMs(int ms);

} // namespace kw::ui
