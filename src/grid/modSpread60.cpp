// Grid kit: the two set-up designs, the kit's colours and the cell functions.
#include "grid/modSpread60.h"
#include "core/AppState.h"

#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modDate2.h"
#include "core/ui/LayoutGrid.h"
#include "core/ui/modMsgBox.h"
#include "grid/modFloatMsg.h"
#include "platform/settings/Registry.h"
#include "platform/spread/CheckedPaste.h"
#include "platform/spread/fpSpread.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace kw::spread;

// References into the shared application state, so the setters below and applyHeaderColours read
// and write the same two values.
long& g_lShadowColor = kw::detail::theAppState.shadowColor;
long& g_lShadowText = kw::detail::theAppState.shadowText;

namespace {

constexpr Color kLockedBack = rgb(225, 225, 225);
constexpr Color kOddRow = rgb(255, 255, 255);
constexpr Color kEvenRowDefault = rgb(243, 249, 251);
constexpr Color kListSelection = rgb(254, 254, 186);
constexpr Color kCheckListSelection = rgb(0, 80, 250);
constexpr Color kHeaderDefault = rgb(204, 226, 244);
constexpr Color kText = rgb(0, 0, 0);
// The limit given to number cells: SetCellTypeNumber allows -kNumberMax to kNumberMax.
constexpr double kNumberMax = 999999999999.0;

// Runs one step of a design; a failure is reported under the design's name and the next step
// follows, so one property the grid refuses never stops the rest of the set-up.
template <class Fn>
void designStep(const char* proc, Fn&& fn)
{
    // Only std::exception is caught; anything else thrown leaves the design altogether.
    try {
        fn();
    } catch (const std::exception& e) {
        ShowProcError(e, QString::fromLatin1(proc), QStringLiteral("modSpread60"));
    }
}

void applyHeaderColours(SpreadSheet& grid)
{
    // Without the colour theme, the grid keeps its own header colours. A stored header colour of 0
    // means unset and gives kHeaderDefault; the text colour is used as stored, so 0 gives black.
    if (!g_bColorTheme) return;
    grid.setShadowColor(g_lShadowColor != 0 ? Color(g_lShadowColor) : kHeaderDefault);
    grid.setShadowText(Color(g_lShadowText));
}

void switchActionKeysOff(SpreadSheet& grid)
{
    for (ActionKey a : {ActionKey::Clear, ActionKey::Current, ActionKey::Popup}) grid.setActionKey(a, false, false, 0);
}

void cornerCaption(SpreadSheet& grid)
{
    grid.setText(0, 0, QStringLiteral("No"));
    // With two header rows, the "No" caption spans both: addCellSpan(0, 0, 1, 2).
    if (grid.colHeaderRows() > 1) grid.addCellSpan(0, 0, 1, grid.colHeaderRows());
}

// The layout files' view of a grid widget.
class SpreadLayoutGrid : public kw::ui::LayoutGrid {
public:
    // Holds a reference, so each adapter is valid only while its widget lives. The resolver makes
    // a new one for each request.
    explicit SpreadLayoutGrid(fpSpread& grid) : m_grid(grid) {}
    int maxCols() const override { return m_grid.maxCols(); }
    double colWidth(int col) const override { return m_grid.colWidth(col); }
    void setColWidth(int col, double width) override { m_grid.setColWidth(col, width); }
    QString colId(int col) const override { return m_grid.colIDAt(col); }
    int colById(const QString& id) const override { return m_grid.colFromID(id); }
    void setColHidden(int col, bool hidden) override
    {
        // The property cursor is moved to the column before the property is set, and it stays
        // there afterwards.
        m_grid.setCol(col);
        m_grid.setColHidden(hidden);
    }
    bool colHidden(int col) const override { return m_grid.isColHidden(col); }
    void setFontSize(double points) override
    {
        // The size is applied to every cell (-1, -1) and then to the header row (row 0) as well.
        m_grid.setCol(-1);
        m_grid.setRow(-1);
        m_grid.setFontSize(points);
        m_grid.setRow(0);
        m_grid.setFontSize(points);
    }
    void setRowHeights(double dataRows, double headerRow) override
    {
        // Row -1 sets the height of all data rows; row 0 sets the header row.
        m_grid.setRowHeight(-1, dataRows);
        m_grid.setRowHeight(0, headerRow);
    }
    void moveCols(int col1, int col2, int destination) override { SpreadMyMoveCols(m_grid, col1, col2, destination); }

private:
    fpSpread& m_grid;
};

} // namespace

void InstallSpreadLayoutGrid()
{
    // The static flag registers the resolver once per run, however many designs call this. The
    // resolver returns nullptr for widgets that are not fpSpread, and those get no layout
    // handling.
    static bool installed = false;
    if (installed) return;
    installed = true;
    kw::ui::setLayoutGridResolver([](QWidget* w) -> std::shared_ptr<kw::ui::LayoutGrid> {
        auto* grid = qobject_cast<fpSpread*>(w);
        if (!grid) return nullptr;
        return std::make_shared<SpreadLayoutGrid>(*grid);
    });
}

Color GetLockedBackColor() { return kLockedBack; }
Color GetOddRowColor() { return kOddRow; }

Color GetEvenRowColor()
{
    // The shared setting is read as text, taken through Val and rounded. A stored "0", or no
    // setting (default "0"), gives kEvenRowDefault; "15790320" would give Color(15790320).
    const QString text = kw::settings::GetSetting(QStringLiteral("키웬공통"), QStringLiteral("Config"),
                                                  QStringLiteral("그리드짝수줄배경색"), QStringLiteral("0"));
    const long value = std::lround(kw::text::Val(text));
    return value != 0 ? Color(value) : kEvenRowDefault;
}

void SetSpreadShadowColor(long color) { g_lShadowColor = color; }
void SetSpreadShadowText(long color) { g_lShadowText = color; }

void CommonSpreadDesign(SpreadSheet& grid, bool readOnly, bool clearRows, bool userColAction, bool rowSelectMode,
                        bool oddEvenColors)
{
    InstallSpreadLayoutGrid();
    const char* proc = "CommonSpreadDesign";
    // Each property is its own step, so a property the grid refuses skips only that step.
    designStep(proc, [&] { grid.setAppearanceStyle(0); });
    if (readOnly) {
        // The single-row select mode is set only for read-only grids.
        if (rowSelectMode) designStep(proc, [&] { grid.setOperationMode(OperationMode::SingleSelect); });
        designStep(proc, [&] {
            grid.setCursorType(0);
            grid.setCursorStyle(2);
        });
        designStep(proc, [&] { grid.setSelectBlockOptions(SelectBlockNone); });
        // Row and column -1 lock every cell of the grid.
        designStep(proc, [&] {
            grid.setCol(-1);
            grid.setRow(-1);
            grid.setLock(true);
        });
    } else {
        // Entry grids stay in edit mode, and typing replaces the cell's text.
        designStep(proc, [&] { grid.setEditModePermanent(true); });
        designStep(proc, [&] { grid.setEditModeReplace(true); });
    }
    designStep(proc, [&] { grid.setNoBeep(true); });
    if (userColAction) designStep(proc, [&] { grid.setUserColAction(UserColActionSort); });
    designStep(proc, [&] { applyHeaderColours(grid); });
    designStep(proc, [&] { ApplySpreadFontSize(grid); });
    designStep(proc, [&] { grid.setDAutoCellTypes(true); });
    designStep(proc, [&] { grid.setBackColorStyle(BackColorStyle::UnderGrid); });
    designStep(proc, [&] { grid.setSelBackColor(kListSelection); });
    designStep(proc, [&] { grid.setTextTip(TextTipMode::Fixed); });
    // Only clearRows empties the grid; the corner caption is likewise written only then, and only
    // when row headers show.
    if (clearRows) designStep(proc, [&] { grid.setMaxRows(0); });
    designStep(proc, [&] { grid.setRefStyle(RefStyle::R1C1); });
    if (oddEvenColors)
        designStep(proc, [&] { grid.setOddEvenRowColor(GetOddRowColor(), kText, GetEvenRowColor(), kText); });
    designStep(proc, [&] { switchActionKeysOff(grid); });
    if (clearRows && grid.rowHeadersShow()) designStep(proc, [&] { cornerCaption(grid); });
}

// Unlike CommonSpreadDesign, no step is guarded: the first failure throws out of the design and
// leaves the later properties unset.
void CheckListSpreadDesign(SpreadSheet& grid, int editableCol, bool userColAction, bool oddEvenColors)
{
    InstallSpreadLayoutGrid();
    grid.setAppearanceStyle(0);
    grid.setNoBeep(true);
    grid.setCursorType(0);
    grid.setCursorStyle(2);
    grid.setCol(-1);
    grid.setRow(-1);
    grid.setLock(true);
    // The whole grid is locked first and then editableCol is unlocked; in the reverse order the
    // column would end up locked too.
    grid.setCol(editableCol);
    grid.setRow(-1);
    grid.setLock(false);
    grid.setBackColorStyle(BackColorStyle::UnderGrid);
    grid.setSelBackColor(kCheckListSelection);
    grid.setSelectBlockOptions(SelectBlockBlocks);
    grid.setMaxRows(0);
    grid.setRefStyle(RefStyle::R1C1);
    applyHeaderColours(grid);
    if (grid.rowHeadersShow()) cornerCaption(grid);
    grid.setTextTip(TextTipMode::Fixed);
    if (userColAction) grid.setUserColAction(UserColActionSort);
    if (oddEvenColors) grid.setOddEvenRowColor(GetOddRowColor(), kText, GetEvenRowColor(), kText);
    switchActionKeysOff(grid);
}

void SetCellTypeNumber(SpreadSheet& grid, int col, int decimals, bool vCenter, int row, bool negRed, bool hCenter)
{
    // Row -1 covers the whole column and col -1 the whole row; every type setting below applies to
    // that range.
    grid.setCol(col);
    grid.setRow(row);
    grid.setCellType(CellType::Number);
    grid.setTypeNumberDecPlaces(decimals);
    grid.setTypeNumberShowSep(true);
    grid.setTypeNumberMax(kNumberMax);
    grid.setTypeNumberMin(-kNumberMax);
    if (vCenter) grid.setTypeVAlign(VAlign::Center);
    if (hCenter) grid.setTypeHAlign(HAlign::Center);
    if (negRed) grid.setTypeNegRed(true);
}

QString GetCellText(const SpreadSheet& grid, int col, int row)
{
    // -2 stands for the active column or row. A failed read gives an empty text.
    if (col == -2) col = grid.activeCol();
    if (row == -2) row = grid.activeRow();
    QString text;
    return grid.getText(col, row, text) ? text : QString();
}

QString GetCellDisplayText(SpreadSheet& grid, int col, int row)
{
    // Unlike GetCellText, this leaves the property cursor on the cell.
    grid.setCol(col == -2 ? grid.activeCol() : col);
    grid.setRow(row == -2 ? grid.activeRow() : row);
    return grid.text();
}

void DeleteSpreadRow(SpreadSheet& grid, int& row, bool showMsg, bool shrink)
{
    // A -2 is written back into the caller's variable as the active row number.
    if (row == -2) row = grid.activeRow();
    grid.deleteRows(row, 1);
    // With shrink, MaxRows becomes dataRowCnt: 10 rows of which 8 hold data give MaxRows 8 after
    // the deletion.
    if (shrink) grid.setMaxRows(grid.dataRowCnt());
    // Only a grid that is an fpSpread widget is refreshed.
    if (auto* widget = dynamic_cast<fpSpread*>(&grid)) widget->refresh();
    if (showMsg) ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500);
}

void DeleteSpreadRow(SpreadSheet& grid, const int& row, bool showMsg, bool shrink)
{
    // A copy, so resolving -2 never reaches the caller's constant.
    int r = row;
    DeleteSpreadRow(grid, r, showMsg, shrink);
}

namespace {
template <class Setter>
void setBlock(SpreadSheet& grid, int col, int row, int col2, int row2, Setter&& set)
{
    grid.setCol(col);
    grid.setRow(row);
    grid.setCol2(col2);
    grid.setRow2(row2);
    // Block mode is on only around set(), so later property sets apply to single cells again.
    grid.setBlockMode(true);
    set();
    grid.setBlockMode(false);
}
} // namespace

void SetBlockBackColor(SpreadSheet& grid, int col, int row, int col2, int row2, Color color)
{
    setBlock(grid, col, row, col2, row2, [&] { grid.setBackColor(color); });
}

void SetBlockForeColor(SpreadSheet& grid, int col, int row, int col2, int row2, Color color)
{
    setBlock(grid, col, row, col2, row2, [&] { grid.setForeColor(color); });
}

void SetTypedDateCol(fpSpread& grid, int col)
{
    // Row -1 applies the date settings to the whole column.
    grid.setCursor(col, -1);
    grid.setTypeEditDate(true);
    grid.setDatePasteReader(
        [](const QString& text) {
            // A whole date is tried first. Otherwise a digits-only text such as "1130" goes to
            // TypedDate; any other text, or an empty TypedDate result, gives a null QString, and
            // the second callback shows the format message.
            const QString whole = PastedDate(text);
            if (!whole.isNull()) return whole;
            // The short forms are digits only, as they are typed (5, 1130, 261130).
            const QString typed = text.trimmed();
            const bool digits = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            const QString date = digits ? TypedDate(typed) : QString();
            return date.isEmpty() ? QString() : date;
        },
        [](const QString& text) { ShowDateFormatMessage(text.trimmed()); });
}
