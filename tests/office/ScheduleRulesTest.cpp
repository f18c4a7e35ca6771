// The schedule's rules: the month layout of the calendar, where repeating entries fall, the lines
// of the calendar cells, the day editor's listing and the writes.
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "office/Schedule.h"
#include <gtest/gtest.h>

using namespace kw::office;

TEST(ScheduleLayout, MonthsOfFiveAndSixWeeksAndLeapFebruary)
{
    const struct {
        int year, month, firstWeekday, days, trailing;
        const char *first, *last;
    } cases[] = {
        {2015, 2, 1, 28, 14, "2015-02-01", "2015-03-14"},   // Sunday 1st: no grey days before it
        {2024, 6, 7, 30, 6, "2024-05-26", "2024-07-06"},    // Saturday 1st: six weeks
        {2024, 2, 5, 29, 9, "2024-01-28", "2024-03-09"},    // leap February
        {2026, 12, 3, 31, 9, "2026-11-29", "2027-01-09"},   // over the year end
    };
    for (const auto& c : cases) {
        const MonthLayout l = LayoutMonth(c.year, c.month);
        EXPECT_EQ(l.firstWeekday, c.firstWeekday) << c.year << '-' << c.month;
        EXPECT_EQ(l.days, c.days);
        EXPECT_EQ(l.trailing, c.trailing);
        EXPECT_EQ(l.sixthWeekShown(), c.trailing < 7);
        EXPECT_EQ(l.first().toString(Qt::ISODate), QString::fromLatin1(c.first));
        EXPECT_EQ(l.last().toString(Qt::ISODate), QString::fromLatin1(c.last));
        EXPECT_EQ(l.cellDate(l.indexOfDay(1)), QDate(c.year, c.month, 1));
        EXPECT_FALSE(l.inMonth(l.indexOfDay(1) - 1));
        EXPECT_TRUE(l.inMonth(l.indexOfDay(c.days)));
        EXPECT_FALSE(l.inMonth(l.indexOfDay(c.days) + 1));
    }
}

TEST(ScheduleLayout, RepeatsFallOnTheirDayInEveryMonthAndYear)
{
    auto on = [](const char* sdate, int cyclic, int y, int m) {
        const QDate d = CalendarDate({1, QString::fromLatin1(sdate), {}, {}, false, cyclic}, y, m);
        return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("-");
    };
    EXPECT_EQ(on("2024-01-31", 1, 2024, 3), QStringLiteral("2024-03-31"));
    EXPECT_EQ(on("2024-01-31", 1, 2024, 6), QStringLiteral("2024-06-30"));
    EXPECT_EQ(on("2024-01-31", 1, 2024, 2), QStringLiteral("2024-02-29"));
    EXPECT_EQ(on("2024-01-29", 1, 2025, 2), QStringLiteral("2025-02-28"));
    EXPECT_EQ(on("2030-05-15", 1, 2024, 1), QStringLiteral("2024-01-15"));   // before it was entered too
    EXPECT_EQ(on("2024-12-24", 2, 2026, 12), QStringLiteral("2026-12-24"));  // over year ends
    EXPECT_EQ(on("2024-12-24", 2, 2027, 1), QStringLiteral("-"));
    EXPECT_EQ(on("2024-02-29", 2, 2025, 2), QStringLiteral("2025-02-28"));
    EXPECT_EQ(on("2024-03-05", 3, 2024, 3), QStringLiteral("-"));            // kinds never written
    EXPECT_EQ(on("2024-03-05", 0, 2024, 4), QStringLiteral("2024-03-05"));
}

// The day editor lists an entry on each day the calendar draws it: month ends of 28 to 31 days,
// leap years and done entries alike.
TEST(ScheduleLayout, AnEntryIsListedOnEveryDayItIsDrawnOn)
{
    const struct {
        const char* sdate;
        int cyclic;
        bool done;
        const char* day;
        bool listed;
    } cases[] = {
        {"2024-01-31", 1, false, "2024-03-31", true},
        {"2024-01-31", 1, false, "2024-06-30", true},    // 30-day month: its last day
        {"2024-01-31", 1, false, "2024-06-29", false},
        {"2024-01-31", 1, false, "2024-02-29", true},    // leap February
        {"2024-01-31", 1, false, "2024-02-28", false},
        {"2024-01-31", 1, false, "2025-02-28", true},
        {"2024-01-31", 1, true, "2024-06-30", true},     // done entries are listed too
        {"2024-01-30", 1, false, "2024-06-30", true},
        {"2024-01-30", 1, false, "2024-07-31", false},
        {"2024-01-30", 1, false, "2025-02-28", true},
        {"2024-01-29", 1, false, "2025-02-28", true},
        {"2024-01-29", 1, false, "2024-02-28", false},
        {"2024-01-28", 1, false, "2024-02-28", true},
        {"2024-01-28", 1, false, "2024-02-29", false},
        {"2024-02-29", 2, false, "2026-02-28", true},    // yearly 29 February in a common year
        {"2024-02-29", 2, false, "2028-02-29", true},
        {"2024-02-29", 2, false, "2028-02-28", false},
        {"2024-02-29", 2, false, "2026-03-01", false},
        {"2023-02-28", 2, false, "2024-02-28", true},
        {"2023-02-28", 2, false, "2024-02-29", false},
        {"2024-01-31", 2, false, "2026-02-28", false},   // a yearly entry keeps its month
        {"2024-06-30", 0, false, "2024-06-30", true},
        {"2024-06-30", 0, false, "2025-06-30", false},
        {"2024-06-30", 3, false, "2024-06-30", false},   // kinds never written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdate) + " kind " + std::to_string(c.cyclic) + " on " + c.day);
        const ScheduleEntry e{1, QString::fromLatin1(c.sdate), {}, QStringLiteral("메모"), c.done, c.cyclic};
        const QDate day = QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate);
        EXPECT_EQ(ListedOnDay(e, day), c.listed);
        EXPECT_EQ(CalendarDate(e, day.year(), day.month()) == day, c.listed);
    }
}

// An entry changed on a day it is listed on stores that day, unless it repeats on a day the month
// lacks: then it keeps its own date and goes on repeating on its day.
TEST(ScheduleLayout, AnUpdateKeepsTheDayAnEntryRepeatsOn)
{
    const struct {
        const char* sdate;
        int cyclic;
        int kind;   // saved with
        const char* day;
        const char* stored;
    } cases[] = {
        {"2024-01-15", 1, 1, "2024-06-15", "2024-06-15"},
        {"2024-01-31", 1, 1, "2024-06-30", "2024-01-31"},   // month end: keeps the 31st
        {"2024-01-31", 1, 1, "2025-02-28", "2024-01-31"},
        {"2024-01-31", 1, 0, "2024-06-30", "2024-06-30"},   // made a one-off entry of the day
        {"2024-01-31", 1, 2, "2024-06-30", "2024-06-30"},
        {"2024-02-29", 2, 2, "2026-02-28", "2024-02-29"},
        {"2024-02-29", 2, 2, "2028-02-29", "2028-02-29"},
        {"2024-06-15", 0, 0, "2024-06-15", "2024-06-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdate) + " on " + c.day);
        const ScheduleEntry e{1, QString::fromLatin1(c.sdate), {}, QStringLiteral("메모"), false, c.cyclic};
        EXPECT_EQ(DateOnUpdate(e, c.kind, QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate)).toString(Qt::ISODate),
                  QString::fromLatin1(c.stored));
    }
}

TEST(ScheduleLayout, CalendarLines)
{
    auto line = [](const char* time, const char* note) {
        return CalendarLine({1, QStringLiteral("2024-01-01"), QString::fromUtf8(time), QString::fromUtf8(note), false, 0});
    };
    EXPECT_EQ(line("09:30", "회의"), QStringLiteral("-09:30 회의"));
    EXPECT_EQ(line("", "거래처 방문 일정 확인"), QStringLiteral("+거래처 방문 일정 확"));   // 19 bytes
    EXPECT_EQ(line("", "짧은\r\n두 줄"), QStringLiteral("+짧은"));
    EXPECT_EQ(line("", "abcdefghijklmnopqrs"), QStringLiteral("-abcdefghijklmnopqrs"));
    EXPECT_EQ(line("", "가나다라마바사아자차"), QStringLiteral("+가나다라마바사아자 "));
}

TEST(ScheduleStore, WritesListsAndDeletesADay)
{
    TestEnv env(true);
    kw::db::Connection& cn = *g_cnMain;
    const QDate day(2024, 6, 15);
    const long a = InsertSchedule(cn, 1, day, QStringLiteral("14:00"), QStringLiteral("O'Brien 방문"), 0);
    const long b = InsertSchedule(cn, 1, day, QString(), QStringLiteral("아침"), 0);
    const long monthly = InsertSchedule(cn, 1, QDate(2024, 1, 15), QString(), QStringLiteral("월례"), 1);
    const long repeatToday = InsertSchedule(cn, 1, day, QString(), QStringLiteral("기념일"), 2);
    InsertSchedule(cn, 2, day, QString(), QStringLiteral("다른 사람"), 0);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);

    QVector<long> seqs;
    for (const ScheduleEntry& e : DayCandidates(cn, day, 1))
        if (ListedOnDay(e, day)) seqs << e.seq;
    EXPECT_EQ(seqs, (QVector<long>{b, a, monthly, repeatToday}));   // one-offs by time, then repeats
    EXPECT_EQ(DayCandidates(cn, day, 1)[1].note, QStringLiteral("O'Brien 방문"));

    EXPECT_EQ(SetScheduleDone(cn, a, true), 1);
    EXPECT_EQ(CalendarEntries(cn, QDate(2024, 5, 26), QDate(2024, 7, 6), 1, true).size(), 3);
    EXPECT_EQ(CalendarEntries(cn, QDate(2024, 5, 26), QDate(2024, 7, 6), 1, false).size(), 4);
    EXPECT_EQ(UpdateSchedule(cn, monthly, day, QStringLiteral("08:00"), QStringLiteral("월례"), 1), 1);
    EXPECT_EQ(UpdateSchedule(cn, 9999, day, QString(), QStringLiteral("x"), 0), 0);
    // Apostrophes and percent signs in a note are stored as typed.
    const QString odd = QStringLiteral("할인 %1 '특가' 100%");
    EXPECT_EQ(UpdateSchedule(cn, b, day, QString(), odd, 0), 1);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT `note` FROM schedules WHERE seq = %1").arg(b)).toString(), odd);
    const long c = InsertSchedule(cn, 2, QDate(2024, 7, 1), QString(), odd, 0);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT `note` FROM schedules WHERE seq = %1").arg(c)).toString(), odd);

    EXPECT_EQ(RepeatingEntriesOfDay(cn, day, 1), 2);   // the anniversary and the moved monthly entry
    EXPECT_EQ(DeleteScheduleDay(cn, day, 1), 4);
    EXPECT_EQ(DeleteScheduleDay(cn, day, 1), 0);
    EXPECT_EQ(DeleteSchedule(cn, a), 0);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM schedules")).toLongLong(), 2);   // the other owner's
}
