#include "controls/ui/Install.h"

namespace kw::controls {
void install() {}
} // namespace kw::controls
