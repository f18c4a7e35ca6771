#pragma once
// Item models over a SpreadSheet. SpreadItemModel adapts a sheet owned elsewhere (the grid widget's)
// for a QTableView: model row i is grid row i + 1, model column j is grid column j + 1. SpreadModel is
// a headless grid: a SpreadSheet that is its own item model, for code and tests without a widget.
#include <QAbstractTableModel>
#include "platform/spread/SpreadSheet.h"

namespace kw::spread {

class SpreadItemModel : public QAbstractTableModel, public SheetListener {
    Q_OBJECT
public:
    // Extra roles besides Display/Edit/Background/Foreground/Font/TextAlignment/ToolTip/CheckState.
    enum Role { PlainValueRole = Qt::UserRole + 1, CellTypeRole, LockedRole, CellStyleRole };

    explicit SpreadItemModel(SpreadSheet* sheet, QObject* parent = nullptr);
    ~SpreadItemModel() override;

    SpreadSheet* sheet() const { return m_sheet; }

    // Batched, the cells written in one turn of the event loop are announced once, by one
    // dataChanged over the block they span, where each write is announced by its own: a grid filled
    // cell by cell then sends one signal, not one a cell. For a view that repaints itself after
    // every turn of writes (the grid widget's); off by default.
    void setCellChangesBatched(bool on);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // SheetListener
    void sheetRowCountAboutToChange(int oldCount, int newCount) override;
    void sheetRowCountChanged(int oldCount, int newCount) override;
    void sheetColCountAboutToChange(int oldCount, int newCount) override;
    void sheetColCountChanged(int oldCount, int newCount) override;
    void sheetCellsChanged(int col, int row, int col2, int row2) override;
    void sheetLayoutChanged() override;
    void sheetRedrawResumed() override;

signals:
    void layoutSettingsChanged();   // widths, heights, hidden, spans, headers, sheet settings

private:
    void announcePendingCells();

    SpreadSheet* m_sheet;
    bool m_detached = false;
    bool m_batched = false;
    // The block of cells written since the last announcement (grid numbering); none when r1 is 0.
    int m_pendingC1 = 0, m_pendingR1 = 0, m_pendingC2 = 0, m_pendingR2 = 0;
};

class SpreadModel : public SpreadItemModel, public SpreadSheet {
    Q_OBJECT
public:
    explicit SpreadModel(QObject* parent = nullptr);
    ~SpreadModel() override;
};

} // namespace kw::spread
