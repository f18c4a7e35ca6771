// The login window and the administrator password dialog, driven through their widgets.
#include "ShellFixture.h"
#include "core/db/modMainMy_Function.h"
#include "shell/FrmLogin.h"
#include "shell/frmMain.h"
#include "shell/frmPWDInput.h"
#include "shell/modPassword.h"
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The settings section that the login tests read and write: NoMsg, RecentID, SavePWD and passwd.
const QString kConfig = QStringLiteral("Config");

class LoginTest : public ShellTest {
protected:
    // NoMsg = 1 keeps the start-up notice from opening during each login. The stored id is
    // mixed-case "Admin", so the tests can show that the id's case is ignored.
    void SetUp() override
    {
        ShellTest::SetUp();
        saveSetting(kConfig, "NoMsg", "1");
        ExecuteSQL(U("UPDATE local_user SET loginid = 'Admin', company = '한빛상사' WHERE code = 1"));
    }
    // A record made with false is compared case-sensitively, as
    // IdCaseDoesNotMatterPasswordCaseDoes shows. The administrator dialog test uses true, and its
    // match ignores case.
    void setLoginPassword(const QString& pw) { SetOption(U("로그인암호"), MakePasswordRecord(pw, false)); }

    // WA_DeleteOnClose makes closing delete the window, and the QPointer then turns null. The four
    // child pointers are found by object name and dangle once the window is gone.
    FrmLogin* open()
    {
        login = new FrmLogin;
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        user = login->findChild<QLineEdit*>("txtUser");
        pass = login->findChild<QLineEdit*>("txtPass");
        save = login->findChild<QCheckBox*>("chkSavePwd");
        button = login->findChild<QPushButton*>("btnLogin");
        return login;
    }
    // Delivers a focus event straight to the widget, so its focus-in or focus-out handling runs
    // whether or not it really holds the keyboard focus.
    void focus(QWidget* w, bool in)
    {
        QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
    // Types a password into the box as a user does: the box takes the focus (its text selected)
    // and the keys replace the text.
    void typePassword(const QString& pw)
    {
        focus(pass, true);
        pass->selectAll();
        // An empty password cannot be typed with keyClicks, so the selected text is deleted
        // instead.
        if (pw.isEmpty()) pass->del();
        else QTest::keyClicks(pass, pw);
    }
    void attempt(const QString& pw)
    {
        typePassword(pw);
        button->click();
    }
    bool loggedIn() const { return MainForm() != nullptr && MainForm()->isVisible(); }
    // The login window unloads itself once it has closed.
    bool loginGone() const
    {
        // The window's deletion is only posted on close, so pending deferred deletes are run
        // before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return login.isNull();
    }

    QPointer<FrmLogin> login;
    QLineEdit* user = nullptr;
    QLineEdit* pass = nullptr;
    QCheckBox* save = nullptr;
    QPushButton* button = nullptr;
};

// The wrong id or password text, compared in full against the box's text.
const char* kMismatch = "유저명과 암호가 일치하지 않습니다.\r\n\r\n존재하지 않는 유저명이거나,\r\n암호가 잘못 입력되었습니다."
                        "\r\n\r\n※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요.";

TEST_F(LoginTest, WithoutAPasswordTheHintShowsAndEnterLogsIn)
{
    open();
    EXPECT_EQ(login->windowTitle(), U("KW급여관리 로그인"));
    // With no RecentID saved, the id shows "ADMIN" in upper case.
    EXPECT_EQ(user->text(), "ADMIN");   // no RecentID yet
    // With no password set, the password box shows a hint in Normal echo mode instead of masked
    // text.
    EXPECT_EQ(pass->text(), U("엔터를 치세요"));
    EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(button->isDefault());
    // Return triggers the default button, which logs in with an empty password.
    QTest::keyClick(pass, Qt::Key_Return);
    EXPECT_TRUE(loggedIn());
    EXPECT_TRUE(loginGone());                 // closed and gone
    EXPECT_EQ(g_sLoginID, "ADMIN");
    EXPECT_EQ(g_sCompanyName, U("한빛상사"));
    // A successful login shows no box and does not end the program.
    EXPECT_EQ(env->boxes().count(), 0);
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(LoginTest, TypingReplacesTheHintAndEditingTheIdMasksAndEmptiesIt)
{
    open();
    typePassword("a");
    EXPECT_EQ(pass->text(), "a");
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);

    // The first window is deleted and events processed, so the id test starts from a fresh window.
    login->deleteLater();
    QApplication::processEvents();
    open();
    QTest::keyClicks(user, "b");
    EXPECT_EQ(user->text(), "ADMINB");   // typed characters become upper case
    // Typing in the id clears the hint from the password box and switches it to masked echo.
    EXPECT_EQ(pass->text(), "");
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
}

TEST_F(LoginTest, IdCaseDoesNotMatterPasswordCaseDoes)
{
    setLoginPassword("Secret");
    open();
    EXPECT_EQ(pass->text(), "");
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    attempt("secret");
    // One wrong attempt gives exactly one box, with the information icon and the application
    // title.
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_EQ(env->boxes().last().text, U(kMismatch));
    EXPECT_EQ(env->boxes().last().icon, kw::ui::Icon::Information);
    EXPECT_EQ(env->boxes().last().title, g_sAppTitle);
    EXPECT_EQ(pass->text(), "secret");   // stays for correction
    EXPECT_FALSE(loggedIn());

    attempt("Secret");                   // "ADMIN" against the stored "Admin"
    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(env->boxes().count(), 1);
}

TEST_F(LoginTest, TheIdIsNotTrimmedButBlanksAloneAreNotCounted)
{
    setLoginPassword("pw");
    open();
    // An id of blanks only is rejected with a prompt and is not counted. "ADMIN " is not trimmed
    // and counts as the first wrong attempt, so the exact id succeeds on the second counted
    // attempt.
    user->setText("   ");
    attempt("pw");
    EXPECT_EQ(env->boxes().last().text, U("사용자 ID를 입력하세요."));
    user->setText("ADMIN ");
    attempt("pw");
    EXPECT_EQ(env->boxes().last().text, U(kMismatch));
    user->setText("ADMIN");
    attempt("pw");                        // the second counted attempt
    EXPECT_TRUE(loggedIn());
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(LoginTest, TwoWrongThenRightLogsIn)
{
    setLoginPassword("pw");
    open();
    // The wrong text is kept and left selected, so typing again replaces it.
    attempt("x");
    EXPECT_EQ(pass->text(), "x");            // the wrong password stays, selected for retyping
    EXPECT_EQ(pass->selectedText(), "x");
    attempt("y");
    EXPECT_FALSE(loggedIn());
    attempt("pw");
    EXPECT_TRUE(loggedIn());
    // Two wrong attempts give two boxes, and the third attempt, the right one, still logs in.
    EXPECT_EQ(env->boxes().count(), 2);
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(LoginTest, TheThirdWrongAttemptEndsTheProgramAfterItsMessage)
{
    setLoginPassword("pw");
    open();
    attempt("x");
    attempt("y");
    // The third wrong attempt shows a third box, ends the program with code 0, and closes the main
    // database.
    attempt("z");
    ASSERT_EQ(env->boxes().count(), 3);
    EXPECT_EQ(env->boxes().last().text, U("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
    EXPECT_EQ(env->boxes().last().icon, kw::ui::Icon::Information);
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_FALSE(g_cnMain);               // DestroyApp ran
    EXPECT_TRUE(loginGone());
    EXPECT_EQ(MainForm(), nullptr);
}

TEST_F(LoginTest, RecentIdIsWrittenOnlyWhenTheIdWasEdited)
{
    open();
    // A login with the id left as offered writes no RecentID.
    attempt(QString());
    EXPECT_TRUE(loggedIn());
    EXPECT_TRUE(setting(kConfig, "RecentID").isEmpty());
    closeAllWindows();

    open();
    // The id is edited between a focus-in and a focus-out. RecentID then holds the final text in
    // the case it was typed.
    focus(user, true);
    QTest::keyClicks(user, "x");
    user->setText("admin");               // another case of the same id
    focus(user, false);
    attempt(QString());
    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(setting(kConfig, "RecentID"), "admin");
}

TEST_F(LoginTest, TheSavedPasswordIsATokenThatLogsInUntilThePasswordChanges)
{
    setLoginPassword("pw-1234");
    open();
    typePassword("pw-1234");
    // Ticking saves a token at once. It must hold neither the password nor its Base64 form.
    save->click();                        // ticking keeps the present text at once
    EXPECT_EQ(setting(kConfig, "SavePWD"), "1");
    const QString saved = setting(kConfig, "passwd");
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_FALSE(saved.contains("pw-1234"));
    EXPECT_NE(saved, QString::fromLatin1(QByteArray("pw-1234").toBase64()));
    closeAllWindows();

    open();
    EXPECT_TRUE(save->isChecked());
    EXPECT_FALSE(pass->text().isEmpty());
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    // With the box ticked, the saved token alone logs in, and it is not written again.
    button->click();
    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(setting(kConfig, "passwd"), saved);   // not retyped: not rewritten
    closeAllWindows();

    // Changing the password makes the old token fail with the mismatch message. Unticking then
    // clears both settings at once.
    setLoginPassword("other");
    open();
    button->click();
    EXPECT_EQ(env->boxes().last().text, U(kMismatch));
    save->click();                        // unticking erases it at once
    EXPECT_EQ(setting(kConfig, "SavePWD"), "0");
    EXPECT_EQ(setting(kConfig, "passwd"), "");
}

// Whoever can read the database cannot make a saved login of it: neither the stored record's
// value nor a token saved under another user's secret logs in.
TEST_F(LoginTest, TheDatabaseAloneGivesNoSavedLogin)
{
    setLoginPassword("pw-1234");
    const QString record = sqlText(U("SELECT optvalue FROM options WHERE optname = '로그인암호'"));
    saveSetting(kConfig, "SavePWD", "1");
    // Takes the fourth '$'-separated field of the stored record and saves it as the token. It must
    // not log in.
    saveSetting(kConfig, "passwd", record.section('$', 3, 3));
    open();
    button->click();
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(env->boxes().last().text, U(kMismatch));
    closeAllWindows();

    // The token is valid for this record and password, but once the file at LoginKeyPath is
    // removed it no longer logs in.
    saveSetting(kConfig, "passwd", PasswordToken(record, "pw-1234"));   // good, under this user's secret
    ASSERT_TRUE(QFile::remove(LoginKeyPath()));                            // another user's settings
    open();
    button->click();
    EXPECT_FALSE(loggedIn());
}

// A record of an older form logs in with its password and is replaced by a new record then.
TEST_F(LoginTest, AnOlderRecordLogsInAndIsRenewed)
{
    const QByteArray salt = "0123456789abcdef";
    // Builds the older record form: prefix, iteration count 1000, Base64 salt and Base64 hash,
    // joined by '$'. The plain password is also tried as an older record.
    const QString oldForm = "pbkdf2-sha256$1000$" + QString::fromLatin1(salt.toBase64()) + '$' +
                            QString::fromLatin1(Pbkdf2Sha256("pw-old", salt, 1000).toBase64());
    for (const QString& old : {oldForm, QStringLiteral("pw-old")}) {
        SCOPED_TRACE(old.toStdString());
        SetOption(U("로그인암호"), old);
        // The old saved login was the stored key itself: it no longer logs in.
        saveSetting(kConfig, "SavePWD", "1");
        // Saves the old hash itself as the token. The click below must refuse it before the real
        // password is typed.
        saveSetting(kConfig, "passwd", QString::fromLatin1(Pbkdf2Sha256("pw-old", salt, 1000).toBase64()));
        open();
        button->click();
        EXPECT_FALSE(loggedIn());
        attempt("pw-old");
        EXPECT_TRUE(loggedIn());
        const QString renewed = sqlText(U("SELECT optvalue FROM options WHERE optname = '로그인암호'"));
        // After the login the record is rewritten in the v2 form. It still matches the password,
        // needs no further upgrade, and the ticked box has a token that matches it.
        EXPECT_TRUE(renewed.startsWith("pbkdf2-sha256-v2$1000$")) << renewed.toStdString();
        EXPECT_TRUE(PasswordMatches(renewed, "pw-old", false));
        EXPECT_FALSE(PasswordRecordNeedsUpgrade(renewed));
        // The box was ticked: the new token logs in next time.
        EXPECT_TRUE(TokenMatches(renewed, setting(kConfig, "passwd")));
        closeAllWindows();
        env->boxes().clear();
    }
}

TEST_F(LoginTest, EscAsksBeforeTheProgramEnds)
{
    open();
    // Each queued answer is given to the next box. vbNo keeps the login window open and the
    // program running.
    env->boxes().queue(kw::ui::vbNo);
    QTest::keyClick(user, Qt::Key_Escape);
    EXPECT_EQ(env->boxes().last().text, U("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(env->boxes().last().defaultButton, 1);
    EXPECT_TRUE(login && login->isVisible());
    EXPECT_TRUE(endCodes.empty());

    // vbYes closes the login window, ends with code 0 and never shows the main window.
    env->boxes().queue(kw::ui::vbYes);
    QTest::keyClick(user, Qt::Key_Escape);
    EXPECT_TRUE(loginGone());
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_EQ(MainForm(), nullptr);
}

TEST_F(LoginTest, TheStartUpNoticeShowsUntilItIsTurnedOff)
{
    saveSetting(kConfig, "NoMsg", "0");
    open();
    bool shown = false;
    // The zero-delay timer runs inside the notice's modal loop. A failed ASSERT there only returns
    // from the lambda.
    QTimer::singleShot(0, [&] {
        QWidget* notice = QApplication::activeModalWidget();
        ASSERT_NE(notice, nullptr);
        shown = notice->objectName() == "frmIntroMsg";
        // Ticking Check1 turns the notice off, which the NoMsg setting of 1 shows after the login.
        notice->findChild<QCheckBox*>("Check1")->click();
    });
    button->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(setting(kConfig, "NoMsg"), "1");
}

TEST_F(LoginTest, ThePasswordDialogIgnoresCaseAndAllowsThreeTries)
{
    frmPWDInput dlg;
    dlg.setCorrectPWD(MakePasswordRecord("Admin9", true));
    auto* box = dlg.findChild<QLineEdit*>("txtPWD");
    auto* ok = dlg.findChild<QPushButton*>("cmdOK");
    EXPECT_EQ(dlg.windowTitle(), U("관리자 암호확인"));
    // The dialog's record was made with true, so a different case of the password is accepted
    // without a box.
    box->setText("aDMIN9");
    ok->click();
    EXPECT_TRUE(dlg.Success());
    EXPECT_EQ(env->boxes().count(), 0);

    frmPWDInput wrong;
    wrong.setCorrectPWD(MakePasswordRecord("Admin9", true));
    wrong.show();
    wrong.findChild<QLineEdit*>("txtPWD")->setText("nope");
    // The same wrong text is clicked three times. The second box asks to retry, the third says the
    // limit is passed, and the dialog then hides without success.
    for (int i = 0; i < 3; ++i) wrong.findChild<QPushButton*>("cmdOK")->click();
    ASSERT_EQ(env->boxes().count(), 3);
    EXPECT_EQ(env->boxes().shown()[1].text, U("암호가 정확하지 않습니다.\r\n다시 입력하세요."));
    EXPECT_EQ(env->boxes().shown()[2].text, U("암호가 정확하지 않습니다.\r\n암호입력횟수를 초과 했습니다."));
    EXPECT_FALSE(wrong.Success());
    EXPECT_FALSE(wrong.isVisible());
}

TEST_F(LoginTest, NoAdministratorPasswordMeansNoQuestion)
{
    // An empty administrator password passes without any dialog or box.
    g_sAdminPWD.clear();
    EXPECT_TRUE(AdminPWDConfirm());
    EXPECT_EQ(env->boxes().count(), 0);

    g_sAdminPWD = MakePasswordRecord("Admin9", true);
    // With a password set, a modal dialog opens. The timer cancels it from inside its loop, so the
    // confirmation returns false.
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QPushButton*>("cmdCancel")->click();
    });
    EXPECT_FALSE(AdminPWDConfirm());
}

// A password record that cannot be read is no empty password: the login is refused with a
// message, whatever was typed.
TEST_F(LoginTest, AnUnreadablePasswordRefusesTheLogin)
{
    setLoginPassword("secret");
    open();
    user->setText("ADMIN");
    // Renaming the options table makes the stored record unreadable, and the boxes from the rename
    // are cleared before the attempt.
    ExecuteSQL("ALTER TABLE options RENAME TO options_gone");
    env->boxes().clear();
    attempt("");
    EXPECT_FALSE(loggedIn());
    ASSERT_GE(env->boxes().count(), 1);
    EXPECT_TRUE(env->boxes().shown().first().text.startsWith(U("로그인 암호를 읽을 수 없어 로그인할 수 없습니다.")))
        << env->boxes().shown().first().text.toStdString();
    // The table gets its name back so the rest of the fixture finds it as before.
    ExecuteSQL("ALTER TABLE options_gone RENAME TO options");
}
} // namespace
