#pragma once
// The message-box seam (platform/msg/MsgBox.h) and the real dialog that shows its boxes.
#include "platform/msg/MsgBox.h"

namespace kw::ui {

// Makes boxes real QMessageBox dialogs and lets boxes that ask for it give the focus back to the
// control that had it. The GUI's start-up (and the test program's) calls it once.
void installMessageBoxes();

} // namespace kw::ui
