#pragma once
// How the shared helpers see the program's windows ("forms").
//  - A window's name is its objectName (every window sets it to its class name, "frmStaff");
//    without one the class name stands in.
//  - A list window that lives inside the main window marks itself a child window with
//    SetMDIChild(this) in its constructor; InitFormStyle or FormFocus then puts it in the main
//    window's MDI area. Its position and size are those of its MDI frame.
//  - The loaded windows (Forms()) are the program's top-level windows and the child windows in
//    the MDI area, shown or hidden, that have not been unloaded.
//  - A window that should unload when the user closes it sets Qt::WA_DeleteOnClose; MDI frames
//    do so by themselves.
//  - A window placed by the platform rather than by InitFormStyle sets the property
//    "StartUpPosition" to 1 (centre on owner), 2 (centre on screen) or 3 (platform default);
//    0 or no property is the manual placement InitFormStyle centres.
//  - A child window that opens without a saved size grows, once it shows, to what its tables need
//    to show every column and row, as far as the main window's client area has room. A list window
//    of its own (not a child window) asks for the same by the property "kwListWindow" = true; the
//    room is then the screen's free area. LoadFormIni marks a window whose size it restored
//    ("kwSavedSize"), which keeps that size (a child window widens only to show columns its tables
//    gained). A child window is fitted to the client area again each time the area changes size,
//    until the clerk moves or sizes it.
// Geometry is read and written in twips (see Units.h): for a child window relative to the MDI
// area, for any other window on the screen, always the outer frame.
#include <QList>
#include <QString>

class QWidget;
class QMdiSubWindow;

namespace kw::ui {

QString FormName(const QWidget* form);

void SetMDIChild(QWidget* form, bool on = true);
bool IsMDIChild(const QWidget* form);
// The MDI frame a child window sits in, or null.
QMdiSubWindow* MdiFrame(const QWidget* form);
// Puts a child window into the main window's MDI area (once); returns its frame, or null when
// there is no main window.
QMdiSubWindow* AttachMdiChild(QWidget* form);
// The window itself, or its MDI frame for a child window: the widget that is moved and sized.
QWidget* FormFrame(QWidget* form);

// The loaded windows, main window included.
QList<QWidget*> Forms();
// Unloads one window: closes it (its close handler may refuse) and destroys it afterwards.
// Returns False when the window refused to close.
bool UnloadForm(QWidget* form);

int StartUpPosition(const QWidget* form);

// Outer geometry in twips.
double FormLeft(QWidget* form);
double FormTop(QWidget* form);
double FormWidth(QWidget* form);
double FormHeight(QWidget* form);
void SetFormLeft(QWidget* form, double twips);
void SetFormTop(QWidget* form, double twips);
void SetFormWidth(QWidget* form, double twips);
void SetFormHeight(QWidget* form, double twips);
void MoveForm(QWidget* form, double left, double top);

// Window state as the classic values: 0 normal, 1 minimised, 2 maximised.
int FormWindowState(QWidget* form);
void SetFormWindowState(QWidget* form, int state);

} // namespace kw::ui
