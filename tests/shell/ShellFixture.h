/*
 * Test fixture whose SetUp builds a TestEnv, opening both databases unless a subclass's
 * openDatabases returns false. It then installs the drive layer and swaps program ends and outside
 * launches for recorders that fill endCodes and launches, so nothing really ends or starts. The
 * login company globals are reset because they are shared between tests. TearDown clears the
 * windows, the instance lock and every handler before dropping env.
 */
#pragma once
// A program folder with both databases open, the drive layer installed, and the program's end and
// outside programs recorded instead of happening.
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "platform/netdrive/NetDrive.h"
#include "platform/os/Launcher.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFailure.h"
#include "shell/modMain.h"
#include "shell/modPassword.h"
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // openDatabases is virtual and is called here, not in a constructor, so a subclass's
        // override takes effect.
        env = std::make_unique<TestEnv>(openDatabases());
        kw::netdrive::install();
        setEndProgramHandler([this](int code) { endCodes.push_back(code); });
        kw::os::setLaunchHandler([this](const kw::os::LaunchRequest& r) {
            launches.push_back(r);
            // Every launch gets the same fixed result and is never actually started.
            return kw::os::LaunchResult{true, 0, 1};
        });
        setPasswordRounds(1000);   // quick records; the standard count has its own test
        g_iCSType = 0;
        g_sCompanyName.clear();
        g_sBizNo.clear();
        g_lOwnerCode = 0;
    }
    void TearDown() override
    {
        closeAllWindows();
        ReleaseSingleInstance();
        kw::os::setLaunchHandler({});
        kw::os::setDriveMapper({});
        setEndProgramHandler({});
        setPasswordRounds(0);
        kw::settings::setSettingsFailureHandler({});
        env.reset();
    }
    virtual bool openDatabases() const { return true; }

    // Deletes every window without running its close handling.
    static void closeAllWindows()
    {
        // The windows are held as QPointers first, because deleting one can delete another. Its
        // pointer then reads null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows.append(w);
        for (const QPointer<QWidget>& w : windows) delete w.data();
    }

    QString setting(const QString& section, const QString& key) const
    {
        return kw::settings::GetSetting(g_sAppTitle, section, key);
    }
    void saveSetting(const QString& section, const QString& key, const QString& value)
    {
        kw::settings::SaveSetting(g_sAppTitle, section, key, value);
    }
    // The first value of the query's result, as text.
    QString sqlText(const QString& sql) { return GetSQLValue(sql).toString(); }

    std::unique_ptr<TestEnv> env;
    std::vector<int> endCodes;
    std::vector<kw::os::LaunchRequest> launches;
};
