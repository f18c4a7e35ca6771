// The per-user settings store and private INI files.
#include "ChildRun.h"
#include "SmallDisk.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFailure.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kw::settings;

TEST(Registry, NamesWithoutCaseEnumerableAndPrivate)
{
    QTemporaryDir dir;
    setRegistryFolder(dir.path());
    SaveSetting(QString::fromUtf8("KW급여관리"), "Config", "SQLSlowTime", "3");
    SaveSetting(QString::fromUtf8("KW급여관리"), "Config", "Multi", "a\nb\\c");
    EXPECT_EQ(GetSetting(QString::fromUtf8("kw급여관리"), "CONFIG", "sqlslowtime"), "3");
    EXPECT_EQ(GetSetting(QString::fromUtf8("KW급여관리"), "Config", "missing", "dflt"), "dflt");
    reloadRegistry();
    EXPECT_EQ(GetSetting(QString::fromUtf8("KW급여관리"), "Config", "Multi"), "a\nb\\c");
    const auto all = GetAllSettings(QString::fromUtf8("KW급여관리"), "config");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].first, "SQLSlowTime");
    DeleteSetting(QString::fromUtf8("KW급여관리"), "Config", "Multi");
    EXPECT_FALSE(SettingExists(QString::fromUtf8("KW급여관리"), "Config", "Multi"));
    EXPECT_TRUE(GetApplications().contains(QString::fromUtf8("KW급여관리")));
    const QString file = dir.filePath(QString::fromUtf8("KW급여관리.reg"));
    EXPECT_EQ(QFile(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    setRegistryFolder(QString());
}

TEST(IniFile, WindowsSemantics)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    EXPECT_EQ(IniRead(path, "server", "ip", "none"), "none");
    ASSERT_TRUE(IniWrite(path, "server", "ip", "127.0.0.1"));
    ASSERT_TRUE(IniWrite(path, "Server", "IP", "10.0.0.1"));
    EXPECT_EQ(IniRead(path, "SERVER", "ip"), "10.0.0.1");
    EXPECT_EQ(IniSections(path), QStringList{"server"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[other]\n  key =  spaced value  \n");
    f.close();
    EXPECT_EQ(IniRead(path, "other", "KEY"), "spaced value");
    ASSERT_TRUE(IniDeleteSection(path, "other"));
    EXPECT_EQ(IniKeys(path, "other"), QStringList());
}

// A settings file that is there but cannot be read (here: a folder in its place) is no empty file:
// the failure is reported, and nothing is written over it. A change that cannot be written is
// reported and returned, not dropped.
TEST(SettingsFailures, UnreadableAndUnwritableFilesAreReported)
{
    QTemporaryDir dir;
    QList<SettingsFailure> seen;
    setSettingsFailureHandler([&](const SettingsFailure& f) { seen << f; });
    const QString app = QString::fromUtf8("KW급여관리");

    const QString ini = dir.filePath("config.ini");
    const QString reg = dir.filePath("registry/" + app + ".reg");
    ASSERT_TRUE(QDir().mkpath(ini));
    ASSERT_TRUE(QDir().mkpath(reg));
    setRegistryFolder(dir.filePath("registry"));
    EXPECT_EQ(IniRead(ini, "server", "ip", "none"), "none");
    EXPECT_EQ(GetSetting(app, "Config", "DB경로", "dflt"), "dflt");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].file, ini);
    EXPECT_EQ(seen[1].file, reg);
    EXPECT_FALSE(seen[0].writing || seen[1].writing);
    EXPECT_FALSE(RegistryReadable(app));
    seen.clear();

    EXPECT_FALSE(IniWrite(ini, "server", "ip", "10.0.0.1"));
    EXPECT_FALSE(SaveSetting(app, "Config", "DB경로", "/data"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].writing && seen[1].writing);
    EXPECT_TRUE(QFileInfo(ini).isDir() && QFileInfo(reg).isDir());   // left as they were
    seen.clear();

    // A readable store whose folder went away (a file in its place) cannot take a change.
    const QString other = dir.filePath("other");
    setRegistryFolder(other);
    EXPECT_TRUE(SaveSetting(app, "Config", "a", "1"));
    ASSERT_TRUE(QDir(other).removeRecursively());
    QFile blocker(other);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(SaveSetting(app, "Config", "a", "2"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].writing);
    EXPECT_EQ(seen[0].file, other + "/" + app + ".reg");
    EXPECT_TRUE(RegistryReadable(app));

    setSettingsFailureHandler({});
    setRegistryFolder(QString());
}

// A change that does not fit on the disk any more (a full disk under the settings): it is reported
// and returned, and the store and the INI file keep every setting they had, where a part of the new
// file took their place.
TEST(SettingsFailures, AChangeThatFillsTheDiskKeepsTheFilesAsTheyWere)
{
    kwtest::SmallDisk disk(8 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
    QList<SettingsFailure> seen;
    setSettingsFailureHandler([&](const SettingsFailure& f) { seen << f; });
    const QString app = QString::fromUtf8("KW급여관리");
    const QString ini = disk.filePath("config.ini");
    setRegistryFolder(disk.path());
    ASSERT_TRUE(SaveSetting(app, "Config", "DB경로", "/data"));
    ASSERT_TRUE(IniWrite(ini, "server", "ip", "10.0.0.1"));
    ASSERT_TRUE(seen.isEmpty());

    const QString memo(10000, u'x');
    EXPECT_FALSE(SaveSetting(app, "Config", "메모", memo));
    EXPECT_FALSE(IniWrite(ini, "server", "memo", memo));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].writing && seen[1].writing);
    reloadRegistry();
    EXPECT_EQ(GetSetting(app, "Config", "DB경로"), "/data");
    EXPECT_EQ(IniRead(ini, "server", "ip"), "10.0.0.1");
    QStringList left = disk.entries();   // no temporary file either
    left.sort();
    QStringList files{"config.ini", app + ".reg"};
    files.sort();
    EXPECT_EQ(left, files);

    setSettingsFailureHandler({});
    setRegistryFolder(QString());
}

// A settings file the start reads that is no plain file (a named pipe, a link to one, a link to
// /dev/zero: what a broken copy or a prank leaves) is reported as unreadable at once, as a folder in
// its place is, where the read waited for a writer for good or read the device without end. Run in a
// child: a read that waits is ended by an alarm, one that reads without end by a memory limit.
TEST(SettingsFailures, PipesAndDevicesInAFilesPlaceAreReportedAtOnce)
{
    const QString app = QString::fromUtf8("KW급여관리");
    for (const char kind : {'p', 'l', 'z'}) {
        SCOPED_TRACE(kind);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath("registry")));
        const QString ini = dir.filePath("config.ini");
        const QString reg = dir.filePath("registry/" + app + ".reg");
        for (const QString& path : {ini, reg}) {
            if (kind == 'p') ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            if (kind == 'z') ASSERT_TRUE(QFile::link("/dev/zero", path));
            if (kind == 'l') {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path + ".pipe").constData(), 0600), 0);
                ASSERT_TRUE(QFile::link(path + ".pipe", path));
            }
        }
        const ChildRun run = runInChild([&](QByteArray& bytes) {
            QStringList said;
            setSettingsFailureHandler([&](const SettingsFailure& f) { said << f.file + " " + f.reason; });
            setRegistryFolder(dir.filePath("registry"));
            const QString fromIni = IniRead(ini, "server", "ip", "none");
            said << fromIni;
            const QString fromRegistry = GetSetting(app, "Config", "DB경로", "dflt");
            said << fromRegistry;
            bytes = said.join('\n').toUtf8();
            return 0;
        }, 10, 1ull << 31);
        ASSERT_TRUE(run.ended) << "the read waited for good or read without end";
        const QByteArray& bytes = run.said;
        const QStringList said = QString::fromUtf8(bytes).split('\n');
        ASSERT_EQ(said.size(), 4) << bytes.constData();
        EXPECT_TRUE(said[0].startsWith(ini + " ")) << bytes.constData();
        EXPECT_EQ(said[1], "none");
        EXPECT_TRUE(said[2].startsWith(reg + " ")) << bytes.constData();
        EXPECT_EQ(said[3], "dflt");
    }
}
