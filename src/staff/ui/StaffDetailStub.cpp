#include "staff/ui/StaffWindows.h"

namespace kw::staff {

// The personnel detail sheet and the pension grade picker join the staff register next.
void ShowStaffDetail(QWidget*, long) {}
std::optional<PensionGradePick> PickPensionGrade(QWidget*) { return std::nullopt; }

} // namespace kw::staff
