/*
 * Opens the staff editor modally and returns its last saved code, and opens the three code
 * registers with no editor list.
 */
#include "staff/ui/StaffWindows.h"
#include "core/ui/modFrmCtrl.h"
#include "staff/StaffCommon.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff_sub.h"
#include <QPointer>

namespace kw::staff {

long ShowStaffEditor(QWidget* caller, int mode, long code)
{
    QPointer<frmStaff_sub> editor = new frmStaff_sub;
    editor->SetFormMode(mode, caller, code);
    long saved = 0;
    QObject::connect(editor, &QObject::destroyed, [] {});
    // The editor unloads itself when it closes; read its last save before that.
    QObject::connect(editor, &QDialog::finished, editor, [&saved, e = editor.data()] { saved = e->lastSavedCode(); });
    ShowModalForm(editor, caller);
    // If the editor still exists after the modal run, its last save is read again. Otherwise the
    // value caught at finished stands, and 0 if that never ran.
    if (editor) saved = editor->lastSavedCode();
    return saved;
}

void ShowStationRegister(QWidget* caller) { OpenCodeRegister(new frmStation, caller); }
void ShowPromotionRegister(QWidget* caller) { OpenCodeRegister(new frmPromotion, caller); }
void ShowGubunRegister(QWidget* caller) { OpenCodeRegister(new frmGubun, caller); }

} // namespace kw::staff
