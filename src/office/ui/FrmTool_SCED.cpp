/*
 * Runs a month-calendar window for the owner's schedule entries in a 7-by-12 grid. Each of up to
 * six weeks uses an odd row for day numbers and the even row below it for entry text. The year box
 * with its up-down, the month combo, the arrow buttons and Today all lead to DrawCalendar.
 * DrawCalendar clears the grid, lays the month out into m_layout, shows or hides the sixth week,
 * marks today, and has RefreshSheet append each stored entry as a line in its day's cell. Enter,
 * Space, double-click and 목록 open the day editor modally, and the calendar is drawn again only
 * when the global g_bScheduleChanged is set afterwards. A one-second timer drives the clock label,
 * and viewport resizes refit the column widths and entry row heights.
 */
#include "office/ui/FrmTool_SCED.h"
#include "controls/DateParts.h"
#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modSpread60.h"
#include "office/ui/FrmTool_SCED_sub.h"
#include "office/ui/OfficeUi.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace kw::office;
using kw::spread::fpSpread;
using kw::spread::rgb;
using kw::ui::twipsToPx;

// Read after each day editor closes; when true the calendar is drawn again.
bool g_bScheduleChanged = false;

namespace {
const kw::spread::Color kSunday = rgb(255, 0, 0), kSaturday = rgb(0, 0, 255), kGrey = rgb(128, 128, 128);
const kw::spread::Color kTodayBack = rgb(255, 210, 76), kEntryBack = rgb(255, 255, 192), kWhite = rgb(255, 255, 255);
const kw::spread::Color kBlack = rgb(0, 0, 0);

// Row of the day numbers and row of the entries of week w (1..6).
int dateRow(int week) { return week * 2 - 1; }
int entryRow(int week) { return week * 2; }
// Cell indices run 0..41 row by row from Sunday: index 9 is column 3 of week 2, so entry row 4.
int colOf(int index) { return index % 7 + 1; }
int weekOf(int index) { return index / 7 + 1; }

QString longDate(const QDate& d) { return d.toString(QStringLiteral("yyyy년 MM월 dd일")); }
} // namespace

FrmTool_SCED::FrmTool_SCED(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTool_SCED"));
    setWindowTitle(QStringLiteral("스케줄"));
    setAttribute(Qt::WA_DeleteOnClose);
    kw::ui::SetMDIChild(this);
    const QFont buttonFont(QStringLiteral("굴림"), 9);
    QFont bold(QStringLiteral("굴림"), 9);
    bold.setBold(true);
    QFont boxFont(QStringLiteral("굴림"), 10);
    boxFont.setBold(true);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setStyleSheet(QStringLiteral("#Picture1 { background: white; }"));
    // Index 0 steps back a month and index 1 forward, as btnMoveMonth_Click reads it.
    btnMoveMonth[0] = MakeButton(strip, QStringLiteral("◀ "), QStringLiteral("btnMoveMonth_0"));
    btnMoveMonth[1] = MakeButton(strip, QStringLiteral("▶ "), QStringLiteral("btnMoveMonth_1"));
    for (QPushButton* b : btnMoveMonth) b->setFixedSize(twipsToPx(330), twipsToPx(360));
    txtYear = new QLineEdit(strip);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    // The year is never typed in: it changes through the up-down, the month buttons, Today and the
    // focus-out tidying in eventFilter.
    txtYear->setReadOnly(true);
    txtYear->setMaxLength(4);
    txtYear->setFont(boxFont);
    txtYear->setFixedSize(twipsToPx(700), twipsToPx(315));
    txtYear->installEventFilter(this);
    udYear = new kw::controls::UpDown(strip);
    udYear->setObjectName(QStringLiteral("udYear"));
    udYear->setFixedSize(twipsToPx(240), twipsToPx(315));
    cmbMonth = new QComboBox(strip);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    cmbMonth->setFont(boxFont);
    cmbMonth->setFixedWidth(twipsToPx(800));
    chkhide = new QCheckBox(QStringLiteral("종결숨김"), strip);
    chkhide->setObjectName(QStringLiteral("chkhide"));
    chkShowmsg = new QCheckBox(QStringLiteral("시작시 알림"), strip);
    chkShowmsg->setObjectName(QStringLiteral("chkShowmsg"));
    lblToday = new QLabel(strip);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setAlignment(Qt::AlignCenter);
    lblToday->setFont(boxFont);
    lblToday->setStyleSheet(QStringLiteral("color: rgb(0,128,128);"));
    btnToday = MakeButton(strip, QStringLiteral("오늘(&T)  "), QStringLiteral("btnToday"));
    btnList = MakeButton(strip, QStringLiteral("목록(&L)  "), QStringLiteral("btnList"));
    btnRecDel = MakeButton(strip, QStringLiteral("삭제 F4  "), QStringLiteral("btnRecDel"));
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton { color: red; } QPushButton:disabled { color: gray; }"));
    btnClose = MakeButton(strip, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    for (QPushButton* b : {btnToday, btnList, btnRecDel, btnClose}) {
        b->setFixedSize(twipsToPx(1125), twipsToPx(375));
        b->setFont(buttonFont);
    }
    btnToday->setFont(bold);
    btnList->setFont(bold);
    auto* checks = new QVBoxLayout;
    checks->setSpacing(0);
    checks->addWidget(chkhide);
    checks->addWidget(chkShowmsg);
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(3, 2, 3, 2);
    sl->setSpacing(4);
    sl->addWidget(btnMoveMonth[0]);
    sl->addWidget(txtYear);
    sl->addWidget(udYear);
    sl->addWidget(new QLabel(QStringLiteral("년"), strip));
    sl->addWidget(cmbMonth);
    sl->addWidget(new QLabel(QStringLiteral("월"), strip));
    sl->addWidget(btnMoveMonth[1]);
    sl->addLayout(checks);
    sl->addWidget(lblToday, 1);
    for (QPushButton* b : {btnToday, btnList, btnRecDel, btnClose}) sl->addWidget(b);

    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(2);
    lay->addWidget(strip);
    lay->addWidget(spList, 1);
    // The design size is the outer size; inside the main window the frame takes its part of it.
    resize(twipsToPx(13575), twipsToPx(8790));

    // The calendar grid: seven days across, a row of day numbers above a row of entries per week.
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, false, false, false);
    g.setOperationMode(kw::spread::OperationMode::Normal);
    g.setMaxCols(7);
    g.setMaxRows(12);
    g.setRowHeadersShow(false);
    const QStringList heads{QStringLiteral("일요일(日)"), QStringLiteral("월요일(月)"), QStringLiteral("화요일(火)"),
                            QStringLiteral("수요일(水)"), QStringLiteral("목요일(木)"), QStringLiteral("금요일(金)"),
                            QStringLiteral("토요일(土)")};
    // Row 0 holds the weekday headings; Sunday's heading is red and Saturday's blue.
    for (int c = 1; c <= 7; ++c) {
        g.setColWidth(c, 16);
        g.setCursor(c, 0);
        g.setText(heads[c - 1]);
        g.setFontBold(true);
        g.setFontSize(10);
        g.setTypeHAlign(kw::spread::HAlign::Center);
    }
    g.setCursor(1, 0);
    g.setForeColor(kSunday);
    g.setCursor(7, 0);
    g.setForeColor(kSaturday);
    g.setRowHeight(0, 13.64);
    // Entry rows start at 48.5 for six weeks; DrawCalendar switches to 60.5 when only five weeks
    // show.
    for (int w = 1; w <= 6; ++w) {
        g.setCursor(-1, dateRow(w));
        g.setFontBold(true);
        g.setFontSize(10);
        g.setRowHeight(dateRow(w), 10.2);
        g.setCursor(-1, entryRow(w));
        g.setTypeEditMultiLine(true);
        g.setTypeVAlign(kw::spread::VAlign::Top);
        g.setRowHeight(entryRow(w), 48.5);
    }
    // The -1,-1 cursor addresses the whole sheet, so the lock covers every cell.
    g.setCursor(-1, -1);
    g.setLock(true);
    g.setNoBeep(true);
    // The days share the grid's whole width and the shown weeks its whole height.
    g.view()->viewport()->installEventFilter(this);

    // Closed entries start hidden; the start-up alert box follows the stored setting, default "1".
    chkhide->setChecked(true);
    chkShowmsg->setChecked(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림"),
                                                    QStringLiteral("1")).toInt() != 0);
    InitFormStyle(this, true);
    // A fixed border without a maximise box, in the main window as on its own.
    if (QMdiSubWindow* frame = kw::ui::MdiFrame(this)) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        frame->setFixedSize(frame->size());
    } else {
        setFixedSize(size());
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { tick(); });
    Timer1->start();
    lblToday->clear();
    // The clock is filled at once rather than staying empty for the first second.
    tick();

    const QDate today = kw::os::today();
    txtYear->setText(QString::number(today.year()));
    CmbSetSize(cmbMonth, 645, 2800);
    for (int m = 1; m <= 12; ++m) cmbMonth->addItem(QString::number(m).rightJustified(2, QLatin1Char('0')));
    // This runs before the combo's signal is connected below, so the first drawing happens only
    // once, in the next line.
    cmbMonth->setCurrentIndex(today.month() - 1);
    DrawCalendar(today.year(), today.month());
    SelectTodayCell();
    // The calendar takes the keys from the start: Enter opens today's day editor.
    spList->setFocus();

    connect(cmbMonth, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(udYear, &kw::controls::UpDown::UpClick, this, [this] { stepYear(1); });
    connect(udYear, &kw::controls::UpDown::DownClick, this, [this] { stepYear(-1); });
    connect(btnMoveMonth[0], &QPushButton::clicked, this, [this] { btnMoveMonth_Click(0); });
    connect(btnMoveMonth[1], &QPushButton::clicked, this, [this] { btnMoveMonth_Click(1); });
    connect(chkhide, &QCheckBox::clicked, this, [this] {
        if (isVisible()) redraw();
    });
    // clicked fires only on user clicks, so the value preset from the settings is not written
    // back.
    connect(chkShowmsg, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisible())
            kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림"),
                                      on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(btnToday, &QPushButton::clicked, this, [this] { btnToday_Click(); });
    connect(btnList, &QPushButton::clicked, this, [this] {
        // 목록 opens the day's list without starting a new entry; Enter, Space and double-click pass
        // true.
        OpenDayEditor(CellToDate(spList->activeCol(), spList->activeRow()), false);
    });
    connect(btnRecDel, &QPushButton::clicked, this, [this] { btnRecDel_Click(); });
    // 닫기 closes the window as its frame's close box does, frame and all.
    connect(btnClose, &QPushButton::clicked, this, [this] { kw::ui::UnloadForm(this); });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // F4 acts only while focus is inside this window, not in other windows of the main window.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, [this] { btnRecDel_Click(); });

    connect(spList, &fpSpread::keyDown, this, [this](int& key, int) {
        // Records whether the last key was Up, for the leaveCell redirect below.
        m_bUpKey = key == kw::spread::vbKeyUp;
        if (key == kw::spread::vbKeyReturn || key == kw::spread::vbKeySpace) {
            key = 0;
            OpenDayEditor(CellToDate(spList->activeCol(), spList->activeRow()), true);
        } else if (key == kw::spread::vbKeyDelete) {
            key = 0;
            btnRecDel_Click();
        }
    });
    connect(spList, &fpSpread::dblClick, this, [this](int col, int row) {
        // The header row and column are ignored; a date row maps to the same day as the entry row
        // below it.
        if (row >= 1 && col >= 1) OpenDayEditor(CellToDate(col, row), true);
    });
    connect(spList, &fpSpread::leaveCell, this, [this](int col, int row, int newCol, int newRow, bool& cancel) {
        // The active cell rests on entry rows only: a date row passes it on to the entry row below,
        // or above after an Up key.
        if (newRow < 1 || newRow % 2 == 0) return;
        cancel = true;
        if (m_bUpKey) {
            if (newRow > 1) spList->setActiveCell(newCol, newRow - 1);
        } else {
            spList->setActiveCell(newCol, newRow + 1);
        }
        Q_UNUSED(col);
        Q_UNUSED(row);
    });
}

int FrmTool_SCED::shownYear() const { return txtYear->text().toInt(); }
// The combo texts "01".."12" parse to 1..12; a year box that is not a number gives 0.
int FrmTool_SCED::shownMonth() const { return cmbMonth->currentText().toInt(); }

void FrmTool_SCED::redraw()
{
    // A year or month below 1 skips drawing and keeps the grid as it was.
    if (shownYear() >= 1 && shownMonth() >= 1) DrawCalendar(shownYear(), shownMonth());
}

void FrmTool_SCED::stepYear(int step)
{
    // The year stays within 1990..2100: 2100 plus 1 stays 2100.
    const int y = qBound(1990, shownYear() + step, 2100);
    txtYear->setText(QString::number(y));
    redraw();
}

QString FrmTool_SCED::ClockText(const QDateTime& now)
{
    const QLocale ko(QLocale::Korean, QLocale::SouthKorea);
    const QTime t = now.time();
    const QString ampm = t.hour() < 12 ? ko.amText() : ko.pmText();
    // Hour 0 shows as 12 and hour 13 as 1, padded to "01"; the AM/PM word and the short weekday
    // name come from the Korean locale.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return now.date().toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char('(') + ko.dayName(now.date().dayOfWeek(), QLocale::ShortFormat) +
           QStringLiteral(") ") + ampm + QLatin1Char(' ') + QString::number(h12).rightJustified(2, QLatin1Char('0')) +
           t.toString(QStringLiteral(":mm:ss"));
}

void FrmTool_SCED::tick() { lblToday->setText(ClockText(kw::os::now())); }

void FrmTool_SCED::DrawCalendar(int year, int month)
{
    fpSpread& g = *spList;
    // The active cell is kept so the same position is active again after the redraw; repainting is
    // off while the cells are rewritten.
    const int keepCol = g.activeCol(), keepRow = g.activeRow();
    g.setReDraw(false);
    // Every day cell is blanked to white with black text before the weekend colours go back on the
    // date rows.
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 7; ++c) {
            g.setText(c, r, QString());
            g.setCursor(c, r);
            g.setBackColor(kWhite);
            g.setForeColor(kBlack);
        }
    for (int w = 1; w <= 6; ++w) {
        g.setCursor(1, dateRow(w));
        g.setForeColor(kSunday);
        g.setCursor(7, dateRow(w));
        g.setForeColor(kSaturday);
    }
    // The layout is stored because CellToDate, SelectTodayCell and RefreshSheet all read it.
    m_layout = LayoutMonth(year, month);
    for (int i = 0; i < 42; ++i) {
        const QDate d = m_layout.cellDate(i);
        const int c = colOf(i), r = dateRow(weekOf(i));
        g.setText(c, r, QString::number(d.day()));
        if (!m_layout.inMonth(i)) {
            g.setCursor(c, r);
            g.setForeColor(kGrey);
        }
    }
    const bool sixth = m_layout.sixthWeekShown();
    // Rows 11 and 12 are toggled only when their state is wrong for this month. The entry heights
    // are then reset for five or six weeks, and fitGrid stretches them to the viewport.
    if (g.isRowHidden(11) == sixth) {
        for (int r : {11, 12}) {
            g.setCursor(-1, r);
            g.setRowHidden(!sixth);
        }
        for (int w = 1; w <= (sixth ? 6 : 5); ++w) g.setRowHeight(entryRow(w), sixth ? 48.5 : 60.5);
        fitGrid();
    }
    const QDate today = kw::os::today();
    // Today is marked only when the shown month is today's month.
    if (today.year() == year && today.month() == month) {
        const int i = m_layout.indexOfDay(today.day());
        const int c = colOf(i), r = dateRow(weekOf(i));
        g.setCursor(c, r);
        g.setBackColor(kTodayBack);
        g.setText(c, r, QString::number(today.day()) + QStringLiteral("   [오늘]"));
    }
    // Entries come after the layout because RefreshSheet places them through m_layout.
    RefreshSheet(m_layout.first(), m_layout.last());
    g.setReDraw(true);
    // Row 0, the header, is not restored; the grid always has 12 rows, so the kept cell still
    // exists.
    if (keepRow >= 1) g.setActiveCell(keepCol, keepRow);
}

void FrmTool_SCED::RefreshSheet(const QDate& first, const QDate& last)
{
    QVector<ScheduleEntry> entries;
    try {
        entries = CalendarEntries(MainDb(), first, last, g_lOwnerCode, chkhide->isChecked());
    } catch (const std::exception& e) {
        // On a database failure the grid keeps its day numbers without entries.
        ReportDbFailure(e);
        return;
    }
    for (const ScheduleEntry& e : entries) {
        // CalendarDate places the entry in the shown year and month; invalid dates and dates
        // outside the shown span are skipped.
        const QDate d = CalendarDate(e, m_layout.year, m_layout.month);
        if (!d.isValid() || d < first || d > last) continue;
        // Repeats show in the shown month only, never in the grey days of its neighbours.
        if (e.cyclic > 0 && (d.month() != m_layout.month || d.year() != m_layout.year)) continue;
        // The day offset from the first shown cell is the cell index: 10 days in gives column 4 of
        // week 2.
        const int n = int(first.daysTo(d));
        AddCellLine(colOf(n), entryRow(weekOf(n)), CalendarLine(e));
    }
}

void FrmTool_SCED::AddCellLine(int col, int row, const QString& line)
{
    fpSpread& g = *spList;
    const QString old = GetCellText(g, col, row);
    // The first line gives the cell its entry colour; each line ends in CRLF so the next one
    // starts below it.
    if (old.isEmpty()) {
        g.setCursor(col, row);
        g.setBackColor(kEntryBack);
    }
    g.setText(col, row, old + line + QStringLiteral("\r\n"));
}

QDate FrmTool_SCED::CellToDate(int col, int row) const
{
    // Both rows of a week map to that week: row 4, column 3 gives (5/2-1)*7+2 = 9 in integer
    // division.
    return m_layout.cellDate(((row + 1) / 2 - 1) * 7 + col - 1);
}

void FrmTool_SCED::SelectTodayCell()
{
    // Callers draw today's month first, so today's day number is looked up in that layout.
    const int i = m_layout.indexOfDay(kw::os::today().day());
    spList->setActiveCell(colOf(i), entryRow(weekOf(i)));
}

void FrmTool_SCED::btnToday_Click()
{
    const QDate today = kw::os::today();
    txtYear->setText(QString::number(today.year()));
    // The year is set before the month, so the redraw triggered by the combo signal reads the new
    // year; when the index does not change no signal fires, hence the explicit redraw.
    if (cmbMonth->currentIndex() != today.month() - 1) cmbMonth->setCurrentIndex(today.month() - 1);
    else redraw();
    SelectTodayCell();
    spList->setFocus();
}

void FrmTool_SCED::btnMoveMonth_Click(int index)
{
    // addMonths carries across years: a step back from January gives December of the year before.
    const QDate d = QDate(shownYear(), shownMonth(), 1).addMonths(index == 0 ? -1 : 1);
    txtYear->setText(QString::number(d.year()));
    if (cmbMonth->currentIndex() != d.month() - 1) cmbMonth->setCurrentIndex(d.month() - 1);
    else redraw();
}

void FrmTool_SCED::btnRecDel_Click()
{
    fpSpread& g = *spList;
    const QDate date = CellToDate(g.activeCol(), g.activeRow());
    const QString text = GetCellText(g, g.activeCol(), g.activeRow());
    // An empty active cell means there is nothing stored for that day, so the database is not
    // asked.
    if (text.isEmpty()) {
        ShowInfo(longDate(date) + QStringLiteral("에 등록된 스케줄이 없습니다."), QStringLiteral("삭제"));
        g.setFocus();
        return;
    }
    try {
        kw::db::Connection& cn = MainDb();
        QString question = longDate(date) + QStringLiteral("의 전체 스케줄을 삭제하시겠습니까?");
        // Repeating entries entered on this day go from every other day as well: the clerk is told.
        const long repeats = RepeatingEntriesOfDay(cn, date, g_lOwnerCode);
        if (repeats > 0)
            question += QStringLiteral("\r\n\r\n이 날짜에 등록된 반복 스케줄 %1건은 다른 날짜에서도 함께 삭제됩니다.").arg(repeats);
        if (AskYesNo(question, QString(), false) == kw::ui::vbYes) {
            // A count of zero or less means nothing was removed.
            if (DeleteScheduleDay(cn, date, g_lOwnerCode) <= 0) {
                ShowInfo(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
            } else {
                // Drawn again from what is stored: a repeat entered on another day still falls on
                // this one, and a repeat entered on this day goes from its other days as well.
                redraw();
            }
        }
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        ShowInfo(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
    }
    // Focus returns to the grid on every path, whatever the answer or error.
    g.setFocus();
}

void FrmTool_SCED::OpenDayEditor(const QDate& date, bool startNew)
{
    {
        FrmTool_SCED_sub editor(this);
        editor.setDate(date, startNew);
        editor.exec();
    }
    if (g_bScheduleChanged) DrawCalendar(shownYear(), shownMonth());
    spList->setFocus();
}

void FrmTool_SCED::fitGrid()
{
    fpSpread& g = *spList;
    const QWidget* vp = g.view()->viewport();
    const int width = vp->width(), height = vp->height();
    // Below 280 by 100 pixels the viewport is not yet laid out, so the design sizes stay.
    if (width < 7 * 40 || height < 100) return;   // not laid out yet: the design sizes stay
    int used = 0;
    for (int c = 1; c <= 7; ++c) {
        // Each of the first six columns gets a seventh of the width and the last one the rest: 703
        // px gives six columns of 100 and one of 103.
        const int px = c < 7 ? width / 7 : width - used;
        used += px;
        g.setColWidth(c, kw::spread::SpreadSheet::pixelsToColWidth(px));
    }
    // A hidden row 11 means only five weeks are shown.
    const int weeks = g.isRowHidden(11) ? 5 : 6;
    int left = height;
    for (int w = 1; w <= weeks; ++w) left -= kw::spread::SpreadSheet::rowHeightToPixels(g.rowHeight(dateRow(w)));
    for (int w = 1; w <= weeks; ++w) {
        // What is left after the date rows is shared the same way: 400 px over 6 weeks gives five
        // rows of 66 and a last row of 70.
        const int px = w < weeks ? left / weeks : left - left / weeks * (weeks - 1);
        g.setRowHeight(entryRow(w), kw::spread::SpreadSheet::pixelsToRowHeight(px));
    }
}

bool FrmTool_SCED::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize && spList && o == spList->view()->viewport()) fitGrid();
    if (o == txtYear) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down || k == Qt::Key_Up) {
                EnterToTab(k);
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            // Deferred so that it runs after the line edit has handled the focus event itself.
            QTimer::singleShot(0, txtYear, [this] { txtYear->selectAll(); });
        } else if (e->type() == QEvent::FocusOut) {
            const QString t = txtYear->text().trimmed();
            // On leaving, an empty box takes the current year and anything else becomes its number
            // padded to four digits: "95" becomes "0095", and text that is not a number becomes
            // "0000".
            txtYear->setText(t.isEmpty() ? QString::number(kw::os::today().year()) : QString::number(t.toInt()).rightJustified(4, QLatin1Char('0')));
        }
    }
    return QWidget::eventFilter(o, e);
}
