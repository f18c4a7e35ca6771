// Clear-all, the settings backup, the backup hand-off, the data folder and network set-up with the
// share search, and the support hand-offs.
#include "ShellFixture.h"
#include "controls/HCText.h"
#include "core/text/modCodec.h"
#include "core/ui/MainWindowAccess.h"
#include "platform/netdrive/NetMounts.h"
#include "platform/settings/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogService.h"
#include "shell/FrmTool_ClearAll.h"
#include "shell/FrmTool_NTSetup.h"
#include "shell/FrmTool_UsbSetup.h"
#include "shell/ShellInstall.h"
#include "shell/frmMain.h"
#include "shell/frmMsgBackUp.h"
#include "shell/modBackUp.h"
#include "shell/modPassword.h"
#include "shell/modRegedit.h"
#include "shell/modSupport.h"
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <optional>
#include <vector>

namespace {
using kw::settings::GetSetting;
using kw::settings::SaveSetting;

// Fixture helpers for the tests below: table row counts, two pay rows to delete, the [web] host in
// config.ini, and the list of settings-backup files.
class ToolsTest : public ShellTest {
protected:
    // The table name goes through fromLatin1, so only ASCII table names can be passed here.
    long count(const char* table) { return GetRecordCount(QString::fromLatin1(table)); }
    // Adds one paylist row and one gejunglist row with paycode 1. The clear-all tests expect both
    // tables to be empty afterwards while staff and gejung keep their counts.
    void seedPayRows()
    {
        ExecuteSQL("INSERT INTO paylist (scode, sdate) VALUES (1, '2026-01')");
        ExecuteSQL("INSERT INTO gejunglist (paycode, scode, gcode) VALUES (1, 1, 8)");
    }
    void setWebHost(const char* host)
    {
        // MainWindowCaption and GoSupportURL in the support tests take their address from this
        // value, so each case rewrites it before calling them.
        kw::settings::IniWrite(kw::os::programDataFolder() + "/config.ini", "web", "host", U(host));
    }
    // Names carry yyyyMMdd_HHmm, so name order is also date order: for example
    // 환경설정_20261214_0901.mdb sorts before 환경설정_20261219_0901.mdb.
    QStringList backupFiles() { return QDir(env->dataFolder()).entryList({U("환경설정*.mdb")}, QDir::Files, QDir::Name); }
};

// Three clicks in turn: a wrong-case password is refused, the right one with a No answer keeps the
// data, and the right one with Yes deletes.
TEST_F(ToolsTest, ClearAllNeedsTheExactAdministratorPasswordAndDeletesPayDataOnly)
{
    g_sAdminPWD = MakePasswordRecord("Boss1", true);
    seedPayRows();
    // The counts are taken before any delete so that the last checks compare with the starting
    // numbers rather than with fixed ones.
    const long staff = count("staff"), accounts = count("gejung");
    FrmTool_ClearAll w;
    EXPECT_TRUE(w.txtLog->isReadOnly());
    // The log opens with four spaces, a line break, four spaces and an asterisk.
    EXPECT_TRUE(w.txtLog->toPlainText().startsWith("    \n    *"));
    w.htPwd->setText("boss1");   // letter case counts here
    w.btnDelete_Click();
    EXPECT_EQ(env->boxes().last().text, U("관리자암호가 일치하지 않습니다."));
    EXPECT_EQ(count("paylist"), 1);

    w.htPwd->setText("Boss1");
    // vbNo answers the confirmation question, whose default button is checked to be the second
    // one.
    env->boxes().queue(kw::ui::vbNo);
    w.btnDelete_Click();
    EXPECT_EQ(env->boxes().last().text, U("정말로 삭제할까요?"));
    EXPECT_EQ(env->boxes().last().defaultButton, 2);
    EXPECT_EQ(count("paylist"), 1);
    // The count stays at 1 after the correct password was typed, so a matching password neither
    // resets it nor adds to it.
    EXPECT_EQ(w.wrongPasswords(), 1);

    env->boxes().queue(kw::ui::vbYes);
    w.btnDelete_Click();
    EXPECT_EQ(env->boxes().last().text, U("삭제가 완료되었습니다."));
    EXPECT_EQ(count("paylist"), 0);
    EXPECT_EQ(count("gejunglist"), 0);
    EXPECT_EQ(count("staff"), staff);
    EXPECT_EQ(count("gejung"), accounts);
}

// An empty administrator password lets the click pass. A failed delete restores what was already
// deleted, and three wrong passwords hide the window.
TEST_F(ToolsTest, ClearAllRollsBackWhenADeleteFailsAndClosesAfterThreeWrongPasswords)
{
    g_sAdminPWD.clear();
    seedPayRows();
    // The second delete fails: its table is gone for the moment.
    ASSERT_TRUE(g_cnMain->execute("ALTER TABLE paylist RENAME TO paylist_away"));
    FrmTool_ClearAll w;
    // Shown so that the isVisible check at the end shows the window was closed; a window never
    // shown would fail that check anyway.
    w.show();
    env->boxes().queue(kw::ui::vbYes);
    w.btnDelete_Click();   // no administrator password: an empty box passes
    EXPECT_EQ(env->boxes().last().text, U("삭제하지 못했습니다. 자료는 그대로 남아 있습니다."));
    EXPECT_EQ(count("gejunglist"), 1);   // the lines deleted first came back
    // paylist is renamed back before it is counted, otherwise the count would query a table that
    // does not exist.
    ASSERT_TRUE(g_cnMain->execute("ALTER TABLE paylist_away RENAME TO paylist"));
    EXPECT_EQ(count("paylist"), 1);

    g_sAdminPWD = MakePasswordRecord("x", true);
    // Once the administrator password is "x", the empty password box is wrong on each click, and
    // the third wrong one hides the window.
    for (int i = 0; i < 3; ++i) w.btnDelete_Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ToolsTest, SettingsBackupWritesOnlyChangesKeepsFiveAndLeavesSecretsOut)
{
    SaveSetting(g_sAppTitle, "Config", "RecentID", "kim");
    // Neither this value nor the SMTP_PWD key may appear in the dump checked below.
    SaveSetting(g_sAppTitle, "Config", "passwd", "token-abc");
    SaveSetting(g_sAppTitle, "Config", "SMTP_PWD", EncodeStr("mailpw"));
    SaveSetting(U("키웬공통"), "Config", "X", "1");
    // The app names are separated by semicolons. In the dump each app opens with CRLF, "&", a tab
    // and its name; each section with CRLF, "#" and a tab; each key with CRLF, the key, a tab and
    // the value.
    const QString dump = RegLogWrite(g_sAppTitle + U(";없는앱;키웬공통"));
    EXPECT_TRUE(dump.startsWith("\r\n&\t" + g_sAppTitle));
    EXPECT_TRUE(dump.contains("\r\nRecentID\tkim"));
    EXPECT_FALSE(dump.contains("token-abc"));
    EXPECT_FALSE(dump.contains("SMTP_PWD"));
    EXPECT_TRUE(dump.contains(U("\r\n&\t키웬공통\r\n#\tConfig\r\nX\t1")));

    // Fixing the clock at 2026-12-14 09:01 fixes the backup's file name as 환경설정_20261214_0901.mdb.
    env->setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 1)));
    RegBackUP();
    RegBackUP();   // unchanged: no second file
    ASSERT_EQ(backupFiles(), QStringList{U("환경설정_20261214_0901.mdb")});
    const QString file = env->dataFolder() + U("/환경설정_20261214_0901.mdb");
    // The backup file must not be readable by its group or by others.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_FALSE(ReadRegBackupLine(file).contains("token-abc"));
    // The stored line equals a dump of four apps: the app itself, its _PritSetUp twin, 키웬공통 and
    // 키웬SMS. That shows which apps RegBackUP covers.
    EXPECT_EQ(ReadRegBackupLine(file), RegLogWrite(g_sAppTitle + ";" + g_sAppTitle + U("_PritSetUp;키웬공통;키웬SMS")));

    // Changes on five more days: the oldest file goes, five stay.
    for (int day = 15; day <= 19; ++day) {
        // RecentID changes every day so that each dump differs; an unchanged dump writes no file,
        // as the second call above shows.
        SaveSetting(g_sAppTitle, "Config", "RecentID", QString::number(day));
        env->setNow(QDateTime(QDate(2026, 12, day), QTime(9, 1)));
        RegBackUP();
    }
    // Six files were written, for the 14th to the 19th; the oldest, the 14th, is removed and five
    // stay.
    const QStringList files = backupFiles();
    EXPECT_EQ(files.size(), 5);
    EXPECT_FALSE(files.contains(U("환경설정_20261214_0901.mdb")));
    EXPECT_TRUE(files.contains(U("환경설정_20261219_0901.mdb")));
    // The key reads yyMMddHHmm out of the name: 20261219_0901 gives 2612190901.
    EXPECT_EQ(RegBackupFileKey(U("환경설정_20261219_0901.mdb")), 2612190901.0);
}

TEST_F(ToolsTest, BackupHandOffStartsTheToolOnceWithTheModesArgument)
{
    // The flag is global, and once it is set ExecBackUp refuses to start anything, so each test
    // clears it at the start and again at the end.
    g_bBackupStarted = false;
    // No tool: the message, nothing started.
    EXPECT_FALSE(ExecBackUp(0, false, QString(), "/data/"));
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("데이터백업 프로그램을 찾을 수 없습니다.")));
    EXPECT_TRUE(launches.empty());

    // An empty file at BackupToolPath is enough for the tool to count as present.
    QFile tool(BackupToolPath());
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    // For mode 1 the question is titled 데이터 백업(서버). Answering No starts nothing and returns false.
    env->boxes().queue(kw::ui::vbNo);
    EXPECT_FALSE(ExecBackUp(1, false, QString(), "/data/"));
    EXPECT_EQ(env->boxes().last().title, U("데이터 백업(서버)"));
    EXPECT_TRUE(launches.empty());

    env->boxes().queue(kw::ui::vbYes);
    // Mode 2 with Yes starts the tool with the single argument "AS" and stores "/data/" under
    // Backup/DB경로/경로.
    EXPECT_TRUE(ExecBackUp(2, false, QString(), "/data/"));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, BackupToolPath());
    EXPECT_EQ(launches[0].arguments, QStringList{"AS"});
    EXPECT_EQ(GetSetting("Backup", U("DB경로"), U("경로")), "/data/");
    // Once started, nothing more starts and the exit question is not asked.
    EXPECT_FALSE(ExecBackUp(0, true, QString(), "/data/"));
    EXPECT_FALSE(ExecRestore(1, QString(), QString()));
    EXPECT_TRUE(ExecBackUpAuto(QString(), "/data/"));
    EXPECT_EQ(launches.size(), 1u);
    g_bBackupStarted = false;
}

TEST_F(ToolsTest, RestoreLeavesTheHandOffValueAndTheExitQuestionCanCancel)
{
    g_bBackupStarted = false;
    // A value set beforehand shows that a restore leaves the hand-off setting untouched.
    SaveSetting("Backup", U("DB경로"), U("경로"), "/old/");
    env->boxes().queue(kw::ui::vbYes);
    EXPECT_TRUE(ExecRestore(1, QString(), QString()));
    // A restore starts the tool with "UNZIP".
    EXPECT_EQ(launches.back().arguments, QStringList{"UNZIP"});
    EXPECT_EQ(GetSetting("Backup", U("DB경로"), U("경로")), "/old/");
    g_bBackupStarted = false;

    // Esc on the exit question keeps the program open; 하드백업 starts a local backup at once.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmMsgBackUp*>(w)) d->reject();
    });
    // The dialog is rejected by the timer callback, which runs inside the event loop the exit
    // question opens. Rejecting keeps the program open, so the call returns false.
    EXPECT_FALSE(ExecBackUpAuto(QString(), "/data/"));
    QFile tool(BackupToolPath());
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    launches.clear();
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmMsgBackUp*>(w)) d->cmdResult[1]->click();
    });
    EXPECT_TRUE(ExecBackUpAuto(QString(), "/data/"));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(launches[0].arguments.isEmpty());
    g_bBackupStarted = false;
}

// The exit question by keyboard: Enter presses the button that has the focus. It opens on 하드백업;
// Tab and Shift+Tab walk the row as it stands on the screen.
TEST_F(ToolsTest, ExitQuestionEnterPressesTheFocusedButton)
{
    QFile tool(BackupToolPath());
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    // One keyboard path through the exit question: the keys pressed, the button expected to hold
    // the focus, the expected return value, and the tool's arguments if anything starts.
    struct Case {
        const char* what;
        std::vector<Qt::Key> moves;
        const char* focused;
        bool closes;
        std::optional<QStringList> launched;   // the tool's arguments; none when nothing starts
    };
    // Together the cases show the screen order cmdResult_0, cmdResult_1, cmdResult_3, cmdResult_2.
    // Focus starts on 1, Tab goes to 3 and then 2, and Shift+Tab goes to 0.
    const Case cases[] = {
        {"Enter at once", {}, "cmdResult_1", true, QStringList{}},
        {"Tab to 취 소", {Qt::Key_Tab}, "cmdResult_3", false, std::nullopt},
        {"Tab twice to 종 료", {Qt::Key_Tab, Qt::Key_Tab}, "cmdResult_2", true, std::nullopt},
        {"Shift+Tab to 서버백업", {Qt::Key_Backtab}, "cmdResult_0", true, QStringList{"SERVERUP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_bBackupStarted = false;
        launches.clear();
        QString focused;
        // The captures are by reference and the callback runs inside the dialog's modal loop. A
        // failed ASSERT_NE there only leaves the callback, not the test.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmMsgBackUp*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // Activating the dialog gives it keyboard focus, so focusWidget is not null when the
            // key clicks are sent.
            QApplication::setActiveWindow(d);
            for (Qt::Key k : c.moves) QTest::keyClick(QApplication::focusWidget(), k);
            // The focused name is read before Return, because Return closes the dialog.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // 취 소 returns false and starts nothing. 종 료 returns true and also starts nothing. 서버백업
        // starts the tool with "SERVERUP".
        EXPECT_EQ(ExecBackUpAuto(QString(), "/data/"), c.closes);
        EXPECT_EQ(focused, QString::fromLatin1(c.focused));
        if (c.launched) {
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(launches[0].arguments, *c.launched);
        } else {
            EXPECT_TRUE(launches.empty());
        }
    }
    g_bBackupStarted = false;
}

TEST_F(ToolsTest, DataFolderWindowStoresTheChoiceAndThePath)
{
    QTemporaryDir usb;
    // Every dialog request is accepted with the temporary folder's path, which is what the path
    // button puts into txtInput.
    kw::ui::setDialogHandler([&](const kw::ui::DialogRequest&) {
        kw::ui::DialogResult r;
        r.accepted = true;
        r.path = usb.path();
        return r;
    });
    {
        FrmTool_UsbSetup w;
        // The path box is enabled only while the second option is selected.
        EXPECT_FALSE(w.txtInput->isEnabled());
        w.optCSType[1]->setChecked(true);
        EXPECT_TRUE(w.txtInput->isEnabled());
        w.btnPath->click();
        EXPECT_EQ(w.txtInput->text(), usb.path());
        w.btnSave_Click();
    }
    // The dialog handler is cleared so that later tests do not get this folder.
    kw::ui::setDialogHandler({});
    EXPECT_EQ(setting(U("환경설정"), U("DB경로지정여부")), "1");
    EXPECT_EQ(setting(U("환경설정"), U("DB지정경로")), usb.path());
    EXPECT_EQ(setting("Config", U("DB경로")), usb.path());
    EXPECT_TRUE(env->boxes().last().text.contains(U("프로그램을 다시 시작해야 정상적으로 적용됩니다.")));

    // A new window reads the saved choice back and selects the second option again.
    FrmTool_UsbSetup again;
    EXPECT_TRUE(again.optCSType[1]->isChecked());
    again.optCSType[0]->setChecked(true);
    // Switching back to the first option keeps DB지정경로 but resets DB경로 to the program folder's DBS.
    again.btnSave_Click();
    EXPECT_EQ(setting(U("환경설정"), U("DB지정경로")), usb.path());
    EXPECT_EQ(setting("Config", U("DB경로")), kw::os::programFolder() + "/DBS");
}

TEST_F(ToolsTest, NetworkSetupFindsTheServersShareAmongTheMountsAndMapsIt)
{
    QTemporaryDir net;
    // The share searched for is the last part of the program folder's path.
    const QString shareName = QFileInfo(kw::os::programFolder()).fileName();
    QDir().mkpath(net.path() + "/mnt/pay/DBS");
    QDir().mkpath(net.path() + "/mnt/other");
    QFile table(net.filePath("mounts"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // The table has a non-cifs proc line, the real share mounted at mnt/pay, and an upper-case
    // name with an extra "x" mounted at mnt/other. The last one must not match, since the drive
    // ends up mapped to mnt/pay.
    table.write(("proc /proc proc rw 0 0\n//SERVER1/" + shareName + " " + net.path() + "/mnt/pay cifs rw 0 0\n" +
                 "//SERVER1/" + shareName.toUpper() + "x " + net.path() + "/mnt/other cifs rw 0 0\n")
                    .toUtf8());
    table.close();
    // Mount lookups read this file until it is reset at the end of the test.
    kw::netdrive::setMountTableFile(table.fileName());

    // Starting from 0 shows that saving sets the global to 1.
    g_iCSType = 0;
    {
        FrmTool_NTSetup w;
        w.optCSType[1]->setChecked(true);
        w.btnSave_Click();
    }
    // The share is saved in UNC form with backslashes. The drive is H: and the DB path is H:\DBS,
    // which nativePath resolves through the mount to mnt/pay/DBS.
    EXPECT_EQ(setting(U("환경설정"), U("네트웍경로")), "\\\\SERVER1\\" + shareName);
    EXPECT_EQ(setting(U("환경설정"), U("네트웍드라이브")), "H:");
    EXPECT_EQ(setting(U("환경설정"), "CSType"), "1");
    EXPECT_EQ(setting("Config", U("DB경로")), "H:\\DBS");
    EXPECT_EQ(kw::os::nativePath("H:\\DBS"), net.path() + "/mnt/pay/DBS");
    EXPECT_EQ(g_iCSType, 1);

    // Two servers with the share: the list, and nothing saved.
    ASSERT_TRUE(table.open(QIODevice::Append));
    // A second server now offers the same share name. With two matches FindServerShare returns
    // empty, saves nothing, and lists both in a box with a rule of 37 "=" signs.
    table.write(("//SERVER2/" + shareName + " " + net.path() + "/mnt/other cifs rw 0 0\n").toUtf8());
    table.close();
    FrmTool_NTSetup again;
    EXPECT_TRUE(again.optCSType[1]->isChecked());
    EXPECT_EQ(again.FindServerShare(shareName), "");
    EXPECT_TRUE(env->boxes().last().text.contains("\\\\SERVER2\\" + shareName));
    EXPECT_TRUE(env->boxes().last().text.contains(QString(37, '=')));
    // When no share matches, the box ends with the name that was searched for.
    EXPECT_EQ(again.FindServerShare("nothing"), "");
    EXPECT_TRUE(env->boxes().last().text.endsWith(U("찾을 공유명:nothing")));
    kw::netdrive::setMountTableFile(QString());
    g_iCSType = 0;
}

// Surrounding spaces are trimmed, and a bare host gets https. An http scheme and the scheme's
// letter case are kept, and a trailing slash is dropped. A file scheme, a scheme with no host, and
// a host with a space all count as no address.
TEST_F(ToolsTest, TheMakersAddressComesOnlyFromConfigIniAndOpensOverHttpsWithoutAScheme)
{
    struct Case {
        const char* host;
        const char* caption;   // the address the caption shows, "" none
        const char* opened;    // the support page opened, "" none
    } cases[] = {
        {"", "", ""},
        {"  www.example.co.kr  ", "www.example.co.kr", "https://www.example.co.kr/support.php"},
        {"http://intranet.example/", "http://intranet.example", "http://intranet.example/support.php"},
        {"HTTPS://example.org", "HTTPS://example.org", "HTTPS://example.org/support.php"},
        {"file:///etc/passwd", "", ""},
        {"https://", "", ""},
        {"exa mple.org", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        setWebHost(c.host);
        launches.clear();
        const QString caption = MainWindowCaption();
        // A valid address is appended to the caption after wide spacing and "홈페이지 - ".
        if (*c.caption) EXPECT_EQ(caption, U("키웬  KW급여관리 Ver.1.45.410           홈페이지 - ") + U(c.caption));
        else EXPECT_EQ(caption, U("키웬  KW급여관리 Ver.1.45.410"));
        // Yes is queued only when a page is expected to open; in every other case the test expects
        // the box saying no address is set.
        if (*c.opened) env->boxes().queue(kw::ui::vbYes);
        GoSupportURL();
        if (*c.opened) {
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(launches[0].program, U(c.opened));
        } else {
            EXPECT_TRUE(launches.empty());
            EXPECT_TRUE(env->boxes().last().text.startsWith(U("원격지원 주소가 설정되어 있지 않습니다.")));
        }
    }
}

TEST_F(ToolsTest, RemoteSupportMinimisesTheMainWindowOnlyOnceABrowserStarted)
{
    setWebHost("www.example.co.kr");
    // A bare main window with no MDI area and empty icons, shown so that minimising it can be
    // observed.
    struct Main : kw::ui::MainWindowBase {
        QMdiArea* mdiArea() const override { return nullptr; }
        QIcon imageListIcon(const QString&) const override { return {}; }
    } main;
    main.show();
    // The first handler records the request and returns {false, -1, 0}. GoSupportURL then reports
    // that the browser could not start and leaves the window as it was.
    kw::os::setLaunchHandler([this](const kw::os::LaunchRequest& r) {
        launches.push_back(r);
        return kw::os::LaunchResult{false, -1, 0};
    });
    env->boxes().queue(kw::ui::vbYes);
    GoSupportURL();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_EQ(env->boxes().last().text, U("웹 브라우저를 실행할 수 없습니다.\r\n") + kw::ui::nameInText(U("https://www.example.co.kr/support.php")));

    // With {true, 0, 1} returned, the same call minimises the main window.
    kw::os::setLaunchHandler([this](const kw::os::LaunchRequest& r) {
        launches.push_back(r);
        return kw::os::LaunchResult{true, 0, 1};
    });
    env->boxes().queue(kw::ui::vbYes);
    GoSupportURL();
    EXPECT_TRUE(main.isMinimized());
}

TEST_F(ToolsTest, SupportHandOffsAndTheMenuItems)
{
    // With no help-desk program present, only the message appears.
    RunHelpDesk();
    EXPECT_EQ(env->boxes().last().text, U("헬프데스크(헬프데스크.exe)를 찾을 수 없습니다."));
    // The hand-off values are written under RuVodiZured/ASKey; DBPath and DBName are read back
    // below.
    SaveHelpDeskInfo(g_sAppTitle, g_sAppTitle, "kiwenpay.exe", U("Config;DB경로"), "Post", "DBS", "dbPost.mdb");
    EXPECT_EQ(GetSetting("RuVodiZured", "ASKey", "DBPath"), U("Config;DB경로"));
    EXPECT_EQ(GetSetting("RuVodiZured", "ASKey", "DBName"), "dbPost.mdb");
    // GoReInst returns false here and starts nothing.
    EXPECT_FALSE(GoReInst("DBS", "kiwenpay.exe"));
    EXPECT_TRUE(launches.empty());

    // Without a [web] host nothing is opened and nothing asked: the box says no address is set.
    GoSupportURL();
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("원격지원 주소가 설정되어 있지 않습니다.")));

    // The trailing slash is dropped and https is added, and the page is opened as a Document
    // launch rather than as a program.
    setWebHost("support.example.org/");
    env->boxes().queue(kw::ui::vbYes);
    GoSupportURL();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, kw::os::LaunchKind::Document);
    EXPECT_EQ(launches[0].program, "https://support.example.org/support.php");

    // After install, each listed menu item must be present before SetMainMenuAction is called on
    // it with an empty value.
    kw::shell::install();
    for (const char* item : {"mnuFile_BackUp", "mnuFile_Restore", "mnuFile_DBAS", "mnuFile_Delte", "mnuBasic_Option",
                             "mnuRegister_NetWorkOption", "mnuRegister_Usb", "mnuRegister_Update", "mnuSupport",
                             "mnuHelpDeskSub", "mnuHelpDesk_AS"}) {
        EXPECT_TRUE(HasMainMenuAction(item)) << item;
        SetMainMenuAction(item, {});
    }
}
} // namespace
