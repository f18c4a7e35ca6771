// "최신버전 업데이트": the reinstall manager and its library are looked for in the program folder,
// copied to <program drive>/KWSoft and the copy started with the values it reads; the program
// ends only once the manager has started.
#include "ShellFixture.h"
#include "shell/ShellInstall.h"
#include "shell/frmMain.h"
#include "shell/modSupport.h"
#include <QAction>
#include <QDir>
#include <QFile>

namespace {
using kw::settings::GetSetting;

class ReInstallTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kwsoft = env->homeFolder() + "/KWSoft";
    }
    void TearDown() override
    {
        SetInstalledProgramFolder(QString());
        for (const char* item : {"mnuRegister_Update"}) SetMainMenuAction(item, {});
        ShellTest::TearDown();
    }
    // Writes into the program folder, where GoReInst looks for both files; an ASSERT failing here
    // ends only this helper, not the calling test.
    void put(const QString& name, const QByteArray& content)
    {
        QFile f(kw::os::programFolder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Returns an empty array when the file can't be opened, so a missing copy never equals the
    // expected content.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads back what GoReInst stored for the manager under section "RuVodiZured", group "Config",
    // such as FileURL, DestAppPath and DBFoldName.
    QString config(const char* key) { return GetSetting("RuVodiZured", "Config", key); }
    // The clerk chooses the menu item; true when the program went on to end.
    bool chooseUpdate()
    {
        // Installs the shell and shows the main window first, so the menu item exists to be
        // triggered.
        kw::shell::install();
        ShowMainWindow();
        frmMain* form = MainForm();
        if (!form) return false;
        form->menuItem("mnuRegister_Update")->trigger();
        // Runs pending events so the triggered action's work happens; a non-empty endCodes then
        // means the program asked to end.
        QApplication::processEvents();
        return !endCodes.empty();
    }

    QString kwsoft;
};

TEST_F(ReInstallTest, AMissingManagerOrLibraryIsNamedAndNothingIsTouched)
{
    struct Case {
        bool manager, library;
        const char* box;
    } cases[] = {
        {false, true, "재설치관리자(RuVodiZured.exe)를 찾을 수 없습니다."},
        {true, false, "DB라이브러리(libmySQL.dll)를 찾을 수 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Both files are removed before each case, so a case starts with only the file it puts
        // back.
        QFile::remove(kw::os::programFolder() + "/RuVodiZured");
        QFile::remove(kw::os::programFolder() + "/libmySQL.so");
        if (c.manager) put("RuVodiZured", "manager");
        if (c.library) put("libmySQL.so", "library");
        env->boxes().clear();
        // The box names libmySQL.dll while the file looked for here is libmySQL.so.
        EXPECT_FALSE(GoReInst("DBS", "kiwenpay.exe"));
        ASSERT_EQ(env->boxes().count(), 1);
        EXPECT_EQ(env->boxes().last().text, U(c.box));
        EXPECT_EQ(env->boxes().last().title, g_sAppTitle);
        EXPECT_FALSE(QFileInfo::exists(kwsoft));
        // An empty DestAppPath shows that nothing was written for the manager.
        EXPECT_EQ(config("DestAppPath"), "");
        EXPECT_TRUE(launches.empty());
    }
    // Through the menu the program stays open.
    EXPECT_FALSE(chooseUpdate());
    EXPECT_NE(MainForm(), nullptr);
}

TEST_F(ReInstallTest, TheInstalledProgramHandsItsFolderToTheManagerWithoutAQuestionAndEnds)
{
    put("RuVodiZured", "manager v2");
    put("libmySQL.so", "library v2");
    QDir().mkpath(kwsoft);
    {
        // The older content differs from "manager v2", so the later check proves that the copy
        // overwrote it.
        QFile old(kwsoft + "/RuVodiZured");   // an older copy is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("manager v1");
    }
    // With the installed folder equal to the program folder, no question is asked.
    SetInstalledProgramFolder(kw::os::programFolder());

    EXPECT_TRUE(chooseUpdate());
    EXPECT_EQ(env->boxes().count(), 0);   // neither a question nor the exit backup dialog's box
    EXPECT_EQ(read(kwsoft + "/RuVodiZured"), "manager v2");
    EXPECT_EQ(read(kwsoft + "/libmySQL.so"), "library v2");
    EXPECT_EQ(config("FileURL"), "kiwenpay.exe");
    EXPECT_EQ(config("DestAppPath"), kw::os::programFolder());
    EXPECT_EQ(config("DBFoldName"), "DBS");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, kw::os::LaunchKind::Detached);
    EXPECT_EQ(launches[0].program, kwsoft + "/RuVodiZured");
    // Everything the manager needs travels through the settings, not through arguments.
    EXPECT_TRUE(launches[0].arguments.isEmpty());
}

TEST_F(ReInstallTest, AnotherProgramFolderAsksFirstWithNoPreselected)
{
    put("RuVodiZured", "manager");
    put("libmySQL.so", "library");
    // An installed folder other than the program folder makes GoReInst ask before it does
    // anything.
    SetInstalledProgramFolder(env->homeFolder() + "/installed");

    EXPECT_FALSE(GoReInst("DBS", "kiwenpay.exe"));   // the default answer: No
    ASSERT_EQ(env->boxes().count(), 1);
    const ShownBox& q = env->boxes().last();
    EXPECT_EQ(q.text, U("정말 재설치 하시겠습니까?\r\n[") + kw::ui::nameInText(kw::os::programFolder()) +
                          U("]경로내 모든 파일 삭제됨(DB제외)\r\n\r\n※ 개발자는 소스삭제 주의요함"));
    EXPECT_EQ(q.buttons, kw::ui::Buttons::YesNo);
    // Button 2 of Yes/No is No, so a clerk who only presses Enter cancels.
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_FALSE(QFileInfo::exists(kwsoft));
    EXPECT_TRUE(launches.empty());

    // The queued Yes answers the next box, so this second call copies the files and launches the
    // manager.
    env->boxes().queue(kw::ui::vbYes);
    EXPECT_TRUE(GoReInst("DBS", "kiwenpay.exe"));
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(ReInstallTest, AManagerThatDoesNotStartKeepsTheProgramOpen)
{
    put("RuVodiZured", "manager");
    put("libmySQL.so", "library");
    SetInstalledProgramFolder(kw::os::programFolder());
    // The handler records the request but reports a failed start, so the program must stay open
    // and tell the clerk the manager could not run.
    kw::os::setLaunchHandler([this](const kw::os::LaunchRequest& r) {
        launches.push_back(r);
        return kw::os::LaunchResult{false, -1, 0};
    });
    EXPECT_FALSE(chooseUpdate());
    EXPECT_NE(MainForm(), nullptr);
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("재설치관리자(RuVodiZured.exe)를 실행할 수 없습니다.")));
}
} // namespace
