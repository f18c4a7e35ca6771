#pragma once
// The OK / Cancel row at the foot of the print set-up dialogs (the shared helper of core/ui).
#include "core/ui/ControlBuild.h"

namespace kw::grid {

inline QHBoxLayout* makeOkCancelRow(QDialog* dlg, QPushButton*& ok, QPushButton*& cancel)
{
    return kw::ui::MakeOkCancelRow(dlg, ok, cancel);
}

} // namespace kw::grid
