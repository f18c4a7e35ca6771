#include "staff/ui/Install.h"
namespace kw::staff {
void install() {}
} // namespace kw::staff
