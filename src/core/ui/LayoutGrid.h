#pragma once
// What the layout files (modFormIni) need of a grid control. Core can't know the grid widget, so
// the grid layer either derives its widget from LayoutGrid as well, or registers a resolver
// that returns an adapter for a grid widget:
//
//     kw::ui::setLayoutGridResolver([](QWidget* w) -> std::shared_ptr<kw::ui::LayoutGrid> {...});
//
// Columns are numbered from 1; column 0 is the row-header column. Widths are in the grid's own
// width units, font sizes in points, row heights in the grid's row-height units.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace kw::ui {

class LayoutGrid {
public:
    virtual ~LayoutGrid() = default;
    virtual int maxCols() const = 0;
    virtual double colWidth(int col) const = 0;
    virtual void setColWidth(int col, double width) = 0;
    virtual QString colId(int col) const = 0;
    // Column number of the column with this id, or -1.
    virtual int colById(const QString& id) const = 0;
    virtual void setColHidden(int col, bool hidden) = 0;
    virtual bool colHidden(int col) const = 0;
    // Font size of every cell and of the header row.
    virtual void setFontSize(double points) = 0;
    // Height of every data row, and of the header row.
    virtual void setRowHeights(double dataRows, double headerRow) = 0;
    // Moves columns col1..col2 before destination (the grid kit's column move).
    virtual void moveCols(int col1, int col2, int destination) = 0;
};

using LayoutGridResolver = std::function<std::shared_ptr<LayoutGrid>(QWidget*)>;
void setLayoutGridResolver(LayoutGridResolver resolver);
// The grid behind a widget, or null when the widget is no grid.
std::shared_ptr<LayoutGrid> layoutGridOf(QWidget* widget);

} // namespace kw::ui
