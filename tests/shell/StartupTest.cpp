// Start-up decisions: the data folder in its three modes, the cached options, the single instance,
// the data-access check, the server hosts, the company of the login and the close-down.
#include "ChildRun.h"
#include "DbHolderProcess.h"
#include "ForeignWal.h"
#include "ShellFixture.h"
#include "ShownBoxes.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modTaxDB.h"
#include "platform/settings/IniFile.h"
#include "shell/FrmLogin.h"
#include "shell/modSettingsCheck.h"
#include "shell/modWinver.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QAbstractButton>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include "platform/msg/MsgBox.h"
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
const QString kEnv = U("환경설정");
const QString kConfig = QStringLiteral("Config");

class StartupTest : public ShellTest {
protected:
    bool openDatabases() const override { return false; }

    // A folder outside the program folder holding a copy of the main database under <folder>/<sub>.
    QString makeDataCopy(const QString& name, const QString& sub = QString())
    {
        const QString folder = env->homeFolder() + "/" + name;
        const QString target = sub.isEmpty() ? folder : folder + "/" + sub;
        QDir().mkpath(target);
        QFile::copy(env->dataFolder() + "/dbMain.mdb", target + "/dbMain.mdb");
        return folder;
    }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownBox& b : env->boxes().shown()) out << b.text;
        return out;
    }
    void passFirstCheck() { kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", "YES"); }
    // The real check program in the program folder, which the start runs as long as the check never
    // passed; its path.
    QString useRealFirstCheck()
    {
        kw::os::setLaunchHandler({});
        const QString exe = env->programFolder() + "/FirstCheck";
        EXPECT_TRUE(QFile::copy(QStringLiteral(KW_FIRSTCHECK_EXE), exe));
        QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return exe;
    }
    // Everything of the test's program, data and settings becomes the clerk's (user 65534) own.
    static constexpr uid_t kClerk = 65534;
    void giveAllToTheClerk() const
    {
        const QString root = QFileInfo(env->programFolder()).path();
        ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), kClerk, kClerk), 0);
        QDirIterator all(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (all.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(all.next()).constData(), kClerk, kClerk), 0) << all.filePath().toStdString();
    }
    // Runs `work` in a child as the clerk (the tests run as root, who may write anything); what it
    // says, or "SKIP" when this process can't take on another user.
    static QByteArray asTheClerk(const std::function<QString()>& work)
    {
        const ChildRun run = runInChild([&](QByteArray& said) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClerk, kClerk, kClerk) != 0 || ::setresuid(kClerk, kClerk, kClerk) != 0) {
                said = "SKIP";
                return 0;
            }
            said = work().toUtf8();
            return 0;
        }, 60);
        return run.ended ? run.said : QByteArray("child ended by signal ") + QByteArray::number(run.signal);
    }
    FrmLogin* loginWindow() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<FrmLogin*>(w)) return l;
        return nullptr;
    }
};

TEST_F(StartupTest, StandAloneTakesTheProgramsDbsFolderQuietly)
{
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(g_sDBPath, env->dataFolder());
    EXPECT_EQ(setting(kConfig, U("DB경로")), env->dataFolder());
    EXPECT_EQ(env->boxes().count(), 0);
    EXPECT_TRUE(g_cnMain && g_cnTax);
    EXPECT_EQ(g_sAppTitle, U("KW급여관리"));
    EXPECT_EQ(g_iOSType, 110);
}

TEST_F(StartupTest, StandAloneWithoutItsDbsFolderEndsAfterTheMessage)
{
    ASSERT_TRUE(QDir().rename(env->dataFolder(), env->programFolder() + "/moved"));
    EXPECT_FALSE(InitApp());
    EXPECT_EQ(boxTexts(), QStringList{U("데이터베이스 파일을 찾을수 없습니다.") + "\r\n" + kw::ui::nameInText(env->dataFolder())});
    EXPECT_FALSE(g_cnMain);
}

// A main database that can't be opened: the box names the cause in the clerk's words, without the
// engine's error number (that goes to the error log).
TEST_F(StartupTest, MainDatabaseThatCantBeOpenedIsNamedWithoutTheErrorNumber)
{
    passFirstCheck();
    QFile f(env->dataFolder() + "/dbMain.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_FALSE(InitApp());
    ASSERT_EQ(env->boxes().count(), 1);
    const QString box = env->boxes().last().text;
    EXPECT_TRUE(box.startsWith(U("DB 연결 실패\r\n데이터 파일이 손상되었습니다."))) << box.toStdString();
    EXPECT_FALSE(box.contains(QString::number(kw::db::errFail)));
}

TEST_F(StartupTest, ConfiguredFolderIsAnnouncedAtEveryStart)
{
    const QString folder = makeDataCopy("usb");
    saveSetting(kEnv, U("DB경로지정여부"), "1");
    saveSetting(kEnv, U("DB지정경로"), folder);
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(boxTexts(), QStringList{U("DB 경로 : ") + folder});
    EXPECT_EQ(g_sDBPath, folder);
    EXPECT_EQ(setting(kConfig, U("DB경로")), folder);
    EXPECT_EQ(g_cnMain->path(), folder + "/dbMain.mdb");
}

TEST_F(StartupTest, ConfiguredModeFallsBackToTheDefaultFolder)
{
    // Empty configured folder: the short notice; a folder without dbMain.mdb: the five-line notice.
    saveSetting(kEnv, U("DB경로지정여부"), "1");
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(boxTexts(), QStringList{U("DB 경로를 지정하는 방식입니다.\r\n\r\n지정한 경로가 없어 기본경로로 설정됩니다.")});
    EXPECT_EQ(setting(kConfig, U("DB경로")), env->dataFolder());
    DestroyApp();
    env->boxes().clear();

    const QString empty = env->homeFolder() + "/empty";
    QDir().mkpath(empty);
    saveSetting(kEnv, U("DB지정경로"), empty);
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(boxTexts(), QStringList{U("DB 경로를 지정하는 방식입니다.\r\n\r\n해당경로에서 데이터베이스 파일을 찾을수 없습니다."
                                        "\r\n\r\n기본경로로 설정됩니다.\r\n\r\n") +
                                      empty + U("\\dbMain.mdb")});
    EXPECT_EQ(g_sDBPath, env->dataFolder());
}

// A settings file that is there but cannot be read stops the start-up with one message: its
// defaults would open the program's own data folder in place of the configured one.
TEST_F(StartupTest, AnUnreadableSettingsFileStopsTheStartUp)
{
    passFirstCheck();
    const QString file = kw::settings::RegistryFile(g_sAppTitle);
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));   // a folder in its place: there, but no file to read
    kw::settings::reloadRegistry();
    EXPECT_FALSE(Main());
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(U("설정 파일을 읽을 수 없어 프로그램을 시작할 수 없습니다.")));
    EXPECT_TRUE(texts[0].contains(file));
    EXPECT_FALSE(g_cnMain);
    EXPECT_EQ(loginWindow(), nullptr);
}

// A setting that cannot be saved is reported, once per file: by the start-up's check, or else
// by the first save that fails.
TEST_F(StartupTest, ASettingThatCannotBeSavedIsReportedOnce)
{
    const QString folder = kw::settings::registryFolder();
    setting(kConfig, "loaded");   // the store is read while it can be
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);        // then its folder becomes a file
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    InstallSettingsReport();
    ASSERT_TRUE(InitApp());       // saves the data folder
    QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(U("설정을 저장할 수 없습니다.")));
    EXPECT_TRUE(texts[0].contains(kw::settings::RegistryFile(g_sAppTitle)));
    EXPECT_FALSE(kw::settings::SaveSetting(g_sAppTitle, kConfig, "again", "1"));
    EXPECT_EQ(env->boxes().count(), 1);
    DestroyApp();

    env->boxes().clear();
    InstallSettingsReport();
    EXPECT_TRUE(CheckSettingsFiles());
    texts = boxTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(U("설정을 저장할 수 없습니다.")));
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(env->boxes().count(), 1);
}

TEST_F(StartupTest, NetworkClientWithAReachableFolderLeavesTheDrivesAlone)
{
    const QString server = makeDataCopy("server", "DBS");
    saveSetting(kEnv, "CSType", "1");
    saveSetting(kConfig, U("DB경로"), server + "/DBS");
    saveSetting(kEnv, U("네트웍경로"), server);
    saveSetting(kEnv, U("네트웍드라이브"), "H:");
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(g_iCSType, 1);
    EXPECT_EQ(g_sDBPath, server + "/DBS");
    EXPECT_TRUE(kw::netdrive::mappedFolder("H:").isEmpty());
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(StartupTest, NetworkClientMapsTheSavedShareAgainToTheSameLetter)
{
    const QString server = makeDataCopy("server", "DBS");
    saveSetting(kEnv, "CSType", "1");
    saveSetting(kConfig, U("DB경로"), "H:\\DBS");
    saveSetting(kEnv, U("네트웍경로"), server);
    saveSetting(kEnv, U("네트웍드라이브"), "H:");
    ASSERT_TRUE(InitApp());
    EXPECT_EQ(kw::netdrive::mappedFolder("H:"), server);
    EXPECT_EQ(g_sDBPath, "H:\\DBS");
    EXPECT_EQ(setting(kEnv, U("네트웍드라이브")), "H:");
    EXPECT_EQ(setting(kConfig, U("DB경로")), "H:\\DBS");
    EXPECT_EQ(g_cnMain->path(), server + "/DBS/dbMain.mdb");
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(StartupTest, NetworkClientWithoutASavedShareEndsWithTheConnectionMessage)
{
    saveSetting(kEnv, "CSType", "1");
    saveSetting(kConfig, U("DB경로"), "H:\\DBS");
    EXPECT_FALSE(InitApp());
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("DB 연결 실패")));
}

TEST_F(StartupTest, NetworkClientWhoseServerIsGoneGetsTheChecklist)
{
    saveSetting(kEnv, "CSType", "1");
    saveSetting(kConfig, U("DB경로"), "H:\\DBS");
    saveSetting(kEnv, U("네트웍경로"), env->homeFolder() + "/no-such-server");
    saveSetting(kEnv, U("네트웍드라이브"), "H:");
    EXPECT_FALSE(InitApp());
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], U("H:드라이브 연결이 실패되었습니다."));
    EXPECT_TRUE(texts[1].startsWith(U("서버 컴퓨터를 찾을 수 없습니다.\r\n다음 사항을 확인바랍니다.\r\n\r\n1. ")));
    EXPECT_TRUE(texts[1].endsWith(U("[헬프데스크]프로그램 창에서 [레지스트리 삭제]버튼을 클릭하시면 됩니다.")));
    EXPECT_EQ(texts[1].count("\r\n"), 21);
    EXPECT_FALSE(g_cnMain);
}

class ReadOptionsTest : public ShellTest {};

TEST_F(ReadOptionsTest, ConvertsEachOptionByItsRule)
{
    struct Case {
        const char* option;
        const char* value;
    } cases[] = {{"사원코드자리수", "8"},       {"금액소수점수", " 2 "},       {"급여단위", "2.5"},
                 {"고용자동계산", "1"},         {"급여날짜1", "25 일"},        {"급여변경국민연금반영", "2"},
                 {"소득세자동계산", "2"},       {"근로시간소수점수", "3자리"}, {"관리자암호", "x"}};
    for (const Case& c : cases) SetOption(U(c.option), U(c.value));
    ASSERT_TRUE(ReadOptions());
    EXPECT_EQ(g_iStaffCodeLen, 8);
    EXPECT_EQ(g_lAmountDecimals, 2);
    EXPECT_EQ(g_lPayUnit, 2);   // whole-number conversion rounds half to even
    EXPECT_EQ(g_iInsuranceAuto, 1);
    EXPECT_EQ(g_sPayDay, U("25 일"));
    EXPECT_TRUE(g_bPensionOnPayChange);    // any number but 0
    EXPECT_FALSE(g_bIncomeTaxAuto);        // only 1 switches it on
    EXPECT_EQ(g_iWorkHourDecimals, 3);     // the leading number of the text
    EXPECT_EQ(g_sAdminPWD, "x");

    SetOption(U("근로시간소수점수"), "abc");
    ASSERT_TRUE(ReadOptions());
    EXPECT_EQ(g_iWorkHourDecimals, 0);
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(ReadOptionsTest, MissingOptionsGetTheirDefaultsStored)
{
    ASSERT_TRUE(ReadOptions());
    EXPECT_EQ(g_iStaffCodeLen, 6);
    EXPECT_EQ(g_sPayDay, U("말일"));
    EXPECT_TRUE(g_bIncomeTaxAuto);
    EXPECT_FALSE(g_bPensionOnPayChange);
    EXPECT_EQ(sqlText(U("SELECT optvalue FROM options WHERE optname = '소득세자동계산'")), "1");
    EXPECT_EQ(sqlText(U("SELECT COUNT(*) FROM options WHERE optname = '급여날짜1'")), "1");
}

// A setting that cannot be read stops the start-up with one message; no default stands in for
// it (an administrator password read as empty would ask no password).
TEST_F(ReadOptionsTest, AnUnreadableSettingStopsTheStartUpWithOneMessage)
{
    SetOption(U("관리자암호"), "x");
    g_sAdminPWD = "x";
    ExecuteSQL("ALTER TABLE options RENAME TO options_gone");
    env->boxes().clear();
    EXPECT_FALSE(ReadOptions());
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("회사 설정을 읽을 수 없어 프로그램을 시작할 수 없습니다.")))
        << env->boxes().last().text.toStdString();
    ExecuteSQL("ALTER TABLE options_gone RENAME TO options");
}

// A number a data folder edited by hand or damaged holds is read as one the options window takes,
// without a box: a text that is no number as the default, a number below or above the range as its
// nearer end. The stored text stays.
TEST_F(ReadOptionsTest, ADamagedNumberIsReadInTheRangeTheOptionsWindowTakes)
{
    struct Case {
        const char* option;
        const char* stored;
        int read;
    } cases[] = {{"사원코드자리수", "abc", 6}, {"사원코드자리수", "", 6},     {"사원코드자리수", "-3", 1},
                 {"사원코드자리수", "0", 1},   {"사원코드자리수", "99", 20},  {"사원코드자리수", "70000", 20},
                 {"사원코드자리수", "20", 20}, {"사원코드자리수", " 8 ", 8},  {"금액소수점수", "x", 0},
                 {"금액소수점수", "", 0},      {"금액소수점수", "-1", 0},     {"금액소수점수", "7", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " = \"" + c.stored + "\"");
        const bool width = U(c.option) == U("사원코드자리수");
        SetOption(U(c.option), U(c.stored));
        g_iStaffCodeLen = -9;
        g_lAmountDecimals = -9;
        EXPECT_TRUE(ReadOptions());
        EXPECT_EQ(width ? g_iStaffCodeLen : g_lAmountDecimals, c.read);
        EXPECT_EQ(GetOption(U(c.option), ""), U(c.stored));
        SetOption(U(c.option), width ? "6" : "0");
    }
    EXPECT_EQ(env->boxes().count(), 0);
}

// Settings a hand or a fault damaged start the program all the same: the login window opens,
// without a box, with the settings read in their range.
TEST_F(StartupTest, DamagedNumberSettingsStillOpenTheLogin)
{
    passFirstCheck();
    ASSERT_TRUE(env->openMainDb());
    SetOption(U("금액소수점수"), "x");
    SetOption(U("사원코드자리수"), "abc");
    SetOption(U("근로시간소수점수"), "99999999999");
    env->closeDatabases();
    ASSERT_TRUE(Main());
    EXPECT_EQ(boxTexts(), QStringList());
    FrmLogin* login = loginWindow();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(g_lAmountDecimals, 0);
    EXPECT_EQ(g_iStaffCodeLen, 6);
    EXPECT_EQ(g_iWorkHourDecimals, 4);
}

TEST_F(StartupTest, ASecondCopyIsRefusedBeforeAnythingElse)
{
    QDir().mkpath(kw::settings::registryFolder());
    QLockFile running(InstanceLockPath());
    ASSERT_TRUE(running.tryLock(0));
    bool directoryAsked = false;
    setServerDirectory({[&](const QString&) { return directoryAsked = true; }, [] {}, [](const QString&) { return QString(); }});
    QFile(env->programFolder() + "/ZodOvadoz").open(QIODevice::WriteOnly);

    EXPECT_FALSE(Main());
    EXPECT_EQ(boxTexts(), QStringList{U("이미 프로그램이 실행 중입니다.")});
    EXPECT_FALSE(directoryAsked);
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(kw::settings::GetSetting("RuVodiZured", "Config", "AppID").isEmpty());
    EXPECT_EQ(loginWindow(), nullptr);
    setServerDirectory({});
}

// A lock file that cannot be made is no second copy: the message says what is wrong and where.
TEST_F(StartupTest, ALockThatCannotBeMadeSaysWhy)
{
    const QString folder = kw::settings::registryFolder();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);   // a file where the settings folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(Main());
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(U("프로그램의 실행 표시 파일을 만들 수 없어 프로그램을 시작할 수 없습니다.")));
    EXPECT_TRUE(texts[0].endsWith(kw::ui::nameInText(InstanceLockPath())));
    EXPECT_EQ(loginWindow(), nullptr);
}

// Something that is no file in the place of the second-copy mark: nothing reads it (a named pipe
// would keep the read waiting for a writer for good, a link to a device reads without end), and the
// start names it in one box.
TEST_F(StartupTest, NoFileInThePlaceOfTheSecondCopyMarkIsNamed)
{
    QDir().mkpath(kw::settings::registryFolder());
    const QString path = InstanceLockPath();
    for (const auto& [what, pipe] : {std::pair{"a named pipe", true}, std::pair{"a link to /dev/zero", false}}) {
        SCOPED_TRACE(what);
        if (pipe) ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else ASSERT_TRUE(QFile::link("/dev/zero", path));
        // A start that waits for good ends the child.
        const ChildRun run = runInChild([&](QByteArray&) {
            const bool started = Main();
            const QStringList texts = boxTexts();
            const QString named = pipe ? U("이름 있는 파이프가 있어") : U("링크가 있어");
            const bool ok = !started && texts.size() == 1 && texts[0].startsWith(U("프로그램의 실행 표시 파일 자리에 ")) &&
                            texts[0].contains(named) && texts[0].endsWith(kw::ui::nameInText(path));
            if (!ok) std::fprintf(stderr, "%s\n", texts.join("|").toUtf8().constData());
            return ok ? 0 : 1;
        }, 20);
        ASSERT_TRUE(run.ended) << "the start waited on the mark";
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(QFileInfo(path).isFile());
        QFile::remove(path);
    }
}

// A lock left on another computer (a shared home folder) cannot be checked from here: the user
// is asked, and a lock of a computer where no copy runs any more is cleared.
TEST_F(StartupTest, ALockOfAnotherComputerIsClearedWhenTheUserSaysNoCopyRunsThere)
{
    QDir().mkpath(kw::settings::registryFolder());
    auto plantLock = [] {
        QFile f(InstanceLockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4242\nkwpay\nother-pc\n");
    };
    plantLock();
    env->boxes().queue(kw::ui::vbNo);
    EXPECT_FALSE(AcquireSingleInstance());
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("다른 컴퓨터(other-pc)에서 프로그램이 실행 중인 것으로 표시되어 있습니다.")));
    EXPECT_EQ(env->boxes().last().buttons, kw::ui::Buttons::YesNo);
    EXPECT_TRUE(QFile::exists(InstanceLockPath()));

    env->boxes().clear();
    env->boxes().queue(kw::ui::vbYes);
    EXPECT_TRUE(AcquireSingleInstance());
    EXPECT_EQ(env->boxes().count(), 1);
    QLockFile second(InstanceLockPath());
    EXPECT_FALSE(second.tryLock(0));   // now held by this copy
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(second.getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
}

TEST_F(StartupTest, TheFullRoadEndsWithTheLoginWindow)
{
    passFirstCheck();
    QFile(env->programFolder() + "/ZodOvadoz").open(QIODevice::WriteOnly);
    ASSERT_TRUE(Main());
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, env->programFolder() + "/ZodOvadoz");
    EXPECT_EQ(launches[0].arguments, QStringList{"/exec;p=27"});
    EXPECT_EQ(launches[0].kind, kw::os::LaunchKind::Detached);
    EXPECT_EQ(launches[0].show, kw::os::ShowMode::Hidden);
    EXPECT_EQ(kw::settings::GetSetting("RuVodiZured", "Config", "AppID"), "27");
    EXPECT_TRUE(g_bColorTheme);
    FrmLogin* login = loginWindow();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(StartupTest, ServerDirectoryWritesOnlyTheListedHosts)
{
    const QString ini = env->programFolder() + "/config.ini";
    kw::settings::IniWrite(ini, "server", "ip", "old.example");
    setServerDirectory({[](const QString&) { return false; }, [] {},
                        [](const QString& name) { return name == U("키웬SMS서버") ? QStringLiteral("sms.example") : QString(); }});
    UpdateServerHosts();
    setServerDirectory({});
    EXPECT_EQ(kw::settings::IniRead(ini, "smsserver", "ip"), "sms.example");
    EXPECT_EQ(kw::settings::IniRead(ini, "server", "ip"), "old.example");
    EXPECT_FALSE(kw::settings::IniSections(ini).contains("manageserver", Qt::CaseInsensitive));
}

TEST_F(StartupTest, FirstCheckRunsOnceAndLeavesYes)
{
    const QString exe = useRealFirstCheck();

    EXPECT_FALSE(RunFirstCheck("\\DBS\\dbmain.mdb", "no_such_table"));
    EXPECT_TRUE(kw::settings::GetSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE").isEmpty());

    EXPECT_TRUE(RunFirstCheck("\\DBS\\dbmain.mdb", "staff"));
    EXPECT_EQ(kw::settings::GetSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE"), "YES");

    // Once passed, the check program is not needed any more.
    QFile::remove(exe);
    EXPECT_TRUE(RunFirstCheck("\\DBS\\dbmain.mdb", "staff"));
}

// The common settings file made read-only by the clerk before the check ever passed: the check
// program, run as the clerk (user 65534, in a child: the tests run as root), can't store its result,
// and the start ends with one box naming that file, which keeps its bytes and permissions, where the
// check replaced it and left it writable.
TEST_F(StartupTest, AReadOnlyCommonSettingsFileIsNotWrittenByTheCheck)
{
    useRealFirstCheck();
    ASSERT_TRUE(kw::settings::SaveSetting(U("키웬공통"), "Other", "kept", "1"));
    const QString common = kw::settings::RegistryFile(U("키웬공통"));
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(common);
    giveAllToTheClerk();
    ASSERT_EQ(::chmod(QFile::encodeName(common).constData(), 0444), 0);

    const QByteArray said = asTheClerk([&] {
        kw::settings::reloadRegistry();
        const bool passed = RunFirstCheck("\\DBS\\dbmain.mdb", "staff");
        return (passed ? QStringLiteral("passed\n") : QStringLiteral("stopped\n")) + boxTexts().join("\n---\n");
    });
    if (said == "SKIP") GTEST_SKIP() << "can't work as another user here";
    const QStringList boxes = QString::fromUtf8(said).split("\n---\n");
    EXPECT_TRUE(boxes[0].startsWith("stopped\n")) << said.constData();
    EXPECT_EQ(boxes.size(), 1) << said.constData();
    EXPECT_TRUE(boxes[0].contains(U("설정 파일에 저장할 수 없어")) && boxes[0].contains(common)) << said.constData();
    EXPECT_EQ(bytesOf(common), before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(common).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// The same file at the clerk's first start: the check's refusal is the one box of the start (the
// start's own look at the settings files said first that the file can't be written, a second box
// before the one that ends the start).
TEST_F(StartupTest, AFirstStartWhoseCommonSettingsFileCantBeWrittenEndsWithOneBox)
{
    useRealFirstCheck();
    ASSERT_TRUE(kw::settings::SaveSetting(U("키웬공통"), "Other", "kept", "1"));
    const QString common = kw::settings::RegistryFile(U("키웬공통"));
    giveAllToTheClerk();
    ASSERT_EQ(::chmod(QFile::encodeName(common).constData(), 0444), 0);

    const QByteArray said = asTheClerk([&] {
        kw::settings::reloadRegistry();
        const bool started = Main();
        return (started ? QStringLiteral("started\n") : QStringLiteral("stopped\n")) + boxTexts().join("\n---\n");
    });
    if (said == "SKIP") GTEST_SKIP() << "can't work as another user here";
    const QStringList boxes = QString::fromUtf8(said).split("\n---\n");
    EXPECT_EQ(boxes.size(), 1) << said.constData();
    EXPECT_TRUE(boxes[0].startsWith("stopped\n") && boxes[0].contains(U("설정 파일에 저장할 수 없어")) && boxes[0].contains(common))
        << said.constData();
}

// The clerk's settings folder is a link to store/reg, and the files in it are links to
// "../common.reg" and "../kw.reg", which the system finds in store. The check stores its result
// there and the start reads it (the check passed while the start read nothing and stopped at every
// start); the program's own settings are saved there too, without a word; nothing is written
// beside the links, which stay as they are.
TEST_F(StartupTest, SettingsReachedThroughRelativeLinksInALinkedFolderAreWrittenWhereTheSystemReadsThem)
{
    const QString exe = useRealFirstCheck();
    const QString kwsoft = QFileInfo(kw::settings::registryFolder()).path();
    const QString store = kwsoft + "/store";
    ASSERT_TRUE(QDir(kw::settings::registryFolder()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(store + "/reg"));
    QFile kept(store + "/common.reg");   // the common settings of the maker's other programs; kw.reg is still to come
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("[Other]\nkept=1\n");
    kept.close();
    const QList<QPair<QString, QString>> links = {{kwsoft + "/registry", "store/reg"},
                                                  {kwsoft + U("/registry/키웬공통.reg"), "../common.reg"},
                                                  {kwsoft + "/registry/" + g_sAppTitle + ".reg", "../kw.reg"}};
    for (const auto& [at, text] : links) ASSERT_TRUE(QFile::link(text, at)) << at.toStdString();
    kw::settings::reloadRegistry();
    giveAllToTheClerk();

    const QByteArray said = asTheClerk([&] {
        InstallSettingsReport();
        const bool passed = RunFirstCheck("\\DBS\\dbmain.mdb", "staff");
        SetDBPath(env->dataFolder());
        return (passed ? QStringLiteral("passed\n") : QStringLiteral("stopped\n")) + boxTexts().join("\n---\n");
    });
    if (said == "SKIP") GTEST_SKIP() << "can't work as another user here";
    EXPECT_EQ(said.toStdString(), "passed\n");
    const auto textOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_TRUE(textOf(store + "/common.reg").contains("CHECK_VALUE=YES") && textOf(store + "/common.reg").contains("kept=1"))
        << textOf(store + "/common.reg").toStdString();
    EXPECT_TRUE(textOf(store + "/kw.reg").contains(U("DB경로=") + env->dataFolder())) << textOf(store + "/kw.reg").toStdString();
    EXPECT_EQ(QDir(kwsoft).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString(),
              "registry store");
    for (const auto& [at, text] : links) {
        char held[4096] = {};
        const ssize_t n = ::readlink(QFile::encodeName(at).constData(), held, sizeof held);
        EXPECT_EQ(QByteArray(held, int(qMax<ssize_t>(n, 0))).toStdString(), text.toStdString()) << at.toStdString();
    }

    // The next start reads the result: the check program is not needed any more.
    QFile::remove(exe);
    kw::settings::reloadRegistry();
    EXPECT_TRUE(RunFirstCheck("\\DBS\\dbmain.mdb", "staff"));
    EXPECT_EQ(env->boxes().count(), 0);
}

// A first start without the check program in the program folder ends with one box that says so.
TEST_F(StartupTest, WithoutFirstCheckTheFirstStartEndsWithOneBoxNamingIt)
{
    kw::os::setLaunchHandler({});
    EXPECT_FALSE(Main());
    ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(env->boxes().last().text.contains(U("프로그램 폴더에 없어"))) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(env->boxes().last().text.endsWith(env->programFolder() + "/FirstCheck")) << boxTexts().join("|").toStdString();
    EXPECT_EQ(loginWindow(), nullptr);
}

// A check program that ends without a word and without passing (killed, crashed, or ended without
// leaving its result): the first start ends with one box that names it, never with nothing on screen.
TEST_F(StartupTest, ACheckProgramThatEndsSilentlyWithoutPassingGivesOneBoxNamingIt)
{
    kw::os::setLaunchHandler({});
    const QString exe = env->programFolder() + "/FirstCheck";
    for (const char* body : {"kill -9 $$\n", "exit 0\n", "exit 1\n"}) {
        SCOPED_TRACE(body);
        env->boxes().clear();
        {
            QFile script(exe);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write(QByteArray("#!/bin/sh\n") + body);
        }
        QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(RunFirstCheck("\\DBS\\dbmain.mdb", "staff"));
        ASSERT_EQ(env->boxes().count(), 1);
        EXPECT_TRUE(env->boxes().last().text.contains(U("데이터 확인 프로그램(FirstCheck)"))) << boxTexts().join("|").toStdString();
        EXPECT_TRUE(env->boxes().last().text.endsWith(exe)) << boxTexts().join("|").toStdString();
    }
}

// A check program that prints without end (here 48 MB: lines, then one line without a break): the
// start reads a bounded part of it, in bounded memory, and shows one box of a few short lines.
TEST_F(StartupTest, ACheckProgramThatPrintsTensOfMegabytesGivesOneBoxThatFitsTheScreen)
{
    kw::os::setLaunchHandler({});
    const QString exe = env->programFolder() + "/FirstCheck";
    {
        QFile script(exe);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "echo '데이터 파일을 열 수 없습니다.'\n"
                     "yes '확인 프로그램의 한 줄입니다.' | head -c 16777216\n"
                     "head -c 33554432 /dev/zero | tr '\\0' x\n");
    }
    QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto peakKb = [] {
        rusage use {};
        getrusage(RUSAGE_SELF, &use);
        return long(use.ru_maxrss);
    };
    const long before = peakKb();
    EXPECT_FALSE(RunFirstCheck("\\DBS\\dbmain.mdb", "staff"));
    EXPECT_LT(peakKb() - before, 24 * 1024) << "KB more at the peak";
    ASSERT_EQ(env->boxes().count(), 1);
    const QStringList lines = env->boxes().last().text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.first().startsWith(U("데이터 파일을 열 수 없습니다."))) << lines.first().toStdString();
    EXPECT_LE(lines.size(), 24);
    for (const QString& line : lines) EXPECT_LE(line.size(), 100) << line.left(120).toStdString();
}

// The check program's box as the clerk sees it: whatever the check printed (progress redrawn with
// carriage returns, lines ended by \r\n, \n or a lone \r, other line separators, lines far wider
// than the screen, text that looks like markup), one box of plain text, a few short lines, that fits
// the screen with its button on it.
TEST_F(StartupTest, TheCheckProgramsBoxIsPlainTextThatFitsTheScreenHoweverItsOutputBreaksItsLines)
{
    kw::os::setLaunchHandler({});
    kw::ui::setMsgBoxHandler({});   // the real box
    const QString exe = env->programFolder() + "/FirstCheck";
    struct Case {
        const char* what;
        const char* body;        // the shell script's commands
        const char* firstLine;   // the box's first line starts so
    };
    const Case cases[] = {
        {"progress redrawn with carriage returns",
         "i=1; while [ $i -le 20 ]; do printf '데이터 확인 %d' $i; j=1;"
         " while [ $j -le 12 ]; do printf '\\r %d%%....' $((j*8)); j=$((j+1)); done; printf '\\n'; i=$((i+1)); done\n",
         " 96%...."},
        {"lines ended by a lone carriage return", "i=1; while [ $i -le 300 ]; do printf '오류 %d\\r' $i; i=$((i+1)); done\n", "오류 1"},
        {"lines ended by CR LF", "i=1; while [ $i -le 300 ]; do printf '오류 %d\\r\\n' $i; i=$((i+1)); done\n", "오류 1"},
        {"lines ended by LF", "i=1; while [ $i -le 300 ]; do printf '오류 %d\\n' $i; i=$((i+1)); done\n", "오류 1"},
        {"unicode line and paragraph separators",
         "i=1; while [ $i -le 300 ]; do printf '오류 %d\\342\\200\\250\\342\\200\\251' $i; i=$((i+1)); done\n", "오류 1"},
        {"form feeds and vertical tabs", "i=1; while [ $i -le 300 ]; do printf '오류 %d\\f\\v' $i; i=$((i+1)); done\n", "오류 1"},
        {"a line far wider than the screen", "printf '데이터 파일을 열 수 없습니다.\\n'; head -c 200000 /dev/zero | tr '\\0' x\n",
         "데이터 파일을 열 수 없습니다."},
        {"lines of wide letters",
         "i=1; while [ $i -le 30 ]; do j=1; while [ $j -le 99 ]; do printf '가'; j=$((j+1)); done; printf '\\n'; i=$((i+1)); done\n", "가가가"},
        {"markup", "printf '<b>데이터 파일을 열 수 없습니다.</b><span style=\"font-size:900px\">X</span>\\n'\n",
         "<b>데이터 파일을 열 수 없습니다.</b><span style=\"font-size:900px\">X</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile script(exe);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write(QByteArray("#!/bin/sh\n") + c.body);
        }
        QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto seen = kwtest::whileShown([] { EXPECT_FALSE(RunFirstCheck("\\DBS\\dbmain.mdb", "staff")); });
        ASSERT_EQ(seen.size(), 1);
        const kwtest::SeenBox& s = seen.first();
        EXPECT_TRUE(s.screen.contains(s.frame)) << "box " << s.frame.width() << "x" << s.frame.height() << " at " << s.frame.x() << ","
                                                << s.frame.y() << " on a screen of " << s.screen.width() << "x" << s.screen.height();
        EXPECT_TRUE(s.buttonsOffScreen.isEmpty()) << s.buttonsOffScreen.join(u',').toStdString();
        EXPECT_EQ(s.format, Qt::PlainText);
        const QStringList lines = s.text.split(u'\n');
        EXPECT_LE(lines.size(), 22) << s.text.left(300).toStdString();
        for (const QString& line : lines) {
            EXPECT_LE(line.size(), 100) << line.left(120).toStdString();
            for (const QChar ch : line)
                EXPECT_TRUE(ch == u'\t' || (ch.isPrint() && ch.category() != QChar::Separator_Line && ch.category() != QChar::Separator_Paragraph))
                    << "U+" << QString::number(ch.unicode(), 16).toStdString();
        }
        EXPECT_TRUE(lines.first().startsWith(U(c.firstLine))) << lines.first().toStdString();
    }
}

// A main database cut to a third (a copy broken off): the start-up ends with one box that says the
// data file is damaged, for a new user (no stored data-access check: the real check
// program finds the damage, and its own message, which names the file, is shown) as for a user whose
// check passed before.
TEST_F(StartupTest, ADamagedMainDatabaseEndsTheStartUpWithABoxAlsoAtTheFirstStart)
{
    useRealFirstCheck();
    const QString file = env->dataFolder() + "/dbMain.mdb";
    {
        QFile f(file);
        ASSERT_TRUE(f.resize(QFileInfo(file).size() / 3));
    }
    for (const bool checkStored : {false, true}) {
        SCOPED_TRACE(checkStored ? "check stored" : "first start");
        env->boxes().clear();
        if (checkStored) passFirstCheck();
        EXPECT_FALSE(Main());
        ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
        EXPECT_TRUE(env->boxes().last().text.contains(U("데이터 파일이 손상되었습니다."))) << boxTexts().join("|").toStdString();
        EXPECT_EQ(loginWindow(), nullptr);
        if (!checkStored) {
            EXPECT_TRUE(env->boxes().last().text.endsWith(kw::ui::nameInText(file))) << boxTexts().join("|").toStdString();
            EXPECT_TRUE(kw::settings::GetSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE").isEmpty());
        }
        DestroyApp();
        ReleaseSingleInstance();
    }
}

// A save in another program killed in the middle of its transaction (a real writer, SIGKILLed once
// its changes spilled to the file) leaves a hot journal beside the main database. The first start
// under an account whose data check never passed runs the real check program: the journal is played
// back, as the program's own open does, the check passes and the start goes on to the login without
// a box, with the data as they were before the cut-off save; so does a start whose check passed
// before. A data folder that can't be written keeps the journal and the file as they are, and the
// one box says so; once it can be written again, the start goes on.
TEST_F(StartupTest, AHotJournalOfAKilledSaveIsPlayedBackAlsoAtTheFirstStart)
{
    useRealFirstCheck();
    const QString file = env->dataFolder() + "/dbMain.mdb";
    const auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto killWriter = [&file] {
        Holder(file, "write").kill();
        ASSERT_TRUE(QFileInfo::exists(file + "-journal"));
    };
    const auto checkValue = [] { return kw::settings::GetSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE"); };
    const auto restart = [] {
        DestroyApp();
        closeAllWindows();
        ReleaseSingleInstance();
    };
    constexpr auto kReadOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    constexpr auto kReadOnlyFolder = kReadOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    constexpr auto kWritableFolder = kReadOnlyFolder | QFileDevice::WriteOwner;
    constexpr auto kWritableFile = kReadOnlyFile | QFileDevice::WriteOwner;
    // The file as the program leaves it (its first start stores the options it lacks).
    ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
    restart();
    const QByteArray before = bytes();

    struct Case {
        const char* name;
        bool checkStored;   // the account's check passed before
        bool folderReadOnly, fileReadOnly;
    };
    for (const Case c : {Case{"first start, folder writable", false, false, false}, Case{"first start, folder read-only", false, true, false},
                         Case{"first start, file read-only", false, false, true}, Case{"check stored, folder writable", true, false, false}}) {
        SCOPED_TRACE(c.name);
        env->boxes().clear();
        kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", c.checkStored ? QStringLiteral("YES") : QString());
        killWriter();
        if (HasFatalFailure()) return;
        const QByteArray cutOff = bytes();   // the killed writer's pages in the file
        if (c.folderReadOnly || c.fileReadOnly) {
            QFile::setPermissions(file, c.fileReadOnly ? kReadOnlyFile : kWritableFile);
            QFile::setPermissions(env->dataFolder(), c.folderReadOnly ? kReadOnlyFolder : kWritableFolder);
            EXPECT_FALSE(Main());
            ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
            const QString text = env->boxes().last().text;
            EXPECT_TRUE(text.contains(U("읽기 전용이라"))) << text.toStdString();
            EXPECT_TRUE(text.contains(U("쓰기 권한을 준 뒤 다시 시작하세요"))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(kw::ui::nameInText(file))) << text.toStdString();
            EXPECT_FALSE(text.contains(U("디스크 오류")) || text.contains("I/O", Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_EQ(loginWindow(), nullptr);
            EXPECT_TRUE(checkValue().isEmpty());
            // Nothing was played back or taken away: the next start that may write still can.
            EXPECT_TRUE(QFileInfo::exists(file + "-journal"));
            EXPECT_EQ(bytes(), cutOff);
            restart();
            QFile::setPermissions(env->dataFolder(), kWritableFolder);
            QFile::setPermissions(file, kWritableFile);
            env->boxes().clear();
        }
        ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
        EXPECT_EQ(env->boxes().count(), 0) << boxTexts().join("|").toStdString();
        EXPECT_NE(loginWindow(), nullptr);
        EXPECT_EQ(checkValue(), "YES");
        EXPECT_EQ(sqlText("SELECT COUNT(*) FROM options WHERE optname LIKE 'holder%'"), "0");
        EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
        restart();
        EXPECT_EQ(bytes(), before);
    }
}

// A WAL of another database (made by SQLite in WAL mode) copied beside the main database, which is
// not in WAL mode, in a folder that can be written: the start, at the first start (the real check
// program) as at a later one, ends at one box that names the WAL and says to move it away, with
// the data file and the WAL byte for byte as they were, where the start read the other database's
// pages, ended with "회사 설정을 읽을 수 없어…" and left the data file turned into the other database.
// Moved away, the start goes on. A WAL file that holds no frame (empty, or only a header) is no WAL:
// the start goes on without a box, and a save of the run lies in the data file itself (not in that
// file, where a program killed after it would have left it), the file left as it was.
TEST_F(StartupTest, AWalOfAnotherDatabaseBesideTheMainDatabaseStopsTheStartWithOneBox)
{
    useRealFirstCheck();
    const QString file = env->dataFolder() + "/dbMain.mdb";
    const QString wal = QFileInfo(file).canonicalFilePath() + "-wal";
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto restart = [] {
        DestroyApp();
        closeAllWindows();
        ReleaseSingleInstance();
    };
    const auto checkValue = [] { return kw::settings::GetSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE"); };
    // The file as the program leaves it (its first start stores the options it lacks).
    ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
    restart();
    const QByteArray before = bytes(file);

    for (const bool checkStored : {false, true}) {
        SCOPED_TRACE(checkStored ? "check stored" : "first start");
        env->boxes().clear();
        kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", checkStored ? QStringLiteral("YES") : QString());
        ASSERT_TRUE(PutForeignWal(wal));
        const QByteArray walBytes = bytes(wal);
        EXPECT_FALSE(Main());
        ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
        const QString text = env->boxes().last().text;
        EXPECT_TRUE(text.contains(U("다른 데이터베이스의 작업 기록(WAL) 파일이 있어"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("옮긴 뒤 다시 시작하세요."))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(kw::ui::nameInText(wal))) << text.toStdString();
        EXPECT_EQ(loginWindow(), nullptr);
        restart();
        EXPECT_EQ(bytes(file), before);
        EXPECT_EQ(bytes(wal), walBytes);
        EXPECT_FALSE(QFileInfo::exists(file + "-shm"));
        ASSERT_TRUE(QFile::remove(wal));
    }

    for (const qsizetype walSize : {0, 32}) {
        SCOPED_TRACE(walSize);
        env->boxes().clear();
        kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", QString());
        ASSERT_TRUE(PutForeignWal(wal, walSize));
        const QByteArray walBytes = bytes(wal);
        ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
        EXPECT_EQ(env->boxes().count(), 0) << boxTexts().join("|").toStdString();
        EXPECT_EQ(checkValue(), "YES");
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('walSave', '%1')").arg(walSize)), 1);
        // The data file alone, read while the program still runs.
        const QString alone = env->homeFolder() + "/alone.mdb";
        QFile::remove(alone);
        ASSERT_TRUE(QFile::copy(file, alone));
        kw::db::Connection copy;
        ASSERT_TRUE(copy.open(alone, true));
        EXPECT_EQ(copy.query(QStringLiteral("SELECT optvalue FROM options WHERE optname = 'walSave'"))->value(0).toString(),
                  QString::number(walSize));
        copy.close();
        ExecuteSQL(QStringLiteral("DELETE FROM options WHERE optname = 'walSave'"));
        restart();
        EXPECT_EQ(bytes(wal), walBytes);
        QFile::remove(wal);
    }
}

// The data check program run by a clerk (another user) with a dbMain.mdb-wal of another account
// beside the data file that the clerk can't read: an empty one is no WAL, and the check passes; one
// that may hold frames stops it with words that say that file can't be read, name it and say to
// check its read permission or move it away, never that it is another database's. Before, both
// stopped as another database's WAL.
TEST_F(StartupTest, TheCheckProgramOfAClerkTellsAWalItCantReadByItsSize)
{
    constexpr uid_t kClerk = 65534;
    QTemporaryDir work;
    const QString exe = work.filePath("FirstCheck"), data = work.filePath("DBS"), config = work.filePath("config");
    const QString file = data + "/dbMain.mdb", wal = file + "-wal";
    ASSERT_TRUE(QFile::copy(QStringLiteral(KW_FIRSTCHECK_EXE), exe));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(config));
    ASSERT_TRUE(QFile::copy(env->dataFolder() + "/dbMain.mdb", file));
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0755), 0);
    for (const QString& clerks : {data, file, config}) ASSERT_EQ(::chown(QFile::encodeName(clerks).constData(), kClerk, kClerk), 0);
    for (const qsizetype walSize : {qsizetype(0), qsizetype(-1)}) {
        SCOPED_TRACE(walSize);
        ASSERT_TRUE(PutForeignWal(wal, walSize));
        ASSERT_EQ(::chmod(QFile::encodeName(wal).constData(), 0), 0);
        const ChildRun run = runInChild([&](QByteArray& said) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClerk, kClerk, kClerk) != 0 || ::setresuid(kClerk, kClerk, kClerk) != 0) {
                said = "SKIP";
                return 0;
            }
            ::setenv("XDG_CONFIG_HOME", QFile::encodeName(config).constData(), 1);
            ::setenv("HOME", QFile::encodeName(config).constData(), 1);
            const QByteArray command = "'" + QFile::encodeName(exe) + "' '" + QFile::encodeName(file) + "|staff' 2>/dev/null";
            FILE* check = ::popen(command.constData(), "r");
            if (!check) return 2;
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, check)) > 0;) said.append(buffer, qsizetype(n));
            const int status = ::pclose(check);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
        });
        ASSERT_TRUE(run.ended);
        if (run.said == "SKIP") GTEST_SKIP() << "can't work as another user here";
        const QString told = QString::fromUtf8(run.said);
        if (walSize == 0) {
            EXPECT_EQ(run.exitCode, 0) << told.toStdString();
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(told.contains(U("작업 기록(WAL) 파일을 읽을 수 없어 프로그램을 시작할 수 없습니다."))) << told.toStdString();
            EXPECT_TRUE(told.contains(U("읽기 권한이 있는지 확인하거나 그 파일을 다른 폴더로 옮긴 뒤 다시 시작하세요."))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(kw::ui::nameInText(wal))) << told.toStdString();
            EXPECT_FALSE(told.contains(U("다른 데이터베이스"))) << told.toStdString();
        }
        ASSERT_TRUE(QFile::remove(wal));
    }
}

class LoginUserInfoTest : public ShellTest {};

TEST_F(LoginUserInfoTest, ReadsTheCompanyOfTheLoginIdWithoutCase)
{
    ExecuteSQL(U("UPDATE local_user SET company = '(주)한빛', serial = '123-45-67890', loginid = 'Admin' WHERE code = 1"));
    g_sLoginID = "ADMIN";
    GetLoginUserInfo();
    EXPECT_EQ(g_sCompanyName, U("(주)한빛"));
    EXPECT_EQ(g_sBizNo, "123-45-67890");
    EXPECT_EQ(g_lOwnerCode, 1);

    ExecuteSQL(U("UPDATE local_user SET company = '' WHERE code = 1"));
    GetLoginUserInfo();
    EXPECT_EQ(g_sCompanyName, U("키웬 Soft"));
    EXPECT_EQ(g_sBizNo, "123-45-67890");
}

TEST_F(LoginUserInfoTest, AnIdThatMatchesNoRowGivesTheDefaultName)
{
    ExecuteSQL(U("UPDATE local_user SET company = 'A', serial = '1' WHERE code = 1"));
    g_sLoginID = "x' OR '1'='1";
    GetLoginUserInfo();
    EXPECT_EQ(g_sCompanyName, U("키웬 Soft"));
    EXPECT_EQ(g_sBizNo, "");
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(LoginUserInfoTest, DestroyAppClosesBothDatabases)
{
    ASSERT_TRUE(g_cnMain && g_cnTax);
    DestroyApp();
    EXPECT_FALSE(g_cnMain);
    EXPECT_FALSE(g_cnTax);
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST(OSTypeCode, FollowsTheVersionTable)
{
    struct Case {
        OSVersionInfo v;
        short code;
    } cases[] = {
        {{0, 0, 0, 0, 0}, 1},          {{1, 950, 0, 0, 0}, 10},      {{1, 1111, 0, 0, 0}, 15},
        {{1, 2222, 0, 0, 0}, 20},      {{1, 3000, 0, 0, 0}, 30},     {{2, 1381, 0, 0, 1}, 40},
        {{2, 2195, 0, 0, 1}, 50},      {{2, 2600, 1, 0x200, 1}, 62}, {{2, 2600, 1, 0, 1}, 64},
        {{2, 3790, 2, 0, 3}, 70},      {{2, 6000, 0, 0, 1}, 80},     {{2, 6001, 0, 0, 3}, 100},
        {{2, 7600, 1, 0, 1}, 90},      {{2, 7600, 1, 0, 2}, 105},    {{2, 9200, 2, 0, 1}, 110},
        {{2, 9600, 3, 0, 1}, 999},     {{2, 0x10000 + 1000, 0, 0, 1}, 40},   // the build's low 16 bits count
        {{3, 9200, 2, 0, 1}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(OSTypeCodeFrom(c.v), c.code) << c.v.platformId << " " << c.v.build;
}
} // namespace
