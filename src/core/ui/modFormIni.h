#pragma once
// Layout files: one INI file per window, "<program folder>/FormIni/<window name><iniKey>.ini",
// holding the window's position, size and state and its grids' column widths, font size, row
// height, printout columns and (full mode) hidden columns and column order.
// A window calls LoadFormIni in its load handler after InitFormStyle, and SaveFormIni when it
// unloads (when its position or size changed).
#include <QString>

class QWidget;

// The layout file of a window.
QString FormIniPath(QWidget* form, const QString& iniKey = QString());

void LoadFormIni(QWidget* form, bool positionOnly = false, const QString& iniKey = QString(),
                 bool allowNegativeLeft = false, bool fullMode = false);
void SaveFormIni(QWidget* form, const QString& iniKey = QString());
// A window of its own that is not shown yet is checked again once it shows, with the frame the
// window manager puts round it: moved, and shrunk as far as it can be, into the available screen.
// InitFormStyle asks for it for every such window; LoadFormIni adds the saved size to the check.
void KeepInViewWhenShown(QWidget* form);
// A child window whose place or size LoadFormIni restored gets that place and size again, fitted into
// the main window's client area as it is now: the client area may still change after the window
// loads (the main window maximised by the window manager after the start opened its first list).
// False when the layout file gave the window neither place nor size.
bool RefitSavedPlace(QWidget* form);
// The columns the shown lists (tables) of a window show; SaveFormIni stores them with a child
// window's size ("ListColumns").
int ShownListColumns(const QWidget* form);
// A child window restored at its saved size shows more columns than when that size was saved (the
// one company's columns), or its layout file does not say how many it showed: it may widen to them.
bool GainedListColumns(const QWidget* form);

// Grid layouts. gridIndex: the grid's control-array index, -1 for a grid that is no array member.
void LoadSpreadIniByCol(QWidget* grid, const QString& path, short gridIndex);
void LoadSpreadIni(QWidget* grid, const QString& path, short gridIndex);
void SaveSpreadIni(QWidget* form, QWidget* grid, long col, const QString& iniKey = QString(), short gridIndex = -1,
                   bool hasSecondGrid = false, QWidget* secondGrid = nullptr);
void SaveSpreadIni_Gn(QWidget* form, QWidget* grid, const QString& key, const QString& value,
                      const QString& iniKey = QString(), bool useIndex = false);
// Deletes "<program folder>/FormIni/<nameWithKey>.ini".
void DelFormIni(const QString& nameWithKey);
// Hides (hide True) or shows again the columns marked "0" in "<grid name>_RPTCOL", around a print.
void SetSpreadRPTCol(QWidget* form, QWidget* grid, bool hide, const QString& iniKey = QString());
