/*
 * Start-up hook of the grid kit: it only installs the layout grid.
 */
#include "grid/ui/Install.h"
#include "grid/modSpread60.h"

namespace kw::grid {
void install() { InstallSpreadLayoutGrid(); }
} // namespace kw::grid
