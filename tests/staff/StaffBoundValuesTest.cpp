// Values reach the staff register's statements as they are: numbers with every decimal, a search
// word with its wildcards around all of it.
#include "SearchNames.h"
#include "TestEnv.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "staff/StaffRecord.h"
#include "staff/StaffSearch.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace kw::staff;

namespace {

class StaffBoundValuesTest : public ::testing::Test {
protected:
    TestEnv env{true};
};

} // namespace

// The average monthly hours of a 40-hour week (48 paid hours x 365 / 7 / 12) and an amount with more
// than six decimals come back as they were saved.
TEST_F(StaffBoundValuesTest, FractionsAreStoredWithEveryDecimal)
{
    StaffRecord r;
    r.hname = QStringLiteral("김시급");
    r.paynum = 2;
    r.paytime = 48.0 * 365 / 7 / 12;
    ASSERT_EQ(SaveStaffRecord(r, true), 1);
    StaffRecord back;
    ASSERT_TRUE(LoadStaffRecord(r.code, back));
    EXPECT_DOUBLE_EQ(back.paytime, r.paytime);

    ASSERT_EQ(SaveThisMonthTotal(r.code, 1234567.1234567), 1);
    ASSERT_TRUE(LoadStaffRecord(r.code, back));
    EXPECT_DOUBLE_EQ(back.thismonthtotal, 1234567.1234567);
}

// A word pasted with a NUL is searched for up to the NUL, still contained anywhere in the field.
TEST_F(StaffBoundValuesTest, ASearchWordStopsAtANulAndStaysContained)
{
    Seed::employee({.name = QStringLiteral("Neo")});
    Seed::employee({.name = QStringLiteral("Leon")});
    Seed::employee({.name = QStringLiteral("Kim")});
    StaffSearch s;
    s.field = 4;
    s.word = QStringLiteral("eo") + QChar(0) + QStringLiteral("zz");
    auto found = kwtest::namesFound(s);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (QList<QString>{QStringLiteral("Leon"), QStringLiteral("Neo")}));
}
