#include "office/ui/FrmTool_SCED_sub.h"
#include "controls/ControlSupport.h"
#include "controls/DateParts.h"
#include "core/modGlobal.h"
#include "core/ui/Units.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "office/Schedule.h"
#include "office/ui/FrmTool_SCED.h"
#include "office/ui/OfficeUi.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "controls/PendingInput.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace kw::office;
using kw::spread::fpSpread;
using kw::ui::twipsToPx;

namespace {
const int kTimeMax[2] = {23, 59};
QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }
// A time box's text as stored: empty becomes "00", a number two digits.
QString twoDigitTime(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("00") : two(t.toInt());
}
const char* const kTimeRangeMessage[2] = {"시간은 00부터 23까지 입력하세요.", "분은 00부터 59까지 입력하세요."};
} // namespace

FrmTool_SCED_sub::FrmTool_SCED_sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTool_SCED_sub"));
    m_sCaption = QStringLiteral("스케줄 추가 및 수정");
    setWindowTitle(m_sCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("StartUpPosition", 1);
    QFont bold(QStringLiteral("굴림"), 9);
    bold.setBold(true);

    chkDate = new QCheckBox(QStringLiteral("Time(&T)"), this);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    chkDate->setStyleSheet(QStringLiteral("color: blue;"));
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    top->addWidget(chkDate);
    const QString units[2] = {QStringLiteral("시"), QStringLiteral("분")};
    for (int i = 0; i < 2; ++i) {
        TxtTime[i] = new QLineEdit(QStringLiteral("00"), this);
        TxtTime[i]->setObjectName(QStringLiteral("TxtTime_%1").arg(i));
        TxtTime[i]->setMaxLength(2);
        TxtTime[i]->setAlignment(Qt::AlignRight);
        TxtTime[i]->setFixedSize(twipsToPx(400), twipsToPx(315));
        TxtTime[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), TxtTime[i]));
        TxtTime[i]->installEventFilter(this);
        UpDown1[i] = new kw::controls::UpDown(this);
        UpDown1[i]->setObjectName(QStringLiteral("UpDown1_%1").arg(i));
        UpDown1[i]->setFixedSize(twipsToPx(240), twipsToPx(315));
        connect(UpDown1[i], &kw::controls::UpDown::UpClick, this, [this, i] { stepTime(i, 1); });
        connect(UpDown1[i], &kw::controls::UpDown::DownClick, this, [this, i] { stepTime(i, -1); });
        top->addWidget(TxtTime[i]);
        top->addWidget(UpDown1[i]);
        top->addWidget(new QLabel(units[i], this));
    }
    top->addStretch(1);
    btnNew = MakeButton(this, QStringLiteral("신규(&N)  "), QStringLiteral("btnNew"));
    btnSave = MakeButton(this, QStringLiteral("저장 F2  "), QStringLiteral("btnSave"));
    btnRecDel = MakeButton(this, QStringLiteral("삭제 F4  "), QStringLiteral("btnRecDel"));
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton { color: red; } QPushButton:disabled { color: gray; }"));
    btnClose = MakeButton(this, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    for (QPushButton* b : {btnNew, btnSave, btnRecDel, btnClose}) {
        b->setFixedSize(twipsToPx(1125), twipsToPx(375));
        b->setFont(QFont(QStringLiteral("굴림"), 9));
        top->addWidget(b);
    }
    btnNew->setFont(bold);

    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setTabChangesFocus(true);
    txtMemo->setFixedHeight(twipsToPx(1185));
    txtMemo->setEnabled(false);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QHBoxLayout(frame);
    fl->setContentsMargins(6, 2, 6, 2);
    fl->addWidget(new QLabel(QStringLiteral("반복주기:"), frame));
    const QString kinds[3] = {QStringLiteral("없음"), QStringLiteral("매월"), QStringLiteral("매년")};
    for (int i = 0; i < 3; ++i) {
        optCycle[i] = new QRadioButton(kinds[i], frame);
        optCycle[i]->setObjectName(QStringLiteral("optCycle_%1").arg(i));
        fl->addWidget(optCycle[i]);
    }
    optCycle[0]->setChecked(true);
    auto* lblDay = new QLabel(QStringLiteral("검색일:"), this);
    QFont dayFont(QStringLiteral("굴림"), 10);
    dayFont.setBold(true);
    lblDay->setFont(dayFont);
    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd (ddd)"));
    DTPicker1->setFixedWidth(twipsToPx(1900));
    // A typed day counts once it is typed whole (Enter or leaving the box), not at each digit: the
    // list follows it once, and with a note being typed the clerk is asked once.
    DTPicker1->setKeyboardTracking(false);
    auto* mid = new QHBoxLayout;
    mid->addWidget(frame);
    mid->addStretch(1);
    mid->addWidget(lblDay);
    mid->addWidget(DTPicker1);

    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setMinimumHeight(twipsToPx(4950));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 3, 2, 2);
    lay->setSpacing(3);
    lay->addLayout(top);
    lay->addWidget(txtMemo);
    lay->addLayout(mid);
    lay->addWidget(spList, 1);
    setFixedSize(twipsToPx(8430), twipsToPx(7170));

    // The day list: only the done box can be changed.
    fpSpread& g = *spList;
    g.setMaxCols(colCount);
    CheckListSpreadDesign(g, colDone, false, true);
    const QStringList heads{QStringLiteral("종결"), QStringLiteral("Time"), QStringLiteral("반복"), QStringLiteral("내용"),
                            QStringLiteral("seq")};
    const double widths[] = {4.75, 8.12, 4.87, 45.35, 5};
    for (int c = 1; c <= colCount; ++c) {
        g.setCursor(c, 0);
        g.setText(heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
    }
    g.setCursor(colDone, -1);
    g.setCellType(kw::spread::CellType::CheckBox);
    g.setCursor(colSeq, -1);
    g.setColHidden(true);
    g.setRowHeight(0, 16.8);
    g.setMaxRows(0);
    g.setNoBeep(true);
    // The note column takes the width the grid has beyond the design widths.
    g.view()->viewport()->installEventFilter(this);

    // Tab walks the fields as they stand on the screen, time, note, repeat kind, day and list, and
    // then the buttons.
    QWidget* order[] = {chkDate, TxtTime[0], TxtTime[1], txtMemo, optCycle[0], optCycle[1], optCycle[2],
                        DTPicker1, spList, btnNew, btnSave, btnRecDel, btnClose};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    InitFormStyle(this, true);
    g_bScheduleChanged = false;
    const QTime now = kw::os::now().time();
    TxtTime[0]->setText(two(now.hour()));
    TxtTime[1]->setText(two(now.minute()));
    timeEnabled();

    connect(chkDate, &QCheckBox::toggled, this, [this] { timeEnabled(); });
    connect(btnNew, &QPushButton::clicked, this, [this] {
        if (mayLeaveEntry(QStringLiteral("새 일정을 입력하시겠습니까?"))) btnNew_Click();
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnRecDel, &QPushButton::clicked, this, [this] { btnRecDel_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseAsking(); });
    // F2 saves and F4 deletes wherever the focus is in the window: the list would take them as keys
    // of its own otherwise (it keeps every key it knows), and so they were lost after a click on a
    // row or on a time box's arrows.
    auto* saveKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(saveKey, &QShortcut::activated, this, [this] { btnSave_Click(); });
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(deleteKey, &QShortcut::activated, this, [this] { btnRecDel_Click(); });
    // While the box's calendar is open the box follows its selection: a click on a day selects it and
    // then picks it (two changes), the arrows move it. The day counts once the calendar has closed,
    // and only when one was picked (a click or Enter); Esc or a click elsewhere puts the day back. So
    // one pick asks once and is listed once.
    QCalendarWidget* calendar = DTPicker1->calendarWidget();
    m_dayCalendar = calendar->window();
    m_dayCalendar->installEventFilter(this);
    connect(calendar, &QCalendarWidget::clicked, this, [this] { m_bDayPicked = true; });
    connect(calendar, &QCalendarWidget::activated, this, [this] { m_bDayPicked = true; });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] {
        if (!m_bFilling && !m_dayCalendar->isVisible()) dayChosen();
    });
    connect(spList, &fpSpread::buttonClicked, this, [this](int col, int row, int down) {
        if (!m_bFilling && col == colDone) doneToggled(row, down == 1);
    });
    connect(spList, &fpSpread::leaveCell, this, [this](int, int row, int, int newRow, bool& cancel) {
        if (newRow <= 0 || newRow == row) return;
        if (!mayLeaveEntry(QStringLiteral("다른 일정을 불러오시겠습니까?"))) {
            cancel = true;   // the row being typed stays the active one
            backToTyping();
            return;
        }
        LoadEntryRow(newRow);
    });
    connect(spList, &fpSpread::click, this, [this](int, int row) {
        if (row == 1 && spList->activeRow() == 1 && txtMemo->toPlainText().isEmpty()) {
            if (!mayLeaveEntry(QStringLiteral("다른 일정을 불러오시겠습니까?"))) {
                backToTyping();
                return;
            }
            LoadEntryRow(1);
        }
    });
    // The box the clerk last typed in, to give the keys back there after a move is refused.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == txtMemo || now == TxtTime[0] || now == TxtTime[1])) m_typingField = now;
    });
}

void FrmTool_SCED_sub::setDate(const QDate& date, bool startNew)
{
    const QLocale ko(QLocale::Korean, QLocale::SouthKorea);
    setWindowTitle(m_sCaption + QStringLiteral(" ( ") + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                   ko.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(" )"));
    m_bFilling = true;
    DTPicker1->setDate(date);
    m_bFilling = false;
    RefreshSheet();
    if (startNew) btnNew_Click();
}

void FrmTool_SCED_sub::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_bFirstActivate) return;
    m_bFirstActivate = false;
    if (txtMemo->isEnabled()) QTimer::singleShot(0, txtMemo, [this] { txtMemo->setFocus(); });
}

void FrmTool_SCED_sub::RefreshSheet()
{
    fpSpread& g = *spList;
    const QDate day = DTPicker1->date();
    m_listedDay = day;
    QVector<ScheduleEntry> rows;
    m_bFilling = true;
    g.setMaxRows(0);
    try {
        rows = DayCandidates(MainDb(), day, g_lOwnerCode);
    } catch (const std::exception& e) {
        m_bFilling = false;
        ReportDbFailure(e);
        return;
    }
    if (rows.isEmpty()) {
        m_bFilling = false;
        m_lEntrySeq = 0;
        btnRecDel->setEnabled(false);
        if (isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
        return;
    }
    g.setMaxRows(int(rows.size()));
    int n = 0;
    for (const ScheduleEntry& e : rows) {
        if (!ListedOnDay(e, day)) continue;
        ++n;
        g.setText(colDone, n, e.done ? QStringLiteral("1") : QStringLiteral("0"));
        g.setText(colTime, n, e.stime);
        g.setText(colKind, n, GetRepeatKindText(e.cyclic));
        g.setText(colNote, n, e.note);
        g.setText(colSeq, n, QString::number(e.seq));
    }
    g.setMaxRows(n);
    m_bFilling = false;
    if (n == 0) {
        ClearMemo();
        // The fields no longer show an entry of this day: a save stores a new one here instead of
        // moving the entry shown before to this day.
        m_lEntrySeq = 0;
        btnRecDel->setEnabled(false);
        return;
    }
    g.setActiveCell(colDone, 1);
    LoadEntryRow(1);
}

void FrmTool_SCED_sub::ClearMemo() { txtMemo->clear(); }

QString FrmTool_SCED_sub::fieldsAsSaved() const
{
    const QString time = chkDate->isChecked() ? twoDigitTime(TxtTime[0]->text()) + QLatin1Char(':') + twoDigitTime(TxtTime[1]->text())
                                              : QString();
    int kind = 0;
    for (int i = 0; i < 3; ++i)
        if (optCycle[i]->isChecked()) kind = i;
    QString note = txtMemo->toPlainText();
    note.remove(QLatin1Char('\r'));
    return time + QChar(0x1f) + QString::number(kind) + QChar(0x1f) + note;
}

bool FrmTool_SCED_sub::holdsUnsavedEntries() const
{
    // A new entry is only stored with a note: time and repeat kind alone are no entry.
    if (m_lEntrySeq == 0) return !txtMemo->toPlainText().trimmed().isEmpty();
    return fieldsAsSaved() != m_shownEntry;
}

void FrmTool_SCED_sub::CloseAsking()
{
    if (!holdsUnsavedEntries() || AskCloseWithoutSaving(this)) close();
}

bool FrmTool_SCED_sub::mayLeaveEntry(const QString& question)
{
    if (!holdsUnsavedEntries()) return true;
    // The click that moves away has already taken the keys from a time box: its range message
    // waits until the question is answered (아니요 gives the box the keys again, 예 drops its text).
    const QScopedValueRollback<bool> asking(m_bAskingMove, true);
    return AskDropUnsaved(question, this);
}

void FrmTool_SCED_sub::dayChosen()
{
    const QDate day = DTPicker1->date();
    if (m_bFilling || day == m_listedDay) return;
    // A day without entries keeps the fields (the note typed can be stored on it): nothing to ask.
    if (dayHasEntries(day) && !mayLeaveEntry(QStringLiteral("검색일을 바꾸시겠습니까?"))) {
        // 아니요: the day the list and the fields belong to comes back.
        m_bFilling = true;
        DTPicker1->setDate(m_listedDay);
        m_bFilling = false;
        backToTyping();
        return;
    }
    RefreshSheet();
}

bool FrmTool_SCED_sub::dayHasEntries(const QDate& day) const
{
    try {
        return !DayCandidates(MainDb(), day, g_lOwnerCode).isEmpty();
    } catch (const std::exception&) {
        return true;   // the list's own refresh reports the failure; the clerk is asked as for any day
    }
}

void FrmTool_SCED_sub::backToTyping()
{
    QWidget* field = m_typingField && m_typingField->isEnabled() ? m_typingField.data() : txtMemo;
    if (field->isEnabled() && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
}

void FrmTool_SCED_sub::closeEvent(QCloseEvent* e)
{
    // The window's close box and Alt+F4 ask as Esc and 닫기 do (they asked before closing).
    if (e->spontaneous() && holdsUnsavedEntries() && !AskCloseWithoutSaving(this)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FrmTool_SCED_sub::LoadEntryRow(int row)
{
    fpSpread& g = *spList;
    ClearMemo();
    m_lEntrySeq = long(g.cellText(colSeq, row).toLongLong());
    if (m_lEntrySeq == 0) return;
    const QString time = g.cellText(colTime, row);
    if (!time.isEmpty()) {
        chkDate->setChecked(true);
        TxtTime[0]->setText(time.left(2));
        TxtTime[1]->setText(time.right(2));
    } else {
        chkDate->setChecked(false);
    }
    optCycle[qBound(0, GetRepeatKindCode(g.cellText(colKind, row)), 2)]->setChecked(true);
    txtMemo->setPlainText(g.cellText(colNote, row));
    for (QPushButton* b : {btnNew, btnSave, btnRecDel}) b->setEnabled(true);
    rememberShownEntry();
}

void FrmTool_SCED_sub::timeEnabled()
{
    const bool on = chkDate->isChecked();
    for (int i = 0; i < 2; ++i) {
        TxtTime[i]->setEnabled(on);
        UpDown1[i]->setEnabled(on);
    }
}

void FrmTool_SCED_sub::btnNew_Click()
{
    m_lEntrySeq = 0;
    btnNew->setEnabled(false);
    btnSave->setEnabled(true);
    btnRecDel->setEnabled(false);
    txtMemo->setEnabled(true);
    txtMemo->clear();
    if (isVisible()) txtMemo->setFocus();
}

bool FrmTool_SCED_sub::btnSave_Click()
{
    if (!kw::controls::EndPendingInput(this)) return false;   // what is being typed, with its rules
    const QString note = txtMemo->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The fields are checked in the form's order, time first, then the note: one message for the
    // first fault, with the focus on its field.
    // The boxes are made two digits here too: a save by F2 or a click need not take the focus
    // from them, and "7:17" or ":17" would sort the day's entries wrongly.
    for (QLineEdit* box : TxtTime)
        box->setText(twoDigitTime(box->text()));
    if (chkDate->isChecked()) {
        // An hour above 23 or a minute above 59 is no time of day: never stored.
        for (int i = 0; i < 2; ++i)
            if (!timeBoxInRange(i)) {
                refuseTimeBox(i);
                return false;
            }
    }
    if (note.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("내용이 입력되지 않았습니다."));
        txtMemo->setFocus();
        return false;
    }
    const QDate day = DTPicker1->date();
    const QString time = chkDate->isChecked() ? TxtTime[0]->text() + QLatin1Char(':') + TxtTime[1]->text() : QString();
    int kind = 0;
    for (int i = 0; i < 3; ++i)
        if (optCycle[i]->isChecked()) kind = i;
    fpSpread& g = *spList;
    int row = 0;
    const bool inserted = m_lEntrySeq == 0;
    try {
        kw::db::Connection& cn = MainDb();
        if (m_lEntrySeq != 0) {
            if (UpdateSchedule(cn, m_lEntrySeq, day, time, note, kind) <= 0) {
                ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
                return false;
            }
            row = g.activeRow();
        } else {
            const long seq = InsertSchedule(cn, g_lOwnerCode, day, time, note, kind);
            if (seq <= 0) {
                ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
                return false;
            }
            m_lEntrySeq = seq;
            g.setMaxRows(g.maxRows() + 1);
            row = g.maxRows();
        }
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        ShowProcError(e, QStringLiteral("btnSave_Click"), QStringLiteral("FrmTool_SCED_sub"), QStringLiteral("Form"));
        return false;
    }
    btnNew->setEnabled(true);
    btnRecDel->setEnabled(true);
    g.setEnabled(true);
    DTPicker1->setEnabled(true);
    if (row >= 1) {
        m_bFilling = true;
        g.setText(colTime, row, time);
        g.setText(colNote, row, note);
        g.setText(colKind, row, GetRepeatKindText(kind));
        g.setText(colSeq, row, QString::number(m_lEntrySeq));
        m_bFilling = false;
        g.setActiveCell(colDone, row);
    }
    rememberShownEntry();
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500);
    g_bScheduleChanged = true;
    if (inserted) btnNew_Click();
    else btnNew->setFocus();
    return true;
}

void FrmTool_SCED_sub::btnRecDel_Click()
{
    if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), false) != kw::ui::vbYes) return;
    long deleted = 0;
    try {
        deleted = m_lEntrySeq > 0 ? DeleteSchedule(MainDb(), m_lEntrySeq) : 0;
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    if (deleted <= 0) {
        ShowInfo(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
        return;
    }
    fpSpread& g = *spList;
    m_bFilling = true;
    DeleteSpreadRow(g, -2, true, true);
    m_bFilling = false;
    if (g.maxRows() > 0 && g.activeRow() >= 1) LoadEntryRow(qMin(g.activeRow(), g.maxRows()));
    else {
        ClearMemo();
        rememberShownEntry();   // the deleted entry's fields hold nothing left to save
    }
    g_bScheduleChanged = true;
}

void FrmTool_SCED_sub::doneToggled(int row, bool ticked)
{
    const long seq = long(spList->cellText(colSeq, row).toLongLong());
    long changed = 0;
    try {
        changed = SetScheduleDone(MainDb(), seq, ticked);
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    if (changed > 0) g_bScheduleChanged = true;
    else ShowInfo(QStringLiteral("종결처리도중 오류가 발생하였습니다."));
}

void FrmTool_SCED_sub::stepTime(int index, int step)
{
    const int v = TxtTime[index]->text().toInt();
    const int max = kTimeMax[index];
    int next;
    if (step > 0) next = v >= max ? 0 : v + 1;
    else next = v > 0 ? v - 1 : max;
    TxtTime[index]->setText(two(next));
}

bool FrmTool_SCED_sub::timeBoxInRange(int index) const
{
    return twoDigitTime(TxtTime[index]->text()).toInt() <= kTimeMax[index];
}

void FrmTool_SCED_sub::refuseTimeBox(int index)
{
    m_bTimeRefusing = true;
    ShowInfo(QString::fromUtf8(kTimeRangeMessage[index]));
    m_bTimeRefusing = false;
    TxtTime[index]->setFocus();
    TxtTime[index]->selectAll();
}

void FrmTool_SCED_sub::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: CloseAsking(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool FrmTool_SCED_sub::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_dayCalendar && e->type() == QEvent::Show) {
        m_dayBeforeCalendar = DTPicker1->date();
        m_bDayPicked = false;
    } else if (o == m_dayCalendar && e->type() == QEvent::Hide) {
        // The calendar closed: once it is gone, the day picked is chosen, or the day before it comes back.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) return;
            if (!m_bDayPicked && DTPicker1->date() != m_dayBeforeCalendar) {
                const QScopedValueRollback<bool> filling(m_bFilling, true);
                DTPicker1->setDate(m_dayBeforeCalendar);
            }
            dayChosen();
        });
    }
    if (e->type() == QEvent::Resize && spList && o == spList->view()->viewport()) {
        using kw::spread::SpreadSheet;
        int rest = spList->view()->viewport()->width();
        for (int c = colDone; c < colNote; ++c) rest -= SpreadSheet::colWidthToPixels(spList->colWidth(c));
        spList->setColWidth(colNote, qMax(45.35, SpreadSheet::pixelsToColWidth(rest)));
    }
    for (int i = 0; i < 2; ++i) {
        if (o != TxtTime[i]) continue;
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down || k == Qt::Key_Up) {
                EnterToTab(k);
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            // Entering the box selects its text; the window coming back after a box over it (the
            // question of a close, of a delete) leaves the caret where the clerk was typing.
            if (m_timeFocus[i].arrives(TxtTime[i], static_cast<QFocusEvent*>(e)))
                QTimer::singleShot(0, TxtTime[i], [this, i] { TxtTime[i]->selectAll(); });
        } else if (e->type() == QEvent::FocusOut) {
            const auto* fe = static_cast<QFocusEvent*>(e);
            m_timeFocus[i].departs(fe);
            // A box opening over the window or another window taking the keys is no leaving of it.
            if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason) continue;
            TxtTime[i]->setText(twoDigitTime(TxtTime[i]->text()));
            // Told once the focus has settled, so the box is not asked about while the focus moves
            // (and not twice when a save refuses the same box).
            if (!timeBoxInRange(i) && !m_bTimeRefusing)
                QTimer::singleShot(0, this, [this, i] {
                    if (isVisible() && !m_bTimeRefusing && !m_bAskingMove && !timeBoxInRange(i) && !TxtTime[i]->hasFocus())
                        refuseTimeBox(i);
                });
        }
    }
    return QDialog::eventFilter(o, e);
}
