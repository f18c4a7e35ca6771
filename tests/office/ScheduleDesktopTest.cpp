// The schedule inside the main window on a desktop with a window manager, typed at with real keys:
// closing the day editor with a note typed asks once, and 아니요 leaves the keys in the note.
#include "DesktopScript.h"
#include "MainWindowWith.h"
#include "OfficeFixtures.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/modFrmCtrl.h"
#include "office/ui/FrmTool_SCED.h"
#include "controls/DateParts.h"
#include "office/ui/FrmTool_SCED_sub.h"
#include "office/ui/Install.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMain.h"
#include <QMdiArea>
#include <QMessageBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using kwtest::DesktopScript;

namespace {

// Closes the windows over the main window and the main window itself, as a test's last step.
void closeTheMainWindow(frmMain* main)
{
    main->mdiArea()->closeAllSubWindows();
    pump();
    delete main;
    pump();
    kw::ui::setMainWindowFactory({});
}

} // namespace

// Enter on today's cell opens the day editor for a new entry; a note typed, then 닫기 (Alt+C) and
// Alt+F4 each ask "저장하지 않은 입력 내용은 없어집니다. 창을 닫으시겠습니까?" once, and 아니요 leaves the
// caret in the note, where the next keys go on typing. Esc asks the same, 예 closes the editor
// without storing and the keys go to the calendar.
TEST_F(ScheduleFixture, ClosingTheDayEditorWithANoteTypedAsksOnce)
{
    kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    frmMain* main = nullptr;
    auto* cal = OpenFromMenu<FrmTool_SCED>(main, kw::office::install, QStringLiteral("mnuSchedule"));
    ASSERT_NE(cal, nullptr);

    const auto noteHolds = [](const QString& text) {
        return [text] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->txtMemo->hasFocus() && d->txtMemo->toPlainText() == text;
        };
    };
    const auto hourHolds = [](const QString& text) {
        return [text] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->TxtTime[0]->hasFocus() && d->TxtTime[0]->text() == text;
        };
    };
    const auto asked = [] { return DesktopScript::boxSays(QStringLiteral("창을 닫으시겠습니까?")); };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the calendar with the keys in it"), [cal] { return DesktopScript::keysReach(cal->spList); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the day editor with the caret in the note"), noteHolds(QString()))
        .type(QStringLiteral("visit"))
        .waitFor(QStringLiteral("the note typed"), noteHolds(QStringLiteral("visit")))
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("the question of Alt+C"), asked)
        .keys({QStringLiteral("Return")})   // 아니요 is preselected
        .waitFor(QStringLiteral("the note kept, the caret in it"), noteHolds(QStringLiteral("visit")))
        .type(QStringLiteral("s"))
        .waitFor(QStringLiteral("the note typed on"), noteHolds(QStringLiteral("visits")))
        .keys({QStringLiteral("alt+F4")})
        .waitFor(QStringLiteral("the question of Alt+F4"), asked)
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the note kept after Alt+F4"), noteHolds(QStringLiteral("visits")))
        .type(QStringLiteral("!"))
        .waitFor(QStringLiteral("the note typed on again"), noteHolds(QStringLiteral("visits!")))
        // The hour box: after 아니요 the caret is back where the clerk was typing, and an hour past 23
        // in the box when the question comes brings the question alone.
        .keys({QStringLiteral("shift+Tab")})
        .waitFor(QStringLiteral("the time mark"), [] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->chkDate->hasFocus();
        })
        .keys({QStringLiteral("space"), QStringLiteral("Tab")})
        .waitFor(QStringLiteral("the hour box"), hourHolds(QStringLiteral("15")))
        .type(QStringLiteral("2"))
        .waitFor(QStringLiteral("the hour begun"), hourHolds(QStringLiteral("2")))
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("the question of Alt+C from the hour box"), asked)
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the caret back in the hour box"), hourHolds(QStringLiteral("2")))
        .type(QStringLiteral("5"))
        .waitFor(QStringLiteral("the hour typed on"), hourHolds(QStringLiteral("25")))
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the question of Esc, no other box over it"), asked)
        .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 예
        .waitFor(QStringLiteral("the calendar with the keys in it again"), [cal] { return DesktopScript::keysReach(cal->spList); });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules")).toLongLong(), 0);
    closeTheMainWindow(main);
}

// A note typed for a new entry, then a real click on another row of the day's list: the real box
// asks "저장하지 않은 입력 내용은 없어집니다. 다른 일정을 불러오시겠습니까?" once; Enter (아니요) leaves the
// caret in the note where it was and the next keys type on there. Another 검색일 with an entry of its
// own (Up in the date box, or a day clicked in the box's calendar) asks "검색일을 바꾸시겠습니까?" once
// and 아니요 does the same. The click again answered 예 shows the row's own entry and stores nothing.
TEST_F(ScheduleFixture, MovingOffATypedNoteInTheDayEditorAsksOnce)
{
    kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    add("2024-06-15", "09:00", "meeting", 0);
    add("2024-06-15", "12:00", "lunch", 0);
    add("2025-06-15", "", "trip", 0);   // the day Up in the date box moves to lists an entry of its own
    add("2024-06-20", "", "audit", 0);  // a day with an entry to pick from the box's calendar
    frmMain* main = nullptr;
    auto* cal = OpenFromMenu<FrmTool_SCED>(main, kw::office::install, QStringLiteral("mnuSchedule"));
    ASSERT_NE(cal, nullptr);

    const auto noteHolds = [](const QString& text, int caret) {
        return [text, caret] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->txtMemo->hasFocus() && d->txtMemo->toPlainText() == text &&
                   (caret < 0 || d->txtMemo->textCursor().position() == caret);
        };
    };
    const auto hourHolds = [](const QString& text) {
        return [text] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->TxtTime[0]->hasFocus() && d->TxtTime[0]->text() == text;
        };
    };
    const auto rowCentre = [](int row) {
        return [row] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            if (!d) return QPoint();
            const QRect r = d->spList->cellRect(FrmTool_SCED_sub::colNote, row);
            return d->spList->mapToGlobal(r.center());
        };
    };
    const auto asked = [](const char* question) { return [question] { return DesktopScript::boxSays(QString::fromUtf8(question)); }; };
    // The date box's arrow, and a day of the calendar it opens.
    const auto dateArrow = [] {
        auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
        return d ? d->DTPicker1->mapToGlobal(QPoint(d->DTPicker1->width() - 6, d->DTPicker1->height() / 2)) : QPoint();
    };
    const auto calendarDays = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && popup->isVisible() ? popup->findChild<QTableView*>() : nullptr;
    };
    const auto calendarDay = [calendarDays](int day) {
        return [calendarDays, day] {
            QTableView* days = calendarDays();
            if (!days) return QPoint();
            const QAbstractItemModel* m = days->model();
            for (int r = 1; r < m->rowCount(); ++r)   // row 0 holds the weekday names
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(r, c).data().toInt() == day)
                        return days->viewport()->mapToGlobal(days->visualRect(m->index(r, c)).center());
            return QPoint();
        };
    };
    const auto dayKeptWith = [](const QString& note, int caret) {
        return [note, caret] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->DTPicker1->date() == QDate(2024, 6, 15) && d->txtMemo->hasFocus() &&
                   d->txtMemo->toPlainText() == note && d->txtMemo->textCursor().position() == caret &&
                   d->spList->maxRows() == 2;
        };
    };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the calendar with the keys in it"), [cal] { return DesktopScript::keysReach(cal->spList); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the day editor with the caret in the note"), noteHolds(QString(), 0))
        .type(QStringLiteral("visit"))
        .keys({QStringLiteral("Left"), QStringLiteral("Left")})
        .waitFor(QStringLiteral("the note typed, the caret moved back"), noteHolds(QStringLiteral("visit"), 3))
        .click(QStringLiteral("the second row of the list"), rowCentre(2))
        .waitFor(QStringLiteral("the question of the row"), asked("다른 일정을 불러오시겠습니까?"))
        .keys({QStringLiteral("Return")})   // 아니요 is preselected
        .waitFor(QStringLiteral("the note kept, the caret where it was"), noteHolds(QStringLiteral("visit"), 3))
        .type(QStringLiteral("X"))
        .waitFor(QStringLiteral("the note typed on at the caret"), noteHolds(QStringLiteral("visXit"), 4))
        .then([] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            if (d) d->DTPicker1->setFocus(Qt::TabFocusReason);
        })
        .waitFor(QStringLiteral("the keys in the date box"), [] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->DTPicker1->hasFocus();
        })
        .keys({QStringLiteral("Up")})
        .waitFor(QStringLiteral("the question of the day"), asked("검색일을 바꾸시겠습니까?"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the day back, the note kept, the caret in it"), dayKeptWith(QStringLiteral("visXit"), 4))
        // A day with an entry clicked in the box's calendar: one question; after 아니요 the keys go on
        // typing in the note (a second box would take them).
        .click(QStringLiteral("the date box's arrow"), dateArrow)
        .waitFor(QStringLiteral("the calendar open"), [calendarDays] { return calendarDays() != nullptr; })
        .click(QStringLiteral("the 20th in the calendar"), calendarDay(20))
        .waitFor(QStringLiteral("the question of the day picked"), asked("검색일을 바꾸시겠습니까?"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the day back after the pick, the note kept"), dayKeptWith(QStringLiteral("visXit"), 4))
        .type(QStringLiteral("Y"))
        .waitFor(QStringLiteral("the note typed on after the pick"), dayKeptWith(QStringLiteral("visXYit"), 5))
        .click(QStringLiteral("the second row again"), rowCentre(2))
        .waitFor(QStringLiteral("the question of the row again"), asked("다른 일정을 불러오시겠습니까?"))
        .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 예
        .waitFor(QStringLiteral("the row's own entry"), [] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            return d && d->txtMemo->toPlainText() == QStringLiteral("lunch") && d->spList->activeRow() == 2;
        })
        // An hour past 23 typed in the listed entry, then a click on the other row: the question
        // comes alone (not the hour's range message over it), and 아니요 puts the keys back in the
        // hour box.
        .then([] {
            auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
            if (d) d->TxtTime[0]->setFocus(Qt::TabFocusReason);
        })
        .waitFor(QStringLiteral("the hour box"), hourHolds(QStringLiteral("12")))
        .type(QStringLiteral("25"))
        .waitFor(QStringLiteral("the hour typed"), hourHolds(QStringLiteral("25")))
        .click(QStringLiteral("the first row"), rowCentre(1))
        .waitFor(QStringLiteral("the question of the row from the hour box"), asked("다른 일정을 불러오시겠습니까?"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the keys back in the hour box, no other box"), hourHolds(QStringLiteral("25")))
        .then([] { QTest::qWait(300); })
        .waitFor(QStringLiteral("still no other box"), hourHolds(QStringLiteral("25")))
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the question of Esc"), asked("창을 닫으시겠습니까?"))
        .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 예
        .waitFor(QStringLiteral("the calendar with the keys in it again"), [cal] { return DesktopScript::keysReach(cal->spList); });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules")).toLongLong(), 4);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules WHERE `note` LIKE 'vis%'")).toLongLong(), 0);
    closeTheMainWindow(main);
}

// F2 saves wherever the focus is in the day editor, as 저장 does: a listed entry picked with a click
// on its row (the list keeps the keys), its hour stepped with a click on the up arrow, F2: the new
// hour is stored. Then a minute typed in the minute box and F2 from there; and F4 from the list
// deletes the entry after its question.
TEST_F(ScheduleFixture, F2AndF4InTheDayEditorWorkFromTheListAndTheTimeBoxes)
{
    kw::ui::setMsgBoxHandler({});
    const long seq = add("2024-06-15", "09:00", "meeting", 0);
    frmMain* main = nullptr;
    auto* cal = OpenFromMenu<FrmTool_SCED>(main, kw::office::install, QStringLiteral("mnuSchedule"));
    ASSERT_NE(cal, nullptr);
    const auto stored = [seq](const char* time) {
        return [seq, time] {
            return GetSQLValue(QStringLiteral("SELECT stime FROM schedules WHERE seq = %1").arg(seq)).toString() == QLatin1String(time);
        };
    };
    const auto editor = [] { return DesktopScript::activeModal<FrmTool_SCED_sub>(); };
    const auto at = [editor](std::function<QPoint(FrmTool_SCED_sub*)> where) {
        return [editor, where] {
            auto* d = editor();
            return d ? where(d) : QPoint();
        };
    };
    const auto firstRow = at([](FrmTool_SCED_sub* d) {
        return d->spList->mapToGlobal(d->spList->cellRect(FrmTool_SCED_sub::colNote, 1).center());
    });
    const auto hourUp = at([](FrmTool_SCED_sub* d) {
        QWidget* up = d->UpDown1[0]->upButton();
        return up->mapToGlobal(up->rect().center());
    });
    const auto minuteBox = at([](FrmTool_SCED_sub* d) { return d->TxtTime[1]->mapToGlobal(d->TxtTime[1]->rect().center()); });
    const auto listHasKeys = [](FrmTool_SCED_sub* d) {
        QWidget* f = QApplication::focusWidget();
        return DesktopScript::hasTheKeyboard(d) && f && (f == d->spList || d->spList->isAncestorOf(f));
    };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the calendar with the keys in it"), [cal] { return DesktopScript::keysReach(cal->spList); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the day editor ready for a new entry"), [editor] {
            auto* d = editor();
            return d && d->txtMemo->hasFocus() && d->spList->maxRows() == 1;
        })
        .click(QStringLiteral("the entry's row"), firstRow)
        .waitFor(QStringLiteral("the entry in the fields, the keys in the list"), [editor, seq, listHasKeys] {
            auto* d = editor();
            return d && d->entrySeq() == seq && d->txtMemo->toPlainText() == QStringLiteral("meeting") && listHasKeys(d);
        })
        .click(QStringLiteral("the hour's up arrow"), hourUp)
        .waitFor(QStringLiteral("the hour stepped"), [editor, listHasKeys] {
            auto* d = editor();
            return d && d->TxtTime[0]->text() == QStringLiteral("10") && listHasKeys(d);
        })
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("10:00 stored by F2 from the list"), stored("10:00"))
        .click(QStringLiteral("the minute box"), minuteBox)
        .waitFor(QStringLiteral("the keys in the minute box"), [editor] {
            auto* d = editor();
            return d && d->TxtTime[1]->hasFocus() && d->TxtTime[1]->selectedText() == QStringLiteral("00");
        })
        .type(QStringLiteral("30"))
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("10:30 stored by F2 from the minute box"), stored("10:30"))
        // F4 from the list deletes the entry, after its question.
        .click(QStringLiteral("the entry's row again"), firstRow)
        .waitFor(QStringLiteral("the keys in the list again"), [editor, listHasKeys] {
            auto* d = editor();
            return d && listHasKeys(d);
        })
        .keys({QStringLiteral("F4")})
        .waitFor(QStringLiteral("the question of F4"), [] { return DesktopScript::boxSays(QStringLiteral("정말로 삭제")); })
        .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 예
        .waitFor(QStringLiteral("the entry deleted"), [editor] {
            auto* d = editor();
            return d && d->spList->maxRows() == 0 && GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules")).toLongLong() == 0;
        })
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the calendar with the keys in it again"), [cal] { return DesktopScript::keysReach(cal->spList); });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    closeTheMainWindow(main);
}

// Enter F4 typed on a day with one entry while the program reads neither: Enter opens the day
// editor and F4 is the editor's, whose question is about the entry it shows ("선택된 자료를 정말로 삭제
// 하시겠습니까?"); 아니요 deletes nothing. Where the calendar, still the active window as the editor
// opened, took F4 and asked over the editor to delete every entry of the day.
TEST_F(ScheduleFixture, AnF4ReadInOneGoWithTheEnterThatOpensTheDayEditorIsTheEditors)
{
    kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    add("2024-06-15", "09:00", "meeting", 0);
    frmMain* main = nullptr;
    auto* cal = OpenFromMenu<FrmTool_SCED>(main, kw::office::install, QStringLiteral("mnuSchedule"));
    ASSERT_NE(cal, nullptr);
    QString asked;
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the calendar with the keys in it"), [cal] { return DesktopScript::keysReach(cal->spList); })
        .keysUnread({QStringLiteral("Return"), QStringLiteral("F4")})
        .waitFor(QStringLiteral("a question to delete"), [] { return DesktopScript::boxSays(QStringLiteral("삭제")); })
        .then([&asked] { asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text(); })
        .keys({QStringLiteral("Return")})   // 아니요 is preselected
        .waitFor(QStringLiteral("the day editor on top"), [] { return DesktopScript::activeModal<FrmTool_SCED_sub>() != nullptr; })
        .then([] { DesktopScript::activeModal<FrmTool_SCED_sub>()->QDialog::done(QDialog::Rejected); })
        .waitFor(QStringLiteral("the calendar with the keys in it again"), [cal] { return DesktopScript::keysReach(cal->spList); });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    EXPECT_EQ(asked.toStdString(), "선택된 자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules")).toLongLong(), 1);
    closeTheMainWindow(main);
}
