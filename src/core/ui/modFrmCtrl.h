#pragma once
// Showing, activating and closing windows, and number display with optional decimals.
#include "core/ui/FormWindow.h"
#include <QString>
#include <QWidget>
#include <exception>
#include <typeinfo>

// Shows a window modally and returns when it has been closed or hidden. Its owner is the main
// window when the caller is the main window (named "frmMain") or one of its child windows,
// otherwise the caller itself. The main window is created first when none exists yet.
void ShowModalForm(QWidget* form, QWidget* caller);

// Shows a window (a child window inside the main window), restores it when minimised and
// activates it. A failure shows "Error <n> (<description>) in procedure FormFocus of Module
// modFrmCtrl - <window name>".
void FormFocus(QWidget* form);

namespace kw::ui {
void ReportFormFocusError(const std::exception& e, const QString& formName);
// The class name of a window class without namespaces ("frmStaff").
QString FormClassName(const std::type_info& type);

// The loaded window of class F, or null.
template <class F>
F* FindForm()
{
    for (QWidget* w : Forms())
        if (F* f = dynamic_cast<F*>(w)) return f;
    return nullptr;
}
} // namespace kw::ui

// Opens the window of class F when it isn't loaded, else brings the loaded one to the front:
// the menu and toolbar of the main window open the list windows so. Returns the window, or null
// when loading it failed (after the box above).
template <class F>
F* FormFocus()
{
    F* form = kw::ui::FindForm<F>();
    if (!form) {
        try {
            form = new F;
        } catch (const std::exception& e) {
            kw::ui::ReportFormFocusError(e, kw::ui::FormClassName(typeid(F)));
            return nullptr;
        }
    }
    FormFocus(form);
    return form;
}

// Unloads every loaded window whose name differs from `name` (compared in upper case).
void UnloadFormsExcept(const QString& name);

// Gives the control the focus when it is enabled and not hidden.
void SafeSetFocus(QWidget* control);

// True when the control is an element of a control array: its name ends in "_<index>".
bool HasControlIndex(const QWidget* control);
namespace kw::ui {
// The array index of a control array element, or -1.
int ControlIndex(const QWidget* control);
// The array name of a control: its name without "_<index>".
QString ControlArrayName(const QWidget* control);
} // namespace kw::ui

// File-open dialog starting in the program folder. filter in the classic form
// "ExcelFiles (*.xls)|*.xls". Returns the chosen full path, or "" when cancelled.
QString ShowOpenFileDialog(const QString& fileName, const QString& filter, const QString& title);

// Number pattern: "#,##0.##" for (2, True, False), "#,###" for (0, True, False), "#,##0" for
// (0, True, True); decimals add "." and that many "#".
QString GetDecFormat(short decimals, bool thousands, bool showZero);
// The value with its decimals only when it has any: 1234.5 gives 1,234.5 and 1234 gives 1,234
// with 2 decimals; "" for 0 unless showZero.
QString FormatDecimal(double value, short decimals, bool thousands, bool showZero);
