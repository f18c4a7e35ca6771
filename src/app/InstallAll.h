#pragma once
// Every part of the program registers its menu items (SetMainMenuAction) and seams, one install() per
// subsystem, in this order; an item without a registration stays disabled. The program's start-up and
// the end-to-end tests call this one list.
#include "controls/ui/Install.h"
#include "grid/ui/Install.h"
#include "office/ui/Install.h"
#include "online/ui/Install.h"
#include "pay/ui/Install.h"
#include "printing/ui/Install.h"
#include "reports/ui/Install.h"
#include "shell/ShellInstall.h"
#include "staff/ui/Install.h"

namespace kw::app {

inline void installAll()
{
    kw::shell::install();
    kw::grid::install();
    kw::controls::install();
    kw::staff::install();
    kw::pay::install();
    kw::reports::install();
    kw::printing::install();
    kw::office::install();
    kw::online::install();
}

} // namespace kw::app
