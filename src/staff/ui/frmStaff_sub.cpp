/*
 * Adds a new employee (mode 1) or edits a stored one (mode 2), for the staff list window or
 * another host. bindFields ties every box, list, date and switch to a StaffRecord field, so
 * controlsFromRecord fills the window from a record and recordFromControls reads it back. Saving
 * runs the pending-input, date, code, name and value checks, then SaveStaffRec inserts or updates,
 * the list host is told, and the window either clears itself for the next entry or stays on the
 * record. Unsaved work is detected by comparing the current record with a snapshot taken at load
 * or save, together with a flag set only by the clerk's own actions; the editor asks about it
 * before closing or moving to another employee. An application-wide event filter makes Enter move
 * through the window like Tab, and leaving certain boxes runs their rules in CalcStaffPayBasis.
 */
#include "staff/ui/frmStaff_sub.h"
#include "platform/msg/MsgBox.h"
#include "controls/ControlSupport.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "controls/address/modZipcode.h"
#include "controls/cTTips.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modString.h"
#include "core/text/modVerifyRule.h"
#include "core/ui/modComboBox.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMainMy_Function.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffCommon.h"
#include "staff/ui/StaffListHost.h"
#include "staff/ui/StaffUi.h"
#include "staff/ui/StaffWindows.h"
#include "staff/ui/frmCodeRegister.h"
#include "controls/PendingInput.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

using namespace kw::staff;
using kw::text::Val;
using kw::staff::ui::Button;
using kw::staff::ui::Caption;

namespace {

// Settings section for the remembered check boxes (keys from settingKey) and the shared
// CHKGUGCHANGE switch.
const QString kConfig = QStringLiteral("Config");

// Byte limits of the boxes (0: none).
const int kLengths[34] = {0,  30, 40, 14, 60, 40, 15, 15, 15, 15, 100, 40, 30, 400, 400, 3, 3,
                          3,  10, 2,  0,  60, 80, 40, 15, 15, 15, 15,  15, 0,  15,  15,  15, 15};

// A number as a box shows it: as stored when it fits the box, else marked with "#" over the
// box's length (a spreadsheet's mark for a number its cell can't show). Never cut to a few
// characters that read as another number.
QString BoxNumberText(double value, int length)
{
    const QString text = PlainNumber(value);
    // A box limit of 0 never marks. Children's box 16 has limit 3, so 1000 shows as "###"; box 19
    // has limit 2, so 100 shows as "##".
    if (length > 0 && text.size() > length) return QString(length, QLatin1Char('#'));
    return text;
}

QString helpText()
{
    const char* lines[] = {
        "급여기초내역 작성시 도움말",
        "",
        "급여선택 : 적용 금액을 연봉으로 할지 월급으로 할지 시급으로 할지를 선택",
        "",
        "분모 : 임금을 월적용시 나누는 기준",
        "        (연봉기준시만 적용, 분모는 월 12개월을 말함-퇴지금 적용시 13)",
        "",
        "기본급 : 임금을 구성하는 요소중 각종 수당을 제외한 급료",
        "(수당,상여금,퇴직금 따위의 산정기준이 되는금액",
        "",
        "국민연금등급 : 소득세법 제20조의 규정에 의한 근로소득 동법 제12조 제4호의 규정에의한 ",
        "비과세 소득을 차감한 소득으로 연장시간 근로, 야간, 휴일수당 등 각종수당이 포함된 소득입니다.",
        "",
        "건강보험증번호 ? 건강보험 적용시 건강보험관리공단으로부터 받은 보험증 번호입력",
        "",
        "4대보험 - 4대보험을 적용할지 안할지에 대한 적용을 하는 곳입니다.(미적용시 계산안됨)",
        "",
        "지방소득세 - 근로소득간이세액표(갑근세) 적용시 지방소득세 10%를 적용합니다.",
        "",
        "배우자 ? 배우자 유무를 설정하는 곳이고 설정시 4대 보험 및 갑근세 계산시 자동적용 됩니다. ",
        "",
        "20세이하자녀수 - 20세이하 자녀수를 계산하는 곳이고 4대 보험 및 갑근세 계산시 자동적용 됩니다.",
        "",
        "부양가족수 ? 배우자 및 20세이하 자녀수를 제외한 부양가족수(기준필요-만65세 이하 등…. 다다름)",
        "",
        "은행계좌 ? 급여이체시 입금받을 은행 계좌등록",
        "",
        "예금주 - 급여이체시 입금받을 은행 계좌의 예금주명"};
    // Each line is read as UTF-8 and the lines are joined with newlines; the empty entries give
    // blank lines between the paragraphs.
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

frmStaff_sub::frmStaff_sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStaff_sub"));
    // Closing deletes the editor, so a record's state lives only while the window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    // buildUi creates every control first; bindFields stores pointers to those controls, so it has
    // to come second.
    buildUi();
    bindFields();
    setFixedSize(kw::ui::twipsToPx(13815), kw::ui::twipsToPx(8685));
    // The window sees its keys and focus changes before its controls do (the Enter walk).
    qApp->installEventFilter(this);

    // Loading.
    InitFormStyle(this, true);
    // New-entry mode is the default until SetFormMode says otherwise.
    m_FormMode = 1;
    // The lists and box limits are filled before the rules are wired and the clerk watchers
    // attached. ClearStaffForm runs after the wiring so its direct calls to payTypeClicked and
    // wifeClicked take effect; its programmatic changes emit none of the user signals watched, so
    // they don't count as typing.
    InitStaffFormControls();
    wireRules();
    watchClerkEntries();
    ClearStaffForm();
    InitStaffFormTooltip();
    // A remembered switch is on only when its stored value is exactly "1"; the second argument is
    // the value used before anything was stored.
    auto setting = [&](const char* suffix, const char* def) {
        return kw::settings::GetSetting(g_sAppTitle, kConfig, settingKey(suffix), QString::fromLatin1(def)) ==
               QStringLiteral("1");
    };
    chkAuto->setChecked(setting("_CHKAUTO", "1"));
    chkClose->setChecked(setting("_AUTO_CLOSE", "1"));
    chkCun->setChecked(setting("_CHKCUNTINUE", "1"));
    // This switch uses one fixed key, not the window's prefixed key, and starts off.
    chkGugChange->setChecked(kw::settings::GetSetting(g_sAppTitle, kConfig, QStringLiteral("CHKGUGCHANGE"),
                                                      QStringLiteral("0")) == QStringLiteral("1"));
    // With automatic numbering the code box is locked and out of the focus chain, because the code
    // is made at save time.
    if (chkAuto->isChecked()) {
        htField[1]->setLocked(true);
        htField[1]->setFocusPolicy(Qt::NoFocus);
        htField[1]->txtBox->setFocusPolicy(Qt::NoFocus);
    }
    // The one-company features are shown only under this switch, which also hides the divisor and
    // renames the pay box.
    m_OneCompany = OneCompanyFeatures();
    chkInRetirePay->setVisible(m_OneCompany);
    chkThismonthyn->setVisible(m_OneCompany);
    btnNoTax->setVisible(m_OneCompany);
    pnlMj->setVisible(false);
    // The monthly hours box shows as many decimals as the global work-hour setting.
    htField[29]->setDecPlace(short(g_iWorkHourDecimals));
    if (m_OneCompany) {
        pnlLabel_17->setVisible(false);
        htField[25]->setVisible(false);
        pnlLabel_15->setText(QStringLiteral(" 급      여"));
    }
    // The snapshot is taken after all setup, so the defaults just filled in don't count as unsaved
    // entries.
    rememberShownRecord();
}

frmStaff_sub::~frmStaff_sub() = default;

void frmStaff_sub::rememberShownRecord()
{
    // Taken after every load, save, clear or mode change; it is the baseline holdsUnsavedEntries
    // compares against.
    m_shownRecord = recordFromControls();
    m_clerkTyped = false;
}

// Both are needed. Typing "A" into the name and deleting it sets the flag, but the record equals
// the snapshot, so nothing counts as unsaved. A program-filled box changes the record without the
// flag.
bool frmStaff_sub::holdsUnsavedEntries() const { return m_clerkTyped && !(recordFromControls() == m_shownRecord); }

void frmStaff_sub::watchClerkEntries()
{
    // Only user signals are watched (textEdited, activated, clicked), so loading a record never
    // sets the flag. Removing the photo and picking a pension grade count as entries; btnPic_Click
    // sets the flag itself after a picture loads.
    const auto typed = [this] { m_clerkTyped = true; };
    for (HCText* h : htField) connect(h->txtBox, &QLineEdit::textEdited, this, typed);
    for (HCDate* d : hdDay) {
        connect(d->meDate, &QLineEdit::textEdited, this, typed);
        connect(d, &HCDate::DateClick, this, typed);
    }
    for (HCCombo* c : {cmbStyle, cmbSex, cmbBlood, cmbMarry}) connect(c->cmbMain, &QComboBox::activated, this, typed);
    for (QComboBox* c : {cmbGubun, cmbStation, cmbPromotion}) connect(c, &QComboBox::activated, this, typed);
    std::vector<QAbstractButton*> marks = {chkQuitJob, chkRegularpay, chkInRetirePay, chkThismonthyn, btnPicDel, btnSelect,
                                           btnCharge[4]};
    for (auto* b : btnOX) marks.push_back(b);
    for (auto* b : optPay) marks.push_back(b);
    for (auto* b : optPopTax) marks.push_back(b);
    for (auto* b : optWife) marks.push_back(b);
    for (auto* b : chk4Bohum) marks.push_back(b);
    for (QAbstractButton* b : marks) connect(b, &QAbstractButton::clicked, this, typed);
}

QString frmStaff_sub::settingKey(const char* suffix) const
{
    // The window's object name without its first three letters, upper-cased: "frmStaff_sub" with
    // "_CHKAUTO" gives "STAFF_SUB_CHKAUTO". Renaming the object changes every remembered key.
    return objectName().mid(3).toUpper() + QLatin1String(suffix);
}

void frmStaff_sub::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    // The 34 boxes are indexed as bindFields and kLengths use them; box 0 holds the record code
    // and stays hidden.
    for (int i = 0; i < 34; ++i) {
        htField[i] = new HCText(this);
        htField[i]->setObjectName(QStringLiteral("htField_%1").arg(i));
        htField[i]->setMinimumHeight(21);
    }
    htField[0]->setVisible(false);
    for (int i = 0; i < 6; ++i) {
        hdDay[i] = new HCDate(this);
        hdDay[i]->setObjectName(QStringLiteral("hdDay_%1").arg(i));
        // Only the entry date (box 0) may not be left empty; the other five dates may.
        hdDay[i]->setAllowEmpty(i != 0);
    }
    for (int i = 0; i < 3; ++i) {
        // Each checkable button marks one anniversary as lunar or solar; setOX keeps its text ("음"
        // or "양") in step with its state.
        btnOX[i] = Button(QStringLiteral("btnOX_%1").arg(i), QStringLiteral("양 "), this);
        btnOX[i]->setCheckable(true);
        btnOX[i]->setFixedWidth(30);
    }
    auto hcombo = [this](const char* name) {
        auto* c = new HCCombo(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cmbStyle = hcombo("cmbStyle");
    cmbSex = hcombo("cmbSex");
    cmbBlood = hcombo("cmbBlood");
    cmbMarry = hcombo("cmbMarry");
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cmbGubun = combo("cmbGubun");
    cmbStation = combo("cmbStation");
    cmbPromotion = combo("cmbPromotion");
    // F2 (and F11, F12) in one of these lists opened by F4, Alt+Down or a click saves the row the
    // clerk highlighted there, as in the lists that drop down on arrival.
    for (QComboBox* c : {cmbGubun, cmbStation, cmbPromotion}) kw::controls::passWindowKeysFromOpenList(c);
    // No button is made for index 3: 0 to 2 open the code registers and 4 searches post codes.
    for (int i : {0, 1, 2, 4}) {
        btnCharge[i] = Button(QStringLiteral("btnCharge_%1").arg(i), i == 4 ? QStringLiteral("검색") : QStringLiteral("..."),
                              this);
        btnCharge[i]->setFixedWidth(i == 4 ? 44 : 28);
    }
    auto check = [this](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    chkAuto = check("chkAuto", "자동");
    chkQuitJob = check("chkQuitJob", "퇴사종결");
    chkInRetirePay = check("chkInRetirePay", "퇴직금 포함");
    chkRegularpay = check("chkRegularpay", "통상시급에 수당포함");
    chkThismonthyn = check("chkThismonthyn", "당월급여저장");
    chkGugChange = check("chkGugChange", "연봉변경시 국민연금 재계산");
    chkCun = check("chkCun", "계속 등록하기");
    chkClose = check("chkClose", "저장후 닫기");
    const char* bohum[] = {"국민연금", "건강보험", "고용보험"};
    for (int i = 0; i < 3; ++i) {
        chk4Bohum[i] = new QCheckBox(QString::fromUtf8(bohum[i]), this);
        chk4Bohum[i]->setObjectName(QStringLiteral("chk4Bohum_%1").arg(i));
    }
    // Buttons get ids 0, 1, 2 in their group in the order given; only the pay group is kept in a
    // member.
    auto radios = [this](auto& arr, std::initializer_list<const char*> texts, const char* name) {
        auto* g = new QButtonGroup(this);
        int i = 0;
        for (const char* t : texts) {
            arr[i] = new QRadioButton(QString::fromUtf8(t), this);
            arr[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
            g->addButton(arr[i], i);
            ++i;
        }
        return g;
    };
    m_payGroup = radios(optPay, {"연 봉", "월 급", "시 급"}, "optPay");
    radios(optPopTax, {"비대상자", "대상자"}, "optPopTax");
    radios(optWife, {"무", "유"}, "optWife");

    // Left column: names, numbers, addresses.
    auto* left = new QGridLayout;
    left->setVerticalSpacing(3);
    int r = 0;
    // Each row puts a caption in column 0 and the widget (with an optional extra to its right) in
    // column 1. The label is returned so the pay captions can be renamed later; without a given
    // name it is named lbl_ plus the row number.
    auto row = [&](QGridLayout* g, int& rr, const char* cap, QWidget* w, QWidget* extra = nullptr,
                   const char* capName = nullptr) {
        QLabel* l = Caption(capName ? QLatin1String(capName) : QStringLiteral("lbl_%1").arg(rr), QString::fromUtf8(cap), this);
        g->addWidget(l, rr, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, rr, 1);
        } else {
            g->addWidget(w, rr, 1);
        }
        ++rr;
        return l;
    };
    row(left, r, "*사원코드", htField[1], chkAuto);
    row(left, r, "*이     름", htField[2]);
    row(left, r, " 주민번호", htField[3]);
    row(left, r, " 한  문  명", htField[4]);
    row(left, r, " 영  문  명", htField[5]);
    row(left, r, " H.P", htField[6]);
    row(left, r, " 전화번호", htField[7]);
    row(left, r, " F A X ", htField[8]);
    row(left, r, " E_Mail", htField[12]);
    row(left, r, " 우편번호", htField[9], btnCharge[4]);
    row(left, r, " 주    소", htField[10]);
    // The second address line sits under the first, without a caption.
    left->addWidget(htField[11], r++, 1);
    row(left, r, " 메      모", htField[13]);
    row(left, r, " 퇴사사유", htField[14]);
    left->setRowStretch(r, 1);
    body->addLayout(left, 3);

    // Middle column: dates, lists, service.
    auto* mid = new QGridLayout;
    mid->setVerticalSpacing(3);
    r = 0;
    row(mid, r, "*입사일자", hdDay[0]);
    row(mid, r, " 퇴사일자", hdDay[1], chkQuitJob);
    row(mid, r, " 수습만료일", hdDay[2]);
    row(mid, r, " 생    일", hdDay[3], btnOX[0]);
    row(mid, r, " 결혼기념일", hdDay[5], btnOX[1]);
    row(mid, r, " 기타기념일", hdDay[4], btnOX[2]);
    row(mid, r, " 고용형태", cmbStyle);
    row(mid, r, " 사원구분", cmbGubun, btnCharge[2]);
    row(mid, r, " 부  서  명", cmbStation, btnCharge[0]);
    row(mid, r, " 직       위", cmbPromotion, btnCharge[1]);
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(cmbSex);
        hl->addWidget(cmbBlood);
        row(mid, r, "성별/혈액형", h);
    }
    row(mid, r, " 결혼여부", cmbMarry);
    lblCsLength = new QLabel(this);
    lblCsLength->setObjectName(QStringLiteral("lblCsLength"));
    row(mid, r, " 근속기간", lblCsLength);
    imgPic = new QLabel(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->setFrameStyle(QFrame::Box);
    // The photo frame is fixed at 110×130 and scales the picture to fit; imgBase holds a grey
    // pixmap of the same size that setPhoto shows when there is no picture.
    imgPic->setFixedSize(110, 130);
    imgPic->setScaledContents(true);
    imgPic->setAlignment(Qt::AlignCenter);
    imgBase = new QLabel(this);
    imgBase->setObjectName(QStringLiteral("imgBase"));
    imgBase->setVisible(false);
    {
        QPixmap base(110, 130);
        base.fill(QColor(235, 235, 235));
        imgBase->setPixmap(base);
    }
    btnPic = Button(QStringLiteral("btnPic"), QStringLiteral("사 진 등 록"), this);
    btnPicDel = Button(QStringLiteral("btnPicDel"), QStringLiteral("삭제"), this);
    auto* photo = new QHBoxLayout;
    photo->addWidget(imgPic);
    auto* photoBtns = new QVBoxLayout;
    photoBtns->addStretch(1);
    photoBtns->addWidget(btnPic);
    photoBtns->addWidget(btnPicDel);
    photo->addLayout(photoBtns);
    photo->addStretch(1);
    mid->addLayout(photo, r++, 0, 1, 2);
    mid->setRowStretch(r, 1);
    body->addLayout(mid, 3);

    // Right column: the pay block.
    auto* payBox = new QGroupBox(QStringLiteral(" 급여 기초 내역"), this);
    payBox->setObjectName(QStringLiteral("frPayBasis"));
    auto* pay = new QGridLayout(payBox);
    pay->setVerticalSpacing(3);
    r = 0;
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        for (auto* o : optPay) hl->addWidget(o);
        bntHelpmark = Button(QStringLiteral("bntHelpmark"), QStringLiteral("?"), this);
        bntHelpmark->setFixedWidth(24);
        hl->addWidget(bntHelpmark);
        row(pay, r, " 급여선택", h);
    }
    for (int i = 0; i < 3; ++i) {
        // The three pay frames share one grid cell (added below); payTypeClicked shows only the
        // frame of the chosen pay type.
        frPay[i] = new QFrame(payBox);
        frPay[i]->setObjectName(QStringLiteral("frPay_%1").arg(i));
    }
    {
        auto* g = new QGridLayout(frPay[0]);
        g->setContentsMargins(0, 0, 0, 0);
        g->setVerticalSpacing(3);
        int rr = 0;
        pnlLabel_15 = row(g, rr, " 연      봉", htField[24], nullptr, "pnlLabel_15");
        pnlLabel_17 = row(g, rr, " 분      모", htField[25], nullptr, "pnlLabel_17");
        // 비과세 opens the panel of the four tax-free allowances, boxes 30 to 33.
        btnNoTax = Button(QStringLiteral("btnNoTax"), QStringLiteral("비과세"), this);
        btnNoTax->setCheckable(true);
        row(g, rr, " 기  본  급", htField[26], btnNoTax);
        g->addWidget(chkGugChange, rr++, 0, 1, 2);
        pnlMj = new QFrame(frPay[0]);
        pnlMj->setObjectName(QStringLiteral("pnlMj"));
        pnlMj->setFrameStyle(QFrame::Box);
        auto* mj = new QGridLayout(pnlMj);
        int mr = 0;
        row(mj, mr, "교 통 비", htField[30]);
        row(mj, mr, "식     대", htField[31]);
        row(mj, mr, "육아수당", htField[32]);
        row(mj, mr, "직책수당", htField[33]);
        g->addWidget(pnlMj, rr++, 0, 1, 2);
    }
    {
        auto* g = new QGridLayout(frPay[1]);
        g->setContentsMargins(0, 0, 0, 0);
        int rr = 0;
        row(g, rr, " 월기본금", htField[27]);
        g->setRowStretch(rr, 1);
    }
    {
        auto* g = new QGridLayout(frPay[2]);
        g->setContentsMargins(0, 0, 0, 0);
        int rr = 0;
        row(g, rr, " 시간당임금", htField[28]);
        row(g, rr, "한달평균근로시간", htField[29], new QLabel(QStringLiteral("시간"), this));
        g->setRowStretch(rr, 1);
    }
    // All three frames go into the same cell, so only the visible one takes space.
    for (auto* f : frPay) pay->addWidget(f, r, 0, 1, 2);
    ++r;
    btnSelect = Button(QStringLiteral("btnSelect"), QStringLiteral(" 검 색  "), this);
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(htField[15], 1);
        hl->addWidget(new QLabel(QStringLiteral("급"), this));
        hl->addWidget(btnSelect);
        row(pay, r, "국민연금등급", h);
    }
    row(pay, r, " 기준소득월액", htField[20], new QLabel(QStringLiteral("원"), this));
    pay->addWidget(new QLabel(QStringLiteral("(국민연금 기준소득월액)"), this), r++, 1);
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        for (auto* c : chk4Bohum) hl->addWidget(c);
        row(pay, r, " 4대보험", h);
    }
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        for (auto* o : optPopTax) hl->addWidget(o);
        row(pay, r, " 소 득 세", h);
    }
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(htField[17]);
        hl->addWidget(new QLabel(QStringLiteral("-"), this));
        hl->addWidget(htField[18], 2);
        row(pay, r, "건강보험증번호", h);
    }
    {
        auto* h = new QWidget(this);
        auto* hl = new QHBoxLayout(h);
        hl->setContentsMargins(0, 0, 0, 0);
        for (auto* o : optWife) hl->addWidget(o);
        row(pay, r, " 배 우 자", h);
    }
    row(pay, r, "20세이하자녀수", htField[16], new QLabel(QStringLiteral("명"), this));
    row(pay, r, "기타부양가족수", htField[19], new QLabel(QStringLiteral("명(배우자,자녀,자신 제외)"), this));
    txtFamilySum = new QLineEdit(this);
    txtFamilySum->setObjectName(QStringLiteral("txtFamilySum"));
    // The total can't be typed; refreshFamilySum writes it from the spouse option and the two
    // count boxes.
    txtFamilySum->setEnabled(false);
    row(pay, r, "총부양가족수", txtFamilySum);
    row(pay, r, " 은    행", htField[21]);
    row(pay, r, " 계    좌", htField[22]);
    row(pay, r, " 예 금 주", htField[23]);
    pay->setRowStretch(r, 1);
    body->addWidget(payBox, 4);

    // Bottom strip.
    auto* strip = new QHBoxLayout;
    strip->addWidget(chkCun);
    strip->addWidget(chkClose);
    // Close-after-save is hidden until SetFormMode opens a record for the staff list.
    chkClose->setVisible(false);
    strip->addWidget(new QLabel(QStringLiteral("『*는 필수입력』"), this));
    strip->addWidget(chkRegularpay);
    strip->addWidget(chkThismonthyn);
    strip->addWidget(chkInRetirePay);
    strip->addStretch(1);
    btnDetail = Button(QStringLiteral("btnDetail"), QStringLiteral("사원상세설정"), this);
    btnVector[0] = Button(QStringLiteral("btnVector_0"), QStringLiteral("◀"), this);
    btnVector[1] = Button(QStringLiteral("btnVector_1"), QStringLiteral("▶"), this);
    btnVector[0]->setToolTip(QStringLiteral("이전 사원 (F11)"));
    btnVector[1]->setToolTip(QStringLiteral("다음 사원 (F12)"));
    btnSave = Button(QStringLiteral("btnSave"), QStringLiteral("저장 F2"), this);
    btnClose = Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), this);
    for (QPushButton* b : {btnDetail, btnVector[0], btnVector[1], btnSave, btnClose}) strip->addWidget(b);
    root->addLayout(strip);
    // The Tab chain can only be set once every widget exists.
    setScreenTabOrder();
}

void frmStaff_sub::setScreenTabOrder()
{
    // Tab walks the window as it stands on the screen: the left column, the middle column and the
    // pay block from top to bottom, each row from left to right, then the bottom strip.
    const std::vector<QWidget*> order = {
        htField[1], chkAuto, htField[2], htField[3], htField[4], htField[5], htField[6], htField[7], htField[8],
        htField[12], htField[9], btnCharge[4], htField[10], htField[11], htField[13], htField[14],
        hdDay[0], hdDay[1], chkQuitJob, hdDay[2], hdDay[3], btnOX[0], hdDay[5], btnOX[1], hdDay[4], btnOX[2],
        cmbStyle, cmbGubun, btnCharge[2], cmbStation, btnCharge[0], cmbPromotion, btnCharge[1], cmbSex, cmbBlood,
        cmbMarry, btnPic, btnPicDel,
        optPay[0], optPay[1], optPay[2], bntHelpmark, htField[24], htField[25], htField[26], btnNoTax, chkGugChange,
        htField[30], htField[31], htField[32], htField[33], htField[27], htField[28], htField[29],
        htField[15], btnSelect, htField[20], chk4Bohum[0], chk4Bohum[1], chk4Bohum[2], optPopTax[0], optPopTax[1],
        htField[17], htField[18], optWife[0], optWife[1], htField[16], htField[19], htField[21], htField[22],
        htField[23],
        chkCun, chkClose, chkRegularpay, chkThismonthyn, chkInRetirePay, btnDetail, btnVector[0], btnVector[1],
        btnSave, btnClose};
    // Each widget is chained to the next; the last, 닫기, is followed by whatever Qt puts after it.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // 닫기 is reached by Tab, but a click leaves the focus in the box being typed in: that box does
    // not run its leaving rule under the close question, and after 아니요 the clerk goes on in it.
    btnClose->setFocusPolicy(Qt::TabFocus);
}

void frmStaff_sub::InitStaffFormControls()
{
    // Each fixed list starts with a blank entry, selected, so a new employee has no value chosen.
    auto fill = [](HCCombo* c, std::initializer_list<const char*> items) {
        c->Clear();
        for (const char* s : items) c->AddItem(QString::fromUtf8(s));
        c->setListIndex(0);
    };
    fill(cmbStyle, {" ", "정규직", "비정규직"});
    fill(cmbSex, {" ", "남", "여"});
    fill(cmbBlood, {" ", "A형", "B형", "O형", "AB형"});
    fill(cmbMarry, {" ", "미 혼", "기 혼", "기 타"});
    // The code lists are filled from their tables, as name lists; bindFields ties them to the
    // record's codes.
    FillCombo(cmbStation, QStringLiteral("bstation"), QStringLiteral("bname"), false);
    FillCombo(cmbPromotion, QStringLiteral("promotion"), QStringLiteral("pname"), false);
    FillCombo(cmbGubun, QStringLiteral("gubun"), QStringLiteral("gname"), false);
    // Only boxes with a limit above 0 are capped.
    for (int i = 0; i < 34; ++i)
        if (kLengths[i] > 0) htField[i]->setMaxLength(kLengths[i]);
    htField[2]->setIMEMode(10);
    for (int i : {6, 7, 8}) htField[i]->setAcceptType(HCText::AcceptTelNo);
    for (int i : {15, 16, 17, 18, 19}) htField[i]->setAcceptType(HCText::AcceptNumber);
    // The money and hour boxes take numbers only and show thousands separators.
    for (int i : {20, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
        htField[i]->setAcceptType(HCText::AcceptNumber);
        htField[i]->setShowSeparate(true);
    }
}

void frmStaff_sub::wireRules()
{
    // Leaving the code, name, ID number, annual pay, divisor, basic pay, monthly pay or monthly
    // hours box runs its rule. The hourly wage box (28) isn't wired, and an index with no case
    // does nothing.
    for (int i : {1, 2, 3, 24, 25, 26, 27, 29})
        connect(htField[i], &HCText::LostFocus, this, [this, i] { CalcStaffPayBasis(i); });
    // A new post code clears both address lines, so no address stays from the old code.
    connect(htField[9], &HCText::Change, this, [this] {
        htField[10]->setText(QString());
        htField[11]->setText(QString());
    });
    // The pay box is named again whenever the divisor changes.
    connect(htField[25], &HCText::Change, this, &frmStaff_sub::labelPayBox);
    // The counts are kept as numbers for refreshFamilySum, which also reads the spouse choice.
    connect(htField[16], &HCText::Change, this, [this] {
        m_Children = int(Val(htField[16]->Text()));
        refreshFamilySum();
    });
    connect(htField[19], &HCText::Change, this, [this] {
        m_Family = int(Val(htField[19]->Text()));
        refreshFamilySum();
    });
    connect(htField[1], &HCText::KeyPress, this, [](short& k) {
        // Code letters become capitals as typed: 'a' (97) minus 32 is 'A' (65).
        if (k >= 'a' && k <= 'z') k = short(k - 32);
    });
    connect(htField[9], &HCText::KeyPress, this, [this](short& k) {
        // Enter (13) in the post code box is consumed. With a code and no address it looks the
        // address up and goes to the detail line; otherwise it skips to the memo.
        if (k != 13) return;
        k = 0;
        if (!htField[9]->Text().isEmpty() && htField[10]->Text().isEmpty()) {
            FindZipcode(htField[9], htField[10], htField[11]);
            SafeSetFocus(htField[11]);
        } else {
            SafeSetFocus(htField[13]);
        }
    });
    for (int i = 0; i < 3; ++i) connect(optPay[i], &QRadioButton::clicked, this, [this, i] { payTypeClicked(i); });
    for (int i = 0; i < 2; ++i) connect(optWife[i], &QRadioButton::clicked, this, [this, i] { wifeClicked(i); });
    for (int i = 0; i < 3; ++i) connect(btnOX[i], &QPushButton::clicked, this, [this, i] { toggleOX(i); });
    connect(hdDay[0], &HCDate::Change, this, &frmStaff_sub::refreshServiceLength);
    connect(hdDay[1], &HCDate::Change, this, &frmStaff_sub::refreshServiceLength);
    connect(btnSelect, &QPushButton::clicked, this, &frmStaff_sub::pickGrade);
    connect(chkGugChange, &QCheckBox::clicked, this, [this] {
        kw::settings::SaveSetting(g_sAppTitle, kConfig, QStringLiteral("CHKGUGCHANGE"),
                                  chkGugChange->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // The switch is saved and the annual rule runs again at once, with the new setting.
        CalcStaffPayBasis(24);
    });
    connect(chkClose, &QCheckBox::clicked, this, [this] {
        kw::settings::SaveSetting(g_sAppTitle, kConfig, settingKey("_AUTO_CLOSE"),
                                  chkClose->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkCun, &QCheckBox::clicked, this, [this] {
        kw::settings::SaveSetting(g_sAppTitle, kConfig, settingKey("_CHKCUNTINUE"),
                                  chkCun->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkAuto, &QCheckBox::clicked, this, &frmStaff_sub::afterAutoClicked);
    connect(btnSave, &QPushButton::clicked, this, &frmStaff_sub::btnSave_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmStaff_sub::CloseAsking);
    connect(btnVector[0], &QPushButton::clicked, this, [this] { btnVector_Click(0); });
    connect(btnVector[1], &QPushButton::clicked, this, [this] { btnVector_Click(1); });
    // The detail sheet opens on the code in the hidden box; in new mode the button is hidden until
    // the first save.
    connect(btnDetail, &QPushButton::clicked, this, [this] { ShowStaffDetail(this, long(Val(htField[0]->Text()))); });
    connect(btnPic, &QPushButton::clicked, this, &frmStaff_sub::btnPic_Click);
    connect(btnPicDel, &QPushButton::clicked, this, [this] { setPhoto(QString()); });
    connect(bntHelpmark, &QPushButton::clicked, this, &frmStaff_sub::showHelp);
    // The four allowance boxes can be reached with Tab only while their panel is open.
    connect(btnNoTax, &QPushButton::toggled, this, [this](bool on) {
        pnlMj->setVisible(on);
        for (int i = 30; i <= 33; ++i) htField[i]->txtBox->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    });
    // Indexes 0, 1, 2 open the department, position and employee-class registers, matching
    // openCodeRegister.
    for (int i : {0, 1, 2})
        connect(btnCharge[i], &QPushButton::clicked, this, [this, i] { openCodeRegister(i); });
    connect(btnCharge[4], &QPushButton::clicked, this, [this] {
        FindZipcode(htField[9], htField[10], htField[11]);
    });
    // Enter in the code lists moves on: class, department, position, marriage.
    const std::pair<QComboBox*, QWidget*> chain[] = {
        {cmbGubun, cmbStation}, {cmbStation, cmbPromotion}, {cmbPromotion, cmbMarry}};
    // keyPressEvent reads the target from the kwEnterNext property; each list also gets this
    // window as its event filter.
    for (const auto& [from, to] : chain) {
        from->installEventFilter(this);
        from->setProperty("kwEnterNext", QVariant::fromValue(static_cast<QObject*>(to)));
    }
}

void frmStaff_sub::InitStaffFormTooltip()
{
    // One tooltip, on the box for other dependants, is kept for the window's lifetime.
    m_tips = std::make_unique<cTTips>();
    m_tips->Add(QStringLiteral("배우자와 자녀,자신을 제외한 부양가족수 입니다.(부모, 형제, 자매 등등)"), htField[19]->txtBox,
                0);
    auto tip = m_tips->Item(1);
    tip->setBackColor(kw::ui::RGB(255, 255, 225));
    tip->setTextColor(kw::ui::RGB(34, 34, 255));
    tip->SetMargins(5, 5, 5, 5);
    tip->setDelayTime(0, 1);
    tip->setDelayTime(2, 600000000);
    tip->setMaxTipWidth(200);
}

// ---- Clearing, loading, saving ------------------------------------------------------------------

void frmStaff_sub::ClearStaffForm()
{
    m_fields.forgetLoaded();
    // The hidden code box is emptied too, so the next save inserts a new record.
    for (auto* h : htField) h->setText(QString());
    htField[0]->setVisible(false);
    for (HCCombo* c : {cmbStyle, cmbSex, cmbBlood, cmbMarry})
        if (c->ListCount() > 0) c->setListIndex(0);
    for (QComboBox* c : {cmbGubun, cmbStation, cmbPromotion})
        if (c->count() > 0) c->setCurrentIndex(0);
    for (auto* d : hdDay) d->setText(QString());
    for (int i = 0; i < 3; ++i) setOX(i, false);
    // setChecked emits no clicked signal, so the pay-type and spouse handlers are called directly
    // to show the annual frame and recompute the total.
    optPay[0]->setChecked(true);
    payTypeClicked(0);
    for (auto* c : chk4Bohum) c->setChecked(false);
    optPopTax[0]->setChecked(true);
    optWife[0]->setChecked(true);
    wifeClicked(0);
    // An empty path shows the grey placeholder and clears the stored path.
    setPhoto(QString());
    lblCsLength->clear();
}

void frmStaff_sub::bindFields()
{
    using R = StaffRecord;
    // The record code is bound to the hidden box 0, which SaveStaffRec reads to choose insert or
    // update.
    m_fields.number(&R::code, htField[0]);
    // Boxes 1 to 14 in their order; the post code comes before the address, which its change clears.
    QString R::*const texts[] = {&R::sacode, &R::hname, &R::staff_id, &R::cname, &R::ename, &R::hp, &R::tel,
                                 &R::fax, &R::zipcode, &R::add1, &R::add2, &R::email, &R::bigo, &R::outreason};
    // For example texts[8], the post code, goes to box 9, and texts[13], the quit reason, to box
    // 14.
    for (int i = 0; i < 14; ++i) m_fields.text(texts[i], htField[i + 1]);
    // Loading remembers the name as stored, so the duplicate check can skip an unchanged name in
    // edit mode; nothing is written back.
    m_fields.bind([this](const R& r) { m_LoadedName = r.hname; }, {});
    m_fields.text(&R::style, cmbStyle).text(&R::sex, cmbSex).text(&R::blood, cmbBlood).text(&R::marry, cmbMarry);
    m_fields.code(&R::f_gubun, cmbGubun, 1).code(&R::f_station, cmbStation, 1).code(&R::f_promotion, cmbPromotion, 1);
    QString R::*const days[] = {&R::staff_in, &R::staff_out, &R::suendday, &R::birth, &R::etcday, &R::marryday};
    // Field i goes to date i: entry 0, quit 1, probation end 2, birthday 3, other day 4, wedding
    // anniversary 5.
    for (int i = 0; i < 6; ++i) m_fields.text(days[i], hdDay[i]);
    // The lunar marks also show "음" or "양" on their buttons.
    int R::*const lunar[] = {&R::birthsm, &R::etcsm, &R::marrysm};
    for (int i = 0; i < 3; ++i)
        m_fields.bind([this, i, f = lunar[i]](const R& r) { setOX(i, r.*f != 0); },
                      [this, i, f = lunar[i]](R& r) { r.*f = btnOX[i]->isChecked() ? 1 : 0; });
    // shown(box) captures that box's byte limit: shown(24) marks above 15 characters, and boxes 20
    // and 29 (limit 0) are never marked.
    const auto shown = [](int box) { return [length = kLengths[box]](double v) { return BoxNumberText(v, length); }; };
    m_fields.number(&R::gugmin, htField[15], shown(15))
        .number(&R::gugnum, htField[20], shown(20))
        .number(&R::gugnum1, htField[17], shown(17))
        .number(&R::gugnum2, htField[18], shown(18))
        .number(&R::children, htField[16], shown(16))
        .number(&R::family, htField[19], shown(19))
        .text(&R::bank, htField[21])
        .text(&R::banknum, htField[22])
        .text(&R::bankself, htField[23])
        .number(&R::payyear, htField[24], shown(24))
        .number(&R::yeardiv, htField[25], shown(25))
        .number(&R::basicyear, htField[26], shown(26))
        .number(&R::basicmon, htField[27], shown(27))
        .number(&R::basictime, htField[28], shown(28))
        .number(&R::paytime, htField[29], shown(29));
    // The four tax-free amounts notax[0] to notax[3] go to boxes 30 to 33.
    for (int k = 0; k < 4; ++k)
        m_fields.number([k](auto& r) -> auto& { return r.notax[size_t(k)]; }, htField[30 + k], shown(30 + k));
    // Loading selects the stored pay type's option and runs payTypeClicked, so the matching frame
    // shows.
    m_fields.choice(&R::paynum, {optPay[0], optPay[1], optPay[2]}, [this](int i) { payTypeClicked(i); });
    // The insurance field is a bit set: bit 0 is pension, bit 1 health, bit 2 employment. A stored
    // 5 checks pension and employment.
    for (int b = 0; b < 3; ++b) m_fields.bit(&R::goyong, 1 << b, chk4Bohum[b]);
    m_fields.yesNo(&R::poptax, optPopTax[0], optPopTax[1])
        .yesNo(&R::wife, optWife[0], optWife[1], [this](int i) { wifeClicked(i); })
        .flag(&R::quitjob, chkQuitJob)
        .flag(&R::in_retire_pay, chkInRetirePay)
        .flag(&R::regularpay, chkRegularpay)
        .flag(&R::thismonthyn, chkThismonthyn)
        .bind([this](const R& r) { setPhoto(r.picload); }, [this](R& r) { r.picload = m_picPath; });
}

void frmStaff_sub::controlsFromRecord(const StaffRecord& r) { m_fields.load(r); }

StaffRecord frmStaff_sub::recordFromControls() const { return m_fields.record(); }

void frmStaff_sub::DispRec(long code)
{
    try {
        StaffRecord r;
        // A code that loads nothing leaves the controls as they are.
        if (!LoadStaffRecord(code, r)) return;
        controlsFromRecord(r);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DispRec"), objectName(), QStringLiteral("Form"));
    }
}

bool frmStaff_sub::SaveStaffRec()
{
    // A record not stored yet is inserted; after that (also when the clerk saves the same new
    // record again) its row is updated.
    const bool insert = htField[0]->Text().isEmpty() || Val(htField[0]->Text()) == 0;
    if (insert && chkAuto->isChecked()) {
        // The automatic code is made at save time from what the code box holds, to the configured
        // code length; an empty result stops the save.
        const QString next = GetNextCode(QStringLiteral("staff"), QStringLiteral("sacode"), g_iStaffCodeLen,
                                         htField[1]->Text());
        htField[1]->setText(next);
        if (next.isEmpty()) return false;
    }
    StaffRecord r = recordFromControls();
    long n = 0;
    try {
        n = SaveStaffRecord(r, insert);
    } catch (const StaffNumberTakenError& taken) {
        // Another PC saved an employee with this number meanwhile.
        ShowInfo(taken.message());
        SafeSetFocus(htField[1]);
        return false;
    } catch (const std::exception& e) {
        kw::staff::ui::ShowDbError(e);
        // Any other failure counts as nothing saved and ends in the message below.
        n = 0;
    }
    if (n > 0) {
        // After an insert the new code goes into the hidden box, so saving again updates this
        // record.
        if (insert) htField[0]->setText(QString::number(r.code));
        m_lastSaved = r.code;
        return true;
    }
    ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

void frmStaff_sub::btnSave_Click()
{
    // A box still being typed in finishes with its own rules first; if they refuse, nothing is
    // saved.
    if (!kw::controls::EndPendingInput(this)) return;   // what is being typed, with its rules
    // Every date is checked whether or not its box was left: the focus can have gone on without
    // leaving it (a drop or a click while the window was not active).
    for (HCDate* day : hdDay)
        if (!day->CheckDateForSave()) return;
    // A typed code, and any code in edit mode, is checked for a duplicate first; an automatic code
    // in new mode is only made in SaveStaffRec.
    if (!chkAuto->isChecked() || m_FormMode == 2) {
        if (CheckRequired(htField[1], QStringLiteral("사원코드"), false)) return;
        try {
            // The record's own code is passed, so its own code number isn't found as a duplicate.
            const long self = long(NumOrDefault(htField[0]->Text(), 1));
            if (StaffNumberTaken(htField[1]->Text(), self)) {
                ShowInfo(QStringLiteral("『%1』는 이미 등록된 사원코드입니다.").arg(htField[1]->Text()));
                SafeSetFocus(htField[1]);
                return;
            }
        } catch (const std::exception& e) {
            kw::staff::ui::ShowDbError(e);
            return;
        }
    }
    // CheckRequired returns true when the value is missing, and that stops the save.
    if (CheckRequired(htField[2], QStringLiteral("이름"), false)) return;
    if (!valuesHeld()) return;
    if (!SaveStaffRec()) return;
    // Only a parent named exactly "frmStaff" that is a list host is told, so it can add or refresh
    // the employee's row.
    if (m_ParentForm && m_ParentForm->objectName() == QStringLiteral("frmStaff"))
        if (auto* host = listHost()) host->UpdateStaff(this, int(m_FormMode), long(Val(htField[0]->Text())));
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    if (chkCun->isVisible() && chkCun->isChecked()) {
        // The focus leaves the box it is in before the boxes are emptied: an entry date emptied
        // under the focus would refuse to be left, with a date message about nothing typed.
        SafeSetFocus(htField[2]);
        ClearStaffForm();
        // Continuing starts a blank entry; in new mode the divisor that ClearStaffForm emptied is
        // filled again with 1 or 12.
        if (m_FormMode == 1) htField[25]->setText(m_OneCompany ? QStringLiteral("1") : QStringLiteral("12"));
        SafeSetFocus(htField[2]);
    } else {
        // Staying on the saved record makes the detail and previous/next buttons usable.
        btnDetail->setVisible(true);
        btnVector[0]->setVisible(true);
        btnVector[1]->setVisible(true);
    }
    // What was just saved or cleared becomes the baseline for the unsaved-entry checks.
    rememberShownRecord();
    // Close-after-save applies only in edit mode.
    if (m_FormMode == 2 && chkClose->isChecked()) close();
}

bool frmStaff_sub::valuesHeld()
{
    // A number no field can hold (read from a damaged row and left as it was) is refused with its
    // field named; the focus goes to its box for the clerk to type the value again. A box the
    // window does not show (another pay type's) keeps what it read, unchanged.
    static const std::pair<const char*, int> boxes[] = {
        {"gugmin", 15},  {"children", 16}, {"gugnum1", 17},  {"gugnum2", 18},   {"family", 19},  {"gugnum", 20},
        {"payyear", 24}, {"yeardiv", 25},  {"basicyear", 26}, {"basicmon", 27}, {"basictime", 28}, {"paytime", 29},
        {"notax1", 30},  {"notax2", 31},   {"notax3", 32},    {"notax4", 33}};
    const auto boxOf = [](const QString& column) {
        for (const auto& [c, index] : boxes)
            if (column == QLatin1String(c)) return index;
        // A column with no box gives 0 (the hidden code box), and the check below treats it as not
        // shown.
        return 0;
    };
    const auto fault = FirstStaffValueNotHeld(recordFromControls(), [&](const QString& column) {
        const int box = boxOf(column);
        // Only values whose box the window shows are checked: the pay boxes of the other pay types
        // are skipped.
        return box > 0 && htField[box]->isVisibleTo(this);
    });
    if (!fault) return true;
    ShowInfo(fault->message());
    HCText* box = htField[boxOf(fault->column)];
    SafeSetFocus(box);
    box->txtBox->selectAll();
    return false;
}

// ---- Modes and navigation -----------------------------------------------------------------------

kw::staff::StaffListHost* frmStaff_sub::listHost() const
{
    // This is null when the parent isn't a list host or none was given; saving and previous/next
    // then skip the list.
    return dynamic_cast<kw::staff::StaffListHost*>(m_ParentForm);
}

void frmStaff_sub::SetFormMode(long Mode, QWidget* Frm, long iParam)
{
    m_FormMode = Mode;
    // A null parent keeps the one already set; btnVector_Click passes the current parent back.
    if (Frm) m_ParentForm = Frm;
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("사원등록 - 『신규등록』"));
        if (chkAuto->isChecked()) htField[1]->txtBox->setFocusPolicy(Qt::NoFocus);
        btnDetail->setVisible(false);
        btnVector[0]->setVisible(false);
        btnVector[1]->setVisible(false);
        // The divisor starts at 12, or at 1 under the one-company switch.
        htField[25]->setText(m_OneCompany ? QStringLiteral("1") : QStringLiteral("12"));
        // The window opens in the first box the clerk fills: the number when it is typed, else the name.
        SafeSetFocus(chkAuto->isChecked() ? htField[2] : htField[1]);
    } else if (Mode == 2) {
        setWindowTitle(QStringLiteral("사원수정 - 『수정』"));
        chkAuto->setEnabled(false);
        // The code is locked in edit mode but stays in the focus chain.
        htField[1]->setLocked(true);
        htField[1]->txtBox->setFocusPolicy(Qt::StrongFocus);
        // The hidden code is set before loading, so it holds the code even if the load finds
        // nothing.
        htField[0]->setText(QString::number(iParam));
        DispRec(iParam);
        chkCun->setVisible(false);
        // Close-after-save is offered only when the parent's name matches "frmstaff" in any case.
        if (m_ParentForm && m_ParentForm->objectName().compare(QStringLiteral("frmstaff"), Qt::CaseInsensitive) == 0)
            chkClose->setVisible(true);
        SafeSetFocus(htField[2]);
    }
    rememberShownRecord();
}

void frmStaff_sub::btnVector_Click(int index)
{
    auto* host = listHost();
    // Moving the focus first makes the box being left run its leaving rule before anything is
    // replaced.
    SafeSetFocus(htField[2]);
    kw::spread::fpSpread* grid = host ? host->staffGrid() : nullptr;
    const int active = grid ? grid->activeRow() : 0;
    const int count = grid ? grid->maxRows() : 0;
    // The row of the previous (next) employee; 0 at the end of the list.
    int target = 0;
    // The list's last row is excluded (the total row of the staff list), and so is row 0. With 10
    // rows, previous from row 2 goes to row 1 and next from row 8 goes to row 9; next from row 9
    // stays.
    if (grid && index == 0 && active >= 2) target = active - 1;
    if (grid && index != 0 && active < count - 1) target = active + 1;
    // Another employee replaces what is shown: typed entries not saved are asked about first.
    if (target != 0 && holdsUnsavedEntries() && !AskDropUnsaved(QStringLiteral("다른 사원을 불러오시겠습니까?"))) return;
    btnVector[0]->setEnabled(true);
    btnVector[1]->setEnabled(true);
    if (!grid) return;
    // A button is disabled when its move reaches the end: previous from row 2 lands on row 1, and
    // next from row count-2 lands on the last employee row.
    if (index == 0 && active <= 2) btnVector[0]->setEnabled(false);
    if (index != 0 && active >= count - 2) btnVector[1]->setEnabled(false);
    if (target == 0) return;
    grid->setActiveCell(1, target);
    ClearStaffForm();
    // The row's code comes from the host; the record is loaded in edit mode and becomes the new
    // baseline.
    SetFormMode(2, m_ParentForm, host->CodeFind(target));
}

void frmStaff_sub::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        CloseAsking();
        return;
    // F2 saves from any control.
    case Qt::Key_F2: btnSave_Click(); return;
    case Qt::Key_F11:
        // F11 and F12 act only while their buttons are shown, which is never in new mode before a
        // save.
        if (btnVector[0]->isVisible()) btnVector_Click(0);
        return;
    case Qt::Key_F12:
        if (btnVector[1]->isVisible()) btnVector_Click(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a check box, an option, a solar/lunar toggle or a push button moves on, as it
        // does in a box.
        if (qobject_cast<QAbstractButton*>(focusWidget())) {
            enterMovesOn();
            return;
        }
        // A code list hands the focus on (class, department, position, marriage).
        if (auto* from = qobject_cast<QComboBox*>(focusWidget())) {
            if (auto* to = qobject_cast<QWidget*>(from->property("kwEnterNext").value<QObject*>())) {
                // A custom combo is focused through its own SetFocus; other targets get the plain
                // focus.
                if (auto* hc = qobject_cast<HCCombo*>(to)) hc->SetFocus();
                else SafeSetFocus(to);
                return;
            }
        }
        return;   // Enter never closes the editor
    }
    QDialog::keyPressEvent(e);
}

namespace {
bool isPlainPushButton(const QObject* o)
{
    const auto* b = qobject_cast<const QPushButton*>(o);
    return b && !b->isCheckable();
}
} // namespace

bool frmStaff_sub::holdsWidget(const QObject* o) const
{
    // Parents are followed past a box's own list, which is a window of its own, but not into the
    // editor's dialogs (message boxes, pickers), which walk their own way.
    for (auto* w = qobject_cast<const QWidget*>(o); w; w = w->parentWidget()) {
        if (w == this) return true;
        if (w->isWindow() && w->windowType() != Qt::Popup) return false;
    }
    return false;
}

void frmStaff_sub::enterMovesOn()
{
    focusNextChild();
    // Plain push buttons are skipped, as in the Enter walk; the guard stops after 200 steps if the
    // focus only lands on push buttons.
    for (int guard = 0; guard < 200 && isPlainPushButton(focusWidget()); ++guard) focusNextChild();
}

bool frmStaff_sub::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        // Only keys from the system, in this window or its lists, count; the last such key decides
        // whether the next focus change is part of an Enter walk.
        if (e->spontaneous() && holdsWidget(watched)) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            m_enterWalk = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        break;
    case QEvent::MouseButtonPress:
        // A mouse click ends the Enter walk, so a button clicked into keeps the focus.
        m_enterWalk = false;
        break;
    case QEvent::FocusIn:
        // A box moves on by Enter as Tab would: a push button it lands on hands the focus on.
        if (m_enterWalk && isPlainPushButton(watched) && holdsWidget(watched) &&
            static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason) {
            QPointer<QWidget> button(static_cast<QWidget*>(watched));
            // Moving on is put off until the focus change has finished; the QPointer skips it if
            // the button was deleted in between or lost the focus.
            QTimer::singleShot(0, this, [this, button] {
                if (button && button->hasFocus()) enterMovesOn();
            });
        }
        break;
    default:
        break;
    }
    // Events are watched but never consumed, so every widget still gets its own events.
    return QDialog::eventFilter(watched, e);
}

void frmStaff_sub::CloseAsking()
{
    // Closing drops what is typed: with unsaved entries the clerk is asked first, No keeps the window.
    if (!holdsUnsavedEntries() || AskCloseWithoutSaving()) close();
}

void frmStaff_sub::closeEvent(QCloseEvent* e)
{
    // The window's close box and Alt+F4 ask as Esc and 닫기 do (they asked before closing); a save
    // that closes has nothing left to ask about.
    if (e->spontaneous() && holdsUnsavedEntries() && !AskCloseWithoutSaving()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// ---- Field rules ----------------------------------------------------------------------------------

PayBasisFields frmStaff_sub::payFields() const
{
    PayBasisFields f;
    // Hourly is 2, monthly 1, and anything else counts as annual (0).
    f.payType = optPay[2]->isChecked() ? 2 : optPay[1]->isChecked() ? 1 : 0;
    f.payyear = htField[24]->Text();
    f.yeardiv = htField[25]->Text();
    f.basicyear = htField[26]->Text();
    f.basicmon = htField[27]->Text();
    // The hourly inputs as the record holds them: hours stored as 123.5 and shown as 124 (a box
    // without decimals) still price at 123.5 while the clerk has not typed over them.
    const StaffRecord shown = recordFromControls();
    f.basictime = PlainNumber(shown.basictime);
    f.paytime = PlainNumber(shown.paytime);
    f.gugmin = htField[15]->Text();
    f.gugnum = htField[20]->Text();
    f.gugChange = chkGugChange->isChecked();
    f.incomeTax = optPopTax[1]->isChecked();
    for (int i = 0; i < 3; ++i) f.insurance[i] = chk4Bohum[i]->isChecked();
    return f;
}

void frmStaff_sub::applyPayFields(const PayBasisFields& f)
{
    // Only changed texts are written, so change handlers run only on a real change. Tax and
    // insurance are only ever switched on here, never off.
    if (htField[26]->Text() != f.basicyear) htField[26]->setText(f.basicyear);
    if (htField[15]->Text() != f.gugmin) htField[15]->setText(f.gugmin);
    if (htField[20]->Text() != f.gugnum) htField[20]->setText(f.gugnum);
    if (f.incomeTax) optPopTax[1]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        if (f.insurance[i]) chk4Bohum[i]->setChecked(true);
}

void frmStaff_sub::CalcStaffPayBasis(int index)
{
    try {
        switch (index) {
        case 1: {
            const QString t = htField[1]->Text();
            // Only a short typed code of 1 to 5 characters is offered for filling; a locked box
            // (automatic numbering or edit mode) is left alone.
            if (t.isEmpty() || t.size() > 5 || htField[1]->Locked()) return;
            if (AskYesNo(QStringLiteral("코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?"), QString(), true) ==
                6)
                htField[1]->setText(GetNextCode(QStringLiteral("staff"), QStringLiteral("sacode"), 6, t));
            return;
        }
        case 2: {
            const QString name = htField[2]->Text();
            if (name.isEmpty()) return;
            // The name is checked against other records in new mode, or when it differs from the
            // name loaded; a duplicate empties the box and keeps the focus there.
            if (m_FormMode == 1 || name != m_LoadedName) {
                if (CheckDuplicate(QStringLiteral("staff"), QStringLiteral("hname"), name, QStringLiteral("code <> ?"),
                                   QVariantList{NumberValue(Val(htField[0]->Text()))}, true, QStringLiteral("이름"),
                                   name)) {
                    htField[2]->setText(QString());
                    SafeSetFocus(htField[2]);
                }
            }
            // In new mode the account holder copies the name, even when the duplicate check has
            // just emptied it.
            if (m_FormMode == 1) htField[23]->setText(htField[2]->Text());
            return;
        }
        case 3: {
            const QString id = htField[3]->Text();
            if (id.isEmpty()) return;
            // The number is compared as it will be stored (with its dash), against the stored numbers
            // with or without theirs.
            const QString stored = StoredStaffId(id);
            if (CheckDuplicate(QStringLiteral("staff"), StaffIdCompareColumn(), StaffIdCompareValue(stored),
                               QStringLiteral("code <> ?"), QVariantList{NumberValue(Val(htField[0]->Text()))}, true,
                               QStringLiteral("주민번호"), stored)) {
                htField[3]->setText(QString());
                SafeSetFocus(htField[3]);
                return;
            }
            if (IDNo_Check(id)) {
                htField[3]->setText(stored);
                // The gender digit is the one after the dash: for an ID stored as
                // "900101-1234567", mid(7,1) is "1", odd, so 남; "2" would give 여.
                const int sexDigit = stored.mid(7, 1).toInt();
                cmbSex->setText(sexDigit % 2 == 1 ? QStringLiteral("남") : QStringLiteral("여"));
            } else {
                ShowInfo(QStringLiteral("유효한 주민등록 번호가 아닙니다.\n확인바랍니다."));
            }
            return;
        }
        case 24:
        case 25:
        case 26: {
            PayBasisFields f = payFields();
            // Leaving the annual pay, divisor or basic pay box runs the annual rule with the
            // configured pay unit, and only its results are written back.
            ApplyAnnualRule(f, g_lPayUnit);
            applyPayFields(f);
            return;
        }
        case 27: {
            PayBasisFields f = payFields();
            ApplyMonthlyRule(f);
            applyPayFields(f);
            return;
        }
        case 29: {
            PayBasisFields f = payFields();
            ApplyHourlyRule(f);
            applyPayFields(f);
            return;
        }
        }
    } catch (const std::exception& e) {
        // A failing rule is reported; the box keeps what the clerk typed.
        ShowProcError(e, QStringLiteral("CalcStaffPayBasis"), objectName(), QStringLiteral("Form"));
    }
}

void frmStaff_sub::payTypeClicked(int index)
{
    // Only the chosen type's frame shows, and only its pay box can be reached with Tab.
    for (int i = 0; i < 3; ++i) frPay[i]->setVisible(i == index);
    htField[27]->txtBox->setFocusPolicy(index == 1 ? Qt::StrongFocus : Qt::NoFocus);
    htField[28]->txtBox->setFocusPolicy(index == 2 ? Qt::StrongFocus : Qt::NoFocus);
    // Under the one-company switch the divisor is hidden again on every change and the pay box is
    // renamed to match.
    if (m_OneCompany) {
        pnlLabel_17->setVisible(false);
        htField[25]->setVisible(false);
        labelPayBox();
    }
}

// Under the one-company switch the divisor is hidden and 1: the box takes a month's pay and is named
// "급여". Only a stored divisor above 1 makes it a year's pay, named "연봉".
void frmStaff_sub::labelPayBox()
{
    if (!m_OneCompany) return;
    // A divisor of "12" names the box 연봉; "1" or an empty box names it 급여.
    pnlLabel_15->setText(Val(htField[25]->Text()) > 1 ? QStringLiteral(" 연      봉") : QStringLiteral(" 급      여"));
}

void frmStaff_sub::wifeClicked(int index)
{
    // Option 0 is no spouse, option 1 a spouse; the value feeds the dependants total.
    m_Wife = index;
    refreshFamilySum();
}

void frmStaff_sub::refreshFamilySum()
{
    // A count its box marks as not shown (a damaged value) makes the total unknown: marked too.
    if (htField[16]->Text().startsWith(QLatin1Char('#')) || htField[19]->Text().startsWith(QLatin1Char('#'))) {
        txtFamilySum->setText(QStringLiteral("#"));
        return;
    }
    txtFamilySum->setText(QString::number(DependantsTotal(m_Wife, m_Children, m_Family)));
}

void frmStaff_sub::refreshServiceLength()
{
    const auto text = ServiceLength(hdDay[0]->Text(), hdDay[1]->Text(), kw::os::now().date());
    // When no period can be worked out, the label keeps what it showed.
    if (text) lblCsLength->setText(*text);
}

void frmStaff_sub::setOX(int index, bool lunar)
{
    btnOX[index]->setChecked(lunar);
    btnOX[index]->setText(lunar ? QStringLiteral("음 ") : QStringLiteral("양 "));
}

// The click has already flipped the button; this only brings its text in step.
void frmStaff_sub::toggleOX(int index) { setOX(index, btnOX[index]->isChecked()); }

void frmStaff_sub::afterAutoClicked()
{
    kw::settings::SaveSetting(g_sAppTitle, kConfig, settingKey("_CHKAUTO"),
                              chkAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The code box is emptied either way. Automatic numbering locks it and goes on to the name;
    // manual numbering unlocks and focuses it.
    htField[1]->setText(QString());
    if (chkAuto->isChecked()) {
        htField[1]->setLocked(true);
        htField[1]->txtBox->setFocusPolicy(Qt::NoFocus);
        SafeSetFocus(htField[2]);
    } else {
        htField[1]->setLocked(false);
        htField[1]->txtBox->setFocusPolicy(Qt::StrongFocus);
        htField[1]->SetFocus();
    }
}

void frmStaff_sub::setPhoto(const QString& path)
{
    m_picPath = path;
    QPixmap pic;
    // A missing file shows the placeholder, but m_picPath keeps the path, so saving doesn't lose
    // it.
    if (!path.isEmpty() && QFileInfo::exists(path)) pic.load(path);
    imgPic->setPixmap(pic.isNull() ? imgBase->pixmap() : pic);
}

void frmStaff_sub::btnPic_Click()
{
    const QString path = ShowOpenPictureDialog(this, QStringLiteral("고객 이미지(그림) 선택"), m_picPath, QString());
    if (path.isEmpty()) return;
    // Paths are measured in bytes, and anything above 100 is refused with the length shown.
    const int bytes = ByteLen(path);
    if (bytes > 100) {
        ShowInfo(QStringLiteral("이미지 경로가 너무 깁니다. 최대 100자까지 허용됩니다. 현재길이:%1\n\n%2").arg(bytes).arg(kw::ui::nameInText(path)));
        return;
    }
    QPixmap pic;
    if (!pic.load(path)) {
        SetErr(481, QStringLiteral("그림이 잘못되었습니다."));
        ShowProcError(QStringLiteral("btnPic_Click"), QStringLiteral("frmStaff_sub"), QStringLiteral("Form"));
        return;
    }
    m_picPath = path;
    imgPic->setPixmap(pic);
    // The photo button isn't among the watched controls, so a picture that loads sets the unsaved
    // flag here.
    m_clerkTyped = true;
}

void frmStaff_sub::showHelp()
{
    // The help dialog is modal and lives on the stack, so it is destroyed when exec returns.
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("frmAnswer"));
    dlg.setWindowTitle(QStringLiteral("도움말"));
    auto* lay = new QVBoxLayout(&dlg);
    auto* txt = new QPlainTextEdit(&dlg);
    txt->setObjectName(QStringLiteral("txtAnswer"));
    txt->setReadOnly(true);
    txt->setPlainText(helpText());
    lay->addWidget(txt);
    auto* close = Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), &dlg);
    lay->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.resize(620, 420);
    dlg.exec();
}

void frmStaff_sub::pickGrade()
{
    if (auto pick = PickPensionGrade(this)) {
        // A cancelled pick or grade 0 leaves both the grade and the standard income as they were.
        if (pick->grade > 0) {
            htField[15]->setText(QString::number(pick->grade));
            htField[20]->setText(QString::number(pick->standardIncome));
        }
    }
}

void frmStaff_sub::openCodeRegister(int index)
{
    frmCodeRegister* form = nullptr;
    QComboBox* list = nullptr;
    long own = 1;
    switch (index) {
    // The fallback code is the one from the snapshot, that is the record as last loaded or saved,
    // not what the list shows now.
    case 0: form = new frmStation; list = cmbStation; own = m_shownRecord.f_station; break;
    case 1: form = new frmPromotion; list = cmbPromotion; own = m_shownRecord.f_promotion; break;
    default: form = new frmGubun; list = cmbGubun; own = m_shownRecord.f_gubun; break;
    }
    // The register edits the codes behind the list; when it closes, the list may have no entry
    // selected.
    OpenCodeRegister(form, this, list);
    // The register keeps the list's entry; one picked here and then deleted there gives way to the
    // record's own, so the list never stands empty.
    if (list->currentIndex() < 0) list->setCurrentIndex(list->findData(int(own)));
}
