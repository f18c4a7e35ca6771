/*
 * Tests how MyFormatDate turns typed date text into yyyy-MM-dd against the "today" that
 * TestEnv::setToday fixes, and the information box it shows when it refuses the text. The helper
 * typed() turns each result into one string, so that a refusal and a success can be compared in a
 * single table. GetWeekdayName is checked for its long and short day names.
 */
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "core/text/modDate2.h"
#include "QtPrint.h"
#include <gtest/gtest.h>

namespace {
// The typed text after MyFormatDate, or "!" + the typed text when it was refused.
QString typed(const QString& text)
{
    // MyFormatDate rewrites its argument in place only on success, so a copy is passed and on
    // refusal keeps the text as typed.
    QString t = text;
    return MyFormatDate(t) ? t : QStringLiteral("!") + t;
}
} // namespace

TEST(DateInput, ShortFormsAgainstToday)
{
    TestEnv env;
    env.setToday(QDate(2024, 5, 17));
    // One or two digits are a day of this month, three or four are month and day ("101" is January
    // 1), six are yymmdd in the 2000s ("991231" gives 2099), and eight are the full date; "-", "/"
    // and "." separate parts, single digits are padded, and five digits are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "2024-05-05"},       {"17", "2024-05-17"},        {"31", "2024-05-31"},
        {"101", "2024-01-01"},     {"1001", "2024-10-01"},      {"0101", "2024-01-01"},
        {"1301", "!1301"},         {"040101", "2004-01-01"},    {"991231", "2099-12-31"},
        {"20040101", "2004-01-01"}, {"20041301", "!20041301"},  {"04-01-01", "2004-01-01"},
        {"2004-1-1", "2004-01-01"}, {"2004-01-01", "2004-01-01"}, {"2004-02-30", "!2004-02-30"},
        {"2004/3/9", "2004-03-09"}, {"2004.03.09", "2004-03-09"}, {"", "!"},
        {"ab", "!ab"},             {"12345", "!12345"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(typed(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(DateInput, LateDayEarlyInMonthMeansPreviousMonth)
{
    TestEnv env;
    // On March 3 a typed 28 falls in February while 24 stays in March; on January 4, 28 goes back
    // to December of the year before.
    env.setToday(QDate(2024, 3, 3));
    EXPECT_EQ(typed("28"), "2024-02-28");
    EXPECT_EQ(typed("24"), "2024-03-24");
    // The day is taken as February 31, which does not exist, so the input is refused rather than
    // moved to March.
    EXPECT_EQ(typed("31"), "!31");   // 2024-02-31 is no date
    env.setToday(QDate(2024, 1, 4));
    EXPECT_EQ(typed("28"), "2023-12-28");
    // By March 6 the same 28 stays in the current month.
    env.setToday(QDate(2024, 3, 6));
    EXPECT_EQ(typed("28"), "2024-03-28");
}

TEST(DateInput, RefusalShowsTheAcceptedForms)
{
    TestEnv env;
    env.setToday(QDate(2024, 5, 17));
    QString text = QStringLiteral("2004-02-30");
    EXPECT_FALSE(MyFormatDate(text));
    EXPECT_EQ(text, "2004-02-30");
    ASSERT_EQ(env.boxes().count(), 1);
    const ShownBox& box = env.boxes().last();
    EXPECT_EQ(box.title, g_sAppTitle);
    EXPECT_EQ(box.icon, kw::ui::Icon::Information);
    // The message is ten lines joined by CR LF; the first line is padded with thirteen trailing
    // spaces.
    const QStringList lines = box.text.split("\r\n");
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "[2004-02-30]는 날짜형식이 아닙니다." + QString(13, ' '));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " 가능한 형식은 아래와 같습니다.");
    EXPECT_EQ(lines[8], "   * 101 (※10월1일은 1001)");
    EXPECT_EQ(lines[9], "   * 1 (당월의 일자지정시)");

    // Empty text is refused as well, and the box names it as "[]".
    QString empty;
    EXPECT_FALSE(MyFormatDate(empty));
    EXPECT_TRUE(env.boxes().last().text.startsWith("[]는 날짜형식이 아닙니다."));
}

TEST(DateInput, WeekdayNames)
{
    // 2024-05-17 is a Friday; true asks for the one-character short name.
    EXPECT_EQ(GetWeekdayName(QDate(2024, 5, 17), false), "금요일");
    EXPECT_EQ(GetWeekdayName(QDate(2024, 5, 17), true), "금");
    EXPECT_EQ(GetWeekdayName(QDate(2024, 5, 19), false), "일요일");
    EXPECT_EQ(GetWeekdayName(QDate(2024, 5, 18), true), "토");
}
