/*
 * Builds the shared dialog frames for the cash book's code pickers and code editors, leaving the
 * listing, picking and row reading and writing to subclasses through pure virtuals. A picker lists
 * its codes on its first show. Option clicks re-list it, Enter, double-click and the select button
 * all go to PickRow, and F2–F4 go to ActionAdd, ActionEdit and ActionDelete. An editor is set up
 * with setMode, and for editing also setCCode, before it is shown. Its save inserts or updates
 * through the subclass, reports the row to the calling window through LinkUpdateRecord, and then
 * either clears itself for another entry or closes. Unsaved typing is judged against a snapshot of
 * the fields taken at first show and after each continued save.
 */
#include "office/ui/CashCodeWindows.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "office/ui/OfficeUi.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "controls/ControlSupport.h"
#include "controls/PendingInput.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using kw::spread::fpSpread;
using kw::ui::twipsToPx;

namespace kw::office {

// The options list must hold at least one entry, since the last radio button is checked by
// default; gridWidthPx becomes the list grid's minimum width.
CashCodePicker::CashCodePicker(QWidget* parent, const QString& name, const QString& caption, const QStringList& options,
                               int gridWidthPx)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    SSPanel1 = new kw::ui::SSPanel(QStringLiteral("신규=F2, 수정=F3, 삭제=F4"), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAlignment(Qt::AlignCenter);
    btnClose = MakeButton(this, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    btnSelect = MakeButton(this, QStringLiteral("선택 &S   "), QStringLiteral("btnSelect"));
    for (QPushButton* b : {btnClose, btnSelect}) b->setFixedSize(twipsToPx(1320), twipsToPx(390));

    auto* options_ = new QHBoxLayout;
    for (int i = 0; i < options.size(); ++i) {
        auto* o = new QRadioButton(options[i], this);
        o->setObjectName(QStringLiteral("optGubun_%1").arg(i));
        optGubun.append(o);
        options_->addWidget(o);
        // Clicks before the window is visible do nothing, so the first listing comes only from
        // showEvent.
        connect(o, &QRadioButton::clicked, this, [this] {
            if (isVisible()) FillList();
        });
    }
    options_->addStretch(1);
    // chosenOption falls back to this same last index when no button is checked.
    optGubun.last()->setChecked(true);

    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setMinimumSize(gridWidthPx, twipsToPx(7980));

    auto* top = new QGridLayout;
    top->addWidget(SSPanel1, 0, 0);
    top->addWidget(btnClose, 0, 1);
    top->addLayout(options_, 1, 0);
    top->addWidget(btnSelect, 1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 3, 2, 2);
    lay->setSpacing(3);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    // With SetFixedSize the dialog takes its layout's size, which includes the grid's minimum
    // size, and the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // Closing leaves m_result as it was, so Result stays whatever the picker held before.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { PickRow(spList->activeRow()); });
    connect(spList, &fpSpread::dblClick, this, [this](int, int row) { PickRow(row); });
    connect(spList, &fpSpread::keyDown, this, [this](int& key, int) {
        if (key == kw::spread::vbKeyReturn) {
            key = 0;
            // The key is zeroed so the grid does not act on Enter itself; with no rows PickRow
            // gets 0, which it takes as the header row.
            PickRow(spList->maxRows() > 0 ? spList->activeRow() : 0);
        }
    });
    // F2, F3 and F4 belong to the window wherever its focus is, the list included: the grid would
    // otherwise take them as its own edit keys.
    const std::pair<Qt::Key, void (CashCodePicker::*)()> keys[] = {
        {Qt::Key_F2, &CashCodePicker::ActionAdd}, {Qt::Key_F3, &CashCodePicker::ActionEdit}, {Qt::Key_F4, &CashCodePicker::ActionDelete}};
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The member pointer is copied into the capture because a structured binding cannot be
        // captured by name here; each shortcut keeps its own action.
        connect(shortcut, &QShortcut::activated, this, [this, action = action] { (this->*action)(); });
    }
    InitFormStyle(this, true);
    g_bAcntPickerOK = true;
}

void CashCodePicker::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show lists; later shows keep the grid as it is.
    if (!m_firstActivate) return;
    m_firstActivate = false;
    // The window is drawn first; a search word set before showing applies to the listing.
    QTimer::singleShot(0, this, [this] {
        FillList();
        m_listed = true;
    });
}

void CashCodePicker::keyPressEvent(QKeyEvent* e)
{
    // Swallowing Esc keeps QDialog's default handling from rejecting the dialog; the picker closes
    // through 닫기 or its close box.
    if (e->key() == Qt::Key_Escape) return;   // the pickers have no Esc key
    QDialog::keyPressEvent(e);
}

// Returns the first checked index. With three options and none checked, it returns 2.
int CashCodePicker::chosenOption() const
{
    for (int i = 0; i < optGubun.size(); ++i)
        if (optGubun[i]->isChecked()) return i;
    return int(optGubun.size()) - 1;
}

long CashCodePicker::selectedCode(int codeCol) const
{
    // Returns -1 for an empty grid or for row 0, the header; text that does not parse as a number
    // gives 0.
    if (spList->maxRows() <= 0 || spList->activeRow() <= 0) return -1;
    return long(spList->cellText(codeCol, spList->activeRow()).toLongLong());
}

CashCodeEditor::CashCodeEditor(QWidget* parent, const Texts& texts) : QDialog(parent), m_texts(texts)
{
    setObjectName(texts.name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("StartUpPosition", 1);
    setFont(QFont(QStringLiteral("굴림"), 9));

    lblGubun = new kw::ui::SSPanel(texts.sectionCaption, this);
    lblName = new kw::ui::SSPanel(texts.nameCaption, this);
    lblGubun->setObjectName(QStringLiteral("SSPnlLabel_12"));
    lblName->setObjectName(QStringLiteral("SSPnlLabel_0"));
    for (kw::ui::SSPanel* l : {lblGubun, lblName}) {
        l->setBackColor(kw::ui::RGB(185, 220, 185));
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(twipsToPx(1110), twipsToPx(315));
    }
    cmbGubun = new QComboBox(this);
    cmbGubun->setObjectName(QStringLiteral("cmbGubun"));
    cmbGubun->addItems(texts.sections);
    cmbGubun->setFixedWidth(twipsToPx(1140));
    // The filter turns Enter, Return, Left and Right in the combo into focus moves (see
    // eventFilter).
    cmbGubun->installEventFilter(this);
    kw::controls::passWindowKeysFromOpenList(cmbGubun);   // F2 in the open list saves its highlighted row
    htField = new QLineEdit(this);
    htField->setObjectName(QStringLiteral("htField"));
    htField->setMaxLength(50);
    htField->setFixedWidth(twipsToPx(3660));
    ChkContinueAdd = new QCheckBox(texts.continueText, this);
    ChkContinueAdd->setObjectName(QStringLiteral("ChkContinueAdd"));
    btnSave = MakeButton(this, QStringLiteral("저장 F2  "), QStringLiteral("btnSave"));
    btnClose = MakeButton(this, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    for (QPushButton* b : {btnSave, btnClose}) b->setFixedSize(twipsToPx(1125), twipsToPx(375));

    auto* frame = new QGridLayout;
    frame->addWidget(lblGubun, 0, 0);
    frame->addWidget(cmbGubun, 0, 1, Qt::AlignLeft);
    frame->addWidget(lblName, 1, 0);
    frame->addWidget(htField, 1, 1);
    auto* pnl = new QFrame(this);
    pnl->setObjectName(QStringLiteral("pnlContainer_0"));
    pnl->setFrameShape(QFrame::StyledPanel);
    pnl->setLayout(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChkContinueAdd);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 1, 2, 3);
    lay->addWidget(pnl);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseAsking(); });
    setTabOrder(cmbGubun, htField);
    // The section comes preset (and is seldom changed): the box opens with the caret in the name,
    // which is what the clerk types first.
    htField->setFocus();
    InitFormStyle(this, true);
}

void CashCodeEditor::setMode(int eMode)
{
    m_mode = eMode;
    if (eMode == 1) setWindowTitle(m_texts.captionNew);
    else if (eMode == 2) setWindowTitle(m_texts.captionEdit);
}

// Hides the continue-adding box and takes the combo out of keyboard focus. It stores the code even
// when readRow finds no row, in which case the fields keep their values. A database exception is
// reported, not rethrown.
void CashCodeEditor::setCCode(long lCCode)
{
    // Edit mode always closes after the save, and the section is seldom changed: it leaves the tab order.
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
    cmbGubun->setFocusPolicy(Qt::ClickFocus);
    m_code = lCCode;
    try {
        QString name;
        int section = 0;
        if (readRow(lCCode, &name, &section)) {
            // The stored section is turned into a combo index by subtracting sectionBase: with
            // base 1, section 3 selects index 2.
            cmbGubun->setCurrentIndex(section - m_texts.sectionBase);
            htField->setText(name);
        }
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
}

// Steps run in this order: typing in progress is committed, then the name is required, then the
// row is written. A mode other than 1 takes the update path, which needs a code loaded through
// setCCode and fails when updateRow reports no rows.
bool CashCodeEditor::btnSave_Click()
{
    if (!kw::controls::EndPendingInput(this)) return false;   // what is being typed, with its rules
    // CheckRequired returns true when the name is missing, which ends the save.
    if (CheckRequired(htField, m_texts.nameRequired, false)) return false;
    const QString name = htField->text();
    const int section = cmbGubun->currentIndex() + m_texts.sectionBase;
    try {
        if (m_mode == 1) {
            // The new code becomes m_code; with continued adding every further save inserts again
            // and replaces it.
            m_code = insertRow(name, section);
        } else {
            if (m_code == -1) {
                ShowWarning(m_texts.badCode);
                return false;
            }
            if (updateRow(m_code, name, section) <= 0) {
                ShowError(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."));
                return false;
            }
        }
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."));
        return false;
    }
    // The caller is told only after a successful write; the add flag is true only in mode 1.
    if (m_callForm) m_callForm->LinkUpdateRecord(m_code, name, section, m_mode == 1);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    // Continued adding keeps the section, clears the name and takes a new snapshot, so the cleared
    // editor does not count as unsaved.
    if (ChkContinueAdd->isChecked()) {
        htField->clear();
        htField->setFocus();
        rememberShownFields();
    } else {
        done(QDialog::Accepted);
    }
    return true;
}

void CashCodeEditor::keyPressEvent(QKeyEvent* e)
{
    // F2 saves from anywhere in the editor; Esc asks before closing instead of QDialog's plain
    // reject.
    if (e->key() == Qt::Key_F2) {
        btnSave_Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        CloseAsking();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CashCodeEditor::rememberShownFields()
{
    m_shownSection = cmbGubun->currentIndex();
    m_shownName = htField->text();
}

bool CashCodeEditor::holdsUnsavedEntries() const
{
    // Before the first show there is no snapshot, so nothing counts as unsaved.
    return m_shown && (cmbGubun->currentIndex() != m_shownSection || htField->text() != m_shownName);
}

void CashCodeEditor::CloseAsking()
{
    // close() raises a non-spontaneous close event, so closeEvent does not ask a second time.
    if (!holdsUnsavedEntries() || AskCloseWithoutSaving(this)) close();
}

void CashCodeEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // What the caller put in (a search word as the name, a stored title) is no typing of the clerk.
    if (m_shown) return;
    m_shown = true;
    rememberShownFields();
}

void CashCodeEditor::closeEvent(QCloseEvent* e)
{
    // The window's close box and Alt+F4 ask as Esc and 닫기 do (they asked before closing); a save
    // that closes has nothing left to ask about.
    if (e->spontaneous() && holdsUnsavedEntries() && !AskCloseWithoutSaving(this)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool CashCodeEditor::eventFilter(QObject* o, QEvent* e)
{
    if (o == cmbGubun && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Returning true keeps these keys from the combo, so they move on through ComboEnterToTab
        // instead of changing the selection.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Right || k == Qt::Key_Left) {
            ComboEnterToTab(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kw::office
