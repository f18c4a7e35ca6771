/*
 * Edits one code table in a grid typed in place. Stored entries have the name in column 1, the
 * memo in column 2 and the code (and divid) in hidden columns. The last row is an empty entry row.
 * onEditMode writes when an edit ends: a name on the entry row inserts, and a name or memo
 * elsewhere updates. F4 or the delete button removes the active row after an in-use check and a
 * confirmation. frmStation, frmPromotion and frmGubun differ only in table definition and texts.
 */
#include "staff/ui/frmCodeRegister.h"
#include "core/modGlobal.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMainMy_Function.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "core/ui/WaitCursor.h"
#include "grid/modSpread60.h"
#include "platform/db/DbError.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffCommon.h"
#include "staff/ui/StaffUi.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kw::staff {

using kw::spread::fpSpread;

frmCodeRegister::frmCodeRegister(const CodeTableDef& def, const CodeRegisterTexts& texts, QWidget* parent)
    : QDialog(parent), m_def(def), m_texts(texts)
{
    setObjectName(texts.formName);
    setWindowTitle(texts.caption);
    // The dialog deletes itself when closed, so callers hold it only through a guarded pointer or
    // not at all.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setFixedSize(430, 420);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    root->addWidget(spList, 1);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    btnDelete = ui::Button(QStringLiteral("btnDelete"), QStringLiteral("삭제 F4"), this);
    btnDelete->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    btnClose = ui::Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), this);
    strip->addWidget(btnDelete);
    strip->addWidget(btnClose);
    root->addLayout(strip);

    connect(btnDelete, &QPushButton::clicked, this, &frmCodeRegister::RecDelete);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(spList, &fpSpread::editMode, this, &frmCodeRegister::onEditMode);
    connect(spList, &fpSpread::keyDown, this, &frmCodeRegister::onKeyDown);
    connect(spList, &fpSpread::keyPress, this, &frmCodeRegister::onKeyPress);
    // F4 deletes from anywhere in the window, not only while the grid has focus.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::WindowShortcut);
    connect(f4, &QShortcut::activated, this, &frmCodeRegister::RecDelete);

    InitFormStyle(this, true);
    // The grid: typed in place, with the entry row, the hidden code column (and divid).
    CommonSpreadDesign(*spList, false, true, true, true, true);
    spList->setMaxCols(m_def.hasDivid ? 4 : 3);
    spList->setText(1, 0, texts.nameHeader);
    spList->setText(2, 0, QStringLiteral("메모"));
    spList->setText(3, 0, QStringLiteral("CODE"));
    spList->setColWidth(1, 30);
    spList->setColWidth(2, 18.5);
    spList->setCursor(3, -1);
    spList->setColHidden(true);
    if (m_def.hasDivid) {
        spList->setCursor(4, -1);
        spList->setColHidden(true);
    }
    RefreshSheet();
}

// The entry row and any row not yet stored have an empty code cell and give 0.
long frmCodeRegister::rowCode(int row) const
{
    const QString t = spList->cellText(codeCol(), row);
    return t.isEmpty() ? 0 : t.toLong();
}

bool frmCodeRegister::NameOnly(const QString& name, long rowCode)
{
    return CodeNameFree(m_def, name, rowCode);
}

// Reloads every row and keeps the cursor on its old row when that row still exists. With the
// cursor on row 5 and three rows loaded, it goes to row 1; with none loaded, it is left unset. A
// failed load shows its box and leaves only the entry row.
void frmCodeRegister::RefreshSheet()
{
    kw::ui::WaitCursor wait;
    spList->setReDraw(false);
    const int oldRow = spList->activeRow();
    const int oldCol = spList->activeCol();
    spList->setMaxRows(0);
    QList<CodeRow> rows;
    try {
        rows = LoadCodeRows(m_def);
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
    spList->setMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        spList->setText(codeCol(), r, QString::number(rows[i].code));
        spList->setText(1, r, rows[i].name);
        spList->setText(2, r, rows[i].memo);
        if (m_def.hasDivid) spList->setText(4, r, rows[i].divid);
    }
    if (oldRow > rows.size() || oldRow < 1) {
        if (!rows.isEmpty()) spList->setActiveCell(qMax(1, oldCol), 1);
    } else {
        spList->setActiveCell(qMax(1, oldCol), oldRow);
    }
    AddEntryRow();
    spList->setReDraw(true);
}

// After a refresh or a delete, maxRows counts one row beyond the stored entries.
void frmCodeRegister::AddEntryRow() { spList->setMaxRows(spList->maxRows() + 1); }

void frmCodeRegister::rejectName(int row, const QString& name)
{
    ShowInfo(QStringLiteral("%1 [%2]는(은) 이미 등록되어있습니다.").arg(m_texts.nameWord, name));
    spList->setText(1, row, QString());
    // The cursor stays on the name, where the name is typed again: the move that ended the edit
    // (Enter's to the memo, where a retyped name would replace the memo) is not made.
    spList->refuseEdit(1, row);
}

// Runs when a name is ended on the entry row. A duplicate is refused before any write. Otherwise
// the row's memo (and divid) are stored with it and the new code goes to the hidden column,
// turning the entry row into a stored row. A code of 0 or less returns false without a message, so
// no new entry row is added.
bool frmCodeRegister::InsertCodeRow(const QString& name)
{
    const int row = spList->activeRow();
    try {
        if (!NameOnly(name)) {
            rejectName(row, name);
            return false;
        }
        const long code = kw::staff::InsertCodeRow(m_def, name, spList->cellText(2, row),
                                                   m_def.hasDivid ? spList->cellText(4, row) : QString());
        if (code <= 0) return false;
        spList->setText(codeCol(), row, QString::number(code));
        return true;
    } catch (const kw::db::DbException& e) {
        ui::ShowDbError(e);
        return false;
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."));
        return false;
    }
}

// Writes the row's current name, memo and divid cells, not the name argument. The argument only
// decides the duplicate check, and memo edits pass it empty to skip that check. Only one changed
// row counts as success; any other count shows, for example, "직급코드[12]에 해당하는 자료를 찾을 수 없습니다.".
bool frmCodeRegister::UpdateCodeRow(long code, const QString& name)
{
    const int row = spList->activeRow();
    try {
        if (code == -1) {
            ShowWarning(QStringLiteral("분류코드 정의 오류입니다."));
            return false;
        }
        // The row's own name is no conflict: a rename that only changes letter case goes through.
        if (!name.isEmpty() && !NameOnly(name, code)) {
            rejectName(row, name);
            return false;
        }
        const long n = kw::staff::UpdateCodeRow(m_def, code, spList->cellText(1, row), spList->cellText(2, row),
                                                m_def.hasDivid ? spList->cellText(4, row) : QString());
        if (n == 1) return true;
        ShowWarning(QStringLiteral("%1%2]에 해당하는 자료를 찾을 수 없습니다.").arg(m_texts.notFoundStart).arg(code));
        return false;
    } catch (const kw::db::DbException& e) {
        ui::ShowDbError(e);
        ShowWarning(QStringLiteral("%1%2]에 해당하는 자료를 찾을 수 없습니다.").arg(m_texts.notFoundStart).arg(code));
        return false;
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
        return false;
    }
}

// A code still used by staff is refused before the question, and any answer other than 6 cancels.
// After a delete, the entry row is restored. The grid is refreshed and refocused on every path
// that reaches the end.
bool frmCodeRegister::DeleteCodeRow(long code)
{
    bool ok = false;
    try {
        if (CodeInUse(m_def, code)) {
            ShowInfo(QStringLiteral("해당 데이터가 「사원정보」에서 사용중이기 때문에 삭제할 수 없습니다."));
            return false;
        }
        if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), false) != 6) {
            SafeSetFocus(spList);
            return false;
        }
        if (kw::staff::DeleteCodeRow(m_def, code) > 0) {
            int row = spList->activeRow();
            DeleteSpreadRow(*spList, row, true, true);
            spList->setMaxRows(spList->dataRowCnt());
            AddEntryRow();
            ok = true;
        } else {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제 할 수 없습니다.").arg(code));
        }
    } catch (const kw::db::DbException& e) {
        SetErr(e);
        // errFail raised by the delete is reported as the entry being in use.
        if (e.number() == kw::db::errFail)
            ShowInfo(QStringLiteral("해당 분류의 자료가 사용되고 있어 삭제할 수 없습니다."));
        else
            ShowError(QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다."));
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다."));
    }
    spList->refresh();
    SafeSetFocus(spList);
    return ok;
}

void frmCodeRegister::RecDelete()
{
    const int row = spList->activeRow();
    // Row 0 is the header and row maxRows the entry row; neither holds a stored entry.
    if (row < 1 || row >= spList->maxRows()) {
        ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
    } else {
        DeleteCodeRow(rowCode(row));
    }
    SafeSetFocus(spList);
}

// Mode 1 is the start of an edit: it keeps the name to put back and clears the Enter flag. At the
// end nothing happens unless the text changed or Enter ended the edit. An empty name is refused
// and restored even when unchanged, so Enter on the blank entry row asks for a name.
void frmCodeRegister::onEditMode(int col, int row, int mode, bool changed)
{
    if (mode == 1) {
        m_sOldName = spList->cellText(1, row);
        m_bEnter = false;
        return;
    }
    if (!changed && !m_bEnter) return;
    const bool entryRow = row == spList->maxRows();
    if (col == 1) {
        const QString name = spList->cellText(1, row);
        if (name.isEmpty()) {
            ShowInfo(QStringLiteral("%1을 입력하지 않았습니다.").arg(m_texts.nameWord));
            spList->setText(1, row, m_sOldName);
            spList->refuseEdit(1, row);
            return;
        }
        if (!changed) return;
        if (entryRow) {
            if (InsertCodeRow(name)) AddEntryRow();
        } else if (!UpdateCodeRow(rowCode(row), name)) {
            spList->setText(1, row, m_sOldName);
            spList->refuseEdit(1, row);
        }
    } else if (col == 2) {
        // A memo on the entry row is not stored, since the row gets a code only when its name is
        // inserted.
        if (entryRow) {
            ShowInfo(QStringLiteral("%1을 먼저 입력하셔야 합니다.").arg(m_texts.nameWord));
            return;
        }
        if (changed) UpdateCodeRow(rowCode(row), QString());
        // Enter on a memo moves to the next row's name, which after the last stored row is the
        // entry row.
        if (m_bEnter) spList->setActiveCell(1, row + 1);
    }
}

void frmCodeRegister::onKeyDown(int& keyCode, int shift)
{
    // Down without Shift first puts the cursor on its row's name column, so the grid's move down
    // lands on the next row's name.
    if (keyCode == kw::spread::vbKeyDown && shift == 0) spList->setActiveCell(1, spList->activeRow());
    // Esc is the window's before the grid's: it closes at once unless a cell holds typed text not
    // yet ended, which that Esc takes back first (the cell shows what it held, nothing is stored).
    if (keyCode == kw::spread::vbKeyEscape && !typingInCell()) {
        keyCode = 0;
        close();
    }
}

bool frmCodeRegister::typingInCell() const
{
    // A cell in edit whose text still equals its stored text counts as not typing, so Esc closes.
    return spList->isEditing() && spList->editText() != spList->cellText(spList->activeCol(), spList->activeRow());
}

void frmCodeRegister::onKeyPress(int& keyAscii)
{
    // Key 13 is Enter; the flag lets onEditMode act on an edit that Enter ended without a change.
    if (keyAscii == 13) m_bEnter = true;
}

void frmCodeRegister::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCodeRegister::closeEvent(QCloseEvent* e)
{
    // Only when OpenCodeRegister was given an editor's combo. If the entry the combo showed was
    // deleted here, findData gives -1 and no entry is selected.
    if (g_bFromStaffEditor && m_editorList) {
        // The editor's list takes in what was added, renamed or deleted here. It is filled as the
        // editor fills it (the reserved entry first) and shows the entry it showed before: the
        // employee's own or the one the clerk picked, which a save then stores unchanged.
        const QVariant shown = m_editorList->currentData();
        FillCombo(m_editorList, m_def.table, m_def.nameColumn, false);
        m_editorList->setCurrentIndex(shown.isValid() ? m_editorList->findData(shown) : -1);
    }
    QDialog::closeEvent(e);
}

// The registers differ only by table and texts: window name, caption, name header, name word for
// messages and the start of the not-found warning.
frmStation::frmStation(QWidget* parent)
    : frmCodeRegister(StationTable(),
                      {QStringLiteral("frmStation"), QStringLiteral("부서관리"), QStringLiteral("부서명"),
                       QStringLiteral("부서명"), QStringLiteral("분류코드[")},
                      parent)
{
}

frmPromotion::frmPromotion(QWidget* parent)
    : frmCodeRegister(PromotionTable(),
                      {QStringLiteral("frmPromotion"), QStringLiteral("직위관리"), QStringLiteral("직위명"),
                       QStringLiteral("직급명"), QStringLiteral("직급코드[")},
                      parent)
{
}

frmGubun::frmGubun(QWidget* parent)
    : frmCodeRegister(GubunTable(),
                      {QStringLiteral("frmGubun"), QStringLiteral("사원구분"), QStringLiteral("사원구분"),
                       QStringLiteral("사원구분"), QStringLiteral("사원구분코드[")},
                      parent)
{
}

// The global flag is set before the window opens; closeEvent reads it together with the editor
// list to decide whether to refill the combo.
void OpenCodeRegister(frmCodeRegister* form, QWidget* caller, QComboBox* editorList)
{
    g_bFromStaffEditor = editorList != nullptr;
    form->setEditorList(editorList);
    ShowModalForm(form, caller);
}

} // namespace kw::staff
