#include "online/ui/frmSMS.h"
#include "controls/FrmCalendar.h"
#include "controls/HCCombo.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "online/modSMSLink.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace kw::online;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
const kw::spread::Color kTicked = 254 + 254 * 256 + 186 * 65536;
const kw::spread::Color kWhite = 255 + 255 * 256 + 255 * 65536;
} // namespace

frmSMS::frmSMS(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSMS"));
    setWindowTitle(S("문자전송"));
    setAttribute(Qt::WA_DeleteOnClose);

    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto* title = new QLabel(S("문  자  전  송"), this);
    title->setObjectName(QStringLiteral("pnlLabel_0"));
    QFont tf = title->font();
    tf.setPointSize(13);
    tf.setBold(true);
    title->setFont(tf);
    btnQuery = button("btnQuery", S("조회 F5  "));
    btnSMS = button("btnSMS", S("전송 &S   "));
    btnSMS->setToolTip(S("문자전송"));
    btnClose = button("btnClose", S("닫기 &C   "));
    auto* top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(btnQuery);
    top->addWidget(btnSMS);
    top->addWidget(btnClose);

    const QString captions[5] = {S("전     체 : "), S("급 여 별 : "), S("항 목 별 : "), S("기 간 별 : "), S("금 액 별 : ")};
    auto* groupSel = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        optSelect[i] = new QRadioButton(captions[i], this);
        optSelect[i]->setObjectName(QStringLiteral("optSelect_%1").arg(i));
        groupSel->addButton(optSelect[i], i);
    }
    auto* groupPay = new QButtonGroup(this);
    const QString pays[3] = {S("연봉"), S("월급"), S("시급")};
    for (int i = 0; i < 3; ++i) {
        optPay[i] = new QRadioButton(pays[i], this);
        optPay[i]->setObjectName(QStringLiteral("optPay_%1").arg(i));
        groupPay->addButton(optPay[i], i);
    }
    chkOutStaff = new QCheckBox(S("퇴사자 제외"), this);
    chkOutStaff->setObjectName(QStringLiteral("chkOutStaff"));
    chkOutStaff->setStyleSheet(QStringLiteral("color: red;"));
    chkOutStaff->setChecked(true);
    const QStringList lists[3] = {
        {S("전      체"), S("사  원  명"), S("부      서"), S("직      위"), S("전 화 번 호")},
        {S("전      체"), S("입 사 일자"), S("퇴 사 일자"), S("수습만료일"), S("생      일"), S("결혼기념일"), S("기타기념일")},
        {S("실지급액"), S("총지급액"), S("기 본 급"), S("수당총액"), S("공제총액"), S("비과세총액")}};
    for (int i = 0; i < 3; ++i) {
        HcmbSelect[i] = new HCCombo(this);
        HcmbSelect[i]->setObjectName(QStringLiteral("HcmbSelect_%1").arg(i));
        HcmbSelect[i]->setFixedWidth(kw::ui::twipsToPx(1365));
        for (const QString& item : lists[i])
            HcmbSelect[i]->AddItem(item);
        HcmbSelect[i]->setListIndex(0);
    }
    for (int i = 1; i <= 2; ++i) {
        htField[i] = new HCText(this);
        htField[i]->setObjectName(QStringLiteral("htField_%1").arg(i));
    }
    htField[2]->setAcceptType(HCText::AcceptNumber);
    htField[2]->setShowSeparate(true);
    hcDate = new HCTerm(this);
    hcDate->setObjectName(QStringLiteral("hcDate"));
    hcDate->ToDay();
    btnDate = button("btnDate", kw::os::today().toString(QStringLiteral("yyyy-MM")) + QStringLiteral(" "));
    QFont bf = btnDate->font();
    bf.setBold(true);
    btnDate->setFont(bf);
    chkAllSel = new QCheckBox(S("전체선택 &A"), this);
    chkAllSel->setObjectName(QStringLiteral("chkAllSel"));
    chkAllSel->setFont(bf);
    lblCountRec = new QLabel(QStringLiteral("0"), this);
    lblCountRec->setObjectName(QStringLiteral("lblCountRec"));

    auto* filters = new QGridLayout;
    filters->addWidget(optSelect[0], 0, 0);
    filters->addWidget(new QLabel(S("전체사원을 검색합니다. "), this), 0, 1, 1, 2);
    filters->addWidget(chkOutStaff, 0, 3, Qt::AlignRight);
    filters->addWidget(optSelect[1], 1, 0);
    auto* pay = new QHBoxLayout;
    for (QRadioButton* b : optPay)
        pay->addWidget(b);
    pay->addStretch(1);
    filters->addLayout(pay, 1, 1, 1, 3);
    filters->addWidget(optSelect[2], 2, 0);
    filters->addWidget(HcmbSelect[0], 2, 1);
    filters->addWidget(htField[1], 2, 2, 1, 2);
    filters->addWidget(optSelect[3], 3, 0);
    filters->addWidget(HcmbSelect[1], 3, 1);
    filters->addWidget(hcDate, 3, 2, 1, 2);
    filters->addWidget(optSelect[4], 4, 0);
    filters->addWidget(HcmbSelect[2], 4, 1);
    auto* amount = new QHBoxLayout;
    amount->addWidget(btnDate);
    amount->addWidget(htField[2], 1);
    amount->addWidget(new QLabel(S("이상"), this));
    filters->addLayout(amount, 4, 2, 1, 2);
    auto* count = new QHBoxLayout;
    count->addWidget(chkAllSel);
    count->addStretch(1);
    count->addWidget(new QLabel(S("선택수 :"), this));
    count->addWidget(lblCountRec);
    filters->addLayout(count, 5, 0, 1, 4);
    auto* filterPanel = new QFrame(this);
    filterPanel->setObjectName(QStringLiteral("SSPanel2"));
    filterPanel->setFrameShape(QFrame::StyledPanel);
    filterPanel->setLayout(filters);

    spList = new kw::spread::fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(top);
    lay->addWidget(filterPanel);
    lay->addWidget(spList, 1);
    setFixedSize(kw::ui::twipsToPx(6735), kw::ui::twipsToPx(8520));

    connect(btnQuery, &QPushButton::clicked, this, [this] { RefreshSMSList(); });
    connect(btnSMS, &QPushButton::clicked, this, [this] { btnSMS_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    for (int i = 0; i < 5; ++i)
        connect(optSelect[i], &QRadioButton::clicked, this, [this, i] { chooseFilter(i, i == 0); });
    for (int i = 0; i < 3; ++i)
        connect(optPay[i], &QRadioButton::clicked, this, [this, i] {
            m_payType = i;
            chooseFilter(1, true);
        });
    connect(chkOutStaff, &QCheckBox::clicked, this, [this] { RefreshSMSList(); });
    connect(HcmbSelect[0], &HCCombo::Click, this, [this] {
        chooseFilter(2, false);
        htField[1]->hwnd()->setFocus();
    });
    connect(HcmbSelect[1], &HCCombo::Click, this, [this] {
        chooseFilter(3, false);
        hcDate->setFocus();
    });
    connect(HcmbSelect[2], &HCCombo::Click, this, [this] {
        chooseFilter(4, false);
        htField[2]->hwnd()->setFocus();
    });
    connect(btnDate, &QPushButton::clicked, this, [this] {
        chooseFilter(4, false);
        FrmCalendar cal(this);
        cal.setText(btnDate->text().trimmed() + QStringLiteral("-01"));
        cal.move(btnDate->mapToGlobal(QPoint(0, btnDate->height())));
        cal.exec();
        const QDate d = QDate::fromString(cal.Text(), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            btnDate->setText(d.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(" "));
        htField[2]->hwnd()->setFocus();
    });
    connect(chkAllSel, &QCheckBox::clicked, this, [this](bool on) {
        for (int r = 1; r <= spList->maxRows(); ++r)
            if (spList->isChecked(1, r) != on)
                setTick(r, on);
    });
    connect(spList, &kw::spread::fpSpread::buttonClicked, this, [this](int col, int row, int down) {
        if (col == 1 && row >= 1)
            SetBlockBackColor(*spList, 1, row, spList->maxCols(), row, down ? kTicked : kWhite), updateCount();
    });
    connect(spList, &kw::spread::fpSpread::blockSelected, this, [this](int, int row1, int col2, int row2) {
        for (int r = std::max(1, std::min(row1, row2)); r <= std::max(row1, row2) && r <= spList->maxRows(); ++r)
            setTick(r, !spList->isChecked(1, r));
        spList->setActiveCell(col2, row2);
    });

    InitFormStyle(this, true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    m_loading = false;
    optSelect[0]->setChecked(true);
    chooseFilter(0, true);
}

frmSMS::~frmSMS() = default;

void frmSMS::chooseFilter(int index, bool query)
{
    m_filter = index;
    if (!optSelect[index]->isChecked())
        optSelect[index]->setChecked(true);
    if (query)
        RefreshSMSList();
}

SmsFilter frmSMS::filter() const
{
    SmsFilter f;
    f.kind = m_filter;
    f.excludeLeavers = chkOutStaff->isChecked();
    f.payType = m_payType;
    f.field = HcmbSelect[0]->ListIndex();
    f.text = htField[1]->Text();
    f.period = HcmbSelect[1]->ListIndex();
    f.from = hcDate->Text1();
    f.to = hcDate->Text2();
    f.amountKind = HcmbSelect[2]->ListIndex();
    f.month = btnDate->text().trimmed();
    f.amount = kw::text::Val(htField[2]->Text());
    return f;
}

void frmSMS::RefreshSMSList()
{
    CheckListSpreadDesign(*spList, 1, true, false);
    kw::ui::WaitCursor wait;
    spList->setReDraw(false);
    spList->setMaxCols(4);
    const char* heads[] = {"", "S", "사원명", "전화번호", "비고"};
    const double widths[] = {0, 3.87, 11.58, 12.5, 20.12};
    for (int c = 1; c <= 4; ++c) {
        spList->setText(c, 0, S(heads[c]));
        spList->setColWidth(c, widths[c]);
    }
    spList->setCursor(1, -1);
    spList->setCellType(kw::spread::CellType::CheckBox);
    spList->setMaxRows(0);
    m_count = 0;
    lblCountRec->setText(QStringLiteral("0"));
    const SmsFilter f = filter();
    if (SmsNoteIsAmount(f))
        SetCellTypeNumber(*spList, 4, 0, true, -1, true, false);
    RecordsetPtr rs;
    const long n = OpenRecordset(rs, BuildSmsQuery(f));
    if (n > 0) {
        spList->setMaxRows(int(n));
        const QString note = SmsNoteColumn(f);
        for (int r = 1; !rs->eof(); rs->moveNext(), ++r) {
            spList->setText(2, r, rs->text(QStringLiteral("hname")));
            spList->setText(3, r, rs->text(QStringLiteral("hp")));
            if (note == QLatin1String("sucost+sacost+bocost"))
                spList->setText(4, r, rs->value(QStringLiteral("sucost")).toDouble() + rs->value(QStringLiteral("sacost")).toDouble() +
                                          rs->value(QStringLiteral("bocost")).toDouble());
            else if (!note.isEmpty())
                spList->setText(4, r, rs->text(note));
        }
    } else if (n == 0 && isVisible()) {
        ShowFloatMsg(S("검색된 결과가 없습니다."), 500);
    }
    CloseRecordset(rs);
    if (spList->maxRows() > 0)
        spList->setActiveCell(2, 1);
    spList->setReDraw(true);
}

void frmSMS::setTick(int row, bool on)
{
    spList->setText(1, row, on ? QStringLiteral("1") : QString());
    SetBlockBackColor(*spList, 1, row, spList->maxCols(), row, on ? kTicked : kWhite);
    updateCount();
}

void frmSMS::updateCount()
{
    int n = 0;
    for (int r = 1; r <= spList->maxRows(); ++r)
        n += spList->isChecked(1, r) ? 1 : 0;
    m_count = n;
    lblCountRec->setText(QString::number(n));
}

void frmSMS::btnSMS_Click()
{
    QList<TelRow> rows;
    for (int r = 1; r <= spList->maxRows(); ++r)
        rows.push_back({GetCellText(*spList, 1, r) == QLatin1String("1"), GetCellText(*spList, 2, r), GetCellText(*spList, 3, r)});
    TransFromRows(rows, 0);
}

void frmSMS::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        RefreshSMSList();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmSMS::closeEvent(QCloseEvent* event)
{
    SaveFormIni(this);
    QWidget::closeEvent(event);
}
