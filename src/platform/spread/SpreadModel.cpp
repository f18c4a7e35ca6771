/*
 * Presents a SpreadSheet to Qt views as a flat table and turns the sheet's listener calls into Qt
 * model signals. Model indexes count from 0 and sheet addresses from 1, so every method adds 1
 * before it asks the sheet. A row or column count change arrives as an about-to-change call and a
 * changed call with the same counts, and these map onto Qt's begin and end insert or remove pairs.
 * Cell changes become dataChanged either at once or, when batched, gathered into one pending block
 * that a queued call announces on the next turn of the event loop. SpreadModel is both the sheet
 * and its model, and it listens to itself for as long as it lives.
 */
#include "platform/spread/SpreadModel.h"
#include <QBrush>
#include <QColor>
#include <QFont>

namespace kw::spread {

namespace {
// Color is unpacked through colorRed, colorGreen and colorBlue; the QColor stays opaque.
QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }
} // namespace

// The sheet is not owned and must outlive the model; registering as its listener is left to the
// caller, and SpreadModel does this for itself.
SpreadItemModel::SpreadItemModel(SpreadSheet* sheet, QObject* parent) : QAbstractTableModel(parent), m_sheet(sheet) {}

SpreadItemModel::~SpreadItemModel() = default;

int SpreadItemModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : m_sheet->maxRows();
}
int SpreadItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet->maxCols();
}

QVariant SpreadItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Model index (0,0) is grid cell (1,1), so the row-header column 0 and the header rows cannot
    // be reached through data(); headerData serves them.
    const int col = index.column() + 1, row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const CellType t = m_sheet->cellStyle(col, row).type;
        // A check box draws its state from CheckStateRole, so it shows no text.
        if (t == CellType::CheckBox)
            return QVariant();
        if (t == CellType::Button) {
            const QString b = m_sheet->cellStyle(col, row).buttonText;
            // A button without a caption of its own shows the cell's value.
            return b.isEmpty() ? m_sheet->displayText(col, row) : b;
        }
        return m_sheet->displayText(col, row);
    }
    case Qt::EditRole:
    // Both give the plain value (formula result, number cells rounded to their decimals and shown
    // without separators), not the formatted display text.
    case PlainValueRole:
        return m_sheet->cellText(col, row);
    case Qt::CheckStateRole:
        if (m_sheet->cellStyle(col, row).type == CellType::CheckBox)
            return m_sheet->isChecked(col, row) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: {
        const CellStyle s = m_sheet->cellStyle(col, row);
        // Always answers with a brush, because cellStyle fills backColor whether or not anything
        // is set for the cell.
        return QBrush(toQColor(s.backColor));
    }
    case Qt::ForegroundRole:
        return QBrush(toQColor(m_sheet->cellStyle(col, row).foreColor));
    case Qt::FontRole: {
        const CellStyle s = m_sheet->cellStyle(col, row);
        QFont f(s.fontName);
        f.setPointSizeF(s.fontSize);
        f.setBold(s.fontBold);
        f.setItalic(s.fontItalic);
        f.setUnderline(s.fontUnderline);
        return f;
    }
    case Qt::TextAlignmentRole: {
        const CellStyle s = m_sheet->cellStyle(col, row);
        // The alignment is built from the resolved style; VAlign Center and any value other than
        // Top or Bottom become AlignVCenter, and any HAlign other than Right or Center becomes
        // AlignLeft.
        int a = s.hAlign == HAlign::Right ? Qt::AlignRight : (s.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        a |= s.vAlign == VAlign::Top ? Qt::AlignTop : (s.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter);
        return a;
    }
    case Qt::ToolTipRole: {
        const QString note = m_sheet->cellStyle(col, row).note;
        // An empty note gives an invalid variant, so the view shows no tooltip.
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    case CellTypeRole:
        return int(m_sheet->cellStyle(col, row).type);
    case LockedRole:
        return m_sheet->cellStyle(col, row).locked;
    default:
        return {};
    }
}

// The write goes through the sheet's setText; any dataChanged comes back through sheetCellsChanged
// when this model listens to that sheet, not from this method.
bool SpreadItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int col = index.column() + 1, row = index.row() + 1;
    if (role == Qt::CheckStateRole) {
        // A tick is stored as the text "1" and an untick as empty text, which is the form
        // isChecked reads back.
        m_sheet->setText(col, row, value.toInt() == Qt::Checked ? QStringLiteral("1") : QString());
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    m_sheet->setText(col, row, value.toString());
    return true;
}

QVariant SpreadItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        // With several header rows, the lowest header row that has text names the column, so the
        // loop walks from the last header row upward and falls back to an empty title.
        for (int h = m_sheet->colHeaderRows() - 1; h >= 0; --h) {
            const QString t = m_sheet->headerText(section + 1, h);
            if (!t.isEmpty())
                return t;
        }
        return QString();
    }
    // rowHeaderText gives the row number unless the row-header cell has a text or a type of its
    // own.
    return m_sheet->rowHeaderText(section + 1);
}

Qt::ItemFlags SpreadItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Growing from 3 to 5 rows begins inserting model rows 3..4; shrinking from 5 to 3 begins removing
// model rows 3..4. setMaxRows returns before calling this when the count is unchanged.
void SpreadItemModel::sheetRowCountAboutToChange(int oldCount, int newCount)
{
    if (newCount > oldCount)
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
    else
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
}
// Must follow sheetRowCountAboutToChange with the same counts, so that the end call matches the
// begin call Qt is waiting for.
void SpreadItemModel::sheetRowCountChanged(int oldCount, int newCount)
{
    if (newCount > oldCount)
        endInsertRows();
    else
        endRemoveRows();
}
// Same pairing as the row calls: begin inserting columns oldCount..newCount-1 when growing, or
// removing newCount..oldCount-1 when shrinking.
void SpreadItemModel::sheetColCountAboutToChange(int oldCount, int newCount)
{
    if (newCount > oldCount)
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
    else
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
}
void SpreadItemModel::sheetColCountChanged(int oldCount, int newCount)
{
    if (newCount > oldCount)
        endInsertColumns();
    else
        endRemoveColumns();
}
// Arguments are grid addresses, and -1 means every row or column. Example on a sheet of 10 rows
// and 20 columns: (-1, 4, -1, -1) becomes rows 4..10 and columns 1..20, which are model indexes
// (3,0)..(9,19).
void SpreadItemModel::sheetCellsChanged(int col, int row, int col2, int row2)
{
    const int rows = m_sheet->maxRows(), cols = m_sheet->maxCols();
    // An empty sheet has no index to name.
    if (rows == 0 || cols == 0)
        return;
    int r1 = row == -1 ? 1 : row, r2 = row2 == -1 ? rows : row2;
    int c1 = col == -1 ? 1 : col, c2 = col2 == -1 ? cols : col2;
    // Clamping keeps a notice that reaches past the sheet inside the valid indexes; a block left
    // inverted by the clamp is dropped below.
    r1 = std::clamp(r1, 1, rows);
    r2 = std::clamp(r2, 1, rows);
    c1 = std::clamp(c1, 1, cols);
    c2 = std::clamp(c2, 1, cols);
    if (r2 < r1 || c2 < c1)
        return;
    // Unbatched, the change is announced at once, and a single cell is sent as a one-index range.
    if (!m_batched) {
        const QModelIndex first = index(r1 - 1, c1 - 1);
        emit dataChanged(first, r1 == r2 && c1 == c2 ? first : index(r2 - 1, c2 - 1));
        return;
    }
    // m_pendingR1 of 0 means nothing is pending: the first write records its block and queues one
    // announcement for the next turn of the event loop, and later writes in the same turn only
    // widen that block.
    if (m_pendingR1 == 0) {
        m_pendingC1 = c1, m_pendingR1 = r1, m_pendingC2 = c2, m_pendingR2 = r2;
        QMetaObject::invokeMethod(this, &SpreadItemModel::announcePendingCells, Qt::QueuedConnection);
        return;
    }
    // The pending block is the bounding rectangle of all writes: writes at (2,3) and (5,1) pend as
    // columns 2..5 and rows 1..3, so untouched cells between them are announced too.
    m_pendingC1 = std::min(m_pendingC1, c1);
    m_pendingR1 = std::min(m_pendingR1, r1);
    m_pendingC2 = std::max(m_pendingC2, c2);
    m_pendingR2 = std::max(m_pendingR2, r2);
}
// Turning batching off flushes the pending block first, so no earlier write goes unannounced.
void SpreadItemModel::setCellChangesBatched(bool on)
{
    if (!on)
        announcePendingCells();
    m_batched = on;
}
// Also runs from the queued call; if setCellChangesBatched has already flushed the block, it finds
// nothing pending and returns.
void SpreadItemModel::announcePendingCells()
{
    if (m_pendingR1 == 0)
        return;
    // Rows or columns removed since the writes leave the block at the sheet's present size.
    const int rows = m_sheet->maxRows(), cols = m_sheet->maxCols();
    // Only the far edges are cut to the present size; r1 and c1 are already at least 1 from the
    // clamp in sheetCellsChanged, and a block now inverted sends nothing.
    const int r1 = m_pendingR1, c1 = m_pendingC1, r2 = std::min(m_pendingR2, rows), c2 = std::min(m_pendingC2, cols);
    // Cleared before the signal is emitted, so a write made by a slot connected to dataChanged
    // starts a new block and queues its own announcement.
    m_pendingR1 = 0;
    if (r1 <= r2 && c1 <= c2)
        emit dataChanged(index(r1 - 1, c1 - 1), index(r2 - 1, c2 - 1));
}
void SpreadItemModel::sheetLayoutChanged()
{
    // Widths, heights, hidden rows, spans, headers and sheet settings have no item-model signal,
    // so they travel through layoutSettingsChanged.
    emit layoutSettingsChanged();
}
// While redraw was off the sheet only remembered that something changed, so everything is
// announced: all cells, all horizontal headers and the layout.
void SpreadItemModel::sheetRedrawResumed()
{
    sheetCellsChanged(-1, -1, -1, -1);
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_sheet->maxCols() - 1));
    emit layoutSettingsChanged();
}

// The pointer handed to SpreadItemModel is this object's own SpreadSheet part; the base
// constructor only stores it.
SpreadModel::SpreadModel(QObject* parent) : SpreadItemModel(static_cast<SpreadSheet*>(this), parent)
{
    // Registered once both bases exist, so the sheet's count, cell and layout notices reach this
    // model's Qt signals.
    SpreadSheet::addListener(this);
}

SpreadModel::~SpreadModel()
{
    // Unregistered here so the sheet's listener list does not keep this object once it is gone.
    SpreadSheet::removeListener(this);
}

} // namespace kw::spread
