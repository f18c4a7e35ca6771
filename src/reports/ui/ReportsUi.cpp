#include "reports/ui/ReportsUi.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/modFormIni.h"
#include "grid/modSpread60.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kw::reports {

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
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
    c->setMinimumWidth(kw::ui::twipsToPx(widthTwips));
    return c;
}

QLabel* MakeLabel(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

void FormGeometry::note(QWidget* form)
{
    left = kw::ui::FormLeft(form);
    top = kw::ui::FormTop(form);
    width = kw::ui::FormWidth(form);
    height = kw::ui::FormHeight(form);
}

void FormGeometry::saveIfChanged(QWidget* form) const
{
    if (kw::ui::FormLeft(form) != left || kw::ui::FormTop(form) != top || kw::ui::FormWidth(form) != width ||
        kw::ui::FormHeight(form) != height)
        SaveFormIni(form);
}

void ApplyDeductionZeroFilter(kw::spread::SpreadSheet& grid, int totalCol, int choice)
{
    if (choice != 1 && choice != 2) return;
    int row = 1;
    while (row <= grid.maxRows()) {
        const bool zero = kw::text::Val(GetCellText(grid, totalCol, row)) == 0;
        const bool drop = choice == 1 ? zero : !zero;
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
    if (grid.maxRows() >= row && row >= 1)
        grid.setActiveCell(col, row);
    else if (grid.maxRows() > 0)
        grid.setActiveCell(col, 1);
}

} // namespace kw::reports
