// The schedule through its windows: the calendar's layout and entries against a fixed today, and
// the day editor's add, edit, done mark and delete by keyboard.
#include "CloseQuestion.h"
#include "OfficeFixtures.h"
#include "TestEnv.h"
#include "WindowKeys.h"
#include "controls/DateParts.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "office/Schedule.h"
#include "office/ui/FrmTool_SCED.h"
#include "office/ui/FrmTool_SCED_sub.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>

using kw::spread::fpSpread;
using S = FrmTool_SCED_sub::Col;

namespace {
struct Schedule : ScheduleFixture {
    QString lastBox() { return env.boxes().count() ? env.boxes().last().text : QString(); }
    long count(const QString& where = QString())
    {
        return GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules") + where).toLongLong();
    }
    // The day editor opened for a new entry on 15 June 2024, shown and active, so keys reach it.
    void showNewEntry(FrmTool_SCED_sub& d)
    {
        d.setDate(QDate(2024, 6, 15), true);
        d.show();
        QApplication::setActiveWindow(&d);
        pump();
    }
};

// The entry cell of a date in the shown month.
QString entryCell(FrmTool_SCED& w, const QDate& d)
{
    const int n = int(w.layout().first().daysTo(d));
    return w.spList->cellText(n % 7 + 1, n / 7 * 2 + 2);
}

// The calendar deletes itself when closed, as in the running program.
void closeCalendar(FrmTool_SCED* w)
{
    QPointer<FrmTool_SCED> alive(w);
    w->close();
    pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}
} // namespace

TEST_F(Schedule, CalendarLaysOutTheMonthWithItsEntries)
{
    add("2024-06-15", "09:30", "회의", 0);
    add("2024-06-15", "", "점심 약속", 0, true);       // done: hidden by the filter
    add("2024-01-31", "", "월말 마감", 1);              // monthly: on the 30th in June
    add("2023-06-03", "", "창립 기념일", 2);            // yearly
    add("2024-05-27", "", "지난달 일정", 0);             // a grey day of May
    add("2024-07-05", "", "다음달 정산", 0);
    add("2024-06-20", "", "두 줄\r\n메모", 0);
    FrmTool_SCED w;
    EXPECT_EQ(w.txtYear->text(), QStringLiteral("2024"));
    EXPECT_EQ(w.cmbMonth->currentText(), QStringLiteral("06"));
    const fpSpread& g = *w.spList;
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("26"));   // 26 May in grey, Sunday of week 1
    EXPECT_EQ(g.cellText(7, 1), QStringLiteral("1"));
    EXPECT_EQ(g.cellText(7, 5), QStringLiteral("15   [오늘]"));
    EXPECT_FALSE(g.isRowHidden(11));
    EXPECT_EQ(g.activeCol(), 7);   // today's entry cell
    EXPECT_EQ(g.activeRow(), 6);
    EXPECT_EQ(entryCell(w, QDate(2024, 6, 15)), QStringLiteral("-09:30 회의\r\n"));
    EXPECT_EQ(entryCell(w, QDate(2024, 6, 30)), QStringLiteral("-월말 마감\r\n"));
    EXPECT_EQ(entryCell(w, QDate(2024, 6, 3)), QStringLiteral("-창립 기념일\r\n"));
    EXPECT_EQ(entryCell(w, QDate(2024, 5, 27)), QStringLiteral("-지난달 일정\r\n"));
    EXPECT_EQ(entryCell(w, QDate(2024, 7, 5)), QStringLiteral("-다음달 정산\r\n"));
    EXPECT_EQ(entryCell(w, QDate(2024, 5, 31)), QString());   // repeats never in grey days
    EXPECT_EQ(entryCell(w, QDate(2024, 6, 20)), QStringLiteral("+두 줄\r\n"));
    w.chkhide->click();   // not visible: no redraw yet
    w.DrawCalendar(2024, 6);
    // Within a day: an entry without time before timed ones.
    EXPECT_EQ(entryCell(w, QDate(2024, 6, 15)), QStringLiteral("-점심 약속\r\n-09:30 회의\r\n"));
    EXPECT_EQ(w.CellToDate(1, 1), QDate(2024, 5, 26));
    EXPECT_EQ(w.CellToDate(7, 12), QDate(2024, 7, 6));

    // February 2015: five weeks, no grey day before the 1st; today is not marked there.
    w.txtYear->setText(QStringLiteral("2015"));
    w.cmbMonth->setCurrentIndex(1);
    EXPECT_TRUE(g.isRowHidden(11));
    EXPECT_TRUE(g.isRowHidden(12));
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(g.cellText(7, 9), QStringLiteral("7"));     // 1 to 7 March in week 5
    EXPECT_EQ(g.cellText(7, 11), QStringLiteral("14"));   // the hidden sixth week
    EXPECT_EQ(entryCell(w, QDate(2015, 2, 28)), QStringLiteral("-월말 마감\r\n"));
    w.btnMoveMonth_Click(0);
    EXPECT_EQ(w.cmbMonth->currentText(), QStringLiteral("01"));
    w.btnMoveMonth_Click(0);
    EXPECT_EQ(w.txtYear->text(), QStringLiteral("2014"));
    EXPECT_EQ(w.cmbMonth->currentText(), QStringLiteral("12"));
    w.btnToday_Click();
    EXPECT_EQ(w.txtYear->text(), QStringLiteral("2024"));
    EXPECT_FALSE(g.isRowHidden(11));

    EXPECT_EQ(FrmTool_SCED::ClockText(QDateTime(QDate(2024, 6, 15), QTime(15, 4, 5))), QStringLiteral("2024.06.15(토) 오후 03:04:05"));
}

TEST_F(Schedule, DayDeleteAsksAndSaysWhenRepeatsGoEverywhere)
{
    add("2024-06-15", "", "회의", 0);
    add("2024-06-15", "", "매달 보고", 1);
    add("2024-01-10", "", "월례", 1);
    add("2024-03-15", "", "보험료", 1);   // falls on the 15th, entered on another day
    FrmTool_SCED& w = *new FrmTool_SCED;
    w.show();
    pump();
    w.spList->setActiveCell(7, 6);   // the 15th
    env.boxes().queue(kw::ui::vbYes);
    w.btnRecDel_Click();
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("2024년 06월 15일의 전체 스케줄을 삭제하시겠습니까?")));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("반복 스케줄 1건")));
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    EXPECT_EQ(count(), 2);
    // The cell shows what still falls on the day.
    EXPECT_EQ(w.spList->cellText(7, 6), QStringLiteral("-보험료\r\n"));
    w.spList->setCursor(7, 6);
    EXPECT_EQ(w.spList->backColor(), kw::spread::rgb(255, 255, 192));
    EXPECT_EQ(w.spList->activeCol(), 7);
    EXPECT_EQ(w.spList->activeRow(), 6);

    // A day showing only a repeat entered on another day: nothing to delete.
    w.spList->setActiveCell(2, 6);   // the 10th
    env.boxes().queue(kw::ui::vbYes);
    w.btnRecDel_Click();
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("자료를 삭제 할 수 없습니다.")));
    w.spList->setActiveCell(2, 4);   // the 3rd: empty
    w.btnRecDel_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("2024년 06월 03일에 등록된 스케줄이 없습니다."));
    EXPECT_EQ(count(), 2);
    closeCalendar(&w);
}

TEST_F(Schedule, DayEditorAddsEditsMarksDoneAndDeletesByKeyboard)
{
    const long monthly = add("2024-01-15", "", "월례 보고", 1);
    add("2024-06-15", "14:00", "거래처", 0);
    FrmTool_SCED& cal = *new FrmTool_SCED;
    cal.show();
    QApplication::setActiveWindow(&cal);
    pump();

    // Enter on today's cell opens the editor ready for a new entry.
    onModal<FrmTool_SCED_sub>([](FrmTool_SCED_sub* d) { return d->isVisible(); }, [this, monthly](FrmTool_SCED_sub* d) {
        QApplication::setActiveWindow(d);   // keys go to the editor, not to the calendar behind it
        EXPECT_TRUE(d->windowTitle().endsWith(QStringLiteral("( 2024-06-15 토 )")));
        ASSERT_EQ(d->spList->maxRows(), 2);
        EXPECT_EQ(d->spList->cellText(S::colTime, 1), QStringLiteral("14:00"));
        EXPECT_EQ(d->spList->cellText(S::colKind, 2), QStringLiteral("매월"));
        EXPECT_EQ(d->entrySeq(), 0);
        EXPECT_TRUE(d->txtMemo->isEnabled());
        EXPECT_TRUE(d->txtMemo->toPlainText().isEmpty());
        // A new entry without time, typed and saved with F2.
        d->txtMemo->setFocus();
        for (QChar c : QStringLiteral("O'Neil 전화")) {
            QTest::sendKeyEvent(QTest::Press, d->txtMemo, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, d->txtMemo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        d->chkDate->setChecked(false);
        QTest::keyClick(d->txtMemo, Qt::Key_F2);
        EXPECT_EQ(count(QStringLiteral(" WHERE `note` = 'O''Neil 전화' AND stime = ''")), 1);
        ASSERT_EQ(d->spList->maxRows(), 3);
        EXPECT_EQ(d->spList->cellText(S::colNote, 3), QStringLiteral("O'Neil 전화"));
        EXPECT_EQ(d->entrySeq(), 0);   // ready for the next one
        // The monthly entry: picked in the list, changed and saved with the shown day's date.
        d->spList->setActiveCell(S::colNote, 2);
        d->LoadEntryRow(2);
        EXPECT_EQ(d->entrySeq(), monthly);
        d->chkDate->setChecked(true);
        d->TxtTime[0]->setText(QStringLiteral("23"));
        d->UpDown1[0]->UpClick();
        EXPECT_EQ(d->TxtTime[0]->text(), QStringLiteral("00"));
        d->TxtTime[1]->setText(QStringLiteral("00"));
        d->UpDown1[1]->DownClick();
        EXPECT_EQ(d->TxtTime[1]->text(), QStringLiteral("59"));
        d->TxtTime[0]->setText(QStringLiteral("7"));
        QFocusEvent leave(QEvent::FocusOut);   // leaving the hour box formats it
        QApplication::sendEvent(d->TxtTime[0], &leave);
        EXPECT_EQ(d->TxtTime[0]->text(), QStringLiteral("07"));
        d->btnSave->click();
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT sdate || ' ' || stime FROM schedules WHERE seq = %1").arg(monthly)).toString(),
                  QStringLiteral("2024-06-15 07:59"));
        // Done mark by the box of row 1.
        const long first = d->spList->cellText(S::colSeq, 1).toLong();
        d->spList->setActiveCell(S::colDone, 1);
        d->spList->setFocus();
        QTest::keyClick(d->spList->view(), Qt::Key_Space);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT hidden FROM schedules WHERE seq = %1").arg(first)).toInt(), 1);
        // F4 on a new entry deletes nothing; on a listed entry it deletes after the question.
        d->btnNew_Click();
        env.boxes().queue(kw::ui::vbYes);
        QTest::keyClick(d, Qt::Key_F4);
        EXPECT_TRUE(lastBox().startsWith(QStringLiteral("자료를 삭제 할 수 없습니다.")));
        d->spList->setActiveCell(S::colNote, 3);
        d->LoadEntryRow(3);
        env.boxes().queue(kw::ui::vbYes);
        QTest::keyClick(d, Qt::Key_F4);
        EXPECT_EQ(count(QStringLiteral(" WHERE `note` = 'O''Neil 전화'")), 0);
        EXPECT_EQ(d->spList->maxRows(), 2);
        d->btnClose->click();
    });
    cal.spList->setFocus();
    QTest::keyClick(cal.spList->view(), Qt::Key_Return);
    pump();
    EXPECT_TRUE(g_bScheduleChanged);
    // The calendar redrew: the done entry is hidden, the moved monthly entry shows with its time.
    EXPECT_EQ(entryCell(cal, QDate(2024, 6, 15)), QStringLiteral("-07:59 월례 보고\r\n"));
    closeCalendar(&cal);
}

// The save makes the time two digits itself: the clerk types into a time box and saves with F2 or
// a click without leaving the box first.
TEST_F(Schedule, DayEditorSaveStoresTheTimeAsTwoDigitsWithoutLeavingTheBox)
{
    const struct {
        const char* hour;
        const char* minute;
        int box;       // the box typed last, which keeps the focus
        bool byF2;     // F2 in that box, else a click on 저장
        const char* stored;
    } cases[] = {
        {"7", "17", 0, true, "07:17"},
        {"", "17", 0, true, "00:17"},
        {"9", "5", 1, false, "09:05"},
        {"12", "", 1, false, "12:00"},
        {"", "", 1, true, "00:00"},
    };
    FrmTool_SCED_sub d;
    showNewEntry(d);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString note = QStringLiteral("시각 %1").arg(++n);
        d.btnNew_Click();
        d.txtMemo->setPlainText(note);
        d.chkDate->setChecked(true);
        for (int i = 0; i < 2; ++i) {
            QLineEdit* box = d.TxtTime[i == 0 ? 1 - c.box : c.box];
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QString::fromLatin1(box == d.TxtTime[0] ? c.hour : c.minute));
        }
        QLineEdit* last = d.TxtTime[c.box];
        ASSERT_TRUE(last->hasFocus());
        if (c.byF2)
            QTest::keyClick(last, Qt::Key_F2);
        else
            QTest::mouseClick(d.btnSave, Qt::LeftButton);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT stime FROM schedules WHERE `note` = '%1'").arg(note)).toString(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(d.TxtTime[0]->text() + QStringLiteral(":") + d.TxtTime[1]->text(), QString::fromLatin1(c.stored));
    }
    // The day's entries list in the order of their times.
    d.RefreshSheet();
    QStringList times;
    for (int r = 1; r <= d.spList->maxRows(); ++r) times << d.spList->cellText(S::colTime, r);
    EXPECT_EQ(times, (QStringList{"00:00", "00:17", "07:17", "09:05", "12:00"}));
}

// An hour above 23 or a minute above 59 is refused with a message and the focus back in its box,
// whether the clerk leaves the box or saves from it; nothing is stored until the time is one.
TEST_F(Schedule, DayEditorRefusesATimeThatIsNoTimeOfDay)
{
    FrmTool_SCED_sub d;
    showNewEntry(d);
    d.btnNew_Click();
    d.txtMemo->setPlainText(QStringLiteral("시각 확인"));
    d.chkDate->setChecked(true);
    const struct {
        int box;
        const char* typed;
        bool save;   // F2 in the box, else Tab out of it
        const char* message;
    } cases[] = {
        {0, "7:5", false, "시간은 00부터 23까지 입력하세요."},
        {0, "24", true, "시간은 00부터 23까지 입력하세요."},
        {1, "60", false, "분은 00부터 59까지 입력하세요."},
        {1, "75", true, "분은 00부터 59까지 입력하세요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* other = d.TxtTime[1 - c.box];
        other->setText(QStringLiteral("05"));
        QLineEdit* box = d.TxtTime[c.box];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        const int before = env.boxes().count();
        if (c.save) QTest::keyClick(box, Qt::Key_F2);
        else QTest::keyClick(box, Qt::Key_Tab);
        pump();
        ASSERT_EQ(env.boxes().count(), before + 1);
        EXPECT_EQ(lastBox(), QString::fromUtf8(c.message));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(count(), 0);
    }
    // Mended, the same entry is stored with its time.
    d.TxtTime[0]->setText(QStringLiteral("07"));
    d.TxtTime[1]->setText(QStringLiteral("05"));
    QTest::keyClick(d.TxtTime[1], Qt::Key_F2);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT stime FROM schedules")).toString(), QStringLiteral("07:05"));
}

TEST_F(Schedule, DayEditorListsTheRepeatsThatFallOnItsDay)
{
    const long monthEnd = add("2024-01-31", "", "말일", 1);
    const long leapDay = add("2020-02-29", "", "윤일", 2);
    FrmTool_SCED_sub d;
    d.setDate(QDate(2024, 6, 30), false);   // the 31st's entry falls on the last day of June
    ASSERT_EQ(d.spList->maxRows(), 1);
    EXPECT_EQ(d.entrySeq(), monthEnd);
    d.setDate(QDate(2024, 6, 29), false);
    EXPECT_EQ(d.spList->maxRows(), 0);
    d.setDate(QDate(2024, 7, 31), false);
    EXPECT_EQ(d.spList->maxRows(), 1);
    EXPECT_EQ(d.entrySeq(), monthEnd);
    EXPECT_FALSE(d.txtMemo->isEnabled());   // opened without a new entry: the note is greyed
    d.DTPicker1->setDate(QDate(2024, 2, 29));
    ASSERT_EQ(d.spList->maxRows(), 2);   // monthly entries before yearly ones
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("말일"));
    EXPECT_EQ(d.spList->cellText(S::colSeq, 2).toLong(), leapDay);
    d.DTPicker1->setDate(QDate(2025, 2, 28));
    EXPECT_EQ(d.spList->maxRows(), 2);
    d.btnNew_Click();
    d.btnSave_Click();
    EXPECT_EQ(lastBox(), QStringLiteral("내용이 입력되지 않았습니다."));
}

// An entry the calendar draws on a month's last day in place of a day the month lacks is listed
// in that day's editor, opened by a double click on the cell, and is marked done there.
TEST_F(Schedule, EntryDrawnOnAMonthEndIsListedAndMarkedDoneInItsDayEditor)
{
    const struct {
        const char* today;
        const char* sdate;
        int cyclic;
        const char* shownOn;
    } cases[] = {
        {"2024-06-15", "2024-01-31", 1, "2024-06-30"},
        {"2026-02-10", "2024-02-29", 2, "2026-02-28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownOn);
        env.setNow(QDateTime(QDate::fromString(QString::fromLatin1(c.today), Qt::ISODate), QTime(9, 0)));
        const long seq = add(c.sdate, "", "마감 확인", c.cyclic);
        const QDate day = QDate::fromString(QString::fromLatin1(c.shownOn), Qt::ISODate);
        FrmTool_SCED& cal = *new FrmTool_SCED;
        cal.show();
        QApplication::setActiveWindow(&cal);
        pump();
        ASSERT_EQ(entryCell(cal, day), QStringLiteral("-마감 확인\r\n"));

        int listed = -1;
        onModal<FrmTool_SCED_sub>([](FrmTool_SCED_sub* d) { return d->isVisible(); }, [&](FrmTool_SCED_sub* d) {
            QApplication::setActiveWindow(d);
            listed = d->spList->maxRows();
            if (listed == 1 && d->spList->cellText(S::colSeq, 1).toLong() == seq) {
                // The done box of the entry's row, ticked with Space.
                d->spList->setActiveCell(S::colDone, 1);
                d->spList->setFocus();
                QTest::keyClick(d->spList->view(), Qt::Key_Space);
                pump();
                // Its note changed there and saved: it still repeats on its own day.
                const QRect note = d->spList->cellRect(S::colNote, 1);
                QWidget* list = d->spList->view()->viewport();
                QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->mapFrom(d->spList, note.center()));
                pump();
                EXPECT_EQ(d->entrySeq(), seq);
                d->txtMemo->setFocus();
                d->txtMemo->moveCursor(QTextCursor::End);
                typeText(QStringLiteral("!"));
                QTest::keyClick(d->txtMemo, Qt::Key_F2);
                pump();
            }
            d->btnClose->click();
        });
        const int n = int(cal.layout().first().daysTo(day));
        const QRect cell = cal.spList->cellRect(n % 7 + 1, n / 7 * 2 + 2);
        QWidget* port = cal.spList->view()->viewport();
        QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, port->mapFrom(cal.spList, cell.center()));
        pump();
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT hidden || ' ' || sdate || ' ' || `note` FROM schedules WHERE seq = %1").arg(seq)).toString(),
                  QStringLiteral("1 %1 마감 확인!").arg(QString::fromLatin1(c.sdate)));
        EXPECT_EQ(entryCell(cal, day), QString());   // done: hidden by the filter after the redraw
        closeCalendar(&cal);
        ExecuteSQL(QStringLiteral("DELETE FROM schedules"));
    }
}

// A save with several faults says one thing: the first fault in the form's order (the time above
// the note), with the focus on its field; the next save says the next one.
TEST_F(Schedule, DayEditorSaveShowsOneMessageAtATime)
{
    FrmTool_SCED_sub d;
    showNewEntry(d);
    d.chkDate->setChecked(true);
    QLineEdit* hour = d.TxtTime[0];
    hour->setFocus();
    hour->selectAll();
    QTest::keyClicks(hour, QStringLiteral("25"));
    int before = env.boxes().count();
    QTest::keyClick(hour, Qt::Key_F2);
    pump();
    ASSERT_EQ(env.boxes().count(), before + 1);
    EXPECT_EQ(lastBox(), QStringLiteral("시간은 00부터 23까지 입력하세요."));
    EXPECT_TRUE(hour->hasFocus());

    QTest::keyClicks(hour, QStringLiteral("10"));
    before = env.boxes().count();
    QTest::keyClick(hour, Qt::Key_F2);
    pump();
    ASSERT_EQ(env.boxes().count(), before + 1);
    EXPECT_EQ(lastBox(), QStringLiteral("내용이 입력되지 않았습니다."));
    EXPECT_TRUE(d.txtMemo->hasFocus());
    EXPECT_EQ(count(), 0);
}

// Tab walks the editor in the order the fields stand on the screen.
TEST_F(Schedule, DayEditorTabFollowsTheScreen)
{
    FrmTool_SCED_sub d;
    showNewEntry(d);
    d.chkDate->setChecked(true);
    d.chkDate->setFocus();
    QStringList walk;
    for (int i = 0; i < 6; ++i) {
        QWidget* f = QApplication::focusWidget();
        walk << (f ? f->objectName() : QStringLiteral("-"));
        QTest::keyClick(f, Qt::Key_Tab);
        pump();
    }
    EXPECT_EQ(walk.join(u' '), QStringLiteral("chkDate TxtTime_0 TxtTime_1 txtMemo optCycle_0 DTPicker1"));
    // The buttons come after the list.
    d.spList->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.btnSave);   // 신규 and 삭제 are off while a new entry is written
}

// Alt with the letter of a greyed button presses nothing and types nothing: right after a save
// 신규(&N) is off, and the note the clerk types next is stored as typed.
TEST_F(Schedule, DayEditorAltLetterOfAGreyedButtonTypesNothing)
{
    FrmTool_SCED_sub d;
    showNewEntry(d);
    ASSERT_TRUE(d.txtMemo->hasFocus());
    typeText(QStringLiteral("주간회의"));
    QTest::keyClick(d.txtMemo, Qt::Key_F2);
    pump();
    ASSERT_FALSE(d.btnNew->isEnabled());
    ASSERT_TRUE(d.txtMemo->hasFocus());
    QTest::keyClick(d.txtMemo, Qt::Key_N, Qt::AltModifier);
    pump();
    EXPECT_EQ(d.txtMemo->toPlainText(), QString());
    typeText(QStringLiteral("월례회의"));
    QTest::keyClick(d.txtMemo, Qt::Key_F2);
    pump();
    EXPECT_EQ(count(QStringLiteral(" WHERE `note` = '월례회의'")), 1);
    EXPECT_EQ(count(), 2);
}

// Closing the day editor with typing not saved asks first: a note typed for a new entry, then 닫기
// (clicked or Alt+C) or Esc. 아니요 keeps the note and the caret in it; 예 closes and stores nothing. A listed
// entry whose repeat kind was changed asks the same; fields as stored, or just saved, close at once.
TEST_F(Schedule, DayEditorAsksBeforeAClosingDropsTyping)
{
    const QString question = QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?");
    add("2024-06-15", "", "회의", 0);
    FrmTool_SCED& cal = *new FrmTool_SCED;
    cal.show();
    QApplication::setActiveWindow(&cal);
    pump();

    // Enter on today's cell: a new entry, its note typed.
    bool closedAtLast = false;
    onModal<FrmTool_SCED_sub>([](FrmTool_SCED_sub* d) { return d->isVisible() && d->txtMemo->hasFocus(); }, [&](FrmTool_SCED_sub* d) {
        QApplication::setActiveWindow(d);
        typeText(QStringLiteral("거래처 방문"));
        kwtest::expectEachCloseAsks(env.boxes(), d, d->txtMemo, d->btnClose, question, [d] {
            EXPECT_EQ(d->txtMemo->toPlainText(), QStringLiteral("거래처 방문"));
            EXPECT_TRUE(d->txtMemo->hasFocus());
        });
        typeText(QStringLiteral("!"));
        EXPECT_EQ(d->txtMemo->toPlainText(), QStringLiteral("거래처 방문!"));
        env.boxes().queue(kw::ui::vbYes);
        QTest::keyClick(d->txtMemo, Qt::Key_Escape);
        pump();
        closedAtLast = !d->isVisible();
    });
    cal.spList->setFocus();
    QTest::keyClick(cal.spList->view(), Qt::Key_Return);
    pump();
    EXPECT_TRUE(closedAtLast);
    EXPECT_EQ(count(), 1);   // nothing stored

    // 목록 on the same day: the listed entry's repeat kind changed asks; as stored, and after a
    // save, 닫기 closes without a question.
    int boxesWhenClosed = -1;
    onModal<FrmTool_SCED_sub>([](FrmTool_SCED_sub* d) { return d->isVisible(); }, [&](FrmTool_SCED_sub* d) {
        QApplication::setActiveWindow(d);
        ASSERT_GT(d->entrySeq(), 0);
        d->optCycle[1]->setFocus();
        QTest::keyClick(d->optCycle[1], Qt::Key_Space);
        ASSERT_TRUE(d->optCycle[1]->isChecked());
        int before = env.boxes().count();
        env.boxes().queue(kw::ui::vbNo);
        QTest::keyClick(d->optCycle[1], Qt::Key_C, Qt::AltModifier);
        kwtest::waitForKeyClicks();
        pump();
        EXPECT_EQ(env.boxes().count(), before + 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->optCycle[1]->hasFocus());
        QTest::keyClick(d->optCycle[1], Qt::Key_F2);
        pump();
        EXPECT_EQ(count(QStringLiteral(" WHERE cyclic = 1")), 1);
        boxesWhenClosed = env.boxes().count();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        kwtest::waitForKeyClicks();
        pump();
        if (d->isVisible()) d->done(QDialog::Rejected);
    });
    QTest::mouseClick(cal.btnList, Qt::LeftButton);
    pump();
    EXPECT_EQ(env.boxes().count(), boxesWhenClosed);   // closed without a question
    closeCalendar(&cal);
}

// A move away from typing not saved asks first, one question, as a close does: a note typed for a
// new entry, then a click on another row of the day's list, Down in the list, 신규 on a listed entry
// changed, or another 검색일 typed, picked by keys or clicked in the box's calendar. 아니요 leaves the
// note, the list and the day as they were and the keys back in the note at the caret; 예 drops the
// typing and makes the move, storing nothing. Browsing the calendar and leaving it with Esc asks
// nothing.
TEST_F(Schedule, DayEditorAsksBeforeAMoveDropsTyping)
{
    const QString prefix = QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n");
    const QString otherRow = prefix + QStringLiteral("다른 일정을 불러오시겠습니까?");
    const QString otherDay = prefix + QStringLiteral("검색일을 바꾸시겠습니까?");
    const long meeting = add("2024-06-15", "09:00", "회의", 0);
    const long lunch = add("2024-06-15", "12:00", "점심", 0);
    add("2024-06-16", "", "출장", 0);
    FrmTool_SCED_sub d;
    showNewEntry(d);
    ASSERT_TRUE(d.txtMemo->hasFocus());
    ASSERT_EQ(d.spList->maxRows(), 2);
    const int activeRow = d.spList->activeRow();
    typeText(QStringLiteral("visit abc"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(d.txtMemo, Qt::Key_Left);   // the caret before "abc"
    // The date box's calendar, opened by a click on the box's arrow: its grid of days.
    const auto openCalendar = [&]() -> QTableView* {
        d.DTPicker1->setFocus();
        QTest::mouseClick(d.DTPicker1, Qt::LeftButton, Qt::NoModifier, QPoint(d.DTPicker1->width() - 6, d.DTPicker1->height() / 2));
        pump();
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup->findChild<QTableView*>() : nullptr;
    };
    const auto dayCell = [](QTableView* days, int day) {
        const QAbstractItemModel* m = days->model();
        for (int r = 1; r < m->rowCount(); ++r)   // row 0 holds the weekday names
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toInt() == day) return m->index(r, c);
        return QModelIndex();
    };
    const auto clickRow = [&](int row) {
        const QRect r = d.spList->cellRect(S::colNote, row);
        ASSERT_FALSE(r.isNull());
        QWidget* vp = d.spList->view()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFrom(d.spList, r.center()));
        pump();
    };
    // After each 아니요: one question with 아니요 preselected; the note, the caret, the row and the day
    // as they were; the keys in the note.
    const auto askedAndKept = [&](int before, const QString& question, const QString& note, int caret) {
        ASSERT_EQ(env.boxes().count(), before + 1);
        EXPECT_EQ(env.boxes().last().text, question);
        EXPECT_EQ(env.boxes().last().defaultButton, 2);
        EXPECT_EQ(d.txtMemo->toPlainText(), note);
        EXPECT_TRUE(d.txtMemo->hasFocus());
        EXPECT_EQ(d.txtMemo->textCursor().position(), caret);
        EXPECT_EQ(d.spList->activeRow(), activeRow);
        EXPECT_EQ(d.DTPicker1->date(), QDate(2024, 6, 15));
        EXPECT_EQ(d.spList->maxRows(), 2);
        EXPECT_EQ(count(), 3);
    };

    struct Move {
        const char* name;
        std::function<void()> act;
        QString question;
    };
    const Move moves[] = {
        {"a click on another row", [&] { clickRow(2); }, otherRow},
        {"Down in the list", [&] { d.spList->setFocus(); pump(); QTest::keyClick(d.spList->view(), Qt::Key_Down); pump(); }, otherRow},
        {"a day typed", [&] {
             d.DTPicker1->setFocus();
             d.DTPicker1->setSelectedSection(QDateTimeEdit::DaySection);
             QTest::keyClicks(d.DTPicker1, QStringLiteral("16"));
             QTest::keyClick(d.DTPicker1, Qt::Key_Return);
             pump();
         }, otherDay},
        {"a day picked", [&] {
             QTableView* days = openCalendar();
             ASSERT_NE(days, nullptr);
             QTest::keyClick(days, Qt::Key_Right);
             QTest::keyClick(days, Qt::Key_Return);
             pump();
         }, otherDay},
        // The click selects the day and then picks it: one question all the same.
        {"a day clicked in the calendar", [&] {
             QTableView* days = openCalendar();
             ASSERT_NE(days, nullptr);
             const QModelIndex day16 = dayCell(days, 16);
             ASSERT_TRUE(day16.isValid());
             QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, days->visualRect(day16).center());
             pump();
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
         }, otherDay},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        d.txtMemo->setFocus();
        pump();
        const int before = env.boxes().count();
        env.boxes().queue(kw::ui::vbNo);
        m.act();
        askedAndKept(before, m.question, QStringLiteral("visit abc"), 6);
        EXPECT_EQ(d.entrySeq(), 0);
    }
    // Browsing the calendar over a day with entries and leaving it with Esc chooses no day: nothing
    // is asked and the day stays.
    {
        d.txtMemo->setFocus();
        pump();
        const int before = env.boxes().count();
        QTableView* days = openCalendar();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Escape);
        pump();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(env.boxes().count(), before) << lastBox().toStdString();
        EXPECT_EQ(d.DTPicker1->date(), QDate(2024, 6, 15));
        EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("visit abc"));
        d.txtMemo->setFocus();
        pump();
    }
    // The keys are back at the caret: typing goes on there.
    typeText(QStringLiteral("x"));
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("visit xabc"));

    // 예 to a click on another row: the row's entry is shown, the typing gone, nothing stored.
    int before = env.boxes().count();
    env.boxes().queue(kw::ui::vbYes);
    clickRow(2);
    ASSERT_EQ(env.boxes().count(), before + 1);
    EXPECT_EQ(env.boxes().last().text, otherRow);
    EXPECT_EQ(d.spList->activeRow(), 2);
    EXPECT_EQ(d.entrySeq(), lunch);
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("점심"));
    EXPECT_EQ(count(), 3);

    // A listed entry's note changed: another row and 신규 ask too; 아니요 keeps the change.
    clickRow(1);   // nothing typed: the row loads without a question
    ASSERT_EQ(d.entrySeq(), meeting);
    EXPECT_EQ(env.boxes().count(), before + 1);
    d.txtMemo->setFocus();
    d.txtMemo->moveCursor(QTextCursor::End);
    typeText(QStringLiteral("!"));
    before = env.boxes().count();
    env.boxes().queue(kw::ui::vbNo);
    clickRow(2);
    ASSERT_EQ(env.boxes().count(), before + 1);
    EXPECT_EQ(d.entrySeq(), meeting);
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("회의!"));
    EXPECT_TRUE(d.txtMemo->hasFocus());
    env.boxes().queue(kw::ui::vbNo);
    QTest::mouseClick(d.btnNew, Qt::LeftButton);
    pump();
    ASSERT_EQ(env.boxes().count(), before + 2);
    EXPECT_EQ(env.boxes().last().text, prefix + QStringLiteral("새 일정을 입력하시겠습니까?"));
    EXPECT_EQ(d.entrySeq(), meeting);
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("회의!"));

    // 예 to another day clicked in the calendar: the new day's list and its first entry, the change
    // not stored.
    env.boxes().queue(kw::ui::vbYes);
    QTableView* days = openCalendar();
    ASSERT_NE(days, nullptr);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, days->visualRect(dayCell(days, 16)).center());
    pump();
    ASSERT_EQ(env.boxes().count(), before + 3);
    EXPECT_EQ(env.boxes().last().text, otherDay);
    EXPECT_EQ(d.DTPicker1->date(), QDate(2024, 6, 16));
    ASSERT_EQ(d.spList->maxRows(), 1);
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("출장"));
    EXPECT_EQ(count(QStringLiteral(" WHERE `note` = '회의'")), 1);
    EXPECT_EQ(count(), 3);
    d.done(QDialog::Rejected);
}

// A day with no entry keeps the fields: a note typed and then another 검색일 chosen (typed or
// picked) with nothing on that day asks nothing, since nothing is dropped; the note stays and F2
// stores it on the new day, once. A day with an entry still asks.
TEST_F(Schedule, DayEditorMovesANoteToAnEmptyDayWithoutAQuestion)
{
    add("2024-06-15", "09:00", "회의", 0);
    add("2024-06-18", "", "출장", 0);
    FrmTool_SCED_sub d;
    showNewEntry(d);
    typeText(QStringLiteral("visit"));
    const auto typeDay = [&](const QString& day) {
        d.DTPicker1->setFocus();
        d.DTPicker1->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(d.DTPicker1, day);
        QTest::keyClick(d.DTPicker1, Qt::Key_Return);
        pump();
    };
    const int before = env.boxes().count();
    typeDay(QStringLiteral("17"));
    EXPECT_EQ(env.boxes().count(), before) << lastBox().toStdString();
    EXPECT_EQ(d.DTPicker1->date(), QDate(2024, 6, 17));
    EXPECT_EQ(d.spList->maxRows(), 0);
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("visit"));

    // Another day with an entry would replace the note: the question comes, 아니요 keeps the day.
    env.boxes().queue(kw::ui::vbNo);
    d.DTPicker1->setDate(QDate(2024, 6, 18));   // as the box's calendar sets it
    pump();
    ASSERT_EQ(env.boxes().count(), before + 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n검색일을 바꾸시겠습니까?"));
    EXPECT_EQ(d.DTPicker1->date(), QDate(2024, 6, 17));
    EXPECT_EQ(d.txtMemo->toPlainText(), QStringLiteral("visit"));

    QTest::keyClick(&d, Qt::Key_F2);
    pump();
    EXPECT_EQ(count(QStringLiteral(" WHERE sdate = '2024-06-17' AND `note` = 'visit'")), 1);
    EXPECT_EQ(count(), 3);
    d.done(QDialog::Rejected);
}

// F2 saves and F4 deletes from every control of the day editor, the list and the time boxes
// included: a new entry without a note is refused by the save's message, and F4 on it asks the
// delete question.
TEST_F(Schedule, DayEditorKeysWorkFromEveryControl)
{
    add("2024-06-15", "09:00", "meeting", 0);
    FrmTool_SCED_sub d;
    showNewEntry(d);
    d.chkDate->setChecked(true);   // the time boxes take the focus
    for (const auto& [key, says] : {std::pair{Qt::Key_F2, "내용이 입력되지 않았습니다."},
                                    std::pair{Qt::Key_F4, "선택된 자료를 정말로 삭제 하시겠습니까?"}}) {
        SCOPED_TRACE(says);
        const QStringList kept = kwtest::controlsKeepingKey(&d, key, [&] {
            const bool told = env.boxes().count() > 0 && env.boxes().shown().first().text == QString::fromUtf8(says);
            env.boxes().clear();
            return told;
        });
        EXPECT_TRUE(kept.isEmpty()) << kept.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_EQ(count(), 1);
}
