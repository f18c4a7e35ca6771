/*
 * Edits the program's settings in a four-page dialog: the company record, the login and
 * administrator passwords, the pay options and the mail server. buildPages makes the widgets and
 * wires every edit to mark(page), which tags that page "Y" and enables 적용; LoadOptionForm fills
 * the pages with m_loading set so its own changes tag nothing. Apply ends the input in progress,
 * then saves each tagged page in page order and stops at the first one that refuses; 확인 closes
 * only when that left 적용 disabled. The password page opens only after the administrator password
 * is confirmed, and savePayOptions consults the checks registered through SetAmountDecimalsCheck
 * before raising the amount decimals.
 */
#include "shell/frmOption.h"
#include "core/modMailSecret.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "controls/address/modZipcode.h"
#include "core/db/BoundQuery.h"
#include "core/db/OptionNames.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modOptions.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modCodec.h"
#include "core/ui/SSPanel.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include "shell/ShellText.h"
#include "shell/modMain.h"
#include "shell/modPassword.h"
#include "controls/PendingInput.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <type_traits>

using kw::shell::S;
using kw::settings::GetSetting;
using kw::settings::SaveSetting;

namespace {
// Settings section that holds the mail values, under the application title.
const char* const kConfig = "Config";

// A function-local static is built on its first call, so a check registered from any other file at
// any time finds the map ready. Keyed by name, it holds at most one check per name, and the checks
// are asked in name order.
QMap<QString, AmountDecimalsCheck>& amountDecimalsChecks()
{
    static QMap<QString, AmountDecimalsCheck> checks;
    return checks;
}

// The teal caption panel left of each company and password field, all of one fixed size so the
// fields line up.
kw::ui::SSPanel* caption(QWidget* parent, const char* text)
{
    auto* p = new kw::ui::SSPanel(S(text), parent);
    p->setBackColor(kw::ui::RGB(0, 128, 128));
    p->setForeColor(kw::ui::RGB(255, 255, 255));
    p->setFixedSize(110, 24);
    return p;
}

HCText* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* t = new HCText(parent);
    t->setObjectName(name);
    t->setMaxLength(maxLength);
    return t;
}

// Every mail value is read and written under the application title and the Config section; these
// two helpers keep that pair the same.
QString mailSetting(const char* key, const QString& def = QString())
{
    return GetSetting(g_sAppTitle, QString::fromLatin1(kConfig), QString::fromLatin1(key), def);
}
void saveMailSetting(const char* key, const QString& value)
{
    SaveSetting(g_sAppTitle, QString::fromLatin1(kConfig), QString::fromLatin1(key), value);
}

// A whole number in a range, or false.
bool wholeNumber(const QString& text, int low, int high, int* out)
{
    bool ok = false;
    // Surrounding blanks are allowed but the rest must be an integer: with 1..10, " 7 " gives 7,
    // while "7.5", "" and "12" give false and leave *out as it was.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high) return false;
    *out = v;
    return true;
}

// A number or switch of the options table as the program reads it (kw::opt), always one this
// window takes.
int numberOption(const kw::opt::NumberOption& option)
{
    return kw::opt::OptionNumber(option, GetOption(option.nameText(), option.defaultText()));
}
bool flagOption(const kw::opt::FlagOption& option)
{
    return kw::opt::OptionFlag(option, GetOption(option.nameText(), option.defaultText()));
}
} // namespace

frmOption::frmOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildPages();
    InitFormStyle(this, true);
    // Only pageChanged sets this, so the administrator password is asked on the first visit to the
    // password page of each dialog.
    m_bPWDUnlocked = false;
    LoadOptionForm();
}

void frmOption::buildPages()
{
    stOptions = new QTabWidget(this);
    stOptions->setObjectName(QStringLiteral("stOptions"));
    const char* tabs[] = {"  사용자 등록     ", "   암호설정     ", "  단위/기타설정  ", " 메일 설정 "};
    for (int i = 0; i < 4; ++i) {
        fraPage[i] = new QFrame;
        fraPage[i]->setObjectName(QStringLiteral("fraPage_%1").arg(i));
        stOptions->addTab(fraPage[i], S(tabs[i]));
    }

    // Page 0: the company record.
    {
        auto* g = new QGridLayout(fraPage[0]);
        // A null caption marks a box with no caption of its own: 5 is the second address line
        // under 주 소, 7 the fax beside the telephone. The 12 of the business number fits its dashed
        // form 123-45-67890.
        const struct {
            const char* caption;
            int maxLength;
        } boxes[] = {{" *상 호 명", 30}, {" 대 표 자", 20}, {" *사업자번호", 12}, {" 우편번호", 7}, {" 주      소", 50},
                     {nullptr, 20},      {" 전화/팩스", 13}, {nullptr, 13},       {" 업      태", 40}, {" 종      목", 40}};
        // The ten boxes follow the columns read by LoadCompanyInfo and the SET list of
        // SaveCompanyInfo, so their order must not change.
        for (int i = 0; i < 10; ++i) htUser[i] = textBox(fraPage[0], QStringLiteral("htUser_%1").arg(i), boxes[i].maxLength);
        htUser[6]->setAcceptType(HCText::AcceptTelNo);
        htUser[7]->setAcceptType(HCText::AcceptTelNo);
        for (int i : {0, 1, 4, 5, 8, 9}) htUser[i]->setIMEMode(10);
        btnCharge = new QPushButton(QStringLiteral("검색"), fraPage[0]);
        btnCharge->setObjectName(QStringLiteral("btnCharge"));
        btnCharge->setAutoDefault(false);
        int row = 0;
        g->addWidget(caption(fraPage[0], boxes[0].caption), row, 0);
        g->addWidget(htUser[0], row++, 1, 1, 3);
        g->addWidget(caption(fraPage[0], boxes[1].caption), row, 0);
        g->addWidget(htUser[1], row++, 1, 1, 3);
        g->addWidget(caption(fraPage[0], boxes[2].caption), row, 0);
        g->addWidget(htUser[2], row++, 1, 1, 2);
        g->addWidget(caption(fraPage[0], boxes[3].caption), row, 0);
        g->addWidget(htUser[3], row, 1);
        g->addWidget(btnCharge, row++, 2);
        g->addWidget(caption(fraPage[0], boxes[4].caption), row, 0);
        g->addWidget(htUser[4], row++, 1, 1, 3);
        g->addWidget(htUser[5], row++, 1, 1, 3);
        g->addWidget(caption(fraPage[0], boxes[6].caption), row, 0);
        g->addWidget(htUser[6], row, 1);
        g->addWidget(htUser[7], row++, 2, 1, 2);
        g->addWidget(caption(fraPage[0], boxes[8].caption), row, 0);
        g->addWidget(htUser[8], row++, 1, 1, 3);
        g->addWidget(caption(fraPage[0], boxes[9].caption), row, 0);
        g->addWidget(htUser[9], row++, 1, 1, 3);
        g->setRowStretch(row, 1);
        g->setColumnMinimumWidth(1, 150);
        g->setColumnMinimumWidth(3, 120);
    }
    // Page 1: passwords.
    {
        auto* g = new QGridLayout(fraPage[1]);
        const char* captions[] = {" 로그인 암호변경", " 재  확  인", " 관리자암호변경", " 재  확  인"};
        for (int i = 0; i < 4; ++i) {
            htPwd[i] = textBox(fraPage[1], QStringLiteral("htPwd_%1").arg(i), 30);
            htPwd[i]->setPasswordChar(QStringLiteral("*"));
            htPwd[i]->setIMEMode(3);
            g->addWidget(caption(fraPage[1], captions[i]), i, 0);
            g->addWidget(htPwd[i], i, 1);
        }
        // A blank pair keeps the stored password, so taking one away is its own choice.
        const char* removeCaptions[] = {"로그인 암호 삭제 (암호 없이 로그인)", "관리자 암호 삭제"};
        // Box i goes with the password pair 2i and 2i+1: 0 the login pair, 1 the administrator
        // pair, as the toggled handler below relies on.
        for (int i = 0; i < 2; ++i) {
            chkPwdRemove[i] = new QCheckBox(S(removeCaptions[i]), fraPage[1]);
            chkPwdRemove[i]->setObjectName(QStringLiteral("chkPwdRemove_%1").arg(i));
            g->addWidget(chkPwdRemove[i], 4 + i, 1);
        }
        auto* note = new QLabel(QStringLiteral("암호를 바꿀 때만 입력하세요. 비워 두면 저장된 암호가 그대로 유지됩니다."), fraPage[1]);
        note->setWordWrap(true);
        g->addWidget(note, 6, 0, 1, 2);
        g->setRowStretch(7, 1);
    }
    // Page 2: pay options.
    {
        auto* v = new QVBoxLayout(fraPage[2]);
        auto* codeBox = new QGroupBox(QStringLiteral(" 사원코드 자리수  "), fraPage[2]);
        htField[0] = textBox(codeBox, QStringLiteral("htField_0"), 2);
        htField[0]->setAcceptType(HCText::AcceptNumber);
        htField[0]->setFixedWidth(50);
        auto* h0 = new QHBoxLayout(codeBox);
        h0->addWidget(new QLabel(QStringLiteral("사원코드의 자리수를 설정합니다."), codeBox), 1);
        h0->addWidget(new QLabel(QStringLiteral(" 자리수 : "), codeBox));
        h0->addWidget(htField[0]);
        auto* decBox = new QGroupBox(QStringLiteral(" 금액소수점 설정 "), fraPage[2]);
        htField[1] = textBox(decBox, QStringLiteral("htField_1"), 1);
        htField[1]->setAcceptType(HCText::AcceptNumber);
        htField[1]->setFixedWidth(50);
        auto* h1 = new QHBoxLayout(decBox);
        h1->addWidget(new QLabel(QStringLiteral("금액의 소수점자리를 설정합니다. "), decBox), 1);
        h1->addWidget(htField[1]);
        auto* dayBox = new QGroupBox(QStringLiteral(" 급여일자 "), fraPage[2]);
        hcmbPayDate = new HCCombo(dayBox);
        hcmbPayDate->setObjectName(QStringLiteral("hcmbPayDate"));
        hcmbPayDate->setFixedWidth(90);
        auto* h2 = new QHBoxLayout(dayBox);
        h2->addWidget(new QLabel(QStringLiteral("회사의 급여일자를 설정합니다. "), dayBox), 1);
        h2->addWidget(new QLabel(QStringLiteral("매달"), dayBox));
        h2->addWidget(hcmbPayDate);
        auto* unitBox = new QGroupBox(QStringLiteral(" 급여단위설정 "), fraPage[2]);
        auto* h3 = new QHBoxLayout(unitBox);
        h3->addWidget(new QLabel(QStringLiteral("급여의 단위를 설정"), unitBox));
        // The index of each button is the stored pay unit value, 0 to 3, carried through
        // m_iPayUnit.
        const char* units[] = {"안 함", "1원단위 절상", "1원단위 절사", "1원단위 사사오입"};
        for (int i = 0; i < 4; ++i) {
            optUnit[i] = new QRadioButton(S(units[i]), unitBox);
            optUnit[i]->setObjectName(QStringLiteral("optUnit_%1").arg(i));
            h3->addWidget(optUnit[i]);
        }
        auto* checks = new QGroupBox(QStringLiteral("4대보험자동계산 / 국민연금기준 / 소득세,주민세 자동"), fraPage[2]);
        chkGoAuto = new QCheckBox(QStringLiteral("수습만료일 후 급여계산시 에 4대보험을 자동계산할지를  설정합니다. "), checks);
        chkGoAuto->setObjectName(QStringLiteral("chkGoAuto"));
        chkGugminStdChange = new QCheckBox(QStringLiteral("급여 변경시 국민연금 반영"), checks);
        chkGugminStdChange->setObjectName(QStringLiteral("chkGugminStdChange"));
        chkSoduk = new QCheckBox(QStringLiteral("소득세, 주민세 자동계산 설정"), checks);
        chkSoduk->setObjectName(QStringLiteral("chkSoduk"));
        auto* h4 = new QVBoxLayout(checks);
        h4->addWidget(chkGoAuto);
        h4->addWidget(chkGugminStdChange);
        h4->addWidget(chkSoduk);
        auto* hourBox = new QGroupBox(QStringLiteral("근로시간소수점 설정"), fraPage[2]);
        cmbDecNum = new QComboBox(hourBox);
        cmbDecNum->setObjectName(QStringLiteral("cmbDecNum"));
        auto* h5 = new QHBoxLayout(hourBox);
        h5->addWidget(new QLabel(QStringLiteral("근로시간의 소수점자리를 설정합니다. "), hourBox), 1);
        h5->addWidget(cmbDecNum);
        for (QGroupBox* b : {codeBox, decBox, dayBox, unitBox, checks, hourBox}) v->addWidget(b);
        v->addStretch(1);
    }
    // Page 3: mail settings.
    {
        auto* v = new QVBoxLayout(fraPage[3]);
        auto* typeBox = new QGroupBox(QStringLiteral("서버 구분"), fraPage[3]);
        auto* h = new QHBoxLayout(typeBox);
        optMailType[0] = new QRadioButton(QStringLiteral("케이더블유소프트 서버"), typeBox);
        optMailType[1] = new QRadioButton(QStringLiteral("직접설정"), typeBox);
        for (int i = 0; i < 2; ++i) {
            optMailType[i]->setObjectName(QStringLiteral("optMailType_%1").arg(i));
            h->addWidget(optMailType[i]);
        }
        optMailType[0]->setChecked(true);
        fraServer = new QGroupBox(QStringLiteral("서버 정보"), fraPage[3]);
        fraServer->setObjectName(QStringLiteral("fraServer"));
        auto* g = new QGridLayout(fraServer);
        // The rows run in screen order but index txtSetup by meaning: 0 the SMTP server, 1 the
        // port, 2 the ID, 3 the password and 4 the sender address, placed first on the screen;
        // LoadOptionForm and saveMail use these indexes.
        const struct {
            int index;
            const char* caption;
        } rows[] = {{4, "보내는 메일주소:"}, {0, "보내는 메일서버(SMTP):"}, {1, "PORT:"}, {2, "사용자 ID:"}, {3, "암호:"}};
        for (int r = 0; r < 5; ++r) {
            auto* t = new QLineEdit(fraServer);
            t->setObjectName(QStringLiteral("txtSetup_%1").arg(rows[r].index));
            txtSetup[rows[r].index] = t;
            g->addWidget(new QLabel(S(rows[r].caption), fraServer), r, 0);
            g->addWidget(t, r, 1);
        }
        txtSetup[3]->setEchoMode(QLineEdit::Password);
        txtSetup[3]->setPlaceholderText(QStringLiteral("바꿀 때만 입력"));
        chkMailPwdRemove = new QCheckBox(QStringLiteral("저장된 암호 삭제"), fraServer);
        chkMailPwdRemove->setObjectName(QStringLiteral("chkMailPwdRemove"));
        g->addWidget(chkMailPwdRemove, 5, 1);
        chkSSL = new QCheckBox(QStringLiteral("보안 암호 인증(SSL)"), fraServer);
        chkSSL->setObjectName(QStringLiteral("chkSSL"));
        g->addWidget(chkSSL, 6, 1);
        lblSecretStore = new QLabel(QStringLiteral("비밀번호 보관함(키링)을 쓸 수 없어 메일 암호는 이 사용자만 읽을 수 있는 설정 파일에 저장됩니다."),
                                    fraServer);
        lblSecretStore->setObjectName(QStringLiteral("lblSecretStore"));
        lblSecretStore->setWordWrap(true);
        // Shown by LoadOptionForm when the secret store does not answer, and by saveMail when the
        // password went to the settings file.
        lblSecretStore->hide();
        g->addWidget(lblSecretStore, 7, 0, 1, 2);
        v->addWidget(typeBox);
        v->addWidget(fraServer);
        v->addStretch(1);
    }

    btnOK = new QPushButton(QStringLiteral("확인 &O"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("취소 &C"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    cmdApply = new QPushButton(QStringLiteral("적용 &A"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // None of the three is made the default when it has the focus, so Enter in a field does not
    // press OK or Apply.
    for (QPushButton* b : {btnOK, btnCancel, cmdApply}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stOptions);
    layout->addLayout(buttons);
    stOptions->setMinimumSize(560, 440);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Change marks.
    for (int i = 0; i < 10; ++i) connect(htUser[i], &HCText::Change, this, [this, i] {
            // A new postcode clears both address lines, since they were filled for the old one.
            if (i == 3) {
                htUser[4]->setText(QString());
                htUser[5]->setText(QString());
            }
            mark(0);
        });
    for (HCText* t : htPwd) connect(t, &HCText::Change, this, [this] { mark(1); });
    // A password to be removed takes no new one: its pair of boxes is emptied and locked.
    for (int i = 0; i < 2; ++i) connect(chkPwdRemove[i], &QCheckBox::toggled, this, [this, i](bool on) {
            // Ticking empties and locks the pair; unticking only unlocks it, so the typed text is
            // not restored.
            for (HCText* t : {htPwd[2 * i], htPwd[2 * i + 1]}) {
                if (on) t->setText(QString());
                t->setEnabled(!on);
            }
            mark(1);
        });
    connect(chkMailPwdRemove, &QCheckBox::toggled, this, [this](bool on) {
        if (on) txtSetup[3]->clear();
        txtSetup[3]->setEnabled(!on);
        mark(3);
    });
    for (HCText* t : htField) connect(t, &HCText::Change, this, [this] { mark(2); });
    connect(hcmbPayDate, &HCCombo::Click, this, [this] { mark(2); });
    connect(cmbDecNum, qOverload<int>(&QComboBox::activated), this, [this] { mark(2); });
    for (QCheckBox* c : {chkGoAuto, chkGugminStdChange, chkSoduk}) connect(c, &QCheckBox::clicked, this, [this] { mark(2); });
    // Only the button turning on acts, so one change of choice marks once; LoadOptionForm's
    // ticking of the stored unit also passes through here, which is how m_iPayUnit gets the loaded
    // value.
    for (int i = 0; i < 4; ++i) connect(optUnit[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            m_iPayUnit = short(i);
            mark(2);
        });
    for (QLineEdit* t : txtSetup) connect(t, &QLineEdit::textChanged, this, [this] { mark(3); });
    connect(chkSSL, &QCheckBox::clicked, this, [this] { mark(3); });
    // The server fields are shown only for the second choice, 직접설정.
    for (int i = 0; i < 2; ++i) connect(optMailType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            fraServer->setVisible(i == 1);
            mark(3);
        });

    connect(htUser[2], &HCText::LostFocus, this, [this] { formatBizNo(); });
    connect(btnCharge, &QPushButton::clicked, this, [this] { FindZipcode(htUser[3], htUser[4], htUser[5]); });
    // The handler gets the key by reference and may zero it to swallow it.
    connect(htUser[3], &HCText::KeyPress, this, [this](short& key) { zipEnter(key); });
    connect(stOptions, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    // Apply disables 적용 only when every tagged page saved, so a refusal keeps the dialog open on
    // the page that complained.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Apply();
        if (!cmdApply->isEnabled()) close();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void frmOption::LoadOptionForm()
{
    // Set first so that each fill below leaves the pages untagged.
    m_loading = true;
    cmbDecNum->clear();
    // The item index is the number of decimals, 0 to 4.
    for (const char* item : {"적용안함(정수)", "한자리(1.0)", "두자리(1.00)", "세자리(1.000)", "네자리(1.0000)"})
        cmbDecNum->addItem(S(item));
    LoadCompanyInfo();
    ReadOptions();
    cmbDecNum->setCurrentIndex(numberOption(kw::opt::kWorkHourDecimals));   // one item for each, 0 to 4
    // The stored passwords are hashes: the boxes start empty, and empty boxes change nothing.
    for (HCText* t : htPwd) t->setText(QString());
    // Each setting as the program reads and uses it (a damaged or hand-edited one too), so that the
    // page shows what is used and an apply of it stores that.
    htField[0]->setText(QString::number(numberOption(kw::opt::kStaffCodeLen)));
    htField[1]->setText(QString::number(numberOption(kw::opt::kAmountDecimals)));
    static_assert(kw::opt::kPayUnit.greatest + 1 == std::extent_v<decltype(optUnit)>, "one button for each pay unit");
    optUnit[numberOption(kw::opt::kPayUnit)]->setChecked(true);
    chkGoAuto->setChecked(flagOption(kw::opt::kInsuranceAuto));
    chkGugminStdChange->setChecked(flagOption(kw::opt::kPensionOnPayChange));
    chkSoduk->setChecked(flagOption(kw::opt::kIncomeTaxAuto));
    hcmbPayDate->Clear();
    // The code of each item is its caption: "말일" for the month's last day, then "01 일" to "28 일".
    hcmbPayDate->AddItem(QStringLiteral("말일"), -1, QStringLiteral("말일"));
    for (int d = 1; d <= 28; ++d) {
        const QString day = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')) + QStringLiteral(" 일");
        hcmbPayDate->AddItem(day, -1, day);
    }
    txtSetup[4]->setText(mailSetting("SMTP_EMAIL"));
    txtSetup[0]->setText(mailSetting("SMTP_URL"));
    txtSetup[1]->setText(mailSetting("SMTP_PORT"));
    txtSetup[2]->setText(mailSetting("SMTP_ID"));
    chkSSL->setChecked(kw::text::Val(mailSetting("SMTP_SSL", QStringLiteral("0"))) != 0);
    const int type = int(kw::text::Val(mailSetting("SMTP_TYPE", QStringLiteral("0"))));
    // Any stored type other than 1 selects the first server choice.
    optMailType[type == 1 ? 1 : 0]->setChecked(true);
    fraServer->setVisible(type == 1);
    txtSetup[3]->clear();
    // The note shows from the start when the desktop's secret store does not answer.
    lblSecretStore->setVisible(!MailSecretStoreAnswers());
    const QString payDay = GetOption(QStringLiteral("급여날짜1"), QStringLiteral("말일"));
    // A stored pay day with no matching item, such as a hand-written "30 일", is put in as text so
    // it is shown and saved back unchanged.
    if (hcmbPayDate->FindCODE(payDay, true) < 0) hcmbPayDate->setText(payDay);
    stOptions->setCurrentIndex(0);
    m_lastPage = 0;
    // The fills above may have run change handlers; clearing every tag and disabling 적용 here
    // leaves nothing to save right after a load.
    for (QFrame* f : fraPage) f->setProperty("tag", QString());
    cmdApply->setEnabled(false);
    m_loading = false;
}

void frmOption::LoadCompanyInfo()
{
    RecordsetPtr rs;
    // With no row of code 1, or a failed open, the boxes keep what they hold.
    if (OpenRecordset(rs, QStringLiteral("SELECT * FROM local_user WHERE code= 1")) < 1) return;
    const char* columns[] = {"company", "name", "serial", "zipcode", "add1", "add2", "tel", "fax", "bustatus", "buitem"};
    try {
        for (int i = 0; i < 10; ++i) {
            const QVariant v = rs->value(QString::fromLatin1(columns[i]));
            // Loading stops at the first null column: a null add2 leaves the second address line
            // and every box after it as it was.
            if (v.isNull()) break;
            htUser[i]->setText(v.toString());
        }
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."));
    }
    CloseRecordset(rs);
}

QString frmOption::pageMark(int page) const { return fraPage[page]->property("tag").toString(); }

void frmOption::mark(int page)
{
    // Nothing is tagged while loading or before the dialog is shown, since those changes are not
    // edits by the clerk.
    if (m_loading || !isVisible()) return;
    fraPage[page]->setProperty("tag", QStringLiteral("Y"));
    cmdApply->setEnabled(true);
}

void frmOption::pageChanged(int index)
{
    const int left = m_lastPage;
    // Entering the password page the first time asks the administrator password; once given it is
    // not asked again in this dialog.
    if (index == 1 && !m_bPWDUnlocked) {
        if (AdminPWDConfirm()) {
            m_bPWDUnlocked = true;
            SafeSetFocus(htPwd[0]->hwnd());
        } else {
            // Signals are blocked while the tab goes back, so this handler does not run for the
            // return, and m_lastPage still names the page the clerk stays on.
            QSignalBlocker block(stOptions);
            stOptions->setCurrentIndex(left);
            return;
        }
    }
    // Only the page in view stays enabled, so only the current page takes input.
    if (left != index) fraPage[left]->setEnabled(false);
    fraPage[index]->setEnabled(true);
    m_lastPage = index;
}

void frmOption::formatBizNo()
{
    const QString t = htUser[2]->Text();
    // Only exactly ten digits are reformatted: "1234567890" becomes "123-45-67890"; a text already
    // dashed or of another length stays as typed.
    bool digits = t.size() == 10;
    for (QChar c : t) digits = digits && c.isDigit();
    if (digits) htUser[2]->setText(t.left(3) + QLatin1Char('-') + t.mid(3, 2) + QLatin1Char('-') + t.mid(5));
}

void frmOption::zipEnter(short& key)
{
    // 13 is the Enter key; zeroing it keeps the box from handling it further.
    if (key != 13) return;
    key = 0;
    // Enter on the postcode searches only when the first address line is still empty, then moves
    // to the detail line; otherwise it moves on to the telephone.
    if (htUser[4]->Text().isEmpty() && !htUser[3]->Text().isEmpty()) {
        FindZipcode(htUser[3], htUser[4], htUser[5]);
        SafeSetFocus(htUser[5]->hwnd());
    } else {
        SafeSetFocus(htUser[6]->hwnd());
    }
}

bool frmOption::SaveCompanyInfo()
{
    // A true from CheckRequired stops the save before anything is written.
    if (CheckRequired(htUser[0], QStringLiteral("상호명"), false)) return false;
    if (CheckRequired(htUser[2], QStringLiteral("사업자번호"), false)) return false;
    bool ok = false;
    try {
        // Each text is bound as stored elsewhere: up to a NUL, should one have been pasted in.
        QVariantList values;
        for (HCText* t : htUser) values << kw::core::UpToNul(t->Text());
        // The ten values bind to the placeholders in box order, company through buitem.
        ok = ExecuteBoundSQL(QStringLiteral(R"(UPDATE local_user
                                               SET company = ?, name = ?, serial = ?, zipcode = ?, add1 = ?,
                                                   add2 = ?, tel = ?, fax = ?, bustatus = ?, buitem = ?
                                               WHERE code = 1)"),
                             values) > 0;
        // ok is true only when the update reached at least one row.
        if (!ok) ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."));
    }
    // The globals take the box values whatever the outcome of the update.
    g_sCompanyName = htUser[0]->Text();
    g_sBizNo = htUser[2]->Text();
    return ok;
}

void SetAmountDecimalsCheck(const QString& name, AmountDecimalsCheck check)
{
    // An empty check removes the name's entry; a new check under a name already held replaces it.
    if (check) amountDecimalsChecks().insert(name, std::move(check));
    else amountDecimalsChecks().remove(name);
}

bool frmOption::savePasswords()
{
    const QString again = QStringLiteral("\r\n") + QStringLiteral("다시 입력하여 주십시요.");
    // The comparison is skipped for a pair being removed; a pair left blank matches itself,
    // passes, and stores nothing below.
    if (!chkPwdRemove[0]->isChecked() && htPwd[0]->Text() != htPwd[1]->Text()) {
        ShowInfo(QStringLiteral("로그인 암호와 재확인이 일치 하지 않습니다.") + again);
        stOptions->setCurrentIndex(1);
        SafeSetFocus(htPwd[0]->hwnd());
        return false;
    }
    if (!chkPwdRemove[1]->isChecked() && htPwd[2]->Text() != htPwd[3]->Text()) {
        ShowInfo(QStringLiteral("관리자 암호와 재확인이 일치 하지 않습니다.") + again);
        stOptions->setCurrentIndex(1);
        SafeSetFocus(htPwd[2]->hwnd());
        return false;
    }
    // Stored as salted hashes; a blank pair keeps the password that is stored, a ticked removal
    // stores the empty value that means "no password".
    if (chkPwdRemove[0]->isChecked())
        SetOption(QStringLiteral("로그인암호"), QString());
    else if (!htPwd[0]->Text().isEmpty())
        SetOption(QStringLiteral("로그인암호"), MakePasswordRecord(htPwd[0]->Text(), false));
    // The new record goes into g_sAdminPWD as well, so the running program checks against it at
    // once.
    if (chkPwdRemove[1]->isChecked() || !htPwd[2]->Text().isEmpty()) {
        const QString record = chkPwdRemove[1]->isChecked() ? QString() : MakePasswordRecord(htPwd[2]->Text(), true);
        SetOption(QStringLiteral("관리자암호"), record);
        g_sAdminPWD = record;
    }
    // Unticking and emptying fire the page's change handlers, which tag it again; that is why the
    // tag is cleared only after them.
    for (QCheckBox* c : chkPwdRemove) c->setChecked(false);
    for (HCText* t : htPwd) t->setText(QString());
    fraPage[1]->setProperty("tag", QString());
    return true;
}

bool frmOption::savePayOptions()
{
    // A width or a number of decimals that is no whole number would stop the next start-up.
    int width = 0, decimals = 0;
    // Checked before anything is stored, so a refusal leaves every option of the page as it was.
    if (!wholeNumber(htField[0]->Text(), kw::opt::kStaffCodeLen.least, kw::opt::kStaffCodeLen.greatest, &width)) {
        ShowInfo(QStringLiteral("사원코드 자리수는 %1부터 %2까지의 숫자로 입력하세요.")
                     .arg(kw::opt::kStaffCodeLen.least)
                     .arg(kw::opt::kStaffCodeLen.greatest));
        stOptions->setCurrentIndex(2);
        SafeSetFocus(htField[0]->hwnd());
        return false;
    }
    // An amount is held in fifteen digits, eleven of them whole below the pay amount limit: more
    // decimals than kMaxAmountDecimals would change the amounts typed.
    if (!wholeNumber(htField[1]->Text(), 0, kw::opt::kMaxAmountDecimals, &decimals)) {
        ShowInfo(QStringLiteral("금액 소수점 자리수는 0부터 %1까지의 숫자로 입력하세요.").arg(kw::opt::kMaxAmountDecimals) +
                 QStringLiteral("\r\n") +
                 QStringLiteral("소수점 %1자리를 넘으면 금액을 정확히 저장할 수 없습니다.").arg(kw::opt::kMaxAmountDecimals));
        stOptions->setCurrentIndex(2);
        SafeSetFocus(htField[1]->hwnd());
        return false;
    }
    // More decimals than in force can take data past what it holds exactly: the clerk is told what
    // and decides; 아니요 leaves every option of the page as it is stored.
    if (decimals > g_lAmountDecimals) {
        // With 2 in force, typing 4 asks every registered check while 1 asks none; an empty text
        // from a check means no objection, and 예 moves on to the next check.
        for (const AmountDecimalsCheck& check : std::as_const(amountDecimalsChecks())) {
            const QString words = check(decimals);
            if (words.isEmpty()) continue;
            if (AskYesNo(words + QStringLiteral("\r\n\r\n금액소수점수를 %1자리로 바꾸시겠습니까?").arg(decimals), QString(), false) ==
                kw::ui::vbYes)
                continue;
            stOptions->setCurrentIndex(2);
            SafeSetFocus(htField[1]->hwnd());
            return false;
        }
    }
    // Each option is stored and mirrored into its global, so the running program uses the new
    // value without a restart.
    SetOption(QStringLiteral("사원코드자리수"), QString::number(width));
    g_iStaffCodeLen = short(width);
    SetOption(QStringLiteral("금액소수점수"), QString::number(decimals));
    g_lAmountDecimals = decimals;
    SetOption(QStringLiteral("급여단위"), QString::number(m_iPayUnit));
    g_lPayUnit = m_iPayUnit;
    SetOption(QStringLiteral("고용자동계산"), chkGoAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    g_iInsuranceAuto = chkGoAuto->isChecked() ? 1 : 0;
    SetOption(QStringLiteral("급여날짜1"), hcmbPayDate->Text());
    g_sPayDay = hcmbPayDate->Text();
    SetOption(QStringLiteral("급여변경국민연금반영"), chkGugminStdChange->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    g_bPensionOnPayChange = chkGugminStdChange->isChecked();
    SetOption(QStringLiteral("소득세자동계산"), chkSoduk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    g_bIncomeTaxAuto = chkSoduk->isChecked();
    SetOption(QStringLiteral("근로시간소수점수"), QString::number(cmbDecNum->currentIndex()));
    g_iWorkHourDecimals = cmbDecNum->currentIndex();
    return true;
}

bool frmOption::saveMail()
{
    const bool own = optMailType[1]->isChecked();
    saveMailSetting("SMTP_TYPE", own ? QStringLiteral("1") : QStringLiteral("0"));
    // The server frame's visibility follows the choice, so with the first server choice only the
    // type is stored; server fields, password and address are neither stored nor checked.
    if (!fraServer->isVisible() && !own) return true;
    saveMailSetting("SMTP_URL", txtSetup[0]->text());
    saveMailSetting("SMTP_PORT", txtSetup[1]->text());
    saveMailSetting("SMTP_ID", txtSetup[2]->text());
    // The password goes to the desktop's secret store (a value the settings file still holds moves
    // there too); without one it stays in the owner-only settings file and the page says so. A ticked
    // removal takes it away from both.
    if (chkMailPwdRemove->isChecked()) {
        RemoveMailPassword(QStringLiteral("SMTP_PWD"));
        chkMailPwdRemove->setChecked(false);
    } else {
        lblSecretStore->setVisible(SaveMailPassword(QStringLiteral("SMTP_PWD"), txtSetup[3]->text()) ==
                                   MailPasswordPlace::SettingsFile);
    }
    saveMailSetting("SMTP_SSL", chkSSL->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const QString address = txtSetup[4]->text();
    if (address.isEmpty() || !address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.'))) {
        kw::ui::msgBox(QStringLiteral(" Email 주소를 잘못 입력하셨습니다. 다시 확인 하시기 바랍니다."), kw::ui::Buttons::OK,
                       kw::ui::Icon::None, g_sAppTitle);
        stOptions->setCurrentIndex(3);
        txtSetup[4]->setFocus();
        return false;
    }
    saveMailSetting("SMTP_EMAIL", address);
    return true;
}

bool frmOption::Apply()
{
    if (!kw::controls::EndPendingInput(this)) return false;   // what is being typed, with its rules
    // With nothing tagged since the last save, 적용 is disabled and there is nothing to write.
    if (!cmdApply->isEnabled()) return true;
    if (pageMark(0) == QLatin1String("Y")) {
        // A failed company save keeps the page tagged and 적용 enabled, so the next apply tries
        // again; the later pages are not saved.
        if (!SaveCompanyInfo()) return false;
        fraPage[0]->setProperty("tag", QString());
    }
    if (pageMark(1) == QLatin1String("Y") && !savePasswords()) return false;
    // Pages 2 and 3 keep their tags after saving, so an apply after a later change on any page
    // stores them again.
    if (pageMark(2) == QLatin1String("Y") && !savePayOptions()) return false;
    if (pageMark(3) == QLatin1String("Y") && !saveMail()) return false;
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    // Success disables 적용, which is the sign 확인 waits for to close.
    cmdApply->setEnabled(false);
    return true;
}

void frmOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs only on the first show, so showing again does not move the focus.
    if (m_shown) return;
    m_shown = true;
    // The keys start in the first field of the page shown, not on the page tabs: the company name,
    // or on the mail page the server choice that is ticked.
    if (stOptions->currentIndex() == 3) optMailType[optMailType[1]->isChecked() ? 1 : 0]->setFocus(Qt::OtherFocusReason);
    else htUser[0]->SetFocus();
}

void frmOption::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab cycles the pages, from 3 back to 0 with four pages; reaching page 1 still goes
        // through the password question in pageChanged.
        stOptions->setCurrentIndex((stOptions->currentIndex() + 1) % stOptions->count());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
