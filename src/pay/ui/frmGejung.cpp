/*
 * Provides the pay account register dialog, which lists accounts in a six-column grid, searches
 * and filters them by section, prints the list, deletes accounts and opens the account editor.
 * Refresh_Sheet fills the grid from kw::pay::ListAccounts using the search text and the checked
 * section option. RecAdd and RecEdit open frmGejung_sub modally, and the editor writes its saved
 * account back through UpdateGejung. When a loaded PayAccountHost reports the picker call form,
 * Enter, space or a double-click on a row of the right section copies that row into the three
 * picker fields, marks the host as picked and closes the window.
 */
#include "pay/ui/frmGejung.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "pay/Accounts.h"
#include "pay/ui/AccountsPayLink.h"
#include "pay/ui/frmGejung_sub.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

using kw::spread::fpSpread;

namespace {
// Captions are passed as plain char literals holding Korean text, so they are decoded as UTF-8
// before reaching Qt.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Auto-default is off, so Enter, which the search box and grid handle themselves, does not also
// press a dialog button.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(U(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Throws DbException with errObjectNotSet when g_cnMain is null or not open; each caller catches
// it with its other database failures.
kw::db::Connection& mainConnection()
{
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다."));
    return *g_cnMain;
}
} // namespace

namespace kw::pay {
// Returns the first form in kw::ui::Forms() that implements PayAccountHost, or null when none is
// loaded.
PayAccountHost* LoadedPayAccountHost()
{
    for (QWidget* w : kw::ui::Forms())
        if (auto* host = dynamic_cast<PayAccountHost*>(w)) return host;
    return nullptr;
}

// Picker mode needs both a loaded host and a host call form equal to kPayCallFormPicker.
bool InPayPickerMode()
{
    PayAccountHost* host = LoadedPayAccountHost();
    return host && host->payCallForm() == kPayCallFormPicker;
}
} // namespace kw::pay

frmGejung::frmGejung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGejung"));
    setWindowTitle(QStringLiteral("계정관리"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    htField = new HCText(this);
    htField->setObjectName(QStringLiteral("htField"));
    htField->setIMEMode(10);
    htField->setMinimumWidth(160);
    btnQuery = button(this, "btnQuery", "조회 F5  ");
    btnPrint = button(this, "btnPrint", "인쇄 F7  ");
    btnClose = button(this, "btnClose", "닫기 &C   ");

    // The option index doubles as the section filter: 0 수당, 1 공제, 2 전체, as SelectedSection returns
    // it.
    const char* options[] = {"수당 ", "공제 ", "전체 "};
    for (int i = 0; i < 3; ++i) {
        optGejung[i] = new QRadioButton(U(options[i]), this);
        optGejung[i]->setObjectName(QStringLiteral("optGejung_%1").arg(i));
    }
    btnRecAdd = button(this, "btnRecAdd", "추가 F2  ");
    btnRecEdit = button(this, "btnRecEdit", "수정 &E   ");
    btnRecDel = button(this, "btnRecDel", "삭제 F4  ");
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));

    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setMinimumSize(560, 420);

    auto* top = new QHBoxLayout;
    top->addWidget(htField, 1);
    top->addWidget(btnQuery);
    top->addWidget(btnPrint);
    top->addWidget(btnClose);
    auto* second = new QHBoxLayout;
    for (QRadioButton* o : optGejung) second->addWidget(o);
    second->addStretch(1);
    second->addWidget(btnRecAdd);
    second->addWidget(btnRecEdit);
    second->addWidget(btnRecDel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addWidget(spList, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnQuery, &QPushButton::clicked, this, [this] { query(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintList(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(btnRecAdd, &QPushButton::clicked, this, [this] { RecAdd(); });
    connect(btnRecEdit, &QPushButton::clicked, this, [this] { RecEdit(); });
    connect(btnRecDel, &QPushButton::clicked, this, [this] { RecDelete(); });
    // A click on any option queries again at once, so the grid always matches the checked section.
    for (QRadioButton* o : optGejung) connect(o, &QRadioButton::clicked, this, [this] { query(); });
    // Key 13 (Enter) in the search box runs the query.
    connect(htField, &HCText::KeyPress, this, [this](short& key) {
        if (key == 13) query();
    });
    // The member pointers are copied into the lambda through an init-capture because a structured
    // binding cannot be captured directly before C++20.
    const std::pair<int, void (frmGejung::*)()> keys[] = {
        {Qt::Key_F2, &frmGejung::RecAdd}, {Qt::Key_F4, &frmGejung::RecDelete}, {Qt::Key_F5, &frmGejung::query}};
    for (const auto& [key, fn] : keys) {
        auto* sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, this, [this, fn = fn] { (this->*fn)(); });
    }
    connect(spList, &fpSpread::keyPress, this, [this](int& k) { onGridKeyPress(k); });
    connect(spList, &fpSpread::leaveCell, this,
            [this](int c, int r, int nc, int nr, bool& cancel) { onLeaveCell(c, r, nc, nr, cancel); });
    connect(spList, &fpSpread::dblClick, this, [this](int c, int r) { onDblClick(c, r); });

    // Load: the picker results start empty; whoever opens the window queries.
    InitFormStyle(this, true);
    g_ssSelText.clear();
    g_lFcode = 0;
    g_iFree = 0;
    // The grid is laid out here but stays empty until someone calls query, Refresh_Sheet or
    // SelectSection.
    buildGrid();
}

frmGejung::~frmGejung() = default;

void frmGejung::buildGrid()
{
    spList->setMaxCols(6);
    CommonSpreadDesign(*spList, true, true, true, true, true);
    // Several rows can be selected for one delete (Ctrl and Shift with the mouse).
    spList->setOperationMode(kw::spread::OperationMode::ExtendedSelect);
    // Headers go in row 0, and column c takes headers[c - 1].
    const char* headers[] = {"계정명", "메모", "비과세여부", "수당공제구분값", "isystem", "code"};
    for (int c = 1; c <= 6; ++c) spList->setText(c, 0, U(headers[c - 1]));
    spList->setColWidth(ColName, 22);
    spList->setColWidth(ColMemo, 48);
    // Row -1 with setCol addresses the whole column, so columns 3 to 6 are hidden but still hold
    // the values that Row, activeCode, RecEdit and PickGejungRow read.
    for (int c = ColFreeTax; c <= ColCode; ++c) {
        spList->setCol(c);
        spList->setRow(-1);
        spList->setColHidden(true);
    }
}

// The const overload copies the text because the working overload takes a non-const reference.
void frmGejung::Refresh_Sheet(const QString& sText)
{
    QString text = sText;
    Refresh_Sheet(text);
}

void frmGejung::Refresh_Sheet(QString& sText)
{
    kw::ui::WaitCursor wait;
    // The grid is emptied before the query runs, so a failing query leaves no stale rows.
    spList->setMaxRows(0);
    QVector<kw::pay::Account> rows;
    try {
        rows = kw::pay::ListAccounts(mainConnection(), sText, SelectedSection());
    } catch (const kw::db::DbException& e) {
        // A query that fails leaves the grid empty.
        ShowOpenRecordsetError(e.error(), kw::pay::AccountListSql(sText, SelectedSection()).sql, true);
        return;
    }
    // Redraw is off while the rows are filled and is switched back on after the last row.
    spList->setReDraw(false);
    spList->setMaxRows(int(rows.size()));
    // Grid rows count from 1 and the vector from 0; for example, grid row 3 takes rows[2].
    for (int r = 1; r <= rows.size(); ++r) {
        const kw::pay::Account& a = rows[r - 1];
        spList->setText(ColName, r, a.slist);
        spList->setText(ColMemo, r, kw::pay::RegisterMemo(a));
        spList->setText(ColFreeTax, r, QString::number(a.freetax));
        spList->setText(ColSection, r, QString::number(a.isection));
        spList->setText(ColSystem, r, QString::number(a.isystem));
        spList->setText(ColCode, r, QString::number(a.code));
    }
    spList->setReDraw(true);
    // After a non-empty result, row 1 becomes active and highlighted.
    if (!rows.isEmpty()) moveToRow(ColName, 1);
}

void frmGejung::moveToRow(int col, int row)
{
    // The highlighted row is the row that 수정, 삭제 and Enter act on: a move made for the clerk
    // (a digit key, the wrap at the ends, a query) takes the highlight with it.
    spList->setActiveCell(col, row);
    spList->clearSelection();
    // A row outside 1..maxRows only clears the selection and highlights nothing.
    if (row >= 1 && row <= spList->maxRows()) spList->setRowSelected(row, true);
}

void frmGejung::query()
{
    QString text = htField->Text();
    Refresh_Sheet(text);
}

int frmGejung::SelectedSection() const
{
    for (int i = 0; i < 3; ++i)
        if (optGejung[i]->isChecked()) return i;
    // FilterAll is returned only when no option is checked, which is the state right after
    // construction.
    return kw::pay::FilterAll;
}

void frmGejung::SetSearchText(const QString& text) { htField->setText(text); }

void frmGejung::SelectSection(int index)
{
    // Indexes outside 0..2 are ignored without querying.
    if (index < 0 || index > 2) return;
    optGejung[index]->setChecked(true);
    query();
}

int frmGejung::RowCount() const { return spList->maxRows(); }

frmGejung::RowAccount frmGejung::Row(int row) const
{
    RowAccount a;
    // An out-of-range row yields the defaults: empty name, tax type 0 and code 0.
    if (row < 1 || row > spList->maxRows()) return a;
    a.name = spList->cellText(ColName, row);
    a.freeTax = int(kw::text::Val(spList->cellText(ColFreeTax, row)));
    a.code = long(kw::text::Val(spList->cellText(ColCode, row)));
    return a;
}

long frmGejung::activeCode() const
{
    // Returns 0 when the grid is empty or no row is active, and RecEdit treats 0 as nothing
    // selected.
    if (spList->maxRows() < 1 || spList->activeRow() < 1) return 0;
    return long(kw::text::Val(spList->cellText(ColCode, spList->activeRow())));
}

void frmGejung::focusGrid() { spList->setFocus(Qt::OtherFocusReason); }

void frmGejung::RecDelete()
{
    // The selected rows, or the active row when at most one is selected.
    QVector<int> rows = spList->selectedRows();
    // For example, selecting rows 7, 2 and 5 gives 2, 5, 7 after the sort, and the codes are
    // collected in that order.
    if (rows.size() < 2) rows = {spList->activeRow()};
    std::sort(rows.begin(), rows.end());
    QVector<long> codes;
    for (int r : rows) {
        // A row number outside the grid contributes code 0.
        const long code = (r >= 1 && r <= spList->maxRows()) ? long(kw::text::Val(spList->cellText(ColCode, r))) : 0;
        codes.append(code);
    }
    try {
        // Every code is checked before the clerk is asked, and the first refusal ends the delete
        // with its message while nothing is deleted yet.
        for (long code : codes) {
            switch (kw::pay::CheckAccountDeletable(mainConnection(), code)) {
            case kw::pay::DeleteRefusal::NoSelection:
                ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
                focusGrid();
                return;
            case kw::pay::DeleteRefusal::Protected:
                ShowInfo(QStringLiteral(" 삭제를 할수 없는 항목입니다.   "));
                return;
            case kw::pay::DeleteRefusal::InUse:
                ShowInfo(QStringLiteral("해당 데이터가 「급여내역」에서 사용중이기 때문에 삭제할 수 없습니다."));
                return;
            default:
                break;
            }
        }
        // Any answer other than 6 cancels without deleting.
        if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), true) != 6) {
            focusGrid();
            return;
        }
        // DeleteAccounts can still refuse, naming the code in refusedCode, and in that case no
        // grid row is removed.
        const kw::pay::DeleteResult result = kw::pay::DeleteAccounts(mainConnection(), codes);
        if (result.refusal == kw::pay::DeleteRefusal::InUse) {
            ShowInfo(QStringLiteral("해당 데이터가 「급여내역」에서 사용중이기 때문에 삭제할 수 없습니다."));
        } else if (result.refusal != kw::pay::DeleteRefusal::None) {
            ShowWarning(QStringLiteral("코드[") + QString::number(result.refusedCode) + QStringLiteral("]에 해당하는 자료를 삭제할 수 없습니다."));
        } else {
            // Bottom-up, so the row numbers still to delete stay valid.
            for (int i = int(rows.size()) - 1; i >= 0; --i) {
                int row = rows[i];
                DeleteSpreadRow(*spList, row, false, true);
            }
            spList->clearSelection();
            ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500);
        }
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("RecDelete"), objectName(), QStringLiteral("Form"));
    }
    // This point is reached after a delete attempt or an exception, not after a refusal or a
    // cancel inside the try block.
    spList->refresh();
    focusGrid();
}

void frmGejung::RecEdit()
{
    const long code = activeCode();
    if (code == 0) {
        ShowInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        focusGrid();
        return;
    }
    const int row = spList->activeRow();
    // A row whose hidden system column is 1 gets a notice, and its editor still opens unless
    // picker mode is on.
    if (kw::text::Val(spList->cellText(ColSystem, row)) == 1) {
        ShowInfo(QStringLiteral("기본공제는 적용률만 수정할수 있습니다.   "));
        if (kw::pay::InPayPickerMode()) {
            ShowInfo(QStringLiteral("급여계산 중에 적용률을 수정할 수 없습니다.  "));
            return;
        }
    } else if (code == kw::pay::kIncomeTaxAccount || code == kw::pay::kLocalTaxAccount) {
        ShowInfo(QStringLiteral("수정할수 없는 항목입니다. "));
        return;
    }
    // Mode 2 opens the editor on the active row's code.
    openEditor(2, code);
    focusGrid();
}

void frmGejung::RecAdd()
{
    openEditor(1, 0);
}

// Mode 1 adds and preselects 공제 only when that option is checked; with 수당, 전체 or no option checked
// it preselects 수당. Mode 2 edits code. The editor is deleted once its modal run returns.
void frmGejung::openEditor(int mode, long code)
{
    auto* editor = new frmGejung_sub;
    if (mode == 1) editor->SelectSection(optGejung[1]->isChecked() ? 1 : 0);
    editor->SetFormMode(mode, this, mode == 2 ? QString::number(code) : QString());
    ShowModalForm(editor, this);
    delete editor;
}

void frmGejung::UpdateGejung(frmGejung_sub* Frm, long& eUpdateMode, long& iTom)
{
    int r;
    // Mode 1 appends a row at the bottom; any other mode rewrites the active row, and with no
    // active row nothing is written.
    if (eUpdateMode == 1) {
        spList->setMaxRows(spList->maxRows() + 1);
        r = spList->maxRows();
    } else {
        r = spList->activeRow();
    }
    if (r < 1) return;
    QString name = Frm->htField[0]->Text();
    // Tax-type index 1 adds a " (비과세)" suffix to the name shown in the grid.
    if (Frm->hcmbFree->ListIndex() == 1) name += QStringLiteral(" (비과세)");
    spList->setText(ColName, r, name);
    spList->setText(ColMemo, r, Frm->htField[1]->Text());
    spList->setText(ColFreeTax, r, QString::number(Frm->hcmbFree->ListIndex()));
    spList->setText(ColCode, r, QString::number(iTom));
    // Only a row already marked as a system row shows its rate as the memo; an appended row has an
    // empty system column, which Val reads as 0.
    if (kw::text::Val(spList->cellText(ColSystem, r)) == 1)
        spList->setText(ColMemo, r, QStringLiteral("적용률 : ") + Frm->htPercent->Text() + QLatin1Char('%'));
    spList->setText(ColSection, r, Frm->optGejung[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The highlight moves to the written row, keeping the active column or falling back to the
    // name column.
    moveToRow(spList->activeCol() < 1 ? ColName : spList->activeCol(), r);
}

void frmGejung::PickGejungRow()
{
    kw::pay::PayAccountHost* host = kw::pay::LoadedPayAccountHost();
    if (!host || host->payCallForm() != kw::pay::kPayCallFormPicker) return;
    const int row = spList->activeRow();
    if (row < 1 || row > spList->maxRows()) return;
    // The row's section must equal the host's passCheck; for example, with passCheck 1 a 수당 row
    // (section 0) is refused and nothing is picked.
    if (int(kw::text::Val(spList->cellText(ColSection, row))) != host->passCheck()) {
        ShowInfo(QStringLiteral("수당과 공제 항목을 올바르게 선택하여 주십시요  "));
        return;
    }
    const RowAccount a = Row(row);
    g_ssSelText = a.name;
    g_lFcode = a.code;
    g_iFree = a.freeTax;
    // The host learns of the pick through kPassCheckPicked before the window closes.
    host->setPassCheck(kw::pay::kPassCheckPicked);
    close();
}

void frmGejung::onGridKeyPress(int& keyAscii)
{
    // Digits 1 to 9 jump to that row if it exists; the key is consumed either way, so it never
    // reaches the grid.
    if (keyAscii >= '1' && keyAscii <= '9') {
        const int row = keyAscii - '0';
        if (row <= spList->maxRows()) moveToRow(ColName, row);
        keyAscii = 0;
    } else if (keyAscii == 13 || keyAscii == 32) {
        keyAscii = 0;
        PickGejungRow();
    }
}

void frmGejung::onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    // Off the bottom continues at row 1, off the top at the last row.
    if (newRow != -1 || spList->maxRows() < 1) return;
    // With 10 rows, leaving row 10 downward goes to row 1, and leaving row 1 upward goes to row
    // 10.
    if (row >= spList->maxRows()) moveToRow(col < 1 ? ColName : col, 1);
    else if (row <= 1) moveToRow(col < 1 ? ColName : col, spList->maxRows());
    // The grid's own move is cancelled so the wrap made above stands.
    cancel = true;
}

void frmGejung::onDblClick(int col, int row)
{
    // Double-clicks on the header row are ignored.
    if (row < 1) return;
    if (kw::pay::InPayPickerMode()) PickGejungRow();
    else RecEdit();
}

void frmGejung::PrintList()
{
    if (spList->maxRows() < 1) {
        ShowInfo(QStringLiteral("프린트할 내용이 없습니다.   "));
        return;
    }
    cFpPreview local;
    // The shared g_oPreview is used when set; otherwise a local preview named with the application
    // title handles this one print.
    cFpPreview* preview = g_oPreview ? g_oPreview : &local;
    if (!g_oPreview) local.SetAppName(g_sAppTitle);
    preview->SpreadPreview(spList, objectName(), QStringLiteral("계정 관리"), g_sCompanyName, QString(), 2, 0.3, 0.2, 0.5, 0.5, false, 1,
                           QString(), false, 16, true, true);
}
