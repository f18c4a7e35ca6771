#pragma once
// Moving the focus as the Tab and Shift+Tab keys do. The move is posted: it happens after the
// key event being handled now is finished, as a keystroke sent to the window would.
namespace kw::ui {

// Moves the focus from the focused control of the active window to the next (or previous)
// control in tab order, once the current event is done.
void PostFocusMove(bool next);
// The same at once.
void MoveFocusNow(bool next);

} // namespace kw::ui
