// Grid kit: the grid options popup menu of the list grids.
#include "grid/modSpread60.h"

#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modWinApi.h"
#include "grid/FrmSprRPTCol.h"
#include "grid/GridRows.h"
#include "grid/InputBox.h"
#include "platform/spread/fpSpread.h"

#include <QStringList>
#include <cmath>

using namespace kw::spread;
using kw::grid::kGrandTotalMark;
using kw::grid::kSubTotalMark;

namespace {

// While item 06 has hidden the subtotal rows and toggleTag is set, the grid's tag holds this
// value; otherwise the tag is empty.
const QString kSubTotalHidden = QStringLiteral("subtot_hidden");
// clearAndMarkSeparators finds earlier marks by this exact value, so a row given this colour by
// any other code is also cleared to white.
constexpr Color kSeparatorMark = 65280;   // RGB(0,255,0)
constexpr Color kWhite = rgb(255, 255, 255);

// Asks until the answer is empty (nullopt: the item ends) or its number lies in lo..hi or is 0
// when zeroAllowed. Text that is no number counts as 0.
bool askNumber(const QString& prompt, const QString& title, const QString& def, double lo, double hi,
               bool zeroAllowed, QString* typed, double* number)
{
    // An answer outside the range reopens the box with the same default and shows no message, so
    // the user is asked again until the answer fits or the box comes back empty.
    for (;;) {
        const QString answer = InputBox(prompt, title, def);
        if (answer.isEmpty()) return false;
        const double n = kw::text::Val(answer);
        // With lo 8, hi 300 and zeroAllowed, "5" is refused and asked again, while "0" and "12"
        // are accepted. "abc" reads as 0, so it is accepted too and means the default.
        if ((zeroAllowed && n == 0) || (n >= lo && n <= hi)) {
            *typed = answer;
            *number = n;
            return true;
        }
    }
}

void setRowHeights(fpSpread& grid, double n)
{
    // The header row 0 is set two units taller than the height given for -1, so 20 gives 22.
    grid.setRowHeight(-1, n);
    grid.setRowHeight(0, n + 2);
}

void setFontSizes(fpSpread& grid, double n)
{
    // The font size is set with the pointer at column -1 and row -1, then again at row 0 for the
    // header row. The pointer stays on row 0 afterwards.
    grid.setCol(-1);
    grid.setRow(-1);
    grid.setFontSize(n);
    grid.setRow(0);
    grid.setFontSize(n);
}

void clearAndMarkSeparators(fpSpread& grid, int n)
{
    // The first pass turns old marks back to white, so a new interval leaves no stale marks. The
    // second pass paints every n-th row: n = 5 on 12 rows marks rows 5 and 10.
    const int rows = grid.maxRows();
    for (int r = 1; r <= rows; ++r) {
        grid.setCol(-1);
        grid.setRow(r);
        // Only rows still in the mark colour are reset; any other back colour is kept.
        if (grid.backColor() == kSeparatorMark) grid.setBackColor(kWhite);
    }
    for (int r = n; r <= rows; r += n) {
        grid.setCol(-1);
        grid.setRow(r);
        grid.setBackColor(kSeparatorMark);
    }
    grid.refresh();
}

// Item 06 on the list grid: every subtotal row takes the new hidden state.
void setSubtotalRowsHidden(fpSpread& grid, bool hidden)
{
    // Redraw stays off during the loop. The active cell is moved to 1,1 before drawing resumes.
    grid.setReDraw(false);
    for (int r = 1; r <= grid.maxRows(); ++r) {
        // Subtotal rows are recognised by the tag that InsertSubTotalRows writes into the header
        // cell (column 0).
        if (grid.cellTagAt(0, r) != kSubTotalMark) continue;
        grid.setRow(r);
        grid.setRowHidden(hidden);
    }
    grid.setActiveCell(1, 1);
    grid.setReDraw(true);
}

// Item 06 on a second grid: subtotal rows flip their hidden state.
void invertSubtotalRows(fpSpread& grid)
{
    grid.setReDraw(false);
    for (int r = 1; r <= grid.maxRows(); ++r) {
        if (grid.cellTagAt(0, r) != kSubTotalMark) continue;
        grid.setRow(r);
        // Each row flips on its own, not to the first grid's new state, so a second grid that was
        // out of step with the first stays out of step.
        grid.setRowHidden(!grid.rowHidden());
    }
    grid.setActiveCell(1, 1);
    grid.setReDraw(true);
}

// Item 07: detail rows flip their hidden state, subtotal and total rows are shown.
void toggleDetailRows(fpSpread& grid)
{
    grid.setReDraw(false);
    for (int r = 1; r <= grid.maxRows(); ++r) {
        const QString mark = grid.cellTagAt(0, r);
        grid.setRow(r);
        // Total and subtotal rows are always shown. A second call therefore brings the detail rows
        // back, and the totals stay visible throughout.
        if (mark != kGrandTotalMark && mark != kSubTotalMark) grid.setRowHidden(!grid.rowHidden());
        else grid.setRowHidden(false);
    }
    grid.setActiveCell(1, 1);
    grid.setReDraw(true);
}

} // namespace

void ShowSpreadPopupMenu(QWidget* form, fpSpread& grid, bool allowReportCols, const QString& iniKey,
                         bool allowShortcutList, bool allowSubtotal, bool hasSecondGrid, fpSpread* secondGrid,
                         bool useIndex, bool toggleTag)
{
    InstallSpreadLayoutGrid();
    // When hasTotalRow is false, secondGrid is ignored even if it is given. Every branch below
    // reaches the second grid only through this pointer.
    fpSpread* second = hasSecondGrid ? secondGrid : nullptr;

    QStringList items;
    items << QStringLiteral("08구분선 표시");
    // The row-number width item (09) is offered only while row headers are shown. The switch below
    // uses the two-digit prefixes as case numbers.
    if (grid.rowHeadersShow()) items << QStringLiteral("09그리드 줄번호 넓이 변경");
    items << QStringLiteral("-") << QStringLiteral("01그리드 【줄높이】변경") << QStringLiteral("02【글자크기】       변경");
    items << QStringLiteral("-") << QStringLiteral("03폼 및 그리드 설정【초기화】");
    if (allowReportCols) items << QStringLiteral("-") << QStringLiteral("04【보고서】용 칼럼 설정");
    // The shortcut list needs both flags, so it never appears without the report-column item.
    if (allowReportCols && allowShortcutList) items << QStringLiteral("-") << QStringLiteral("05시트내 【단축키】 목록");
    if (allowSubtotal)
        items << QStringLiteral("-") << QStringLiteral("06【소계】숨김/보기") << QStringLiteral("07【소계만】보기/해제");
    items << QStringLiteral("-") << QStringLiteral("00메    뉴      닫    기");

    switch (ShowPopupMenu(form, items)) {
    case 1: {   // row height
        // The value is truncated only for the default shown in the box. n is compared with the
        // untruncated value, so a current 12.75 and a typed 12 still count as a change.
        const double current = grid.rowHeight(-1);
        QString typed;
        double n = 0;
        if (!askNumber(QStringLiteral("변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~300, 0:기본값)"),
                       QStringLiteral("그리드의 줄높이 변경"), QString::number(std::trunc(current)), 8, 300, true,
                       &typed, &n))
            return;
        if (n == current) return;
        // 0 is never set as a height: ApplySpreadFontSize restores the default look instead. The
        // typed "0" is still saved, so the stored setting records the default.
        if (n != 0) setRowHeights(grid, n);
        else ApplySpreadFontSize(grid);
        // The saved value is the typed text, not the number n.
        SaveSpreadIni_Gn(form, &grid, QStringLiteral("RowHeight"), typed, iniKey, useIndex);
        // The second grid gets the same value without a second prompt, and its setting is saved
        // under its own grid.
        if (second) {
            if (n != 0) setRowHeights(*second, n);
            else ApplySpreadFontSize(*second);
            SaveSpreadIni_Gn(form, second, QStringLiteral("RowHeight"), typed, iniKey, useIndex);
        }
        break;
    }
    case 2: {   // font size
        // The current font size is read from cell 1,1, and that value stands for the whole grid.
        grid.setCol(1);
        grid.setRow(1);
        const double current = grid.fontSize();
        QString typed;
        double n = 0;
        if (!askNumber(QStringLiteral("변경할 글자의 크기를 입력하세요.(입력범위: 8~60, 0:기본값)"),
                       QStringLiteral("그리드내 글자크기 변경"), QString::number(std::trunc(current)), 8, 60, true,
                       &typed, &n))
            return;
        if (n == current) return;
        if (n != 0) setFontSizes(grid, n);
        else ApplySpreadFontSize(grid);
        SaveSpreadIni_Gn(form, &grid, QStringLiteral("FontSize"), typed, iniKey, useIndex);
        if (second) {
            if (n != 0) setFontSizes(*second, n);
            else ApplySpreadFontSize(*second);
            SaveSpreadIni_Gn(form, second, QStringLiteral("FontSize"), typed, iniKey, useIndex);
        }
        break;
    }
    case 3: {   // reset the window's layout
        const QString question = QStringLiteral("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\r\n\r\n"
                                                ", 줄높이, 글자크기등이 모두 초기화 됩니다.\r\n\r\n"
                                                "초기화 하시겠습니까?");
        if (AskYesNo(question, QString(), true) != 6) return;
        // This removes the stored settings for this form and key. Only the first grid's font is
        // reapplied; the message asks the user to reopen the window for the rest.
        DelFormIni(kw::ui::FormName(form) + iniKey);
        ApplySpreadFontSize(grid);
        ShowInfo(QStringLiteral("초기화를 완료하였습니다.\r\n\r\n"
                                "현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다."));
        break;
    }
    case 4: {   // report columns
        // The chooser's parent is the form's top-level window, or none when form is null.
        FrmSprRPTCol chooser(form ? form->window() : nullptr);
        chooser.SetParam(form, &grid);
        chooser.exec();
        break;
    }
    case 5:
        ShowSpreadShortcutList(grid);
        break;
    case 6: {   // hide or show subtotal rows
        bool hide = true;
        if (toggleTag) {
            // With toggleTag, the tag stores the state, so each use switches between hiding and
            // showing. Without it, item 06 always hides.
            hide = grid.tag() != kSubTotalHidden;
            grid.setTag(hide ? kSubTotalHidden : QString());
        }
        setSubtotalRowsHidden(grid, hide);
        if (second) {
            // The second grid copies the tag but flips each subtotal row itself rather than taking
            // hide.
            if (toggleTag) second->setTag(grid.tag());
            invertSubtotalRows(*second);
        }
        break;
    }
    case 7:     // subtotals only, or all rows again
        toggleDetailRows(grid);
        if (second) toggleDetailRows(*second);
        break;
    case 8: {   // separator mark every n rows
        const QString prompt = QStringLiteral("몇줄마다 구분선을 표시하시겠습니까?\r\n\r\n가능범위: 2 ~ 10000");
        QString def = QStringLiteral("5");
        int n = 0;
        // Unlike askNumber, this loop explains each refusal and offers the refused text as the
        // next default.
        for (;;) {
            const QString answer = InputBox(prompt, QString(), def);
            if (answer.isEmpty()) return;
            double v = 0;
            if (!kw::text::IsNumericText(answer, &v)) {
                ShowInfo(QStringLiteral("입력값이 숫자가 아닙니다. 다시 입력해 주십시요."));
                def = answer;
                continue;
            }
            // The number is rounded before the range check: 2.4 becomes 2 and is accepted, while
            // 1.4 becomes 1 and is refused.
            n = int(std::lround(v));
            if (n < 2 || n > 10000) {
                ShowInfo(QStringLiteral("입력값이 범위를 벗어났습니다. 다시 입력해 주십시요."));
                def = answer;
                continue;
            }
            break;
        }
        clearAndMarkSeparators(grid, n);
        if (second) clearAndMarkSeparators(*second, n);
        break;
    }
    case 9: {   // width of the row-number column
        // Column 0 holds the row numbers. Zero is not allowed here, so only 1 to 9 pass.
        const double current = grid.colWidth(0);
        QString typed;
        double n = 0;
        if (!askNumber(QStringLiteral("변경할 그리드의 줄번호 넓이를 입력하세요.(입력범위: 1~9)"),
                       QStringLiteral("그리드 줄번호 넓이 변경"), QString::number(std::trunc(current)), 1, 9, false,
                       &typed, &n))
            return;
        if (n == current) return;
        // Unlike items 01 and 02, the new width is not saved through SaveSpreadIni_Gn.
        grid.setColWidth(0, n);
        if (second) second->setColWidth(0, n);
        break;
    }
    default:    // 0: closed or the closing entry
        break;
    }
}
