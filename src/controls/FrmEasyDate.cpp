/*
 * Builds the period quick-pick dialog and routes its buttons to the period rules. At the top are
 * two date boxes, each with a day stepper and a calendar button, plus 확인 and 닫기. Below them is a
 * grid of seven labelled rows of period buttons, with ◀ ▶ steppers on the first six rows. A period
 * button gets a period for today from EasyDatePeriod, writes it to both boxes and finishes as 확인
 * does. A stepper shifts the boxes' period through EasyDateStep. A FocusMoveGate checks the box
 * being left, so other buttons and boxes act only once that box holds a date. 확인 copies both boxes
 * to m_text1/m_text2 and sets m_ok before accepting.
 */
#include "controls/FrmEasyDate.h"
#include "controls/ControlSupport.h"
#include "controls/EasyDateRules.h"
#include "controls/FocusValidation.h"
#include "core/ui/Units.h"
#include "platform/os/Clock.h"
#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::controls;
using kw::ui::twipsToPx;

namespace {

struct ButtonSpec {
    const char* caption;
    int row;
    int col;       // grid column of the button (1..5)
    // 2 for the two half-year buttons (columns 1-2 and 3-4) and for 최근1년, which covers the two
    // stepper columns of the rows above.
    int colSpan;
};

// The period grid: rows 일 주 월 년 분기 반기 최근, button columns 1..4 (and 5 in the last row).
const ButtonSpec kButtons[27] = {
    {"그제", 0, 1, 1},      {"어제", 0, 2, 1},      {"오늘   日", 0, 3, 1},  {"내일", 0, 4, 1},
    {"지지난주", 1, 1, 1},  {"지난주", 1, 2, 1},    {"이번주   ", 1, 3, 1},  {"다음주", 1, 4, 1},
    {"지지난달", 2, 1, 1},  {"지난달", 2, 2, 1},    {"이번달 月", 2, 3, 1},  {"다음달", 2, 4, 1},
    {"지지난해", 3, 1, 1},  {"지난해", 3, 2, 1},    {"올해   年", 3, 3, 1},  {"다음해", 3, 4, 1},
    {"1분기", 4, 1, 1},     {"2분기", 4, 2, 1},     {"3분기", 4, 3, 1},      {"4분기", 4, 4, 1},
    {"전반기", 5, 1, 2},    {"후반기", 5, 3, 2},
    {"최근1개월", 6, 1, 1}, {"최근2개월", 6, 2, 1}, {"최근3개월", 6, 3, 1}, {"최근6개월", 6, 4, 1},
    {"최근1년", 6, 5, 2},
};
// Texts for grid rows 0..6, in the row order used by kButtons.
const char* const kRowLabels[7] = {"일", "주", "월", "년", "분기", "반기", "최근"};

// Colours the button face through the palette's Button role; toQColor turns the OleColor into a
// QColor.
void setFace(QPushButton* b, OleColor c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, toQColor(c));
    b->setPalette(p);
}

void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

FrmEasyDate::FrmEasyDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmEasyDate"));
    setWindowTitle(QStringLiteral("기간 간편설정"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(twipsToPx(90), twipsToPx(75), twipsToPx(90), twipsToPx(90));
    root->setSpacing(twipsToPx(60));

    // Top strip: the two date boxes, 확인 and 닫기.
    auto* top = new QHBoxLayout;
    top->setSpacing(twipsToPx(45));
    // makeStrip fills meDate, udMvDay, cmdCaln and RectRound; the tab order and the focus gate
    // below read meDate, so the strips must be made first.
    top->addWidget(makeStrip(0));
    top->addWidget(makeStrip(1));
    top->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFixedSize(twipsToPx(1005), twipsToPx(420));
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setFixedSize(twipsToPx(1050), twipsToPx(420));
    top->addWidget(cmdOK);
    top->addWidget(cmdClose);
    root->addLayout(top);

    // The two lines under the top strip: grey over white.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    // i runs 1 then 0, so the grey Line1[1] sits above the white Line1[0].
    for (int i : {1, 0}) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line1_%1").arg(i));
        line->setFixedHeight(1);
        // Without auto-fill the 1-pixel frame would not paint its palette's Window colour.
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, i == 1 ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
        line->setPalette(p);
        Line1[size_t(i)] = line;
        lines->addWidget(line);
    }
    root->addLayout(lines);

    // The period grid.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(twipsToPx(30));
    grid->setVerticalSpacing(twipsToPx(30));
    QFont labelFont(QStringLiteral("굴림"));
    labelFont.setPointSize(9);
    labelFont.setBold(true);
    for (int r = 0; r < 7; ++r) {
        auto* l = new QLabel(QString::fromUtf8(kRowLabels[r]), this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(r));
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedWidth(twipsToPx(420));
        Label1[size_t(r)] = l;
        grid->addWidget(l, r, 0);
    }
    QFont buttonFont(QStringLiteral("굴림체"));
    buttonFont.setPointSize(9);
    for (int i = 0; i < 27; ++i) {
        const ButtonSpec& s = kButtons[i];
        auto* b = new QPushButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QStringLiteral("cmdTermCng_%1").arg(i));
        b->setFont(buttonFont);
        // Keeps a focused period button from becoming the dialog's default button for Enter.
        b->setAutoDefault(false);
        // Buttons 20 and 21 are the half-year pair: 2130 = 1050 + 30 spacing + 1050. 최근1년 keeps
        // 1050 = 510 + 30 + 510, the width of the two steppers it spans.
        const int w = (i == 20 || i == 21) ? 2130 : 1050;
        b->setFixedSize(twipsToPx(w), twipsToPx(375));
        cmdTermCng[size_t(i)] = b;
        // The last row's fifth button stands where the steppers stand in the rows above.
        grid->addWidget(b, s.row, s.col == 5 ? 5 : s.col, 1, s.col == 5 ? 2 : s.colSpan);
        // i is the kButtons index that EasyDatePeriod reads, so reordering kButtons changes which
        // period a caption sets.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdTermCng_Click(i); });
    }
    // Indices 2, 6, 10 and 14 are the column-3 buttons of rows 0..3 (오늘, 이번주, 이번달, 올해).
    for (int i : {2, 6, 10, 14}) setBold(cmdTermCng[size_t(i)], true);
    setFace(cmdTermCng[2], 0x00FF00);
    setFace(cmdTermCng[10], 0x00FFFF);
    setFace(cmdTermCng[14], 0xFFFF00);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(i % 2 == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), this);
        b->setObjectName(QStringLiteral("cmdMvDate_%1").arg(i));
        b->setAutoDefault(false);
        b->setFixedSize(twipsToPx(510), twipsToPx(375));
        cmdMvDate[size_t(i)] = b;
        // Even i gives ◀ in column 5 and odd i gives ▶ in column 6, on row i/2: i = 7 is the ▶ of
        // row 3 (년). The index goes unchanged to EasyDateStep.
        grid->addWidget(b, i / 2, 5 + i % 2);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMvDate_Click(i); });
    }
    root->addLayout(grid);

    cmdOK->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &FrmEasyDate::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmEasyDate::cmdClose_Click);

    // Tab order: the two boxes, then 확인, 닫기, the period buttons and the row steppers.
    QWidget* prev = meDate[0];
    for (QWidget* w : std::initializer_list<QWidget*>{meDate[1], cmdOK, cmdClose}) {
        setTabOrder(prev, w);
        prev = w;
    }
    for (QPushButton* b : cmdTermCng) {
        setTabOrder(prev, b);
        prev = b;
    }
    for (QPushButton* b : cmdMvDate) {
        setTabOrder(prev, b);
        prev = b;
    }

    // A box that holds no date keeps the focus: the button or field that was to take it does not act.
    m_gate = new FocusMoveGate(this, [this](QWidget* box) { return checkBox(box == meDate[1] ? 1 : 0, false); });
    for (auto* b : meDate) m_gate->addBox(b);
    // Buttons take the focus by Tab only: a click leaves the focus in the box until the check passed.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->focusPolicy() != Qt::NoFocus) b->setFocusPolicy(Qt::TabFocus);
        m_gate->addPart(b);
    }

    // Load: the current quarter and half-year bold, today in both boxes.
    const QDate today = kw::os::today();
    // The indices returned for today mark the current quarter and half-year buttons in bold.
    setBold(cmdTermCng[size_t(EasyDateQuarterButton(today))], true);
    setBold(cmdTermCng[size_t(EasyDateHalfButton(today))], true);
    meDate[0]->writeBox(dateToText(today));
    // Box 1 copies box 0's text, so both show the same formatted date.
    meDate[1]->writeBox(meDate[0]->boxText());
    // Fixed only now, once every layout is filled.
    setFixedSize(sizeHint());
}

QWidget* FrmEasyDate::makeStrip(int i)
{
    QFrame* rect = makeDateStripFrame(this);
    rect->setObjectName(QStringLiteral("RectRound_%1").arg(i));
    rect->setFixedSize(twipsToPx(1800), twipsToPx(390));
    RectRound[size_t(i)] = rect;

    auto* box = new DateMaskBox(rect);
    box->setObjectName(QStringLiteral("meDate_%1").arg(i));
    box->setFrame(false);
    auto* ud = new UpDown(rect);
    ud->setObjectName(QStringLiteral("udMvDay_%1").arg(i));
    QToolButton* cal = makeCalendarButton(rect);
    cal->setObjectName(QStringLiteral("cmdCaln_%1").arg(i));
    meDate[size_t(i)] = box;
    udMvDay[size_t(i)] = ud;
    cmdCaln[size_t(i)] = cal;

    // Reads rect->rect(), so the frame's fixed size must already be set.
    placeDateStrip(rect->rect(), box, ud, cal);

    connect(box, &DateMaskBox::entered, this, [this, i] { boxEntered(i); });
    connect(box, &DateMaskBox::left, this, [this, i] {
        // The leaving check is skipped while FocusValidation reports busy.
        if (!FocusValidation::busy()) checkBox(i, true);
    });
    connect(ud, &UpDown::UpClick, this, [this, i] { StepEasyDate(i, 1); });
    connect(ud, &UpDown::DownClick, this, [this, i] { StepEasyDate(i, -1); });
    connect(cal, &QToolButton::clicked, this, [this, i] { cmdCaln_Click(i); });
    return rect;
}

void FrmEasyDate::setText1(const QString& text)
{
    if (!isDateText(text)) return;
    m_text1 = text;
    // The box shows the date round-tripped through dateFromText/dateToText, while m_text1 keeps
    // the caller's text until 확인 replaces it.
    meDate[0]->writeBox(dateToText(dateFromText(text)));
}

void FrmEasyDate::setText2(const QString& text)
{
    if (!isDateText(text)) return;
    m_text2 = text;
    meDate[1]->writeBox(dateToText(dateFromText(text)));
}

void FrmEasyDate::boxEntered(int i, bool afterMessage)
{
    DateMaskBox* box = meDate[size_t(i)];
    // On arrival only an empty mask gets today; a half-typed text is left for the leaving check.
    // After that check's message (afterMessage true), any text without a date is replaced by
    // today.
    if (afterMessage ? !box->holdsDate() : box->isEmptyMask()) box->writeBox(dateToText(kw::os::today()));
}

bool FrmEasyDate::checkBox(int i, bool focusLeft)
{
    // A box holding a date passes with no other effect.
    if (meDate[size_t(i)]->holdsDate()) return true;
    // A refused move keeps the wrong text for correction; a box that was left gets it replaced by
    // the entering work when the focus comes back.
    std::function<void()> entered;
    if (focusLeft) entered = [this, i] { boxEntered(i, true); };
    DateMaskBox* box = meDate[size_t(i)];
    FocusValidation::refuse(box, [box] { box->refuseDate(); }, true, entered);
    return false;
}

void FrmEasyDate::cmdTermCng_Click(int index)
{
    const DatePeriod p = EasyDatePeriod(index, kw::os::today());
    meDate[0]->writeBox(dateToText(p.from));
    // Indices 0..3 are the day row (그제..내일), so box 1 copies box 0's text; other rows take p.to.
    meDate[1]->writeBox(index <= 3 ? meDate[0]->boxText() : dateToText(p.to));
    // Finishes as 확인 does: OK() becomes true and both texts are returned.
    cmdOK_Click();
}

void FrmEasyDate::cmdMvDate_Click(int index)
{
    for (int i = 0; i < 2; ++i) {
        // Box 0 is checked first. The first box without a date is marked, takes the focus and gets
        // today written in. No step happens.
        if (!meDate[size_t(i)]->holdsDate()) {
            meDate[size_t(i)]->refuseDate();
            meDate[size_t(i)]->setFocus(Qt::OtherFocusReason);
            boxEntered(i, true);
            return;
        }
    }
    const DatePeriod p = EasyDateStep(index, dateFromText(meDate[0]->boxText()), dateFromText(meDate[1]->boxText()));
    meDate[0]->writeBox(dateToText(p.from));
    meDate[1]->writeBox(dateToText(p.to));
}

void FrmEasyDate::StepEasyDate(int index, int step) { meDate[size_t(index)]->stepDays(step); }

void FrmEasyDate::cmdCaln_Click(int index)
{
    // If the box is still empty after the picker, boxEntered writes today into it.
    pickCalendarDate(meDate[size_t(index)], cmdCaln[size_t(index)]);
    boxEntered(index);
}

void FrmEasyDate::cmdOK_Click()
{
    m_ok = true;
    // The box texts replace what setText1/setText2 stored.
    m_text1 = meDate[0]->boxText();
    m_text2 = meDate[1]->boxText();
    accept();
}

// m_ok stays false and Text1/Text2 keep what setText1/setText2 stored.
void FrmEasyDate::cmdClose_Click() { reject(); }
