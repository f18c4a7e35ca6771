/*
 * Builds the 문자전송 window in code, in twips converted to pixels, and keeps one current filter kind
 * in m_filter. Every filter control goes through chooseFilter: the radio buttons, pay type
 * buttons, combos, search boxes and month button. chooseFilter records the choice and may rerun
 * the search. RefreshSMSList rebuilds the grid from the query BuildSmsQuery makes out of filter(),
 * which is a snapshot of the controls; column 1 holds the ticks. setTick, paintTick and
 * updateCount keep the tick text, the row colour and the selected count in step. btnSMS_Click
 * hands every row with its tick to TransFromRows.
 */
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
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace kw::online;

namespace {
// Background of a ticked row and of an unticked row, given to SetBlockBackColor by paintTick.
const kw::spread::Color kTicked = 254 + 254 * 256 + 186 * 65536;
const kw::spread::Color kWhite = 255 + 255 * 256 + 255 * 65536;
} // namespace

frmSMS::frmSMS(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSMS"));
    setWindowTitle(QStringLiteral("문자전송"));
    // Closing frees the window, after closeEvent has saved its layout.
    setAttribute(Qt::WA_DeleteOnClose);

    using kw::ui::twipsToPx;
    // Places a control at its position and size in twips, relative to its parent.
    const auto place = [](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(twipsToPx(x), twipsToPx(y), twipsToPx(cx), twipsToPx(cy));
    };
    const auto panel = [&](QWidget* parent, const char* name, int x, int y, int cx, int cy) {
        auto* f = new QFrame(parent);
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Raised);
        place(f, x, y, cx, cy);
        return f;
    };
    const auto button = [&](QWidget* parent, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    const auto label = [&](QWidget* parent, const QString& text, int x, int y, int cx, int cy) {
        auto* l = new QLabel(text, parent);
        place(l, x, y, cx, cy);
        return l;
    };

    // Title strip and the three buttons.
    QFrame* titlePanel = panel(this, "SSPanel1_1", 0, 0, 3120, 465);
    auto* title = new QLabel(QStringLiteral("문  자  전  송"), titlePanel);
    title->setObjectName(QStringLiteral("pnlLabel_0"));
    QFont tf = title->font();
    tf.setPointSize(13);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    place(title, 30, 30, 3060, 405);
    QFrame* buttons = panel(this, "pnlTop1_3", 3150, 0, 3570, 480);
    btnQuery = button(buttons, "btnQuery", QStringLiteral("조회 F5  "));
    btnSMS = button(buttons, "btnSMS", QStringLiteral("전송 &S   "));
    btnSMS->setToolTip(QStringLiteral("문자전송"));
    btnClose = button(buttons, "btnClose", QStringLiteral("닫기 &C   "));
    place(btnQuery, 45, 45, 1125, 375);
    place(btnSMS, 1215, 45, 1125, 375);
    place(btnClose, 2385, 45, 1125, 375);

    // The five filters, one row each.
    QFrame* filters = panel(this, "SSPanel2", 0, 495, 6720, 2670);
    // The index of each caption is the filter kind stored in m_filter and SmsFilter.kind: 0 all, 1
    // pay type, 2 field text, 3 period, 4 amount.
    const QString captions[5] = {QStringLiteral("전     체 : "), QStringLiteral("급 여 별 : "), QStringLiteral("항 목 별 : "), QStringLiteral("기 간 별 : "), QStringLiteral("금 액 별 : ")};
    // Each radio button sits 30 twips above its row so it lines up with the controls of that row.
    const int rowY[5] = {225, 630, 1080, 1530, 1980};
    // The group makes the five filters exclusive; each button's id equals its filter index.
    auto* groupSel = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        optSelect[i] = new QRadioButton(captions[i], filters);
        optSelect[i]->setObjectName(QStringLiteral("optSelect_%1").arg(i));
        place(optSelect[i], 180, rowY[i] - 30, 1110, 300);
        groupSel->addButton(optSelect[i], i);
    }
    label(filters, QStringLiteral("전체사원을 검색합니다. "), 1350, 225, 2800, 255);
    chkOutStaff = new QCheckBox(QStringLiteral("퇴사자 제외"), filters);
    chkOutStaff->setObjectName(QStringLiteral("chkOutStaff"));
    chkOutStaff->setStyleSheet(QStringLiteral("color: red;"));
    chkOutStaff->setChecked(true);
    place(chkOutStaff, 5280, 180, 1350, 300);
    QFrame* payPanel = new QFrame(filters);
    payPanel->setObjectName(QStringLiteral("SSPanel4"));
    payPanel->setFrameShape(QFrame::StyledPanel);
    place(payPanel, 1305, 540, 2940, 375);
    // A separate group keeps the pay type choice independent of the filter choice; its index goes
    // to m_payType.
    auto* groupPay = new QButtonGroup(this);
    const QString pays[3] = {QStringLiteral("연봉"), QStringLiteral("월급"), QStringLiteral("시급")};
    for (int i = 0; i < 3; ++i) {
        optPay[i] = new QRadioButton(pays[i], payPanel);
        optPay[i]->setObjectName(QStringLiteral("optPay_%1").arg(i));
        place(optPay[i], 120 + i * 960, 45, 900, 285);
        groupPay->addButton(optPay[i], i);
    }
    // List 0 gives the field for the search text, list 1 the period kind and list 2 the amount
    // kind. filter() reads their ListIndex into field, period and amountKind.
    const QStringList lists[3] = {
        {QStringLiteral("전      체"), QStringLiteral("사  원  명"), QStringLiteral("부      서"), QStringLiteral("직      위"), QStringLiteral("전 화 번 호")},
        {QStringLiteral("전      체"), QStringLiteral("입 사 일자"), QStringLiteral("퇴 사 일자"), QStringLiteral("수습만료일"), QStringLiteral("생      일"), QStringLiteral("결혼기념일"), QStringLiteral("기타기념일")},
        {QStringLiteral("실지급액"), QStringLiteral("총지급액"), QStringLiteral("기 본 급"), QStringLiteral("수당총액"), QStringLiteral("공제총액"), QStringLiteral("비과세총액")}};
    for (int i = 0; i < 3; ++i) {
        HcmbSelect[i] = new HCCombo(filters);
        HcmbSelect[i]->setObjectName(QStringLiteral("HcmbSelect_%1").arg(i));
        for (const QString& item : lists[i])
            HcmbSelect[i]->AddItem(item);
        HcmbSelect[i]->setListIndex(0);
        place(HcmbSelect[i], 1305, 1035 + i * 450, 1365, 300);
    }
    // Only elements 1 and 2 are created; htField[0] stays null and nothing here uses it.
    for (int i = 1; i <= 2; ++i) {
        htField[i] = new HCText(filters);
        htField[i]->setObjectName(QStringLiteral("htField_%1").arg(i));
    }
    place(htField[1], 2700, 1035, 3885, 300);
    // The amount box takes numbers shown with thousands separators; filter() and the lost-focus
    // check read it through Val.
    htField[2]->setAcceptType(HCText::AcceptNumber);
    htField[2]->setShowSeparate(true);
    place(htField[2], 4095, 1935, 1950, 300);
    hcDate = new HCTerm(filters);
    hcDate->setObjectName(QStringLiteral("hcDate"));
    hcDate->ToDay();
    place(hcDate, 2700, 1485, 3930, 360);
    // The caption holds the month as yyyy-MM plus a trailing space. Every reader trims it first:
    // filter() and the calendar handler.
    btnDate = button(filters, "btnDate", kw::os::today().toString(QStringLiteral("yyyy-MM")) + QStringLiteral(" "));
    QFont bf = btnDate->font();
    bf.setBold(true);
    btnDate->setFont(bf);
    place(btnDate, 2700, 1935, 1350, 330);
    label(filters, QStringLiteral("이상"), 6120, 2025, 500, 255);
    chkAllSel = new QCheckBox(QStringLiteral("전체선택 &A"), filters);
    chkAllSel->setObjectName(QStringLiteral("chkAllSel"));
    chkAllSel->setFont(bf);
    place(chkAllSel, 180, 2340, 1800, 285);
    label(filters, QStringLiteral("선택수 :"), 5280, 2370, 800, 255);
    lblCountRec = new QLabel(QStringLiteral("0"), filters);
    lblCountRec->setObjectName(QStringLiteral("lblCountRec"));
    lblCountRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblCountRec, 6000, 2370, 600, 255);

    // The list.
    QFrame* gridPanel = panel(this, "SSPanel3", 0, 3195, 6720, 5325);
    spList = new kw::spread::fpSpread(gridPanel);
    spList->setObjectName(QStringLiteral("spList"));
    place(spList, 45, 45, 6615, 5235);
    setFixedSize(twipsToPx(6735), twipsToPx(8520));

    connect(btnQuery, &QPushButton::clicked, this, [this] { RefreshSMSList(); });
    connect(btnSMS, &QPushButton::clicked, this, [this] { btnSMS_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    // Only 전체 searches on click. The other filters need input first, so their click only records
    // the choice and the search waits for 조회 or F5.
    for (int i = 0; i < 5; ++i)
        connect(optSelect[i], &QRadioButton::clicked, this, [this, i] { chooseFilter(i, i == 0); });
    for (int i = 0; i < 3; ++i)
        connect(optPay[i], &QRadioButton::clicked, this, [this, i] {
            m_payType = i;
            chooseFilter(1, true);
        });
    // The leaver box reruns the search with whatever filter is current.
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
    // Leaving a search box with something in it chooses its filter, so 조회 searches for it.
    connect(htField[1], &HCText::LostFocus, this, [this] {
        if (!htField[1]->Text().isEmpty())
            chooseFilter(2, false);
    });
    connect(htField[2], &HCText::LostFocus, this, [this] {
        // An empty box or an amount of 0 leaves the current filter choice unchanged.
        if (kw::text::Val(htField[2]->Text()) != 0)
            chooseFilter(4, false);
    });
    connect(btnDate, &QPushButton::clicked, this, [this] {
        chooseFilter(4, false);
        FrmCalendar cal(this);
        // The calendar opens below the button on the first day of the shown month, the trimmed
        // yyyy-MM caption with "-01" added. Only a valid yyyy-MM-dd result replaces the caption,
        // so cancelling keeps the old month.
        cal.setText(btnDate->text().trimmed() + QStringLiteral("-01"));
        cal.move(btnDate->mapToGlobal(QPoint(0, btnDate->height())));
        cal.exec();
        const QDate d = QDate::fromString(cal.Text(), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            btnDate->setText(d.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(" "));
        htField[2]->hwnd()->setFocus();
    });
    connect(chkAllSel, &QCheckBox::clicked, this, [this](bool on) {
        // Only rows whose tick differs are changed, so no row is painted twice and ticked rows
        // keep their state.
        for (int r = 1; r <= spList->maxRows(); ++r)
            if (spList->isChecked(1, r) != on)
                setTick(r, on);
    });
    connect(spList, &kw::spread::fpSpread::buttonClicked, this, [this](int col, int row, int down) {
        // The grid has already toggled the check in this cell, so only the colour and count must
        // follow; down is nonzero when the cell is now ticked.
        if (col == 1 && row >= 1)
            paintTick(row, down != 0);
    });
    connect(spList, &kw::spread::fpSpread::blockSelected, this, [this](int, int row1, int col2, int row2) {
        // Toggles every row of the block whatever the drag direction, clipped to rows 1 to
        // maxRows. Dragging from row 5 up to row 2 toggles rows 2, 3, 4 and 5. Afterwards the
        // active cell goes to the block's end.
        for (int r = std::max(1, std::min(row1, row2)); r <= std::max(row1, row2) && r <= spList->maxRows(); ++r)
            setTick(r, !spList->isChecked(1, r));
        spList->setActiveCell(col2, row2);
    });

    InitFormStyle(this, true);
    m_loading = false;
    // The window starts with 전체 chosen and its list already loaded.
    optSelect[0]->setChecked(true);
    chooseFilter(0, true);
}

frmSMS::~frmSMS() = default;

void frmSMS::chooseFilter(int index, bool query)
{
    m_filter = index;
    // setChecked does not emit clicked, so choosing a button from code does not run its click
    // handler again.
    if (!optSelect[index]->isChecked())
        optSelect[index]->setChecked(true);
    if (query)
        RefreshSMSList();
}

// Every control is read whatever the kind; BuildSmsQuery decides which values apply.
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
    // The columns first: the check-list design unlocks the tick column only when it exists.
    spList->setMaxCols(4);
    CheckListSpreadDesign(*spList, 1, true, false);
    kw::ui::WaitCursor wait;
    spList->setReDraw(false);
    const QString heads[] = {QString(), QStringLiteral("S"), QStringLiteral("사원명"), QStringLiteral("전화번호"),
                             QStringLiteral("비고")};
    // Index 0 of heads and widths is a placeholder, so the array index equals the column number.
    const double widths[] = {0, 3.87, 11.58, 12.5, 20.12};
    for (int c = 1; c <= 4; ++c) {
        spList->setText(c, 0, heads[c]);
        spList->setColWidth(c, widths[c]);
    }
    spList->setCursor(1, -1);
    spList->setCellType(kw::spread::CellType::CheckBox);
    // The rows and the count are cleared before the query, so an empty or failed search leaves an
    // empty list showing 0.
    spList->setMaxRows(0);
    m_count = 0;
    lblCountRec->setText(QStringLiteral("0"));
    const SmsFilter f = filter();
    // When the note column holds an amount, column 4 gets a number format before the rows are
    // filled.
    if (SmsNoteIsAmount(f))
        SetCellTypeNumber(*spList, 4, 0, true, -1, true, false);
    RecordsetPtr rs;
    const kw::core::BoundQuery query = BuildSmsQuery(f);
    // n is the number of rows found. The first search runs from the constructor before the window
    // is shown, so isVisible() suppresses the "nothing found" message then.
    const long n = OpenBoundRecordset(rs, query.sql, query.values);
    if (n > 0) {
        spList->setMaxRows(int(n));
        const QString note = SmsNoteColumn(f);
        for (int r = 1; !rs->eof(); rs->moveNext(), ++r) {
            spList->setText(2, r, rs->text(QStringLiteral("hname")));
            spList->setText(3, r, rs->text(QStringLiteral("hp")));
            // This one note is the sum of three fields rather than a single column, so it is added
            // up row by row.
            if (note == QLatin1String("sucost+sacost+bocost"))
                spList->setText(4, r, rs->value(QStringLiteral("sucost")).toDouble() + rs->value(QStringLiteral("sacost")).toDouble() +
                                          rs->value(QStringLiteral("bocost")).toDouble());
            else if (!note.isEmpty())
                spList->setText(4, r, rs->text(note));
        }
    } else if (n == 0 && isVisible()) {
        ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    }
    CloseRecordset(rs);
    if (spList->maxRows() > 0)
        spList->setActiveCell(2, 1);
    spList->setReDraw(true);
}

void frmSMS::setTick(int row, bool on)
{
    // "1" marks a ticked row; btnSMS_Click compares against exactly this text.
    spList->setText(1, row, on ? QStringLiteral("1") : QString());
    paintTick(row, on);
}

void frmSMS::paintTick(int row, bool on)
{
    // The colour spans every column of the row.
    SetBlockBackColor(*spList, 1, row, spList->maxCols(), row, on ? kTicked : kWhite);
    updateCount();
}

void frmSMS::updateCount()
{
    int n = 0;
    // The count is recomputed over all rows rather than adjusted. It therefore stays right after
    // bulk changes, but ticking n rows through 전체선택 scans the grid n times.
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
