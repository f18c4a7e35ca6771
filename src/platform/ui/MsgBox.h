#pragma once
// The message-box seam (platform/msg/MsgBox.h) and the real dialog that shows its boxes.
#include "platform/msg/MsgBox.h"

class QFontMetrics;

namespace kw::ui {

// Makes boxes real QMessageBox dialogs and lets boxes that ask for it give the focus back to the
// control that had it. The GUI's start-up (and the test program's) calls it once.
void installMessageBoxes();

// A text in which no run without a break is wider than `width` pixels: a longer run (a path, a line
// of one letter) gets invisible break opportunities (zero-width spaces) at most half as wide, so a
// label that wraps its words (a message box, a progress box) keeps it within that width instead of
// growing past the screen. Runs that fit are left as they are.
QString breakLongRuns(const QString& text, const QFontMetrics& metrics, int width);

} // namespace kw::ui
