/*
 * Shows one employee's personnel details as tabbed grids, with one grid per tab and one row per
 * record of that tab's table. Each grid's hidden last column holds the record code, and its bottom
 * row is always an empty entry row. SetCode stores the employee and selects the remembered tab;
 * tabChanged saves the tab index to the settings and reloads the grid through LoadDetailTab. At
 * the start of a cell edit onEditMode keeps the old text; at the end it checks the value and hands
 * it to SaveDetailCell, which inserts from the entry row or updates an existing record. RecDelete
 * deletes the active row's record and rebuilds the entry row.
 */
#include "staff/ui/frmStaffDetail.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modDate2.h"
#include "core/ui/WaitCursor.h"
#include "platform/db/DbError.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modSpread60.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffDetail.h"
#include "staff/modPhone.h"
#include "staff/ui/StaffUi.h"
#include "staff/ui/frmUseField.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace kw::staff;
using kw::spread::fpSpread;

namespace {
// Settings section and key under which the last used tab index is kept: SetCode reads it and
// tabChanged writes it on every tab change.
const QString kConfig = QStringLiteral("Config");
const QString kTabIndex = QStringLiteral("MEMBER_TABINDEX");
} // namespace

frmStaffDetail::frmStaffDetail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStaffDetail"));
    setWindowTitle(QStringLiteral("사원상세현황"));
    // Closing the sheet also deletes it, with its grids.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setFixedSize(1000, 520);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto* strip = new QHBoxLayout;
    btnUser = ui::Button(QStringLiteral("btnUser"), QStringLiteral("사용자정의설정        "), this);
    btnRecDel = ui::Button(QStringLiteral("btnRecDel"), QStringLiteral("내역삭제 F4    "), this);
    btnRecDel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    btnClose = ui::Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), this);
    strip->addWidget(btnUser);
    strip->addStretch(1);
    strip->addWidget(btnRecDel);
    strip->addWidget(btnClose);
    root->addLayout(strip);
    tabDetail = new QTabWidget(this);
    tabDetail->setObjectName(QStringLiteral("tabDetail"));
    for (int t = 0; t < kDetailTabCount; ++t) {
        auto* panel = new QWidget(tabDetail);
        // Panel names skip 1: tab 0 is pnlTab_0, tab 1 is pnlTab_2, tab 2 is pnlTab_3, and so on.
        panel->setObjectName(QStringLiteral("pnlTab_%1").arg(t == 0 ? 0 : t + 1));
        auto* lay = new QVBoxLayout(panel);
        lay->setContentsMargins(0, 0, 0, 0);
        spList[t] = new fpSpread(panel);
        spList[t]->setObjectName(QStringLiteral("spList_%1").arg(t));
        lay->addWidget(spList[t]);
        tabDetail->addTab(panel, DetailTabAt(t).caption);
        fpSpread* g = spList[t];
        // Each grid forwards its edit events with its own tab index, so the one handler knows
        // which tab's columns and table apply.
        connect(g, &fpSpread::editMode, this,
                [this, t](int c, int r, int m, bool ch) { onEditMode(t, c, r, m, ch); });
        // F4 inside a grid is consumed (key set to 0) and deletes the active row; every other key
        // goes to the shared grid shortcut handler.
        connect(g, &fpSpread::keyDown, this, [this, g](int& key, int shift) {
            if (key == kw::spread::vbKeyF4) {
                key = 0;
                RecDelete();
                return;
            }
            SpreadShortcutKeyDown(*g, key, shift);
        });
        // Key 13 (Enter) is noted here; onEditMode clears the flag when an edit starts and reads
        // it when the edit ends to tell an Enter finish from a click away.
        connect(g, &fpSpread::keyPress, this, [this](int& key) {
            if (key == 13) m_EnterKey = true;
        });
        connect(g, &fpSpread::rightClick, this, [this, g](int type, int, int, int, int) {
            if (type == 2) ShowSpreadPopupMenu(this, *g, false, QString(), false, true);
        });
    }
    root->addWidget(tabDetail, 1);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(btnRecDel, &QPushButton::clicked, this, &frmStaffDetail::RecDelete);
    connect(btnUser, &QPushButton::clicked, this, [this] { ShowModalForm(new frmUseField(this), this); });
    // While SetCode switches tabs the signal is ignored. SetCode calls tabChanged itself, because
    // setCurrentIndex emits nothing when the index is already current, and a second load would
    // repeat the query.
    connect(tabDetail, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_settingCode) tabChanged(tab);
    });

    // The order matters: InitDetailSpreads writes every tab's headers from its definition, then
    // UserInitSpread overwrites columns 1 to 10 of tab 0 with the user's own captions.
    InitFormStyle(this, true);
    InitDetailSpreads();
    UserInitSpread();
}

void frmStaffDetail::InitDetailSpreads()
{
    for (int t = 0; t < kDetailTabCount; ++t) {
        const DetailTab& tab = DetailTabAt(t);
        fpSpread* g = spList[t];
        CommonSpreadDesign(*g, false, true, false, true, true);
        // The column count ends at the code column, the grid's last column, which is hidden below.
        g->setMaxCols(tab.codeColumn());
        g->setColWidth(0, t == 0 ? 11.33 : 8);
        for (int c = 1; c <= tab.columns.size(); ++c) {
            const DetailColumn& col = tab.columns[c - 1];
            g->setText(c, 0, col.header);
            if (col.width > 0) g->setColWidth(c, col.width);
            switch (col.kind) {
            case DetailKind::Number: SetCellTypeNumber(*g, c, 0, true, -1, true, false); break;
            case DetailKind::Money: SetCellTypeNumber(*g, c, g_lAmountDecimals, false, -1, true, false); break;
            case DetailKind::Date:
                // Typed in short forms the edit's end reads; a date pasted or dropped is read as
                // typing it is and replaces it.
                SetTypedDateCol(*g, c);
                break;
            case DetailKind::List:
                // The column is made current (row -1) before the cell-type calls, which act on
                // that position.
                g->setCursor(c, -1);
                g->setCellType(kw::spread::CellType::ComboBox);
                // The "together" column offers only 동거 or 비동거 and can't be typed into; other list
                // columns offer the schooling states and stay editable.
                g->setTypeComboBoxList(col.field == QLatin1String("together") ? QStringLiteral("동거\t비동거\t")
                                                                               : QStringLiteral("졸업\t재학\t중퇴\t퇴학\t"));
                if (col.field == QLatin1String("together")) g->setTypeComboBoxEditable(false);
                break;
            default: break;
            }
        }
        // The code column is headed "code" and hidden; GetRowCode reads it and SaveDetailCell
        // writes it after an insert.
        g->setText(tab.codeColumn(), 0, QStringLiteral("code"));
        g->setCursor(tab.codeColumn(), -1);
        g->setColHidden(true);
        // A date column shows a whole date ("2015-03-02") whatever the font makes of its designed width.
        g->setMaxRows(1);
        for (int c = 1; c <= tab.columns.size(); ++c) {
            if (tab.columns[c - 1].kind != DetailKind::Date) continue;
            g->setText(c, 1, QStringLiteral("2000-12-31"));
            WidenColToRows(*g, c, {1});
            g->setText(c, 1, QString());
        }
        g->setMaxRows(0);
    }
}

void frmStaffDetail::UserInitSpread()
{
    QStringList captions;
    try {
        captions = LoadUserCaptions();
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
    // If the caption load fails, captions stays empty and each of the ten columns still takes
    // whatever UserCaptionShown gives for that empty list.
    for (int i = 0; i < 10; ++i) spList[0]->setText(i + 1, 0, UserCaptionShown(captions, i));
}

void frmStaffDetail::SetCode(long iParam)
{
    m_lStaffCode = iParam;
    int tab = int(kw::text::Val(kw::settings::GetSetting(g_sAppTitle, kConfig, kTabIndex, QStringLiteral("0"))));
    // A stored index outside the tabs falls back to the first tab: with nine tabs a stored "12"
    // opens tab 0.
    if (tab < 0 || tab >= kDetailTabCount) tab = 0;
    m_settingCode = true;
    tabDetail->setCurrentIndex(tab);
    m_settingCode = false;
    tabChanged(tab);
}

void frmStaffDetail::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show places the focus; a later show (after a restore) leaves the focus where
    // the clerk left it.
    if (m_shown) return;
    m_shown = true;
    // The keys start in the grid of the tab shown, where the clerk types, not on a button.
    spList[m_iTab]->setFocus(Qt::OtherFocusReason);
}

void frmStaffDetail::tabChanged(int tab)
{
    m_iTab = tab;
    kw::settings::SaveSetting(g_sAppTitle, kConfig, kTabIndex, QString::number(tab));
    LoadDetailTab(tab);
}

void frmStaffDetail::LoadDetailTab(int tab)
{
    // The wait cursor lasts for the whole query, until this method returns.
    kw::ui::WaitCursor wait;
    fpSpread* g = spList[tab];
    // Redrawing is off while the grid is emptied and refilled. If the query fails, rows stays
    // empty, so the grid ends with only its entry row.
    g->setReDraw(false);
    g->setMaxRows(0);
    QList<QStringList> rows;
    try {
        rows = LoadDetailRows(tab, m_lStaffCode);
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
    g->setMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g->setText(c + 1, r + 1, rows[r][c]);
    // The entry row is added after the data, so the row numbered maxRows() is always the entry
    // row; onEditMode relies on this.
    AddEntryRow(tab);
    g->setReDraw(true);
}

long frmStaffDetail::GetRowCode(int tab, int row) const
{
    const fpSpread* g = spList[tab];
    if (g->maxRows() == 0) return 0;
    // The hidden code cell is read as a number and rounded; the entry row's empty code cell is how
    // an unsaved row is told apart.
    return long(std::llround(kw::text::Val(g->cellText(DetailTabAt(tab).codeColumn(), row))));
}

void frmStaffDetail::AddEntryRow(int tab) { spList[tab]->setMaxRows(spList[tab]->maxRows() + 1); }

void frmStaffDetail::RecDelete()
{
    fpSpread* g = spList[m_iTab];
    // A single row is only the entry row, so there is no record to delete.
    if (g->maxRows() == 1) {
        ShowInfo(QStringLiteral("삭제할 자료가 없습니다.   "));
        return;
    }
    const long code = GetRowCode(m_iTab, g->activeRow());
    // Code 0 means the active row is the entry row or has no stored record yet.
    if (code == 0) {
        ShowInfo(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        SafeSetFocus(g);
        return;
    }
    // Row mode highlights the whole row while the question is shown; every path below sets the
    // mode back to Normal.
    g->setOperationMode(kw::spread::OperationMode::RowMode);
    if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), false) != 6) {
        SafeSetFocus(g);
        g->setOperationMode(kw::spread::OperationMode::Normal);
        return;
    }
    try {
        // DeleteDetailRow returns the number of records removed; zero leaves the grid as it was
        // and shows a warning.
        if (DeleteDetailRow(m_iTab, code) > 0) {
            int row = g->activeRow();
            DeleteSpreadRow(*g, row, true, true);
            // After the row is removed the grid is cut to its data rows and one entry row is added
            // back, so the bottom row stays the entry row.
            g->setMaxRows(g->dataRowCnt());
            AddEntryRow(m_iTab);
        } else {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제할 수 없습니다.").arg(code));
        }
    } catch (const kw::db::DbException& e) {
        ui::ShowDbError(e);
        ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제할 수 없습니다.").arg(code));
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("RecDelete"), objectName(), QStringLiteral("Form"));
    }
    g->setOperationMode(kw::spread::OperationMode::Normal);
    g->refresh();
    SafeSetFocus(g);
}

void frmStaffDetail::RequireFirstColumn(int tab)
{
    const DetailTab& t = DetailTabAt(tab);
    // Only tabs that need their first column filled before anything else are affected.
    if (!t.requiresFirst()) return;
    fpSpread* g = spList[tab];
    ShowInfo(t.firstMessage);
    // The text just typed is cleared and the cursor sent to column 1 of the same row, where the
    // record has to start.
    g->setText(g->activeCol(), g->activeRow(), QString());
    SafeSetFocus(g);
    g->setActiveCell(1, g->activeRow());
}

bool frmStaffDetail::SaveDetailCell(int tab, long& code, int column, int row, const QString& text, int mode)
{
    const DetailTab& t = DetailTabAt(tab);
    fpSpread* g = spList[tab];
    long n = 0;
    try {
        // Mode 1 inserts the whole entry row: each cell is taken from the grid, except the saved
        // column, which takes the new text.
        if (mode == 1) {
            QStringList cells;
            for (int c = 1; c <= t.columns.size(); ++c) cells << (c == column ? text : g->cellText(c, row));
            const long newCode = InsertDetailRow(tab, m_lStaffCode, column, cells);
            if (newCode > 0) {
                // The new code goes into code and into the hidden column, so later edits on this
                // row update this record instead of inserting again.
                code = newCode;
                g->setText(t.codeColumn(), row, QString::number(code));
                // The new row shows what was stored: an empty 동거여부 is stored as 동거.
                for (int c = 1; c <= t.columns.size(); ++c)
                    if (t.columns[c - 1].field == QLatin1String("together") && g->cellText(c, row).isEmpty())
                        g->setText(c, row, QStringLiteral("동거"));
                return true;
            }
        } else {
            // An update returns false even when it succeeds; only the insert path's true is read
            // by onEditMode, to add a new entry row.
            n = UpdateDetailCell(tab, code, column, text);
            if (n > 0) return false;
        }
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
    // Reached when an insert gives no code, an update changes no record, or the database throws.
    ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

void frmStaffDetail::onEditMode(int tab, int col, int row, int mode, bool changed)
{
    fpSpread* g = spList[tab];
    // Mode 1 is the start of an edit: the current text is kept for restoring, and the Enter flag
    // is cleared.
    if (mode == 1) {
        m_OldText = g->cellText(col, row);
        m_EnterKey = false;
        return;
    }
    QString s = g->cellText(col, row);
    // An edit that changed nothing is dropped, unless it ended with Enter on an empty cell, which
    // still goes through the required-column checks.
    if (!changed && !(s.isEmpty() && m_EnterKey)) return;
    const DetailTab& t = DetailTabAt(tab);
    // The entry row is the grid's last row, because AddEntryRow always adds it at the bottom.
    const bool entryRow = row == g->maxRows();
    // value() gives a default column for an index outside the list (such as the hidden code
    // column), instead of reading past the end.
    const DetailKind kind = t.columns.value(col - 1).kind;
    // On tabs whose first column is required, emptying that cell is refused: the old text comes
    // back and the edit stays in the cell.
    if (col == 1 && t.requiresFirst()) {
        if (s.isEmpty()) {
            ShowInfo(t.requiredMessage);
            g->setText(col, row, m_OldText);
            g->refuseEdit(col, row);
            return;
        }
    } else if (entryRow && t.requiresFirst()) {
        RequireFirstColumn(tab);
        return;
    } else if (kind == DetailKind::Date) {
        // MyFormatDate rewrites s in its stored form, or fails. The formatted text is written back
        // so the grid shows what is saved.
        if (!MyFormatDate(s)) {
            // The date is typed again in its own cell, however the edit ended: the key's or the
            // click's move would take the correction into the next column.
            g->setText(col, row, m_OldText);
            g->refuseEdit(col, row);
            return;
        }
        g->setText(col, row, s);
    } else if (kind == DetailKind::Phone) {
        // Phone numbers are reformatted before saving, and the grid shows the formatted form.
        s = FormatPhoneNumber(s);
        g->setText(col, row, s);
    } else if (col == int(t.columns.size())) {
        // Enter in the last data column goes on to column 1 of the next row.
        if (m_EnterKey) g->setActiveCell(1, row + 1);
    }
    // An empty cell that was already empty has nothing to store.
    if (s == m_OldText && s.isEmpty()) return;
    if (entryRow) {
        long code = 0;
        // An entry-row save that inserted a record gets a fresh entry row under it.
        if (SaveDetailCell(tab, code, col, row, s, 1)) AddEntryRow(tab);
    } else {
        // Other rows update the record whose code is in their hidden column.
        long code = GetRowCode(tab, row);
        SaveDetailCell(tab, code, col, row, s, 2);
    }
}

void frmStaffDetail::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // F4 reaches here when the focus is outside a grid (a grid consumes its own F4), so it deletes
    // on the current tab's grid as well.
    if (e->key() == Qt::Key_F4) {
        RecDelete();
        return;
    }
    QDialog::keyPressEvent(e);
}
