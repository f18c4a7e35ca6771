#pragma once
// What the clerk is typing when a window saves. F2, an accelerator key or a click on the save button
// can come while a grid cell is still being edited or while a box still has the focus, so the rules
// that run when the clerk leaves a cell or a box (the grid's end-of-edit rules, the box's leaving
// rules and the window's own rules on leaving it) have not run yet. Every save first ends that input
// here, so the save stores what the window shows.
class QWidget;

namespace kw::controls {

// Ends the input in progress in `window` as leaving it would:
// - a grid cell being edited ends its edit (typed text taken; the grid raises its end-of-edit event);
// - the focused box loses the focus for a moment, so its leaving rules and the window's rules on
//   leaving it run, and then gets it back;
// - the work that those rules queued to the window itself (QMetaObject::invokeMethod(window, ...,
//   Qt::QueuedConnection), the way a window defers what must not run inside a grid's edit event) is
//   done now.
// Returns false when a box or a cell refused what it holds (an impossible date, ...): its message
// follows, the keys are kept there for the correction, and the window must not go on (save, pick).
bool EndPendingInput(QWidget* window);

} // namespace kw::controls
