/*
 * Factory helpers give each control an object name, which the layout and settings files key on.
 * WireListCommands connects a list window's buttons, function keys and column-width saving to
 * callbacks and shared print and export routines. LoadListForm and FormGeometry cover a window's
 * loading and closing, and the two grid routines thin a refilled grid and restore its active cell.
 */
#include "reports/ui/ReportsUi.h"
#include "core/ui/CaptionButton.h"
#include "core/text/VbConv.h"
#include "core/modGlobal.h"
#include "core/modMsgBox.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modmain.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/KeyPreview.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kw::reports {

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    // Captions end in blanks the design kept beside them; the button takes no room for those.
    auto* b = new kw::ui::CaptionButton(caption, parent);
    b->setObjectName(name);
    // Without auto-default, Enter in a field of the window does not press this button.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* MakeCheck(const QString& name, const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QComboBox* MakeCombo(const QString& name, int widthTwips, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Widths are given in twips and converted to pixels for the current screen.
    c->setMinimumWidth(kw::ui::twipsToPx(widthTwips));
    return c;
}

QLabel* MakeLabel(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

void WireListCommands(QWidget* form, kw::spread::fpSpread* grid, QPushButton* query, QPushButton* print,
                      QPushButton* excel, QPushButton* close, const std::function<void()>& refresh,
                      const std::function<QString()>& printTitle)
{
    QObject::connect(query, &QPushButton::clicked, form, [refresh] { refresh(); });
    // When no preview object exists, the print button does nothing.
    QObject::connect(print, &QPushButton::clicked, form, [form, grid, printTitle] {
        if (g_oPreview)
            g_oPreview->SpreadPreview(grid, form->objectName(), printTitle(), g_sCompanyName, QString(), 1, 0.3, 0.2, 0.5, 0.5,
                                      false, 1, QString(), false, 16, true, true);
    });
    QObject::connect(excel, &QPushButton::clicked, form,
                     [grid] { ExportToExcelFile(*grid); });
    QObject::connect(close, &QPushButton::clicked, form, [form] { kw::ui::UnloadForm(form); });
    // Every column from c1 to c2, both included, is saved separately.
    QObject::connect(grid, &kw::spread::fpSpread::colWidthChange, form, [form, grid](int c1, int c2) {
        for (int c = c1; c <= c2; ++c) SaveSpreadIni(form, grid, c);
    });
    // Returning true marks F5, F7 and F8 as handled. Every other key goes on to the focused
    // control.
    new KeyPreview(form, [refresh, print, excel](int key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_F5: refresh(); return true;
        case Qt::Key_F7: print->click(); return true;
        case Qt::Key_F8: excel->click(); return true;
        default: return false;
        }
    });
}

void LoadListForm(QWidget* form)
{
    form->resize(kw::ui::twipsToPx(15300), kw::ui::twipsToPx(9195));
    // A style error is reported but does not stop loading, so the layout file is still read.
    try {
        InitFormStyle(form, true);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("Form_Load"), form->objectName(), QStringLiteral("Form"));
    }
    LoadFormIni(form);
}

void FormGeometry::note(QWidget* form)
{
    // The values are noted in twips, the same units saveIfChanged compares against.
    left = kw::ui::FormLeft(form);
    top = kw::ui::FormTop(form);
    width = kw::ui::FormWidth(form);
    height = kw::ui::FormHeight(form);
}

void FormGeometry::saveIfChanged(QWidget* form) const
{
    // A change in any one of the four values is enough to write the file.
    if (kw::ui::FormLeft(form) != left || kw::ui::FormTop(form) != top || kw::ui::FormWidth(form) != width ||
        kw::ui::FormHeight(form) != height)
        SaveFormIni(form);
}

void ApplyDeductionZeroFilter(kw::spread::SpreadSheet& grid, int totalCol, int choice)
{
    // Any choice other than 1 or 2 leaves the grid untouched.
    if (choice != 1 && choice != 2) return;
    int row = 1;
    // maxRows is read again on every pass because each deletion shortens the grid.
    while (row <= grid.maxRows()) {
        const bool zero = kw::text::Val(GetCellText(grid, totalCol, row)) == 0;
        const bool drop = choice == 1 ? zero : !zero;
        // A row is advanced only when kept, because a deletion moves the next row into the same
        // index. For example, with totals 0, 5, 0 and choice 1: row 1 goes, 5 becomes row 1 and is
        // kept, then the 0 at row 2 goes, leaving one row.
        if (drop) {
            grid.deleteRows(row, 1);
            grid.setMaxRows(grid.maxRows() - 1);
        } else {
            ++row;
        }
    }
}

void RestoreActiveCell(kw::spread::SpreadSheet& grid, int col, int row)
{
    // For example, a remembered row 7 in a grid now 5 rows long goes to row 1, and an empty grid
    // gets no active cell.
    if (grid.maxRows() >= row && row >= 1)
        grid.setActiveCell(col, row);
    else if (grid.maxRows() > 0)
        grid.setActiveCell(col, 1);
}

} // namespace kw::reports
