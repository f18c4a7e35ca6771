#include "pay/ui/frmPay.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "controls/PendingInput.h"
#include "core/db/BoundQuery.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/InputBox.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "pay/PayExcelImport.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/msg/MsgBox.h"
#include "platform/ui/ModalReturn.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypeAhead.h"
#include "reports/ui/PaylistSeams.h"
#include <QScopedValueRollback>
#include <cmath>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTableView>
#include <cmath>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QProgressDialog>
#include <algorithm>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QAbstractItemView>
#include <QTableView>
#include <QTimer>
#include <optional>
#include <utility>
#include <QVBoxLayout>

using kw::pay::PayLine;
using kw::pay::PayRecord;
using kw::spread::fpSpread;
using kw::ui::SSPanel;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
const QString kCR = QStringLiteral("\r\n");

// Grid columns of the line grids and the staff picker.
enum { ColName = 1, ColAmount = 2, ColTaxType = 3, ColAccount = 4, ColLineCode = 5, ColRate = 6, ColSys = 7 };
// The least width of a line grid's account name where it gives way to the amount and the rate.
constexpr double kNameLeast = 8;
// The staff record's pay and pension boxes take numbers of this many characters.
constexpr int kStaffAmountLength = 15;
// The working days and hours of a month lie below this.
constexpr double kMonthHoursLimit = 10'000;
enum { ColDept = 1, ColStaffName = 2, ColStaffCode = 3 };

QString settingOf(const char* key, const char* def)
{
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), U(key), U(def));
}
void saveSetting(const char* key, const QString& value)
{
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), U(key), value);
}

// A caption panel beside a field.
SSPanel* label(QWidget* parent, SSPanel** slot, int index, const char* caption, bool payBlue = true)
{
    auto* p = new SSPanel(U(caption), parent);
    p->setObjectName(QStringLiteral("pnlLabel_%1").arg(index));
    if (payBlue) p->setBackColor(kw::ui::RGB(173, 216, 230));
    p->setFixedWidth(92);
    p->setMinimumHeight(22);
    slot[index] = p;
    return p;
}

// A shown value.
SSPanel* shown(QWidget* parent, SSPanel** slot, int index)
{
    auto* p = new SSPanel(QString(), parent);
    p->setObjectName(QStringLiteral("pnlName_%1").arg(index));
    p->setBackColor(kw::ui::RGB(255, 255, 255));
    p->setMinimumHeight(22);
    p->setMinimumWidth(90);
    slot[index] = p;
    return p;
}

// The widest of the figures a number shows in `fm`: each sign and count of whole digits with
// `decimals` after the point, grouped by thousands, fifteen digits at most; below `limit` when it is
// above 0, else at most `length` characters (the minus and the point counted, the separators not).
// Every digit is drawn as the font's widest.
double widestFigurePixels(const QFontMetricsF& fm, int decimals, double limit, int length)
{
    QChar digit = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(digit)) digit = QLatin1Char(c);
    decimals = qMax(0, decimals);
    double widest = 0;
    for (int minus = 0; minus <= 1; ++minus)
        for (int whole = 1; whole + decimals <= 15; ++whole) {
            if (limit > 0 ? std::pow(10.0, whole - 1) >= limit
                          : length > 0 && minus + whole + (decimals > 0 ? decimals + 1 : 0) > length)
                break;
            QString figure(whole, digit);
            for (int p = whole - 3; p > 0; p -= 3) figure.insert(p, QLatin1Char(','));
            if (minus) figure.prepend(QLatin1Char('-'));
            if (decimals > 0) figure += QLatin1Char('.') + QString(decimals, digit);
            widest = std::max(widest, fm.horizontalAdvance(figure));
        }
    return widest;
}

// The width a number box needs to show a text of `pixels` unscrolled: the line edit keeps its text,
// a pixel for the caret and the room of the font's glyphs that reach out of their advance 2 pixels
// inside its contents (and scrolls a wider text), inside its frame and the box's edges.
int numberBoxWidth(const HCText* box, double pixels)
{
    const QLineEdit* e = box->txtBox;
    const QFontMetrics fm(e->font());
    pixels += 1 + qMax(0, -fm.minLeftBearing()) + qMax(0, -fm.minRightBearing());
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = QRect(0, 0, 1000, 30);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const int contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width();
    const QMargins m = e->textMargins();
    const int edges = box->BorderStyle() == 0 && box->Appearance() == 0 ? 2 * box->EdgeLineWidth() : 0;
    return int(std::ceil(pixels)) + 1000 - contents + m.left() + m.right() + 2 * 2 + edges;
}

// The width a panel needs to show a text of `pixels`: its frame and margins.
int panelWidth(const SSPanel* p, double pixels)
{
    return int(std::ceil(pixels)) + 2 * (p->frameWidth() + p->margin());
}

} // namespace

frmPay::frmPay(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPay"));
    setWindowTitle(QStringLiteral("사원급여자료"));
    // A dialog-type window: the X11 desktop keeps a window in front of its owner (the main window)
    // only when it is marked transient for it, and Qt marks dialogs so, not plain top-level windows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    m_rec.setPrompts({[this](const QString& text, const QString& title, bool yesDefault) {
                          return askYesNo(text, title, yesDefault);
                      },
                      [](const QString& text, const QString& title) { ShowInfo(text, title); }});

    buildControls();
    resize(kw::ui::twipsToPx(15270), kw::ui::twipsToPx(9705));
    InitFormStyle(this, true);
    // The one company's extras: the pay with its non-taxable amounts and the Excel import.
    pnlName[7]->setVisible(m_rec.m_OneCompany);
    btnExcel->setVisible(m_rec.m_OneCompany);
    if (!m_rec.m_OneCompany) pnlLabel[13]->setCaption(QStringLiteral(" 급      여"));
    LoadFormIni(this);
    SetupPayGrids();
    ClearPayFields();
    SetupPayFields();
    hPayDate->setEnabled(false);
}

frmPay::~frmPay()
{
    // The window may go while a cell or a field still holds the focus (its owner, the main window,
    // deletes it): the focus leaving them as the window hides must not reach handlers of a window
    // whose members are already gone.
    for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
}

// A question of the pay record. In the bulk copy's run the window shows the employee's figures
// behind it (the run loads each employee into the record before the window), and each question
// is put once in an employee's turn: the calculation goes over the record more than once, and an
// answer given holds for the rest of the turn. A No also holds for the same question in other
// words (after the calculation's "수습만료일이 지났습니다." the save's "수습만료일이거나 지났습니다."
// asks again whether to put the insurances on); after a Yes the save's question, which changes the
// employee's record, is still the clerk's. The answers hold as well while the window shows the run's
// last employee once the run has ended.
bool frmPay::askYesNo(const QString& text, const QString& title, bool yesDefault)
{
    if (!m_bulk && !m_afterRun) {
        // While a month loads, the fields still hold the month (or the employee) shown before.
        if (m_loadingMonth) showRecord();
        return AskYesNo(text, title, yesDefault) == kw::ui::vbYes;
    }
    const QString normalized = QString(text).replace(kCR, QStringLiteral("\n"));
    const QString question = normalized.mid(normalized.lastIndexOf(QStringLiteral("\n\n")) + 1).trimmed();
    const QString key = QString::number(m_rec.m_StaffCode) + QLatin1Char('\n') + question;
    if (const auto it = m_runAnswers.constFind(key); it != m_runAnswers.cend() && (!it->yes || it->text == text)) return it->yes;
    if (!m_bulk) return AskYesNo(text, title, yesDefault) == kw::ui::vbYes;
    showRecord();
    const bool yes = AskYesNo(text, title, yesDefault) == kw::ui::vbYes;
    m_runAnswers.insert(key, RunAnswer{text, yes});
    return yes;
}

void frmPay::buildControls()
{
    for (int i = 0; i < 18; ++i) {
        htField[i] = new HCText(this);
        htField[i]->setObjectName(QStringLiteral("htField_%1").arg(i));
        const int idx = i;
        connect(htField[i], &HCText::LostFocus, this, [this, idx] { fieldLeft(idx); });
        // What the clerk types into a pay field is an entry a save would store (the search text is not).
        if (i > 0) connect(htField[i]->txtBox, &QLineEdit::textEdited, this, [this] { entryTyped(); });
        connect(htField[i]->txtBox, &QLineEdit::textEdited, this, [this, idx] { m_typedInto[idx] = true; });
        connect(htField[i]->txtBox, &QLineEdit::textChanged, this, [this, idx] { fitShown(htField[idx]); });
    }
    htField[12]->setVisible(false);

    // Top strip: staff search and pay month.
    hcmbSearch = new HCCombo(this);
    hcmbSearch->setObjectName(QStringLiteral("hcmbSearch"));
    hcmbSearch->setFixedWidth(90);
    btnQuery = new QPushButton(QStringLiteral("조회 F5"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    for (int i = 0; i < 2; ++i) {
        hcmbDay[i] = new HCCombo(this);
        hcmbDay[i]->setObjectName(QStringLiteral("hcmbDay_%1").arg(i));
        hcmbDay[i]->setFixedWidth(i == 0 ? 72 : 52);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(hcmbSearch);
    top->addWidget(htField[0], 1);
    top->addWidget(btnQuery);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("급여년월"), this));
    top->addWidget(hcmbDay[0]);
    top->addWidget(new QLabel(QStringLiteral("년"), this));
    top->addWidget(hcmbDay[1]);
    top->addWidget(new QLabel(QStringLiteral("월"), this));
    top->addSpacing(16);
    top->addWidget(label(this, pnlLabel, 21, " 성      명", false));
    top->addWidget(shown(this, pnlName, 0), 1);
    top->addWidget(label(this, pnlLabel, 22, " 사원번호", false));
    top->addWidget(shown(this, pnlName, 20), 1);

    // Grids.
    const char* frames[] = {" 수당내역 ", " 공제내역 ", " 사원선택 "};
    QGroupBox* boxes[3];
    for (int g = 0; g < 3; ++g) {
        spList[g] = new fpSpread(this);
        spList[g]->setObjectName(QStringLiteral("spList_%1").arg(g));
        boxes[g] = new QGroupBox(U(frames[g]), this);
        auto* v = new QVBoxLayout(boxes[g]);
        v->setContentsMargins(4, 4, 4, 4);
        v->addWidget(spList[g], 1);
        if (g < 2) {
            btnRecDel[g] = new QPushButton(QStringLiteral("삭제F4"), this);
            btnRecDel[g]->setObjectName(QStringLiteral("btnRecDel_%1").arg(g));
            btnGeDel[g] = new QPushButton(QStringLiteral("초기화"), this);
            btnGeDel[g]->setObjectName(QStringLiteral("btnGeDel_%1").arg(g));
            auto* h = new QHBoxLayout;
            h->addStretch(1);
            h->addWidget(btnRecDel[g]);
            h->addWidget(btnGeDel[g]);
            v->addLayout(h);
            const int gi = g;
            connect(btnRecDel[g], &QPushButton::clicked, this, [this, gi] { DeleteLine(gi); });
            connect(btnGeDel[g], &QPushButton::clicked, this, [this, gi] { ResetGridButton(gi); });
            connect(spList[g], &fpSpread::editMode, this,
                    [this, gi](int col, int row, int mode, bool changed) { gridEditMode(gi, col, row, mode, changed); });
            connect(spList[g], &fpSpread::gotFocus, this, [this, gi] { m_FocusGrid = gi; });
            // The grid reports the classic key codes (SpreadKeys.h), not Qt's.
            connect(spList[g], &fpSpread::keyDown, this, [this, gi](int& key, int shift) {
                if (key == kw::spread::vbKeyDown) {
                    // The grid's own move down then lands in the name column of the next row.
                    if (spList[gi]->isEditing()) spList[gi]->setEditMode(false);
                    spList[gi]->setActiveCell(ColName, spList[gi]->activeRow());
                } else if (key == kw::spread::vbKeyReturn) {
                    m_bEnterKey = true;
                } else {
                    SpreadShortcutKeyDown(*spList[gi], key, shift);
                }
            });
        }
    }
    // A row reached by the arrow keys loads its employee as a click does. A click on another row moves
    // the cursor there first: that move loads the employee, and the click of the same press does not
    // load again (the hire-month refusal would show twice). Tab does not walk the rows: the picker is
    // one stop (eventFilter).
    connect(spList[2], &fpSpread::mouseDown, this, [this](int button, int, int, int) {
        m_pressPickRow = 0;
        m_bStaffPress = button == 1;
    });
    connect(spList[2], &fpSpread::mouseUp, this, [this](int, int, int, int) { m_bStaffPress = false; });
    connect(spList[2], &fpSpread::click, this, [this](int, int row) {
        if (row > 0 && row != m_pressPickRow) clerkPicksRow(row);
        m_pressPickRow = 0;
    });
    connect(spList[2], &fpSpread::leaveCell, this, [this](int, int, int, int newRow, bool&) {
        if (newRow <= 0 || m_quiet) return;
        if (m_bStaffPress) m_pressPickRow = newRow;
        QTimer::singleShot(0, this, [this, newRow] { clerkPicksRow(newRow); });
    });
    spList[2]->view()->installEventFilter(this);

    // Pay information.
    auto* pay = new QGroupBox(QStringLiteral(" 급여정보 "), this);
    auto* pg = new QGridLayout(pay);
    // The amount boxes are as wide as their largest figures: the column keeps narrow margins, so the
    // window fits a small screen.
    pg->setVerticalSpacing(3);
    pg->setHorizontalSpacing(3);
    pg->setContentsMargins(4, 4, 4, 4);
    int r = 0;
    pg->addWidget(label(pay, pnlLabel, 55, " 급여방법"), r, 0);
    pg->addWidget(shown(pay, pnlName, 1), r++, 1);
    pg->addWidget(label(pay, pnlLabel, 11, " 급여형식"), r, 0);
    pg->addWidget(shown(pay, pnlName, 17), r++, 1);
    // The pay and, for the one company, the pay with its non-taxable amounts below it: each as wide
    // as the amount boxes, so that each shows its largest figure whole.
    pg->addWidget(label(pay, pnlLabel, 13, "급여(총급여)"), r, 0, m_rec.m_OneCompany ? 2 : 1, 1);
    pg->addWidget(shown(pay, pnlName, 15), r++, 1);
    pg->addWidget(shown(pay, pnlName, 7), r++, 1);
    struct Row { int field, lab; const char* caption; };
    const Row rows[] = {{1, 15, " *근무일수"}, {2, 1, " 기 본 급"}, {3, 2, " 상 여 금"}, {4, 3, " 인센티브"},
                        {5, 4, " 수당총액"},   {7, 16, " 비과세총액"}, {6, 5, "*급여총액"}, {8, 6, " 공제총액"},
                        {9, 8, " 미공제합계"}, {10, 7, " *실지급액"}, {11, 19, " 메      모"}};
    for (const Row& row : rows) {
        SSPanel* caption = label(pay, pnlLabel, row.lab, row.caption);
        if (row.field == 3) {
            // The bonus's memo button stands between its caption and the box, so the box is as wide
            // as the other amount boxes; the caption keeps the room of its bold mark (" 상 여 금*").
            btnSaBigo = new QPushButton(QStringLiteral("메모"), pay);
            btnSaBigo->setObjectName(QStringLiteral("btnSaBigo"));
            btnSaBigo->setFixedWidth(btnSaBigo->fontMetrics().horizontalAdvance(btnSaBigo->text()) + 10);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setMinimumWidth(panelWidth(caption, QFontMetricsF(bold).horizontalAdvance(QStringLiteral(" 상 여 금*"))));
            caption->setMaximumWidth(QWIDGETSIZE_MAX);
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(caption, 1);
            h->addWidget(btnSaBigo);
            pg->addLayout(h, r, 0);
        } else {
            pg->addWidget(caption, r, 0);
        }
        pg->addWidget(htField[row.field], r++, 1);
    }
    hPayDate = new HCDate(pay);
    hPayDate->setObjectName(QStringLiteral("hPayDate"));
    chkPayCheck = new QCheckBox(QStringLiteral("급여지급확인"), pay);
    chkPayCheck->setObjectName(QStringLiteral("chkPayCheck"));
    pg->addWidget(chkPayCheck, r, 0);
    pg->addWidget(hPayDate, r++, 1);
    lblNotCalculated = new QLabel(QStringLiteral("※ 급여가 계산되지 않았습니다. 저장할 수 없습니다."), pay);
    lblNotCalculated->setObjectName(QStringLiteral("lblNotCalculated"));
    lblNotCalculated->setWordWrap(true);
    lblNotCalculated->setStyleSheet(QStringLiteral("color: rgb(220, 20, 60); font-weight: bold;"));
    lblNotCalculated->setVisible(false);
    pg->addWidget(lblNotCalculated, r++, 0, 1, 2);
    connect(hPayDate->meDate, &QLineEdit::textEdited, this, [this] { entryTyped(); });
    connect(hPayDate, &HCDate::DateClick, this, [this] { entryTyped(); });
    connect(chkPayCheck, &QCheckBox::clicked, this, [this] { entryTyped(); });
    pg->setColumnStretch(1, 1);

    // Employee information and working time below the grids.
    auto* info = new QGroupBox(QStringLiteral(" 사원정보 "), this);
    auto* ig = new QGridLayout(info);
    ig->setVerticalSpacing(3);
    ig->setContentsMargins(4, 4, 4, 4);
    struct Info { int panel, lab; const char* caption; };
    // The pension base stands in the second column, beside the account number, where the panels are
    // wide enough for its largest figure.
    const Info infos[] = {{9, 40, " 직      위"}, {10, 41, " 사원구분"}, {12, 42, " 입 사 일"}, {13, 43, " 퇴 사 일"},
                          {19, 44, " 총 가족수"}, {16, 46, " 4대보험 계산"}, {14, 45, " 국민연금 기준소득월액"},
                          {2, 47, " 은      행"}, {3, 48, " 계      좌"}, {4, 49, " 예 금 주"}, {6, 50, " 핸드폰"},
                          {5, 51, " 메     모"}};
    for (int i = 0; i < int(std::size(infos)); ++i) {
        ig->addWidget(label(info, pnlLabel, infos[i].lab, infos[i].caption, false), i % 6, (i / 6) * 2);
        ig->addWidget(shown(info, pnlName, infos[i].panel), i % 6, (i / 6) * 2 + 1);
        pnlName[infos[i].panel]->setMinimumWidth(70);
    }
    pnlLabel[45]->setFixedWidth(140);
    // The account and mobile numbers show whole: their panels are as wide as the longest such number.
    const QFontMetrics digits(info->font());
    pnlName[3]->setMinimumWidth(digits.horizontalAdvance(QStringLiteral("0000-0000-0000-00")) + 12);
    pnlName[6]->setMinimumWidth(digits.horizontalAdvance(QStringLiteral("000-0000-0000")) + 12);
    pnlName[16]->setMinimumWidth(digits.horizontalAdvance(QStringLiteral("연금,건강,고용")) + 12);
    auto* work = new QGroupBox(QStringLiteral(" 근로시간 "), this);
    auto* wg = new QGridLayout(work);
    wg->setContentsMargins(4, 4, 4, 4);
    const Row works[] = {{13, 26, " 근로일수"}, {14, 29, " 총근로시간"}, {15, 30, " 연장근로시간수"},
                         {16, 31, " 야간근로시간수"}, {17, 32, " 휴일근로시간수"}};
    for (int i = 0; i < 5; ++i) {
        wg->addWidget(label(work, pnlLabel, works[i].lab, works[i].caption), i, 0);
        wg->addWidget(htField[works[i].field], i, 1);
    }
    for (int i : {26, 29, 30, 31, 32}) pnlLabel[i]->setFixedWidth(104);
    spList[2]->setMinimumWidth(170);

    // Bottom strip.
    chkClose = new QCheckBox(QStringLiteral("저장후 닫기"), this);
    chkGoManualCalYn = new QCheckBox(QStringLiteral("공제수동입력"), this);
    chkPerCh = new QCheckBox(QStringLiteral("변경된        적용률적용"), this);
    chkSuNotGoCal = new QCheckBox(QStringLiteral("공제계산안함"), this);
    chkSuNotGoCal->setVisible(false);
    chkClose->setObjectName(QStringLiteral("chkClose"));
    chkGoManualCalYn->setObjectName(QStringLiteral("chkGoManualCalYn"));
    chkPerCh->setObjectName(QStringLiteral("chkPerCh"));
    chkSuNotGoCal->setObjectName(QStringLiteral("chkSuNotGoCal"));
    auto* stars = new QLabel(QStringLiteral("『*는 필수입력』"), this);
    btnSave = new QPushButton(QStringLiteral("저장 F2"), this);
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnDefalt = new QPushButton(QStringLiteral("급여초기화"), this);
    btnFrePay = new QPushButton(QStringLiteral("전달급여가져오기"), this);
    btnFrePaybach = new QPushButton(QStringLiteral("전달급여로일괄변경"), this);
    btnExcel = new QPushButton(QStringLiteral("엑셀 가져오기"), this);
    const std::pair<QPushButton*, const char*> names[] = {{btnSave, "btnSave"},   {btnClose, "btnClose"},
                                                          {btnDefalt, "btnDefalt"}, {btnFrePay, "btnFrePay"},
                                                          {btnFrePaybach, "btnFrePaybach"}, {btnExcel, "btnExcel"}};
    for (const auto& [b, n] : names) b->setObjectName(QLatin1String(n));
    // The check boxes and the note stand in two rows, so that the strip with its buttons fits the
    // window's width.
    auto* checks = new QGridLayout;
    checks->setVerticalSpacing(0);
    checks->addWidget(chkClose, 0, 0);
    checks->addWidget(chkGoManualCalYn, 0, 1);
    checks->addWidget(chkSuNotGoCal, 0, 2);
    checks->addWidget(stars, 1, 0);
    checks->addWidget(chkPerCh, 1, 1, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(checks);
    bottom->addStretch(1);
    for (QPushButton* b : {btnDefalt, btnFrePay, btnFrePaybach, btnExcel, btnSave, btnClose}) bottom->addWidget(b);

    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    setupTabOrder();

    // The window opens at about 1,018 pixels wide, and its controls at their least sizes must fit
    // that (a screen of 1,024 x 768): the working time stands below the staff picker, the employee
    // information below the two line grids.
    auto* middle = new QGridLayout;
    middle->addWidget(boxes[2], 0, 0);
    middle->addWidget(work, 1, 0);
    middle->addWidget(boxes[0], 0, 1);
    middle->addWidget(boxes[1], 0, 2);
    middle->addWidget(info, 1, 1, 1, 2);
    middle->addWidget(pay, 0, 3, 2, 1);
    middle->setColumnStretch(0, 2);
    middle->setColumnStretch(1, 3);
    middle->setColumnStretch(2, 3);
    middle->setColumnStretch(3, 3);
    middle->setRowStretch(0, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The window's keys come before its controls' (the grids use F2 and F4 themselves).
    const auto shortcut = [this](Qt::Key k, auto fn) {
        auto* sc = new QShortcut(QKeySequence(k), this);
        sc->setContext(Qt::WindowShortcut);
        connect(sc, &QShortcut::activated, this, fn);
    };
    // The search reads the employee chosen again: one who can't be read leaves the month marked.
    const auto search = [this] {
        if (!calculates([this] { SearchStaffList(); })) showRecord();
    };
    shortcut(Qt::Key_F5, search);
    shortcut(Qt::Key_F2, [this] { SaveButton(); });
    shortcut(Qt::Key_F4, [this] { DeleteLine(m_FocusGrid); });

    connect(btnQuery, &QPushButton::clicked, this, search);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveButton(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseAsking(); });
    connect(btnDefalt, &QPushButton::clicked, this, [this] { ResetPayButton(); });
    connect(btnFrePay, &QPushButton::clicked, this, [this] { CopyPrevMonthButton(); });
    connect(btnFrePaybach, &QPushButton::clicked, this, [this] { BulkCopyButton(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { ImportPayFromExcel(); });
    connect(btnSaBigo, &QPushButton::clicked, this, [this] { BonusMemoButton(); });
    // A year or a month picked by the mouse or the keys loads that pay month.
    connect(hcmbDay[0], &HCCombo::Click, this, [this] { monthClicked(); });
    connect(hcmbDay[1], &HCCombo::Click, this, [this] { monthClicked(); });
    connect(hcmbDay[0], &HCCombo::KeyPress, this, [search](short& key) {
        if (key == 13) search();
    });
    connect(chkClose, &QCheckBox::clicked, this,
            [this](bool on) { saveSetting("Pay_Close", on ? QStringLiteral("1") : QStringLiteral("0")); });
    connect(chkGoManualCalYn, &QCheckBox::clicked, this, [this](bool on) {
        kw::pay::SaveManualDeductionsSetting(on);
        m_rec.manualDeductions = on;
        CalcPayFields(2);
    });
    connect(chkPayCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (m_quiet) return;
        hPayDate->setEnabled(on);
        hPayDate->setText(on ? kw::os::today().toString(QStringLiteral("yyyy-MM-dd")) : QString());
    });
    connect(chkPerCh, &QCheckBox::clicked, this, [this](bool on) { perChClicked(on); });
}

// Tab walks the window as the screen reads: the search strip and the pay month, the staff picker,
// the allowance and deduction grids with their buttons, the pay fields down the right with the paid
// mark and pay date, the working time below the grids, then the bottom strip left to right.
void frmPay::setupTabOrder()
{
    QList<QWidget*> order = {hcmbSearch, htField[0], btnQuery, hcmbDay[0], hcmbDay[1], spList[2]};
    for (int g = 0; g < 2; ++g) order << spList[g] << btnRecDel[g] << btnGeDel[g];
    for (int i : {1, 2, 3}) order << htField[i];
    order << btnSaBigo;
    for (int i : {4, 5, 7, 6, 8, 9, 10, 11}) order << htField[i];
    order << chkPayCheck << hPayDate;
    for (int i = 13; i <= 17; ++i) order << htField[i];
    order << chkClose << chkGoManualCalYn << chkPerCh << btnDefalt << btnFrePay << btnFrePaybach << btnExcel << btnSave
          << btnClose;
    for (QWidget* w : order) w->setFocusPolicy(Qt::StrongFocus);
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // 닫기 is reached by Tab but a click leaves the focus where it is: a cell being typed stays being
    // typed under the close question, and 아니요 goes back to it. So does 저장: a click saves as F2
    // does, with the field being typed still as the clerk left it (an emptied base pay is refused).
    btnClose->setFocusPolicy(Qt::TabFocus);
    btnSave->setFocusPolicy(Qt::TabFocus);
    // The window opens in the search text, not in a list that would drop down by itself.
    htField[0]->SetFocus();
}

void frmPay::SetupPayGrids()
{
    spList[0]->setMaxCols(5);
    spList[1]->setMaxCols(7);
    spList[2]->setMaxCols(3);
    CommonSpreadDesign(*spList[0], false, true, false, false, true);
    CommonSpreadDesign(*spList[1], false, true, false, false, true);
    CommonSpreadDesign(*spList[2], true, true, true, true, true);
    const char* h0[] = {"수당", "금액", "비과세여부", "계정코드", "코드"};
    const char* h1[] = {"공제", "금액", "비과세", "계정코드", "코드", "적용률", "sys"};
    const char* h2[] = {"부서", "성명", "CODE"};
    for (int c = 1; c <= 5; ++c) spList[0]->setText(c, 0, U(h0[c - 1]));
    for (int c = 1; c <= 7; ++c) spList[1]->setText(c, 0, U(h1[c - 1]));
    for (int c = 1; c <= 3; ++c) spList[2]->setText(c, 0, U(h2[c - 1]));
    const auto hide = [](fpSpread* g, int c) {
        g->setCol(c);
        g->setRow(-1);
        g->setColHidden(true);
    };
    for (int g = 0; g < 2; ++g) {
        for (int c = 3; c <= 5; ++c) hide(spList[g], c);
        SetCellTypeNumber(*spList[g], ColAmount, m_rec.options().amountDecimals, true, -1, true, false);
        // A line's amount lies below the pay amount limit: the largest double below it admits
        // every amount of fifteen digits under it and nothing at it.
        spList[g]->setTypeNumberMax(std::nextafter(kw::pay::PayLimits::kAmountLimit, 0.0));
        spList[g]->setTypeNumberMin(-std::nextafter(kw::pay::PayLimits::kAmountLimit, 0.0));
        spList[g]->setColWidth(ColName, 14);
        spList[g]->setColWidth(ColAmount, 11);
        spList[g]->setRowHeadersShow(false);
        // The account name gives way to the amount, widened to its figures, and to the rate: every
        // column shows in the grid beside its scroll bar.
        spList[g]->setFillCol(ColName, kNameLeast);
    }
    hide(spList[1], ColSys);
    SetCellTypeNumber(*spList[1], ColRate, 3, true, -1, false, false);
    spList[1]->setColWidth(ColRate, 7);
    // Each line grid is never narrower than its columns with the widest amount a line takes (the
    // smallest its cells accept, at the decimals in force), the name at its least width and the
    // scroll bar's room kept: the name column's giving way always lets the amount and the rate show.
    for (int g = 0; g < 2; ++g) {
        fpSpread* s = spList[g];
        s->setCursor(ColAmount, -1);
        const QString widest = kw::spread::formatNumber(s->typeNumberMin(), s->typeNumberDecPlaces(), true);
        int least = int(std::ceil(QFontMetricsF(s->view()->font()).horizontalAdvance(widest))) + kw::spread::kCellPadding +
                    fpSpread::colWidthToPixels(kNameLeast) + 2 * s->view()->frameWidth() +
                    s->view()->verticalScrollBar()->sizeHint().width();
        if (g == 1) least += fpSpread::colWidthToPixels(s->colWidth(ColRate));
        s->setMinimumWidth(least);
    }
    hide(spList[2], ColStaffCode);
    spList[2]->setRowHeadersShow(false);
    spList[2]->setColWidth(ColDept, 9);
    spList[2]->setColWidth(ColStaffName, 9);
}

void frmPay::ClearPayFields()
{
    m_rec.ClearPayFields();
    m_quiet = true;
    for (int i = 0; i < 18; ++i) {
        htField[i]->setText(m_rec.field(i));
        m_shownText[i] = htField[i]->Text();
        m_typedInto[i] = false;
    }
    m_quiet = false;
    MarkBonusMemo();
    htField[6]->setForeColor(kw::ui::RGB(0, 0, 255));
    htField[8]->setForeColor(kw::ui::RGB(220, 20, 60));
    htField[10]->setForeColor(kw::ui::RGB(255, 0, 0));
}

void frmPay::SetupPayFields()
{
    const kw::pay::PayOptions& o = m_rec.options();
    htField[0]->setMaxLength(40);
    htField[0]->setIMEMode(10);
    for (int i = 1; i <= 17; ++i) {
        if (i == 11 || i == 12) continue;
        htField[i]->setAcceptType(HCText::AcceptNumber);
        htField[i]->setShowSeparate(true);
        htField[i]->setDecPlace(short(i <= 10 ? o.amountDecimals : 2));
        // An amount is held by the pay amount limit and the box's fifteen digits: eleven whole
        // digits with four decimals take sixteen characters with the point, which a length of 15
        // would refuse. The other number boxes keep their 15 characters.
        if (i >= 2 && i <= 10) htField[i]->setNumberLimit(kw::pay::PayLimits::kAmountLimit);
        else htField[i]->setMaxLength(15);
    }
    htField[11]->setMaxLength(200);
    htField[11]->setIMEMode(10);
    htField[12]->setMaxLength(200);
    for (int i : {5, 6, 7, 8, 10}) htField[i]->setLocked(o.totalsLocked());

    m_quiet = true;
    hcmbDay[0]->Clear();
    for (int y = 2000; y <= 2100; ++y) hcmbDay[0]->AddItem(QString::number(y));
    hcmbDay[1]->Clear();
    for (int m = 1; m <= 12; ++m) hcmbDay[1]->AddItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    const QDate today = kw::os::today();
    setCombos(today.toString(QStringLiteral("yyyy")), today.toString(QStringLiteral("MM")));
    hcmbSearch->Clear();
    for (const char* s : {"전체", "부서", "성명", "퇴사사원"}) hcmbSearch->AddItem(U(s));
    hcmbSearch->setListIndex(0);
    chkClose->setChecked(settingOf("Pay_Close", "0") == QStringLiteral("1"));
    chkSuNotGoCal->setChecked(false);
    chkGoManualCalYn->setChecked(kw::pay::ManualDeductionsSetting());
    m_rec.manualDeductions = chkGoManualCalYn->isChecked();
    chkPerCh->setVisible(false);
    m_quiet = false;
    fitFigures();
}

// The figures the window shows whole: each number box and figure panel is at least as wide as the
// widest figure it holds, in its own font at the decimals in force, so the layout gives the room
// before any figure is shown; and as wide as a wider text it is given (a total of many lines, a
// stored month from before the limits), rather than drawing a part of it that reads as another number.
void frmPay::fitFigures()
{
    const kw::pay::PayOptions& o = m_rec.options();
    for (int i = 1; i <= 17; ++i) {
        if (i == 11 || i == 12) continue;
        HCText* box = htField[i];
        const QFontMetricsF fm(box->txtBox->font());
        // Amounts lie below the pay amount limit; the worked days or hours of box 1 are held to the
        // box's length, and it takes the hour decimals for an hourly employee and the amount decimals
        // otherwise. The working days and hours below (13 to 17) keep the room of the hours of a month
        // and widen for more.
        double pixels = i >= 13 ? widestFigurePixels(fm, box->DecPlace(), kMonthHoursLimit, 0)
                                : widestFigurePixels(fm, box->DecPlace(), box->NumberLimit(), box->MaxLength());
        if (i == 1)
            for (int d : {o.amountDecimals, o.workHourDecimals})
                pixels = std::max(pixels, widestFigurePixels(fm, d, box->NumberLimit(), box->MaxLength()));
        m_leastWidth.insert(box, numberBoxWidth(box, pixels));
        fitShown(box);
    }
    // The registered pay and the pension base, in whole won, as large as the staff record's boxes
    // take them. The pay form ("연봉 :" with the year's pay and its divisor) has the column of the
    // amount boxes, and widens for a pay form wider than that.
    const QFontMetricsF fm(pnlName[PayRecord::pnlPayAmount]->font());
    const double registered = widestFigurePixels(fm, 0, 0, kStaffAmountLength);
    for (int k : {PayRecord::pnlPayAmount, PayRecord::pnlPayWithNonTax, PayRecord::pnlPensionBase})
        m_leastWidth.insert(pnlName[k], panelWidth(pnlName[k], registered));
    m_leastWidth.insert(pnlName[PayRecord::pnlPayForm], 0);
    for (int k : {PayRecord::pnlPayAmount, PayRecord::pnlPayWithNonTax, PayRecord::pnlPensionBase, PayRecord::pnlPayForm})
        fitShown(pnlName[k]);
}

void frmPay::fitShown(QWidget* w)
{
    const auto least = m_leastWidth.constFind(w);
    if (least == m_leastWidth.cend()) return;
    int width = *least;
    if (auto* box = qobject_cast<HCText*>(w))
        width = std::max(width, numberBoxWidth(box, QFontMetricsF(box->txtBox->font()).horizontalAdvance(box->txtBox->text())));
    else if (auto* panel = qobject_cast<SSPanel*>(w))
        width = std::max(width, panelWidth(panel, QFontMetricsF(panel->font()).horizontalAdvance(panel->text())));
    if (w->minimumWidth() != width) w->setMinimumWidth(width);
}

// ---------------------------------------------------------------------------------------------
// Model <-> controls

// Shows a pay month in the combos. The record's own month changes only when a month is loaded.
void frmPay::setCombos(const QString& year, const QString& month)
{
    const bool was = m_quiet;
    m_quiet = true;
    hcmbDay[0]->setText(year);
    hcmbDay[1]->setText(month);
    m_quiet = was;
}

void frmPay::showPanels()
{
    for (int i = 0; i < PayRecord::PanelCount; ++i)
        if (pnlName[i]) {
            pnlName[i]->setCaption(m_rec.pnlName[i]);
            fitShown(pnlName[i]);
        }
    if (!m_rec.workdayCaption.isEmpty()) pnlLabel[15]->setCaption(m_rec.workdayCaption);
    htField[1]->setDecPlace(short(m_rec.workdayDecimals));
}

void frmPay::showGrid(int g)
{
    fpSpread* s = spList[g];
    s->setReDraw(false);
    s->setMaxRows(m_rec.rowCount(g));
    for (int r = 1; r <= m_rec.rowCount(g); ++r) {
        const PayLine& l = m_rec.line(g, r);
        const int last = g == 0 ? ColLineCode : ColSys;
        if (l.blank) {
            for (int c = 1; c <= last; ++c) s->setText(c, r, QString());
            continue;
        }
        s->setText(ColName, r, l.name);
        s->setText(ColAmount, r, kw::pay::PlainNumber(l.amount));
        s->setText(ColTaxType, r, QString::number(l.taxType));
        s->setText(ColAccount, r, QString::number(l.accountCode));
        s->setText(ColLineCode, r, l.lineCode ? QString::number(l.lineCode) : QString());
        if (g == 1) {
            s->setText(ColRate, r, kw::pay::PlainNumber(l.ratePercent));
            s->setText(ColSys, r, l.isSystem == 1 ? QStringLiteral("1") : QString());
        }
    }
    s->setReDraw(true);
}

void frmPay::showRecord()
{
    m_quiet = true;
    for (int i = 0; i < 18; ++i) {
        if (htField[i]->Text() != m_rec.field(i) || i == 0) htField[i]->setText(m_rec.field(i));
        m_shownText[i] = htField[i]->Text();
        m_typedInto[i] = false;
    }
    setCombos(m_rec.year, m_rec.month);
    chkPayCheck->setChecked(m_rec.payCheck);
    hPayDate->setEnabled(m_rec.payCheck);
    hPayDate->setText(m_rec.payDate);
    chkPerCh->setVisible(m_rec.rateChanged);
    lblNotCalculated->setVisible(m_rec.FiguresNotCalculated());
    lblNotCalculated->setToolTip(m_rec.NotCalculatedCause());
    m_quiet = false;
    showPanels();
    showGrid(0);
    showGrid(1);
    MarkBonusMemo();
}

void frmPay::takeInputs()
{
    // A field still showing what the window put there keeps the value behind it: a box with fewer
    // decimals than the stored hours or amount (the options were lowered since) shows it rounded,
    // and a record saved unchanged stores what was stored. What the clerk typed is taken as typed.
    for (int i = 1; i < 18; ++i)
        if (htField[i]->Text() != m_shownText[i] || m_typedInto[i]) m_rec.setField(i, htField[i]->Text());
    m_rec.payCheck = chkPayCheck->isChecked();
    m_rec.payDate = hPayDate->Text();
    // The pay month is not an entry: the record keeps the month it was loaded or prepared for.
}

bool frmPay::calculates(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        // The load and the calculation mark the record themselves; a step that stopped anywhere
        // else may have left anything of it half made.
        if (!m_rec.FiguresNotCalculated()) m_rec.MarkNotCalculated(QString::fromUtf8(e.what()), true);
        if (!m_bulk)
            ShowWarning(QLatin1Char('[') + m_rec.pnlName[PayRecord::pnlStaffName] + QStringLiteral("]님의 ") + m_rec.year
                        + QStringLiteral("년 ") + m_rec.month + QStringLiteral("월 급여를 계산하지 못했습니다.") + kCR + kCR
                        + m_rec.NotCalculatedCause() + kCR + kCR
                        + QStringLiteral("계산을 마치지 못한 급여는 저장되지 않습니다."));
        return false;
    }
}

bool frmPay::copyPrevMonth(kw::pay::CopyOutcome* outcome)
{
    const QString year = m_rec.year, month = m_rec.month;
    return calculates([&] {
        try {
            *outcome = m_rec.CopyPrevMonthPay();
        } catch (...) {
            m_rec.year = year;
            m_rec.month = month;
            throw;
        }
    });
}

void frmPay::MarkBonusMemo()
{
    const bool memo = !m_rec.field(12).isEmpty();
    pnlLabel[2]->setCaption(memo ? QStringLiteral(" 상 여 금*") : QStringLiteral(" 상 여 금"));
    QFont f = pnlLabel[2]->font();
    f.setBold(memo);
    pnlLabel[2]->setFont(f);
}

// ---------------------------------------------------------------------------------------------
// Modes, search, month

void frmPay::SetFormMode(long Mode, QWidget* Frm, long iParam)
{
    m_rec.m_FormMode = int(Mode);
    if (Frm) m_ParentForm = Frm;
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("사원급여 - 『급여등록』"));
        chkPayCheck->setChecked(true);
        hPayDate->setEnabled(true);
        // The window opens also when the first employee's month can't be calculated (or read): it
        // shows that month marked, as a pick does, and the clerk can go on to another employee or month.
        const bool staffRead = calculates([this] { SearchStaffList(); });
        takeInputs();
        m_rec.year = hcmbDay[0]->Text();
        m_rec.month = hcmbDay[1]->Text();
        if (staffRead)
            calculates([this] {
                m_rec.LoadPayMonth(0, 0);
                if (m_rec.m_PayCode == 0) m_rec.SetDefaultWorkdayAndPayDate(m_rec.year, m_rec.month, true);
            });
        showRecord();
        entriesShown();
    } else if (Mode == 2) {
        setWindowTitle(QStringLiteral("사원급여 - 『급여수정』"));
        // The caller names the record's employee by the name in the search box, which another
        // employee may bear too or hold inside theirs: the employee shown, and chosen in the
        // picker, is the record's own. A record no longer stored gives a new month of the employee
        // the search finds.
        const PayRecord::RecordEmployee own = PayRecord::EmployeeOfRecord(iParam);
        if (own.staffCode == 0) SearchStaffList();
        else showEmployeeOfRecord(own);
        m_rec.m_PayCode = iParam;
        DispRec(iParam);
        SafeSetFocus(htField[1]);
    }
}

void frmPay::DispRec(long code)
{
    try {
        m_rec.LoadPayMonth(1, code);
        showRecord();
        entriesShown();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DispRec"), QStringLiteral("frmPay"), QStringLiteral("Form"));
        if (!m_rec.FiguresNotCalculated()) m_rec.MarkNotCalculated(QString::fromUtf8(e.what()), true);
        showRecord();
    }
}

void frmPay::showEmployeeOfRecord(const PayRecord::RecordEmployee& own)
{
    kw::ui::WaitCursor wait;
    // An employee who has left is listed by the search of those who left.
    if (own.left) hcmbSearch->setText(QStringLiteral("퇴사사원"));
    fillStaffPicker();
    // Their row is chosen; an employee the picker never lists (hidden, or without a department row)
    // leaves no row chosen.
    spList[2]->setActiveCell(ColStaffName, pickerRowOf(own.staffCode));
    if (calculates([&] { m_rec.LoadStaffPaySettings(own.staffCode); })) showPanels();
}

long frmPay::fillStaffPicker()
{
    fpSpread* s = spList[2];
    s->setReDraw(false);
    s->setMaxRows(0);
    const QString field = hcmbSearch->Text();
    const QString text = kw::core::UpToNul(htField[0]->Text());
    QString sql = QStringLiteral(R"(SELECT s.code, s.sacode, s.hname, b.bname
                                    FROM staff AS s, bstation AS b
                                    WHERE s.code <> 1 AND s.hidden <> 1 AND b.code = s.f_station)");
    sql += field == QStringLiteral("퇴사사원") ? QStringLiteral(" AND s.quitjob = 1") : QStringLiteral(" AND s.quitjob = 0");
    QVariantList values;
    if (!text.isEmpty()) {
        // The typed word is bound (once; ?1 wherever it is compared).
        if (field == QStringLiteral("전체"))
            sql += QStringLiteral(" AND (s.hname LIKE '%' || ?1 || '%' OR b.bname LIKE '%' || ?1 || '%')");
        else if (field == QStringLiteral("부서"))
            sql += QStringLiteral(" AND b.bname LIKE '%' || ?1 || '%'");
        else
            sql += QStringLiteral(" AND s.hname LIKE '%' || ?1 || '%'");
        values << text;
    }
    sql += QStringLiteral(" ORDER BY b.code , s.code");
    RecordsetPtr rs;
    const long n = OpenBoundRecordset(rs, sql, values);
    if (n > 0) {
        s->setMaxRows(int(n));
        for (int r = 1; !rs->eof(); rs->moveNext(), ++r) {
            s->setText(ColDept, r, rs->text(QStringLiteral("bname")));
            s->setText(ColStaffName, r, rs->text(QStringLiteral("hname")));
            s->setText(ColStaffCode, r, rs->text(QStringLiteral("code")));
        }
    }
    CloseRecordset(rs);
    s->setReDraw(true);
    return n;
}

void frmPay::SearchStaffList()
{
    kw::ui::WaitCursor wait;
    fpSpread* s = spList[2];
    const int keepRow = s->activeRow();
    const int keepCol = s->activeCol();
    const long n = fillStaffPicker();
    if (n <= 0) {
        if (isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
        return;
    }
    int row = keepRow >= 1 && keepRow <= n ? keepRow : 1;
    // The employee shown stays chosen when the search lists them.
    if (const int own = pickerRowOf(m_rec.m_StaffCode); own >= 1) row = own;
    s->setActiveCell(keepCol >= 1 ? keepCol : ColStaffName, row);
    const long code = long(kw::text::Val(s->cellText(ColStaffCode, row)));
    if (m_rec.m_StaffCode != 0 && code != m_rec.m_StaffCode && !m_bulk) {
        // Another employee: the fields are loaded with the panels, as a pick loads them, so that what
        // is saved next never goes to an employee the fields were not typed for.
        clerkPicksRow(row);
        return;
    }
    m_rec.LoadStaffPaySettings(code);
    showPanels();
}

void frmPay::SetDefaultWorkdayAndPayDate(const QString& year, const QString& month, bool recompute)
{
    takeInputs();
    calculates([&] { m_rec.SetDefaultWorkdayAndPayDate(year, month, recompute); });
    showRecord();
}

// Loads the month of the combos for the employee shown, refusing a month before the hire month.
void frmPay::loadChosenMonth()
{
    m_rec.year = hcmbDay[0]->Text();
    m_rec.month = hcmbDay[1]->Text();
    const QString refusal = m_rec.HireMonthRefusal();
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        const QDate hire = QDate::fromString(m_rec.pnlName[PayRecord::pnlHireDate].left(10), QStringLiteral("yyyy-MM-dd"));
        if (!hire.isValid()) {
            // Nothing is loaded: the month shown stays the record's.
            if (!m_shownYear.isEmpty()) {
                m_rec.year = m_shownYear;
                m_rec.month = m_shownMonth;
            }
            setCombos(m_rec.year, m_rec.month);
            return;
        }
        setCombos(hire.toString(QStringLiteral("yyyy")), hire.toString(QStringLiteral("MM")));
        m_rec.year = hcmbDay[0]->Text();
        m_rec.month = hcmbDay[1]->Text();
    }
    chkPerCh->setChecked(false);
    // What a cell still holds belongs to the month shown before.
    dropCellEdits();
    {
        // A question the loading puts (the probation's) stands over the month being loaded.
        const QScopedValueRollback<bool> loading(m_loadingMonth, true);
        calculates([this] {
            m_rec.LoadPayMonth(0, 0);
            if (m_rec.m_FormMode == 1) {
                m_rec.pnlName[PayRecord::pnlPayType] = m_rec.pnlTag[PayRecord::pnlPayType];
                m_rec.SetDefaultWorkdayAndPayDate(m_rec.year, m_rec.month, true);
            }
        });
    }
    showRecord();
    entriesShown();
}

void frmPay::monthClicked()
{
    if (m_quiet || m_rec.m_Loading) return;
    if (!mayDropEntries(QStringLiteral("급여년월을 바꾸시겠습니까?"))) {
        setCombos(m_shownYear, m_shownMonth);
        return;
    }
    takeInputs();
    loadChosenMonth();
}

void frmPay::entriesShown()
{
    m_typed = false;
    m_shownYear = m_rec.year;
    m_shownMonth = m_rec.month;
}

bool frmPay::mayDropEntries(const QString& question)
{
    if (!HoldsUnsavedEntries() || m_bulk) return true;
    return AskDropUnsaved(question, this);
}

bool frmPay::HoldsUnsavedEntries() const { return m_typed || cellBeingTyped(); }

bool frmPay::cellBeingTyped() const
{
    for (int g = 0; g < 2; ++g) {
        const fpSpread* s = spList[g];
        if (s->isEditing() && s->editText() != s->cellText(s->activeCol(), s->activeRow())) return true;
    }
    return false;
}

void frmPay::dropCellEdits()
{
    for (int g = 0; g < 2; ++g)
        if (spList[g]->isEditing()) spList[g]->cancelEdit();
}

int frmPay::pickerRowOf(long staffCode) const
{
    if (staffCode == 0) return 0;
    for (int r = 1; r <= spList[2]->maxRows(); ++r)
        if (long(kw::text::Val(spList[2]->cellText(ColStaffCode, r))) == staffCode) return r;
    return 0;
}

void frmPay::clerkPicksRow(int row)
{
    if (row < 1 || row > spList[2]->maxRows()) return;
    if (m_editsToFinish > 0) {
        m_pickAfterEdit = row;
        return;
    }
    if (HoldsUnsavedEntries() && !m_bulk) {
        const long code = long(kw::text::Val(spList[2]->cellText(ColStaffCode, row)));
        // The employee being typed for, chosen again: nothing to load, nothing to lose.
        const bool same = code == m_rec.m_StaffCode;
        if (same || !mayDropEntries(QStringLiteral("다른 사원을 선택하시겠습니까?"))) {
            const int back = pickerRowOf(m_rec.m_StaffCode);
            if (back >= 1) {
                const bool was = m_quiet;
                m_quiet = true;
                spList[2]->setActiveCell(spList[2]->activeCol() >= 1 ? spList[2]->activeCol() : ColStaffName, back);
                m_quiet = was;
            }
            return;
        }
    }
    PickStaffRow(row);
}

void frmPay::PickStaffRow(int row)
{
    if (row < 1 || row > spList[2]->maxRows()) return;
    loadEmployee(long(kw::text::Val(spList[2]->cellText(ColStaffCode, row))));
}

void frmPay::loadEmployee(long staffCode)
{
    bool read = false;
    if (!calculates([&] { read = m_rec.LoadStaffPaySettings(staffCode); }) || !read) {
        // The month shown stays, marked: it is no month of the employee picked.
        showRecord();
        return;
    }
    showPanels();
    // A month before the hire month moves the combos to the hire month, which is then loaded, so
    // that the fields never belong to another employee than the panels.
    loadChosenMonth();
}

void frmPay::perChClicked(bool on)
{
    if (on) {
        takeInputs();
        calculates([this] {
            m_rec.FillDefaultDeductions();
            m_rec.m_RewriteLines = true;
            m_rec.CalcPayFields(2);
            m_rec.AddEmptyGridRow(PayRecord::Deductions);
            m_rec.SumGridToFields(PayRecord::Deductions);
            m_rec.CalcPayFields(2);
        });
        showRecord();
        m_typed = true;
    } else {
        // The employee shown is loaded again, with the month's stored lines and rates (also one the
        // picker does not list).
        if (m_rec.m_StaffCode != 0) loadEmployee(m_rec.m_StaffCode);
    }
}

// ---------------------------------------------------------------------------------------------
// Calculation

void frmPay::CalcPayFields(int Index)
{
    takeInputs();
    calculates([&] { m_rec.CalcPayFields(Index); });
    showRecord();
}

void frmPay::fieldLeft(int index)
{
    if (m_quiet) return;
    // A field left as the window showed it, not typed into, changes nothing: a record opened and
    // saved (the save leaves the focused field first) stores what was stored, and an hourly record
    // is not priced again at the employee's present wage. A value typed over with the same value
    // is the clerk's own entry and recomputes.
    const QString text = htField[index]->Text();
    if (text == m_shownText[index] && !m_typedInto[index]) return;
    m_typedInto[index] = false;
    m_rec.setField(index, text);
    if (index == 0 || index == 11) return;
    CalcPayFields(index);
}

// ---------------------------------------------------------------------------------------------
// Line grids

bool frmPay::isLastRow(int g, int row) const { return row >= spList[g]->maxRows(); }

void frmPay::gridEditMode(int g, int col, int row, int mode, bool changed)
{
    if (mode == 1) {
        m_sOldCellText = spList[g]->cellText(col, row);
        m_bEnterKey = false;
        return;
    }
    const QString text = spList[g]->cellText(col, row);
    const bool blankEnter = text.isEmpty() && m_bEnterKey && col == ColName;
    if (!changed && !blankEnter) return;
    // The rest runs after the grid has finished the edit, so a look-up window never opens over a
    // cell that is still being edited. It is queued to the window, where a save finds it and runs it
    // before saving (EndPendingInput). The text this cell held when its edit began goes with it: by
    // then the grid has begun the next cell's edit (Enter moved on), whose own text the member holds.
    const QString old = m_sOldCellText;
    const bool gridHadFocus = spList[g]->isAncestorOf(QApplication::focusWidget());
    ++m_editsToFinish;
    // The keys typed after the one that ended the edit come after it, to its box if it brings one.
    kw::ui::queueBeforeLaterKeys(
        this,
        [this, g, col, row, text, old, gridHadFocus] {
            m_bGridKeepsFocus = gridHadFocus;
            finishEdit(g, col, row, text, old);
            m_bGridKeepsFocus = true;
            // An employee picked meanwhile (the click that ended the edit) is loaded now, after the
            // edit's look-up and with its question, if any, on its own.
            if (--m_editsToFinish == 0 && m_pickAfterEdit > 0) clerkPicksRow(std::exchange(m_pickAfterEdit, 0));
        });
}

void frmPay::finishEdit(int g, int col, int row, QString text, const QString& old)
{
    if (row < 1 || row > m_rec.rowCount(g)) return;
    fpSpread* s = spList[g];
    if (g == PayRecord::Deductions && col == ColName && m_rec.line(g, row).isSystem == 1) {
        ShowInfo(QStringLiteral(" 4대보험 및 소득세 , 지방소득세는 금액만 수정 할 수 있습니다. "));
        s->setText(col, row, old);
        s->refuseEdit(col, row);
        return;
    }
    switch (col) {
    case ColName:
        finishNameEdit(g, row, text, old);
        return;
    case ColAmount:
        if (isLastRow(g, row)) {
            PromptAccountNameFirst(g, row);
            return;
        }
        m_rec.line(g, row).amount = kw::text::Val(text);
        break;
    case ColRate:
        if (g != PayRecord::Deductions) return;
        if (m_rec.options().totalsLocked()) {
            ShowInfo(QStringLiteral("기본공제의 적용률 수정은 계정관리에서 수정하여 주십시요.   "));
            s->setText(col, row, old);
            // The cursor goes back to the refused rate, not on where Enter took it.
            s->refuseEdit(col, row);
            return;
        }
        m_rec.line(g, row).ratePercent = kw::text::Val(text);
        break;
    default:
        break;
    }
    recalcAfterEdit(g, row);
}

void frmPay::finishNameEdit(int g, int row, QString text, const QString& old)
{
    fpSpread* s = spList[g];
    // `old` is the text the name had when this edit began: a look-up window or question waits for
    // the clerk, and an edit the grid opens meanwhile does not change what a refusal puts back.
    // The cell the grid moved to when the name was ended (after Enter, the amount of the line).
    const int toCol = s->activeCol(), toRow = s->activeRow();
    const QString picked = PickAccount(g, text, g);
    focusGridBack(g);
    const auto refuse = [&] {
        // The name cell shows its old text again, not a text still open in an editor.
        if (s->isEditing()) s->cancelEdit();
        s->setText(ColName, row, old);
        s->refuseEdit(ColName, row);
    };
    if (picked.isEmpty()) {
        refuse();
        return;
    }
    for (int r = 1; r <= m_rec.rowCount(g); ++r) {
        if (r != row && !m_rec.line(g, r).blank && m_rec.line(g, r).name == picked) {
            ShowInfo(QStringLiteral("이미등록된 계정명입니다.   "));
            // The box took the focus while it was up: the cursor goes back to the refused name.
            focusGridBack(g);
            refuse();
            return;
        }
    }
    PayLine& l = m_rec.line(g, row);
    l.name = picked;
    l.accountCode = m_lPickCode;
    l.taxType = m_iPickFree;
    if (l.blank) {
        l.blank = false;
        l.amount = 0;
        l.lineCode = 0;
        if (g == PayRecord::Deductions) {
            l.ratePercent = 0;
            l.isSystem = 0;
        }
    }
    // An editor the grid opened before the line was filled shows what the cell held then.
    if (s->isEditing()) s->cancelEdit();
    recalcAfterEdit(g, row);
    // The cursor goes on where the grid took it (the amount after Enter), not back to the name; the
    // cell's editor opens again there with the text the line now shows.
    if (toRow >= 1 && toRow <= s->maxRows() && toCol >= 1) s->setActiveCell(toCol, toRow);
}

void frmPay::recalcAfterEdit(int g, int row)
{
    m_typed = true;
    if (row >= m_rec.rowCount(g)) m_rec.AddEmptyGridRow(g);
    takeInputs();
    calculates([&] {
        m_rec.SumGridToFields(g);
        m_rec.CalcPayFields(2);
    });
    showRecord();
    focusGridBack(g);
}

void frmPay::focusGridBack(int g)
{
    // An edit ended by a click on another control (the save button, a field) leaves the focus there:
    // taking it back would swallow that click.
    if (m_bGridKeepsFocus) spList[g]->setFocus();
}

void frmPay::PromptAccountNameFirst(int g, int row)
{
    ShowInfo(g == 0 ? QStringLiteral("우선 수당명을 입력하셔야 합니다.") : QStringLiteral("우선 공제명을 입력하셔야 합니다."));
    fpSpread* s = spList[g];
    s->setText(ColAmount, row, QString());
    s->setFocus();
    s->setActiveCell(ColName, row);
}

QString frmPay::PickAccount(int section, const QString& name, int gridIndex)
{
    const int row = spList[gridIndex]->activeRow();
    if (row >= 1 && row <= m_rec.rowCount(gridIndex)) {
        m_iPickFree = m_rec.line(gridIndex, row).taxType;
        m_lPickCode = m_rec.line(gridIndex, row).accountCode;
    }
    // The register searches hidden; it is shown only to choose among several accounts.
    m_PayCallForm = kw::pay::kPayCallFormPicker;
    auto* reg = new frmGejung;
    reg->SetSearchText(name);
    reg->SelectSection(gridIndex);
    reg->Refresh_Sheet(name);
    QString result;
    const int n = reg->RowCount();
    if (n == 1) {
        const frmGejung::RowAccount a = reg->Row(1);
        result = a.name;
        m_iPickFree = a.freeTax;
        m_lPickCode = a.code;
    } else if (n > 1) {
        m_PassCheck = section;
        ShowModalForm(reg, this);
        result = reg->g_ssSelText;
        m_iPickFree = reg->g_iFree;
        m_lPickCode = reg->g_lFcode;
    } else {
        bool create = true;
        if (!name.isEmpty())
            create = AskYesNo(QLatin1Char('[') + name + QStringLiteral("]은(는) 등록된 계정명이 아닙니다.") + kCR
                                  + QStringLiteral("입력하신 계정명을 추가하시겠습니까?"),
                              QString(), true) == kw::ui::vbYes;
        else
            ShowInfo(QStringLiteral("등록된 계정명이 없습니다."));
        if (create) {
            QPointer<frmGejung_sub> ed = new frmGejung_sub;
            ed->SelectSection(gridIndex);
            ed->SetFormMode(1, this, QString());
            ed->SetName(name);
            ShowModalForm(ed, this);
            if (ed) {
                result = ed->g_TemTxt;
                m_iPickFree = ed->g_TemFree;
                m_lPickCode = ed->g_TemCode;
                delete ed;
            }
        }
    }
    m_PayCallForm = 0;
    delete reg;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Buttons

std::optional<kw::pay::SaveResult> frmPay::SaveEntries()
{
    // The base pay is required, and is looked at before the field being typed is left: leaving an
    // emptied number box writes 0 into it, which would store a base pay of 0 nobody typed.
    if (CheckRequired(htField[2], QStringLiteral("기본급"), false)) return std::nullopt;
    // The cell or field being typed is taken first, with its rules, as leaving it would.
    if (!kw::controls::EndPendingInput(this)) return std::nullopt;
    // The pay date is checked whether or not its box was left: the focus can have gone on without
    // leaving it (a drop or a click while the window was not active).
    if (!hPayDate->CheckDateForSave()) return std::nullopt;
    takeInputs();
    return m_rec.SavePayRecord();
}

bool frmPay::SaveButton()
{
    const std::optional<kw::pay::SaveResult> saved = SaveEntries();
    if (!saved) return false;
    const kw::pay::SaveResult& res = *saved;
    if (res.outcome != kw::pay::SaveResult::Saved) {
        ShowInfo(res.message);
        showRecord();
        return false;
    }
    showRecord();
    entriesShown();
    if (!res.message.isEmpty()) ShowInfo(res.message);
    // The pay record list that opened the window shows the saved record.
    if (m_ParentForm && m_ParentForm->objectName() == QStringLiteral("frmPaylist"))
        kw::reports::PaySavedInList(m_ParentForm, long(m_rec.m_FormMode), m_rec.m_PayCode, m_rec.m_StaffCode);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    if (chkClose->isChecked())
        close();
    else
        SafeSetFocus(htField[1]);
    return true;
}

void frmPay::DeleteLine(int g)
{
    // F4 can come while a cell is being typed: that entry is taken first, as leaving the cell would,
    // so that the question and the delete act on the lines as the grid shows them.
    if (!kw::controls::EndPendingInput(this)) return;
    QString refusal;
    const int row = spList[g]->activeRow();
    if (!m_rec.CanRemoveLine(g, row, &refusal)) {
        ShowInfo(refusal);
        spList[g]->setFocus();
        return;
    }
    if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), false) != kw::ui::vbYes) {
        spList[g]->setFocus();
        return;
    }
    takeInputs();
    calculates([&] { m_rec.RemoveLine(g, row); });
    showRecord();
    m_typed = true;
    ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500);
}

void frmPay::ResetGridButton(int g)
{
    QString refusal;
    if (!m_rec.CanResetGrid(g, &refusal)) {
        ShowInfo(refusal);
        return;
    }
    QString question;
    if (g == 0)
        question = m_rec.m_PayCode == 0 ? QStringLiteral("수당내역을 초기화 하시겠습니까?   ")
                                        : QStringLiteral("급여계산이 된 자료 입니다.   ") + kCR + kCR + QStringLiteral(" 그래도 수당초기화를 하시겠습니까?   ");
    else
        question = m_rec.m_PayCode != 0
                       ? QStringLiteral("급여계산이 된 자료 입니다.   ") + kCR + kCR + QStringLiteral(" 그래도 공제초기화를 하시겠습니까?   ")
                       : QStringLiteral("공제 내역을 초기화 하시겠습니까?   ") + kCR + kCR
                             + QStringLiteral(" 4대보험 및 소득세, 지방소득세를 제외한 모든 공제내역이 초기화 됩니다.   ");
    if (AskYesNo(question, g == 0 ? QStringLiteral("수당초기화") : QStringLiteral("공제초기화"), false) != kw::ui::vbYes) {
        spList[g]->setFocus();
        return;
    }
    takeInputs();
    calculates([&] { m_rec.ResetGrid(g); });
    showRecord();
    m_typed = true;
}

void frmPay::ResetPayButton()
{
    takeInputs();
    if (m_rec.m_PayCode != 0) {
        if (AskYesNo(QStringLiteral("급여계산이 된 자료 입니다.   ") + kCR + kCR + QStringLiteral("그래도 급여초기화를 하시겠습니까?   "), QStringLiteral("급여초기화"),
                     false) != kw::ui::vbYes)
            return;
        const long kept = m_rec.m_PayCode;
        calculates([this] {
            m_rec.LoadPayMonth(1, 0);
            m_rec.SetDefaultWorkdayAndPayDate(m_rec.year, m_rec.month, true);
        });
        m_rec.m_RewriteLines = true;
        m_rec.m_FormMode = 2;
        m_rec.m_PayCode = kept;
        showRecord();
        m_typed = true;   // a fresh computation that replaces the saved record when saved
        return;
    }
    calculates([this] {
        m_rec.LoadPayMonth(0, 0);
        if (m_rec.m_PayCode == 0) m_rec.SetDefaultWorkdayAndPayDate(m_rec.year, m_rec.month, true);
    });
    showRecord();
    entriesShown();
}

void frmPay::CopyPrevMonthButton()
{
    takeInputs();
    if (spList[2]->maxRows() < 1) {
        ShowInfo(QStringLiteral("사원을 선택하여 주십시요.   "));
        return;
    }
    kw::pay::CopyOutcome outcome = kw::pay::CopyOutcome::Stopped;
    if (!copyPrevMonth(&outcome)) {
        showRecord();
        return;
    }
    if (outcome == kw::pay::CopyOutcome::MovedToHireMonth) {
        setCombos(m_rec.year, m_rec.month);
        loadChosenMonth();
        return;
    }
    showRecord();
    if (outcome == kw::pay::CopyOutcome::Copied) m_typed = true;
}

void frmPay::BulkCopyButton()
{
    const int n = spList[2]->maxRows();
    if (n < 1) return;
    const QString year = hcmbDay[0]->Text(), month = hcmbDay[1]->Text();
    if (!g_cnMain || !g_cnMain->isOpen()) return;
    // The run shows one employee after the other in the window: what is typed and not saved would go.
    if (!mayDropEntries(QStringLiteral("전달급여로 일괄변경하시겠습니까?"))) return;

    // First every employee in turn, with every question and message of their copy, and nothing
    // written: while a box waits for the clerk no write lock is held, so the other PCs of the
    // office go on saving. An employee whose month is saved already is asked whether to replace it
    // ("No" preselected keeps it); a new month of an employee whose probation has ended asks
    // whether to put the insurances on, as its save would.
    struct Ready {
        PayRecord record;
        bool isNew = false;
        bool insurancesOn = false;
    };
    std::vector<Ready> ready;
    // The run's progress box keeps the clerk out of the window meanwhile. It is up before the first
    // box of the run: a progress box that came up later would lie over that box (a newer modal
    // window) and take its clicks and keys. Every box of the run is newer, so it is in front, and
    // covers the progress box's 취소: each box offers its own 취소, which stops the whole run.
    QProgressDialog progress(QStringLiteral("전달급여로 일괄변경 중입니다..."), QStringLiteral("취소"), 0, n, this);
    progress.setObjectName(QStringLiteral("prgBulkCopy"));
    progress.setWindowTitle(g_sAppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.show();
    progress.setValue(0);
    QCoreApplication::processEvents();
    m_bulk = true;
    m_runAnswers.clear();
    bool cancelled = false;
    QStringList notCalculated;
    {
        kw::ui::StoppableRun asking;
        const auto stopped = [&] {
            cancelled = cancelled || asking.stopped() || progress.wasCanceled();
            return cancelled;
        };
        for (int row = 1; row <= n; ++row) {
            progress.setValue(row - 1);
            QCoreApplication::processEvents();
            if (stopped()) break;
            setCombos(year, month);
            spList[2]->setActiveCell(ColStaffName, row);
            PickStaffRow(row);
            if (stopped()) break;
            // An employee hired after the chosen month has no pay for it: the run goes on without them.
            if (hcmbDay[0]->Text() != year || hcmbDay[1]->Text() != month) continue;
            takeInputs();
            kw::pay::CopyOutcome outcome = kw::pay::CopyOutcome::Stopped;
            copyPrevMonth(&outcome);
            showRecord();
            if (stopped()) break;
            // A month whose calculation stopped half way is not saved: the closing box names it.
            if (m_rec.FiguresNotCalculated()) {
                if (outcome != kw::pay::CopyOutcome::Stopped || m_rec.m_PayCode == 0) notCalculated << m_rec.NotCalculatedMessage();
                continue;
            }
            if (outcome == kw::pay::CopyOutcome::MovedToHireMonth) continue;
            // A saved month the clerk keeps (or whose copy was refused) stays as it is.
            if (outcome == kw::pay::CopyOutcome::Stopped && m_rec.m_PayCode != 0) continue;
            const bool required = CheckRequired(htField[2], QStringLiteral("기본급"), false);
            if (stopped()) break;
            if (required) continue;
            takeInputs();
            // A value no amount can hold is not saved: its save's refusal names the employee, and
            // the run goes on with the next one (or stops, at the box's 취소).
            if (const QString refusal = m_rec.ValueNotHeldRefusal(); !refusal.isEmpty()) {
                ShowInfo(QLatin1Char('[') + m_rec.pnlName[PayRecord::pnlStaffName] + QStringLiteral("] ") + refusal);
                if (stopped()) break;
                continue;
            }
            Ready r{m_rec, m_rec.m_FormMode != 2 || m_rec.m_PayCode == 0, false};
            if (r.isNew) r.insurancesOn = r.record.AsksInsurancesAfterProbation();
            if (stopped()) break;
            ready.push_back(std::move(r));
        }
        // A cancel given at the last employee's box counts as well: nothing is written.
        QCoreApplication::processEvents();
        stopped();
    }
    progress.hide();
    m_bulk = false;

    // Then the writes, in one transaction (each employee's save a savepoint of it) that no box
    // interrupts: a failure of the run leaves the month as it was.
    QStringList problems = cancelled ? QStringList() : notCalculated;
    bool committed = false;
    if (!cancelled && !ready.empty()) {
        try {
            kw::db::Transaction run(*g_cnMain);
            for (Ready& r : ready) {
                const kw::pay::SaveResult res = r.record.WritePayRecord();
                // A full disk or a disk error ends the run's transaction in the database: nothing
                // of the run is kept and no later save could be, so the run stops here.
                if (g_cnMain->transactionLost()) break;
                if (res.outcome == kw::pay::SaveResult::Saved) {
                    if (r.isNew && r.insurancesOn)
                        if (const QString failed = r.record.SetInsurancesAfterProbation(); !failed.isEmpty()) problems << failed;
                } else {
                    problems << (res.outcome == kw::pay::SaveResult::MonthTaken || res.outcome == kw::pay::SaveResult::Changed
                                     ? res.message
                                     : QLatin1Char('[') + r.record.pnlName[PayRecord::pnlStaffName] + QStringLiteral("] ") + res.message);
                }
                if (g_cnMain->transactionLost()) break;
            }
            run.commit();
            committed = true;
        } catch (const std::exception& e) {
            problems = QStringList{QStringLiteral("전달급여로 일괄변경한 자료를 저장하지 못했습니다. 데이터는 바뀌지 않았습니다.") + kCR + kCR
                                   + QString::fromUtf8(e.what())};
        }
    }

    // What the writes have to tell comes after them.
    if (!problems.isEmpty()) ShowInfo(problems.join(kCR + kCR));
    if (committed) ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);

    // The window shows the chosen month of the employee picked last as the database holds it. A
    // month the run did not save (it was stopped, or its write failed) is calculated again: a
    // question the run put over it is not put again, its answer holds (a 취소 that stopped the
    // run as a No).
    setCombos(year, month);
    const int row = spList[2]->activeRow();
    m_afterRun = true;
    if (row >= 1) PickStaffRow(row);
    m_afterRun = false;
    m_runAnswers.clear();
}

void frmPay::BonusMemoButton()
{
    const QString prompt = QStringLiteral("급여명세서 이메일 전송시 상여금 메모란에 표시됩니다.") + kCR + kCR
                           + QStringLiteral("미 입력시 상여금 메모란은 표기되지 않습니다.") + kCR + kCR;
    // A cancelled box keeps the memo and its mark; a confirmed empty text clears them.
    const std::optional<QString> memo = InputBoxAnswer(prompt, QStringLiteral("상여금 메모"), m_rec.field(12));
    if (!memo) return;
    if (*memo != m_rec.field(12)) m_typed = true;
    m_rec.setField(12, *memo);
    htField[12]->setText(*memo);
    MarkBonusMemo();
}

void frmPay::ImportPayFromExcel()
{
    takeInputs();
    const QString year = hcmbDay[0]->Text(), month = hcmbDay[1]->Text();
    const QString file = ShowOpenFileDialog(QString(), QStringLiteral("ExcelFiles (*.xls;*.xlsx)|*.xls;*.xlsx"), QStringLiteral("엑셀파일 선택"));
    if (file.isEmpty()) return;
    if (AskYesNo(QStringLiteral("엑셀파일을 ") + year + QLatin1Char('-') + month + QStringLiteral("월 급여로 가져오기 하시겠습니까?") + kCR + kCR
                     + QStringLiteral("이미 입력된 급여자료는 초기화 됩니다."),
                 QString(), false) != 6)
        return;

    QString error;
    std::unique_ptr<kw::workbook::WorkbookReader> book;
    QVector<kw::pay::PayImportStaff> staff;
    kw::pay::PayImportResult result;
    {
        kw::ui::WaitCursor wait;
        book = kw::workbook::WorkbookReader::open(file, &error);
        if (book) {
            for (int row = 1; row <= spList[2]->maxRows(); ++row)
                staff.push_back({spList[2]->cellText(ColStaffName, row),
                                 long(kw::text::Val(spList[2]->cellText(ColStaffCode, row)))});
            // A long import shows how far it is and can be cancelled; a cancel leaves nothing written.
            // The box comes up once the import has run for 400 ms and is brought up to date a few
            // times a second, not after every row. Both are timed by the program's clock, which is
            // the box's own timer's time in a running program and what a test steps.
            constexpr qint64 kShowAfterMs = 400, kUpdateEveryMs = 50;
            QProgressDialog progress(QStringLiteral("엑셀파일의 급여를 가져오는 중입니다..."), QStringLiteral("취소"), 0, 1000, this);
            progress.setObjectName(QStringLiteral("prgImport"));
            progress.setWindowTitle(g_sAppTitle);
            progress.setWindowModality(Qt::WindowModal);
            progress.setMinimumDuration(int(kShowAfterMs));
            progress.setAutoClose(false);
            progress.setAutoReset(false);
            progress.setValue(0);
            const qint64 started = kw::os::tickMs();
            qint64 updated = started;
            result = kw::pay::ImportPayFromWorkbook(*book, year, month, staff, [&progress, started, &updated](double done, int imported) {
                const qint64 now = kw::os::tickMs();
                if (now - updated >= kUpdateEveryMs) {
                    updated = now;
                    if (now - started >= kShowAfterMs && !progress.isVisible()) progress.show();
                    progress.setLabelText(QStringLiteral("엑셀파일의 급여를 가져오는 중입니다... (%1건)").arg(imported));
                    progress.setValue(std::clamp(int(done * 1000), 0, 999));
                    QCoreApplication::processEvents();
                }
                return !progress.wasCanceled();
            });
        }
    }
    if (!book) {
        ShowWarning(error);
        return;
    }
    if (result.outcome == kw::pay::PayImportResult::Cancelled) {
        ShowInfo(result.message);
    } else if (result.outcome == kw::pay::PayImportResult::Stopped) {
        QString text = result.message;
        if (result.imported > 0)
            text += kCR + kCR + QStringLiteral("그 앞의 %1건은 가져왔습니다.").arg(result.imported);
        if (!result.refused.isEmpty()) text += kCR + QStringLiteral("가져오지 못한 행:") + kCR + result.refused.join(kCR);
        ShowWarning(text);
    } else {
        bool warning = false;
        const QString text = kw::pay::PayImportSummary(result, &warning);
        if (warning) ShowWarning(text);
        else ShowInfo(text);
    }
    setCombos(year, month);
    if (m_rec.m_StaffCode != 0) loadChosenMonth();
}

void frmPay::CloseAsking()
{
    // Closing would drop what is typed and not saved: the clerk is asked, No keeps the window.
    if (!HoldsUnsavedEntries() || AskCloseWithoutSaving(this)) close();
}

void frmPay::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        CloseAsking();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmPay::QueryUnload()
{
    if (!isVisible() || !HoldsUnsavedEntries()) return true;
    // The question is about what this window shows: the window comes forward and the box stands over
    // it, and 아니요 goes back to it (also when the window system has not yet made it active).
    kw::ui::bringForward(this);
    return AskCloseWithoutSaving(this);
}

void frmPay::closeEvent(QCloseEvent* e)
{
    // The window's close box and Alt+F4 ask as Esc and 닫기 do (they asked before closing). A save
    // that closes the window has nothing left to ask about.
    if (e->spontaneous() && HoldsUnsavedEntries() && !AskCloseWithoutSaving(this)) {
        e->ignore();
        return;
    }
    // What a cell still holds goes with the window: it is not taken (no account is looked up for
    // a name the clerk agreed to drop).
    dropCellEdits();
    QDialog::closeEvent(e);
}

bool frmPay::eventFilter(QObject* watched, QEvent* event)
{
    // The staff picker is one Tab stop: Tab and Shift+Tab leave it for the next (previous) control
    // instead of walking its rows, which would load one employee after the other. The arrow keys
    // choose the row.
    if (watched == spList[2]->view() && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
