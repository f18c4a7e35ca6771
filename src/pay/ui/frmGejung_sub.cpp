/*
 * Provides the account editor dialog, which adds an account in mode 1 or, in mode 2, loads one by
 * code through DispRec and saves its changes. SetFormMode sets the mode and the caller and must
 * run before the window is shown, because the first showEvent records a snapshot of the fields
 * that later decides whether closing must ask about unsaved entries. m_loading suppresses remark
 * changes driven by the tax-type combo while fields are filled from code. Save validates the
 * input, writes through SaveGejungRec, then returns the result to the caller: to frmGejung through
 * UpdateGejung, or to frmPay through g_TemCode, g_TemTxt and g_TemFree. Depending on the mode and
 * 계속 등록하기, it then either closes or clears the form for the next entry.
 */
#include "pay/ui/frmGejung_sub.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/SSPanel.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "pay/Accounts.h"
#include "pay/ui/AccountsPayLink.h"
#include "pay/ui/frmGejung.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmAnswer.h"
#include "controls/PendingInput.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Throws DbException when g_cnMain is null or closed; the save and load paths report it through
// their catch blocks.
kw::db::Connection& mainConnection()
{
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다."));
    return *g_cnMain;
}

// The box a failed statement shows, as the shared SQL functions word it.
void reportStatementError(const std::exception& ex) { ShowStatementFailure(ex); }

// Builds a fixed 90 by 24 caption panel with white text on a teal background.
kw::ui::SSPanel* caption(QWidget* parent, int index, const char* text)
{
    auto* p = new kw::ui::SSPanel(U(text), parent);
    p->setObjectName(QStringLiteral("pnlLabel_%1").arg(index));
    p->setBackColor(kw::ui::RGB(0, 128, 128));
    p->setForeColor(kw::ui::RGB(255, 255, 255));
    p->setFixedSize(90, 24);
    return p;
}

// The help text of the tax types, line by line.
QString taxTypeHelp()
{
    const QString lines[] = {
        QString(),
        QString(49, QLatin1Char(' ')) + QStringLiteral("수당에 대한 세금 설정 "),
        QString(86, QLatin1Char('-')),
        QString(),
        QStringLiteral("1.과세(4대보험,갑근세 적용) : "),
        QString(),
        QStringLiteral(" -사원의 총급여에 4대보험 및 갑근세(지방소득세)의 세금을 적용한 금액입니다."),
        QString(),
        QString(),
        QStringLiteral("2.비과세(4대보험,갑근세 미적용) : "),
        QString(),
        QStringLiteral(" -국민연금, 건강보험, 고용보험, 갑근세(지방소득세)에는 포함되지 않는 수당입니다.  "),
        QString(),
        QString(),
        QStringLiteral("3.미공제(세금과 무관하게 지급되는 급여) : "),
        QString(),
        QStringLiteral(" -경비 또는 출장비 형태의 수당을 의미 합니다."),
        QString(),
        QStringLiteral(" -이금액은 과세대상에서 모두 면제입니다."),
        QString(),
        QString(),
        QStringLiteral("4.갑근세,고용보험만 적용 :"),
        QString(),
        QStringLiteral(" -갑근세와 고용보험만 적용되는 수당입니다. "),
        QString(),
        QStringLiteral(" -즉, 국민연금 , 건강보험에는 포함되지 않는 수당입니다."),
        QString(),
        QString(),
        QStringLiteral("5.국민연금만 미적용 :"),
        QString(),
        QStringLiteral(" -갑근세, 건강보험, 고용보험만 적용되는 수당입니다. "),
        QString(),
        QStringLiteral(" -즉, 국민연금에는 포함되지 않는 수당입니다."),
    };
    QStringList all;
    for (const QString& l : lines) all << l;
    // The lines are joined with CRLF line breaks for the help window's text box.
    return all.join(QStringLiteral("\r\n"));
}
} // namespace

frmGejung_sub::frmGejung_sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGejung_sub"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    pnlLabel[1] = caption(this, 1, " 구      분");
    pnlLabel[9] = caption(this, 9, " 계 정 명");
    pnlLabel[0] = caption(this, 0, " 비     고");
    optGejung[0] = new QRadioButton(QStringLiteral("수당"), this);
    optGejung[1] = new QRadioButton(QStringLiteral("공제"), this);
    for (int i = 0; i < 2; ++i) optGejung[i]->setObjectName(QStringLiteral("optGejung_%1").arg(i));
    hcmbFree = new HCCombo(this);
    hcmbFree->setObjectName(QStringLiteral("hcmbFree"));
    hcmbFree->setMinimumWidth(250);
    labPercent = new QLabel(QStringLiteral("적용률(%)"), this);
    labPercent->setObjectName(QStringLiteral("labPercent"));
    htPercent = new HCText(this);
    htPercent->setObjectName(QStringLiteral("htPercent"));
    htPercent->setAcceptType(HCText::AcceptNumber);
    htPercent->setDecPlace(3);
    htPercent->setFixedWidth(90);
    htField[0] = new HCText(this);
    htField[0]->setObjectName(QStringLiteral("htField_0"));
    htField[0]->setIMEMode(10);
    btnAnswer = new QPushButton(QStringLiteral("?"), this);
    btnAnswer->setObjectName(QStringLiteral("btnAnswer"));
    btnAnswer->setFixedWidth(28);
    htField[1] = new HCText(this);
    htField[1]->setObjectName(QStringLiteral("htField_1"));
    htField[1]->setIMEMode(10);
    chkSpecificationHiddin = new QCheckBox(QStringLiteral("산출식 숨김"), this);
    chkSpecificationHiddin->setObjectName(QStringLiteral("chkSpecificationHiddin"));
    chkCun = new QCheckBox(QStringLiteral("계속 등록하기"), this);
    chkCun->setObjectName(QStringLiteral("chkCun"));
    // 계속 등록하기 starts checked, so after a save in add mode the form clears for another entry
    // instead of closing.
    chkCun->setChecked(true);
    chkRegularpay = new QCheckBox(QStringLiteral("통상시급에 수당포함"), this);
    chkRegularpay->setObjectName(QStringLiteral("chkRegularpay"));
    // The regular-pay box stays hidden until sectionChanged runs with 수당 checked.
    chkRegularpay->setVisible(false);
    btnSave = new QPushButton(QStringLiteral("저장 F2  "), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnAnswer, btnSave, btnClose}) b->setAutoDefault(false);
    // A click on 닫기 leaves the caret where the clerk was typing: after 아니요 to the close question
    // the keys go on there.
    btnClose->setFocusPolicy(Qt::TabFocus);

    auto* sectionRow = new QHBoxLayout;
    sectionRow->addWidget(optGejung[0]);
    sectionRow->addWidget(optGejung[1]);
    sectionRow->addSpacing(12);
    sectionRow->addWidget(hcmbFree, 1);
    sectionRow->addWidget(labPercent);
    sectionRow->addWidget(htPercent);
    sectionRow->addStretch(0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(htField[0], 1);
    nameRow->addWidget(btnAnswer);
    auto* form = new QGridLayout;
    form->addWidget(pnlLabel[1], 0, 0);
    form->addLayout(sectionRow, 0, 1);
    form->addWidget(pnlLabel[9], 1, 0);
    form->addLayout(nameRow, 1, 1);
    form->addWidget(pnlLabel[0], 2, 0);
    form->addWidget(htField[1], 2, 1);
    form->setColumnMinimumWidth(1, 380);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkSpecificationHiddin);
    checks->addWidget(chkCun);
    checks->addWidget(chkRegularpay);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // toggled fires for the button switched off as well, so only the one switched on runs
    // sectionChanged.
    for (QRadioButton* o : optGejung) connect(o, &QRadioButton::toggled, this, [this](bool on) {
        if (on) sectionChanged();
    });
    connect(hcmbFree, &HCCombo::Click, this, [this] { comboChosen(); });
    connect(htField[0], &HCText::LostFocus, this, [this] { nameLeft(); });
    connect(btnAnswer, &QPushButton::clicked, this, [this] { btnAnswer_Click(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseAsking(); });

    // Load.
    m_loading = true;
    setWindowTitle(QStringLiteral("거래내용등록"));
    htField[0]->setText(QString());
    htField[1]->setText(QString());
    htPercent->setText(QString());
    hcmbFree->Clear();
    const QStringList types = kw::pay::TaxTypeTexts();
    // Each tax type's item code is its position as text, which FindCODE in DispRec matches against
    // the stored freetax.
    for (int i = 0; i < types.size(); ++i) hcmbFree->AddItem(types[i], -1, QString::number(i));
    hcmbFree->setListIndex(0);
    htField[0]->setMaxLength(50);
    htField[1]->setMaxLength(100);
    labPercent->setVisible(false);
    htPercent->setVisible(false);
    // Placed once its controls are set up: the rate box shares the tax type's place and, still shown,
    // would make the window wider than it opens and centre it too far left.
    InitFormStyle(this, true);
    // The frmPay results start at code 0 and empty text, and Save fills them.
    g_TemCode = 0;
    g_TemTxt.clear();
    m_loading = false;
}

void frmGejung_sub::SelectSection(int index)
{
    if (index < 0 || index > 1) return;
    // When the option is already checked, setChecked would emit no toggled signal, so
    // sectionChanged is called directly to apply the section's visibility rules.
    if (optGejung[index]->isChecked()) sectionChanged();
    else optGejung[index]->setChecked(true);
}

void frmGejung_sub::SetName(const QString& name) { htField[0]->setText(name); }

void frmGejung_sub::sectionChanged()
{
    const bool allowance = optGejung[0]->isChecked();
    // The previous m_loading value is restored at the end, so a call made inside DispRec stays in
    // loading.
    const bool was = m_loading;
    m_loading = true;
    hcmbFree->setVisible(allowance);
    if (!allowance) hcmbFree->setListIndex(0);
    // A deduction has no tax type: the clerk's switch to 공제 drops a remark that names one.
    if (!allowance && !was && kw::pay::TaxTypeTexts().contains(htField[1]->Text())) htField[1]->setText(QString());
    chkRegularpay->setVisible(allowance);
    labPercent->setVisible(false);
    htPercent->setVisible(false);
    m_loading = was;
}

void frmGejung_sub::comboChosen()
{
    // A tax type the clerk chooses names the remark; loading a stored one leaves the remark alone.
    if (m_loading) return;
    // Index 0 leaves the remark as it is.
    if (hcmbFree->ListIndex() > 0) htField[1]->setText(hcmbFree->Text());
}

void frmGejung_sub::nameLeft()
{
    // Leaving the name box fills an empty remark from the visible tax type, unless index 0 is
    // chosen.
    if (htField[1]->Text().isEmpty() && hcmbFree->isVisible() && hcmbFree->ListIndex() > 0)
        htField[1]->setText(hcmbFree->Text());
}

void frmGejung_sub::SetFormMode(long Mode, QWidget* Frm, const QString& param)
{
    m_mode = Mode;
    // A null Frm keeps the caller that is already set.
    if (Frm) m_caller = Frm;
    if (m_mode == 2) {
        // Editing in picker mode locks the section and the tax type, so the pick the pay window
        // expects cannot change.
        if (kw::pay::InPayPickerMode()) {
            optGejung[0]->setEnabled(false);
            optGejung[1]->setEnabled(false);
            hcmbFree->setEnabled(false);
        }
        // Mode 1 loads nothing and keeps the blank fields set up in the constructor.
        DispRec(param);
    }
}

void frmGejung_sub::DispRec(const QString& param)
{
    m_loading = true;
    try {
        const std::optional<kw::pay::Account> a =
            kw::pay::LoadAccount(mainConnection(), long(kw::text::Val(param)));
        if (a) {
            m_code = a->code;
            // The section is set first, so the combo reset that 공제 performs happens before
            // FindCODE applies the stored tax type.
            SelectSection(a->isection == 1 ? 1 : 0);
            htField[1]->setText(a->bigo);
            htField[0]->setText(a->slist);
            // m_loadedName lets SaveGejungRec skip the duplicate check when the name is unchanged.
            m_loadedName = a->slist;
            hcmbFree->FindCODE(QString::number(a->freetax), true);
            htPercent->setText(kw::pay::RateText(a->ipercent));
            m_statutory = a->isystem == 1;
            // A system account locks its name and the 수당 option and shows the rate box.
            if (a->isystem == 1) {
                htField[0]->setEnabled(false);
                optGejung[0]->setEnabled(false);
                labPercent->setVisible(true);
                htPercent->setVisible(true);
            }
            chkRegularpay->setChecked(a->regularpay != 0);
            chkSpecificationHiddin->setChecked(a->specificationhidden != 0);
        }
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DispRec"), objectName(), QStringLiteral("Form"));
    }
    // Loading ends even after an exception, so later combo choices fill the remark again.
    m_loading = false;
}

void frmGejung_sub::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the name box on every show.
    SafeSetFocus(htField[0]->hwnd());
    // What the caller put in (a typed name from the pay window, a stored account) is no typing of
    // the clerk.
    if (m_shown) return;
    // Only the first show records the snapshot, so values filled by SetFormMode or SetName
    // beforehand count as unchanged.
    m_shown = true;
    m_shownFields = fieldsText();
}

QString frmGejung_sub::fieldsText() const
{
    const QStringList parts{optGejung[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                            htField[0]->Text(),
                            htField[1]->Text(),
                            hcmbFree->Text2(),
                            htPercent->Text(),
                            chkRegularpay->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                            chkSpecificationHiddin->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    // Fields are joined with 0x1f, so name "a" with remark "bc" differs from name "ab" with remark
    // "c".
    return parts.join(QChar(0x1f));
}

// Before the first show, nothing counts as unsaved.
bool frmGejung_sub::holdsUnsavedEntries() const { return m_shown && fieldsText() != m_shownFields; }

void frmGejung_sub::CloseAsking()
{
    if (!holdsUnsavedEntries() || AskCloseWithoutSaving(this)) close();
}

void frmGejung_sub::closeEvent(QCloseEvent* event)
{
    // The window's close box and Alt+F4 ask as Esc and 닫기 do (they asked before closing); a save
    // that closes has nothing left to ask about.
    if (event->spontaneous() && holdsUnsavedEntries() && !AskCloseWithoutSaving(this)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmGejung_sub::keyPressEvent(QKeyEvent* event)
{
    // F2 saves from anywhere in the window; Esc closes as the close button does.
    if (event->key() == Qt::Key_F2) {
        event->accept();
        Save();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        CloseAsking();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmGejung_sub::NameOnly(const QString& sName)
{
    // A true result means the name is free; false is treated as a duplicate.
    return kw::pay::NameOnly(mainConnection(), sName);
}

bool frmGejung_sub::SaveGejungRec()
{
    const QString name = htField[0]->Text();
    const bool deduction = optGejung[1]->isChecked();
    kw::pay::AccountInput in;
    in.name = name;
    in.remark = htField[1]->Text();
    in.section = deduction ? kw::pay::SectionDeduction : kw::pay::SectionAllowance;
    in.freetax = int(kw::text::Val(hcmbFree->Text2()));
    in.regularpay = chkRegularpay->isChecked() ? 1 : 0;
    in.specificationhidden = chkSpecificationHiddin->isChecked() ? 1 : 0;
    // The rate goes into the statement as the number it reads as, never as the typed text.
    if (!kw::pay::ParseRate(htPercent->Text(), &in.rate)) {
        ShowInfo(QStringLiteral("적용률은 숫자로 입력하세요."));
        SafeSetFocus(htPercent->hwnd());
        return false;
    }
    const QString duplicate = QStringLiteral("계정명 [") + name + QStringLiteral("]는(은) 이미 등록되어있습니다.");
    long changed = 0;
    try {
        if (m_mode == 1) {
            if (!NameOnly(name)) {
                ShowInfo(duplicate);
                SafeSetFocus(htField[0]->hwnd());
                return false;
            }
            const long code = kw::pay::InsertAccount(mainConnection(), in);
            // Only a positive code from the insert counts as saved and becomes m_code.
            if (code > 0) {
                m_code = code;
                changed = 1;
            }
        } else {
            // The duplicate check runs only for a renamed account whose code is above
            // kEmploymentAccount.
            if (name != m_loadedName && m_code > kw::pay::kEmploymentAccount && !NameOnly(name)) {
                ShowInfo(duplicate);
                SafeSetFocus(htField[0]->hwnd());
                return false;
            }
            // A statutory remark in its standard form states the rate saved with it.
            if (m_statutory) in.remark = RestatedStatutoryRemark(m_code, m_loadedName, in.remark, in.rate);
            changed = kw::pay::UpdateAccount(mainConnection(), m_code, in);
            // The remark box shows the remark as it was saved, restated or not.
            if (changed > 0) htField[1]->setText(in.remark);
        }
    } catch (const std::exception& e) {
        // The failure's own box says why: no second box after it.
        reportStatementError(e);
        return false;
    }
    // Zero changed rows, from either the insert or the update, fails the save with this message.
    if (changed < 1) {
        ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        return false;
    }
    return true;
}

bool frmGejung_sub::Save()
{
    // Typing in progress is finished under its own rules first, and a refusal stops the save.
    if (!kw::controls::EndPendingInput(this)) return false;   // what is being typed, with its rules
    if (htField[0]->Text().isEmpty()) {
        ShowInfo(QStringLiteral("계정명이 입력되지 않았습니다"));
        SafeSetFocus(htField[0]->hwnd());
        return false;
    }
    if (!SaveGejungRec()) return false;

    const QString callerName = m_caller ? kw::ui::FormName(m_caller) : QString();
    if (callerName == QLatin1String("frmGejung")) {
        if (auto* reg = qobject_cast<frmGejung*>(m_caller)) {
            // UpdateGejung takes non-const references, so copies are passed and m_mode and m_code
            // are left as they are.
            long mode = m_mode, code = m_code;
            reg->UpdateGejung(this, mode, code);
        }
    } else if (callerName == QLatin1String("frmPay")) {
        // For frmPay, the result goes to the globals and the window closes without the saved
        // message.
        g_TemCode = m_code;
        g_TemTxt = htField[0]->Text();
        g_TemFree = int(kw::text::Val(hcmbFree->Text2()));
        close();
        return true;
    }
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    // Edit mode always closes after a save; add mode closes only when 계속 등록하기 is unchecked.
    if (m_mode == 2 || !chkCun->isChecked()) {
        close();
        return true;
    }
    htField[0]->setText(QString());
    htField[1]->setText(QString());
    htPercent->setText(QString());
    // The snapshot is taken again so the cleared form does not count as unsaved; the section and
    // tax type carry over to the next entry.
    m_shownFields = fieldsText();
    SafeSetFocus(htField[0]->hwnd());
    return true;
}

void frmGejung_sub::btnAnswer_Click()
{
    // The help window runs modally and is deleted once it closes.
    auto* help = new frmAnswer;
    help->txtAnswer->setPlainText(taxTypeHelp());
    ShowModalForm(help, this);
    delete help;
}
