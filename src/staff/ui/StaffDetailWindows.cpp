/*
 * Opens one employee's personnel detail sheet, and runs the pension grade picker modally, turning
 * its choice into a PensionGradePick.
 */
#include "core/ui/modFrmCtrl.h"
#include "staff/ui/StaffWindows.h"
#include "staff/ui/frmStaffDetail.h"
#include "staff/ui/frmTaxList.h"
#include <QPointer>

namespace kw::staff {

void ShowStaffDetail(QWidget* caller, long code)
{
    auto* sheet = new frmStaffDetail;
    sheet->SetCode(code);
    ShowModalForm(sheet, caller);
}

std::optional<PensionGradePick> PickPensionGrade(QWidget* caller)
{
    // Held in a QPointer because the picker can be deleted during the modal run; its fields are
    // read again only if it still exists, and a grade of 0 or less means no pick.
    QPointer<frmTaxList> picker = new frmTaxList;
    PensionGradePick pick;
    // The picker unloads when it closes; its result is taken as it goes.
    QObject::connect(picker, &QDialog::finished, picker, [&pick, p = picker.data()] {
        pick = PensionGradePick{p->g_iCode, p->g_fPyojun, p->g_dCost};
    });
    ShowModalForm(picker, caller);
    if (picker) pick = PensionGradePick{picker->g_iCode, picker->g_fPyojun, picker->g_dCost};
    if (pick.grade <= 0) return std::nullopt;
    return pick;
}

} // namespace kw::staff
