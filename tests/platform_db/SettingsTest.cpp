// The per-user settings store and private INI files.
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
