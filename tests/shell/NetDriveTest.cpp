// Drive letters of the network client: mapping, the first free letter, the forced retry, and paths
// that begin with a mapped letter.
#include "ShellFixture.h"
#include "shell/modNTDrv.h"
#include <QDir>

namespace {
class NetDriveTest : public ShellTest {
protected:
    // These tests use no database, so the fixture opens none.
    bool openDatabases() const override { return false; }
    QString folder(const QString& name)
    {
        const QString f = env->homeFolder() + "/" + name;
        QDir().mkpath(f);
        return f;
    }
};

TEST_F(NetDriveTest, AnUnreachableShareFailsWithOneMessage)
{
    // An unreachable share gives an empty drive name and exactly one failure box, titled with the
    // application title, and maps nothing.
    EXPECT_EQ(ConnectNetDrive(env->homeFolder() + "/gone", "K:", false), "");
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_EQ(env->boxes().last().text, U("K:드라이브 연결이 실패되었습니다."));
    EXPECT_EQ(env->boxes().last().title, g_sAppTitle);
    EXPECT_TRUE(kw::netdrive::mappedFolder("K:").isEmpty());
}

TEST_F(NetDriveTest, WithoutADriveTheFirstFreeLetterFromHIsTaken)
{
    ASSERT_TRUE(AddNetDrive("H:", folder("a")));
    // H: is taken, so the first free letter from H onward is I:, while J: stays unused and has no
    // root directory.
    EXPECT_EQ(ConnectNetDrive(folder("b"), QString(), false), "I:");
    EXPECT_EQ(kw::netdrive::mappedFolder("I:"), folder("b"));
    EXPECT_EQ(kw::netdrive::driveType("I:\\"), kw::netdrive::DriveRemote);
    EXPECT_EQ(kw::netdrive::driveType("J:\\"), kw::netdrive::DriveNoRootDir);
}

TEST_F(NetDriveTest, ForceFreesALetterHeldByAnOldMapping)
{
    ASSERT_TRUE(AddNetDrive("H:", folder("old")));
    // Without force, a letter held by another mapping fails and the old mapping stays.
    EXPECT_EQ(ConnectNetDrive(folder("new"), "H:", false), "");
    EXPECT_EQ(kw::netdrive::mappedFolder("H:"), folder("old"));
    // The boxes are cleared so the count below sees only the forced call.
    env->boxes().clear();
    EXPECT_EQ(ConnectNetDrive(folder("new"), "H:", true), "H:");
    EXPECT_EQ(kw::netdrive::mappedFolder("H:"), folder("new"));
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(NetDriveTest, PathsOnAMappedLetterResolveToTheShare)
{
    const QString share = folder("srv");
    QDir().mkpath(share + "/DBS");
    ASSERT_TRUE(AddNetDrive("H:", share));
    EXPECT_EQ(kw::os::nativePath("H:\\DBS\\dbMain.mdb"), share + "/DBS/dbMain.mdb");
    // The letter and the path match without regard to case, and the result takes the folder's real
    // case.
    EXPECT_EQ(kw::os::nativePath("h:\\dbs"), share + "/DBS");
    EXPECT_EQ(kw::os::nativePath("K:\\DBS"), "K:/DBS");   // a free letter stays as it is
    EXPECT_TRUE(CancelNetDrive("H:"));
    // A letter can be cancelled once; the second cancel finds nothing and returns false.
    EXPECT_FALSE(CancelNetDrive("H:"));
}
} // namespace
