#pragma once
// Small pieces the pay-list windows share: named controls, the remembered window geometry that
// decides whether the layout file is written at closing, and the grid routines of the lists.
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace kw::spread {
class SpreadSheet;
class fpSpread;
}

namespace kw::reports {

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent);
QCheckBox* MakeCheck(const QString& name, const QString& caption, QWidget* parent);
QComboBox* MakeCombo(const QString& name, int widthTwips, QWidget* parent);
QLabel* MakeLabel(const QString& text, QWidget* parent);

// The commands of a list window: the query button and F5 refill it, the print button and F7 preview
// its grid under printTitle() (the window's name keys the preview), the excel button and F8 export
// the grid, the close button unloads the window; a column width the clerk changes goes to the layout
// file.
void WireListCommands(QWidget* form, kw::spread::fpSpread* grid, QPushButton* query, QPushButton* print,
                      QPushButton* excel, QPushButton* close, const std::function<void()>& refresh,
                      const std::function<QString()>& printTitle);
// Loads a list window: its designed size, its style and its layout file.
void LoadListForm(QWidget* form);

// A window's left, top, width and height in twips as noted after loading; at closing the layout
// file is written only when one of them changed.
struct FormGeometry {
    double left = 0, top = 0, width = 0, height = 0;
    void note(QWidget* form);
    void saveIfChanged(QWidget* form) const;
};

// Thins a list grid of data rows by its deductions-total column: choice 1 removes the rows whose
// total is 0, choice 2 keeps only those; 0 changes nothing.
void ApplyDeductionZeroFilter(kw::spread::SpreadSheet& grid, int totalCol, int choice);

// Puts the active cell back after a refill: the remembered row when it still exists, else row 1.
void RestoreActiveCell(kw::spread::SpreadSheet& grid, int col, int row);

} // namespace kw::reports
