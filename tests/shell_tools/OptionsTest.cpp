// The options window: pages marked by changes, the apply order and its refusals, the business
// number format, hashed passwords, the pay options and the mail settings.
#include "ShellFixture.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "FakeSecretStore.h"
#include "core/db/modMainMy_Function.h"
#include "core/modMailSecret.h"
#include "core/text/modCodec.h"
#include "shell/frmOption.h"
#include "shell/modPassword.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
class OptionsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_sAdminPWD.clear();
        ExecuteSQL(U("UPDATE local_user SET company = '키웬상사', serial = '123-45-67890' WHERE code = 1"));
    }
    QString option(const char* name, const char* def = "") { return GetOption(U(name), U(def)); }
    // A click on a check box's square.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    QString company() { return sqlText("SELECT company || '|' || serial || '|' || add1 FROM local_user WHERE code = 1"); }
};

TEST_F(OptionsTest, OkWithoutChangesClosesAndWritesNothing)
{
    frmOption w;
    w.show();
    EXPECT_EQ(w.windowTitle(), U("환경설정"));
    EXPECT_FALSE(w.cmdApply->isEnabled());
    EXPECT_EQ(w.htUser[0]->Text(), U("키웬상사"));
    EXPECT_EQ(w.htField[0]->Text(), "6");
    EXPECT_EQ(w.hcmbPayDate->ListCount(), 29);
    EXPECT_EQ(w.hcmbPayDate->Text(), U("말일"));
    EXPECT_EQ(w.hcmbPayDate->List(28), U("28 일"));
    EXPECT_TRUE(w.chkSoduk->isChecked());
    EXPECT_FALSE(w.fraServer->isVisible());
    const long options = GetRecordCount("options");
    w.btnOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(GetRecordCount("options"), options);
}

// The window opens with the keys in the first field of the page it shows: the company name, where
// what the clerk types goes at once; opened on the mail page (as the e-mail window opens it), the
// server choice that is ticked.
TEST_F(OptionsTest, TheKeysAreInTheFirstFieldOfThePageShownAtOpening)
{
    saveSetting("Config", "SMTP_TYPE", "1");   // the own server ticked
    for (const int page : {0, 3}) {
        SCOPED_TRACE(page);
        frmOption w;
        if (page) w.stOptions->setCurrentIndex(page);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        if (page == 3) {
            EXPECT_EQ(keys, w.optMailType[1]) << keys->objectName().toStdString();
            continue;
        }
        EXPECT_EQ(keys, w.htUser[0]->hwnd()) << keys->objectName().toStdString();
        QTest::keyClicks(keys, "KW Soft");
        EXPECT_EQ(w.htUser[0]->Text(), "KW Soft");
        EXPECT_EQ(w.pageMark(0), "Y");
    }
}

TEST_F(OptionsTest, CompanyPageFormatsTheBusinessNumberAndSavesFirst)
{
    frmOption w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.htUser[2]->setText("1234567890");
    w.htUser[2]->txtBox->setFocus();
    w.htUser[1]->txtBox->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.htUser[2]->Text(), "123-45-67890");
    w.htUser[2]->setText("123456789");
    w.htUser[2]->txtBox->setFocus();
    w.htUser[1]->txtBox->setFocus();
    EXPECT_EQ(w.htUser[2]->Text(), "123456789");
    w.htUser[2]->setText("111-22-33333");
    w.htUser[0]->setText(U("새 상호's"));
    w.htUser[4]->setText(U("서울시"));
    EXPECT_EQ(w.pageMark(0), "Y");
    EXPECT_TRUE(w.cmdApply->isEnabled());
    EXPECT_TRUE(w.Apply());
    EXPECT_EQ(company(), U("새 상호's|111-22-33333|서울시"));
    EXPECT_EQ(g_sCompanyName, U("새 상호's"));
    EXPECT_EQ(g_sBizNo, "111-22-33333");
    EXPECT_FALSE(w.cmdApply->isEnabled());

    // A post-code change empties both address lines.
    w.htUser[3]->setText("12345");
    EXPECT_EQ(w.htUser[4]->Text(), "");

    w.htUser[0]->setText("");
    EXPECT_FALSE(w.Apply());
    EXPECT_EQ(env->boxes().last().text, U("[상호명]은(는) 필수 입력 사항입니다."));
}

TEST_F(OptionsTest, PasswordsAreStoredHashedAndABlankPairKeepsThem)
{
    SetOption(U("로그인암호"), MakePasswordRecord("old", false));
    frmOption w;
    w.show();
    w.stOptions->setCurrentIndex(1);   // no administrator password: no question
    EXPECT_EQ(w.stOptions->currentIndex(), 1);
    EXPECT_TRUE(w.m_bPWDUnlocked);
    EXPECT_EQ(w.htPwd[0]->Text(), "");
    EXPECT_EQ(w.htPwd[0]->PasswordChar(), "*");
    w.htPwd[0]->setText("new1");
    w.htPwd[1]->setText("New1");
    EXPECT_FALSE(w.Apply());
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("로그인 암호와 재확인이 일치 하지 않습니다.")));
    w.htPwd[1]->setText("new1");
    w.htPwd[2]->setText("Admin");
    w.htPwd[3]->setText("Admin");
    EXPECT_TRUE(w.Apply());
    EXPECT_TRUE(IsPasswordRecord(option("로그인암호")));
    EXPECT_TRUE(PasswordMatches(option("로그인암호"), "new1", false));
    EXPECT_TRUE(PasswordMatches(g_sAdminPWD, "Admin", false));
    EXPECT_EQ(option("관리자암호"), g_sAdminPWD);

    // Blank boxes change nothing.
    w.htPwd[0]->setText("x");
    w.htPwd[0]->setText("");
    EXPECT_TRUE(w.Apply());
    EXPECT_TRUE(PasswordMatches(option("로그인암호"), "new1", false));
}

TEST_F(OptionsTest, PayOptionsRefuseWidthsThatAreNoNumbersAndSetTheCachedValues)
{
    frmOption w;
    w.show();
    w.stOptions->setCurrentIndex(2);
    w.htField[0]->setText("");
    EXPECT_FALSE(w.Apply());
    EXPECT_EQ(env->boxes().last().text, U("사원코드 자리수는 1부터 20까지의 숫자로 입력하세요."));
    EXPECT_EQ(option("사원코드자리수", "6"), "6");
    w.htField[0]->setText("8");
    w.htField[1]->setText("2");
    w.optUnit[2]->setChecked(true);
    w.chkSoduk->click();
    w.hcmbPayDate->setListIndex(25);
    EXPECT_TRUE(w.Apply());
    EXPECT_EQ(option("사원코드자리수"), "8");
    EXPECT_EQ(g_iStaffCodeLen, 8);
    EXPECT_EQ(g_lAmountDecimals, 2);
    EXPECT_EQ(option("급여단위"), "2");
    EXPECT_EQ(g_lPayUnit, 2);
    EXPECT_EQ(option("소득세자동계산"), "0");
    EXPECT_FALSE(g_bIncomeTaxAuto);
    EXPECT_EQ(option("급여날짜1"), U("25 일"));
}

// 금액소수점수 takes only the decimals at which every amount below the pay amount limit is held,
// 0 to 4, as the clerk types them: a higher digit is refused with the reason and nothing of the page
// is stored. A data folder that keeps a higher setting opens with the 4 the program reads it as.
TEST_F(OptionsTest, AmountDecimalsTakeOnlyTheDecimalsAnAmountHolds)
{
    SetOption(U("금액소수점수"), "9");
    const int before = int(env->boxes().count());
    frmOption w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(g_lAmountDecimals, 4);
    EXPECT_EQ(w.htField[1]->Text(), "4");
    EXPECT_FALSE(w.cmdApply->isEnabled());
    w.stOptions->setCurrentIndex(2);
    QWidget* box = w.htField[1]->hwnd();
    w.htField[1]->SetFocus();
    QApplication::processEvents();
    const QString refusal = U("금액 소수점 자리수는 0부터 4까지의 숫자로 입력하세요.\r\n"
                              "소수점 4자리를 넘으면 금액을 정확히 저장할 수 없습니다.");
    for (const char* digit : {"5", "6", "7", "8", "9"}) {
        SCOPED_TRACE(digit);
        ASSERT_EQ(QApplication::focusWidget(), box);
        const int boxes = int(env->boxes().count());
        QTest::keyClicks(box, digit);
        EXPECT_EQ(w.htField[1]->Text(), digit);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(env->boxes().count(), boxes + 1);
        EXPECT_EQ(env->boxes().last().text, refusal);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.stOptions->currentIndex(), 2);
        EXPECT_EQ(option("금액소수점수"), "9");
        EXPECT_EQ(g_lAmountDecimals, 4);
    }
    for (const char* digit : {"0", "1", "2", "3", "4"}) {
        SCOPED_TRACE(digit);
        w.htField[1]->SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, digit);
        QTest::mouseClick(w.cmdApply, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(option("금액소수점수"), digit);
        EXPECT_EQ(g_lAmountDecimals, QString::fromLatin1(digit).toInt());
        EXPECT_FALSE(w.cmdApply->isEnabled());
    }
    EXPECT_EQ(env->boxes().count(), before + 5);   // only the five refusals
}

// A data folder edited by hand or damaged may hold any text for the numbers and switches of the pay
// page: the window opens without a box and shows each as the program reads and uses it, and an
// apply of the page stores what it shows.
TEST_F(OptionsTest, DamagedPayOptionsShowAndStoreWhatTheProgramUses)
{
    const char* stored[][2] = {{"사원코드자리수", "99"},     {"금액소수점수", "x"},         {"급여단위", "7"},
                               {"근로시간소수점수", "9"},    {"고용자동계산", "2"},         {"급여변경국민연금반영", "-1"},
                               {"소득세자동계산", "2"}};
    for (const auto& [name, value] : stored) SetOption(U(name), U(value));
    frmOption w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(env->boxes().count(), 0) << (env->boxes().count() ? env->boxes().last().text.toStdString() : std::string());
    EXPECT_EQ(w.htField[0]->Text(), "20");
    EXPECT_EQ(w.htField[1]->Text(), "0");
    EXPECT_TRUE(w.optUnit[0]->isChecked());
    EXPECT_EQ(w.cmbDecNum->currentIndex(), 4);
    EXPECT_FALSE(w.chkGoAuto->isChecked());
    EXPECT_TRUE(w.chkGugminStdChange->isChecked());
    EXPECT_FALSE(w.chkSoduk->isChecked());
    // The cached values the window's loading read are the ones it shows.
    EXPECT_EQ(g_iStaffCodeLen, 20);
    EXPECT_EQ(g_lAmountDecimals, 0);
    EXPECT_EQ(g_lPayUnit, 0);
    EXPECT_EQ(g_iWorkHourDecimals, 4);
    EXPECT_EQ(g_iInsuranceAuto, 0);
    EXPECT_TRUE(g_bPensionOnPayChange);
    EXPECT_FALSE(g_bIncomeTaxAuto);

    w.stOptions->setCurrentIndex(2);
    QApplication::processEvents();
    tick(w.chkGoAuto);
    ASSERT_EQ(w.pageMark(2), "Y");
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    const char* saved[][2] = {{"사원코드자리수", "20"},   {"금액소수점수", "0"},         {"급여단위", "0"},
                              {"근로시간소수점수", "4"},  {"고용자동계산", "1"},         {"급여변경국민연금반영", "1"},
                              {"소득세자동계산", "0"}};
    for (const auto& [name, value] : saved) EXPECT_EQ(option(name), U(value)) << name;
    EXPECT_EQ(g_iInsuranceAuto, 1);
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(OptionsTest, MailSettingsOfTheOwnServerNeedAProperSenderAddress)
{
    frmOption w;
    w.show();
    w.stOptions->setCurrentIndex(3);
    w.optMailType[1]->setChecked(true);
    EXPECT_TRUE(w.fraServer->isVisible());
    w.txtSetup[0]->setText("smtp.example.com");
    w.txtSetup[1]->setText("587");
    w.txtSetup[3]->setText("secret");
    w.txtSetup[4]->setText("kim@example");
    EXPECT_FALSE(w.Apply());
    EXPECT_EQ(env->boxes().last().text, U(" Email 주소를 잘못 입력하셨습니다. 다시 확인 하시기 바랍니다."));
    w.txtSetup[4]->setText("kim@example.com");
    EXPECT_TRUE(w.Apply());
    EXPECT_EQ(setting("Config", "SMTP_TYPE"), "1");
    EXPECT_EQ(setting("Config", "SMTP_EMAIL"), "kim@example.com");
    EXPECT_EQ(DecodeStr(setting("Config", "SMTP_PWD")), "secret");

    // The maker's relay: only the type changes, and the own server's details stay.
    frmOption again;
    again.show();
    EXPECT_TRUE(again.optMailType[1]->isChecked());
    EXPECT_EQ(again.txtSetup[3]->text(), "");   // the stored password is not shown
    again.optMailType[0]->setChecked(true);
    EXPECT_FALSE(again.fraServer->isVisible());
    EXPECT_TRUE(again.Apply());
    EXPECT_EQ(setting("Config", "SMTP_TYPE"), "0");
    EXPECT_EQ(setting("Config", "SMTP_URL"), "smtp.example.com");
    EXPECT_EQ(DecodeStr(setting("Config", "SMTP_PWD")), "secret");
}

TEST_F(OptionsTest, TheMailPasswordGoesToTheSecretStoreAndAStoredBase64ValueMovesThereAtTheNextSave)
{
    saveSetting("Config", "SMTP_TYPE", "1");
    saveSetting("Config", "SMTP_EMAIL", "kim@example.com");
    saveSetting("Config", "SMTP_PWD", EncodeStr("old-secret"));   // as earlier versions stored it

    // No keyring: the page says where the password is kept, and a new one stays in the owner-only file.
    {
        frmOption w;
        w.show();
        w.stOptions->setCurrentIndex(3);
        EXPECT_TRUE(w.findChild<QLabel*>("lblSecretStore")->isVisible());
        QTest::keyClicks(w.findChild<QLineEdit*>("txtSetup_3"), "secret2");
        QTest::mouseClick(w.cmdApply, Qt::LeftButton);
        EXPECT_FALSE(w.cmdApply->isEnabled());
        EXPECT_EQ(DecodeStr(setting("Config", "SMTP_PWD")), "secret2");
        EXPECT_EQ(ReadMailPassword("SMTP_PWD"), "secret2");
    }

    auto store = std::make_shared<FakeSecretStore>(true);
    kw::secret::setSecretStore(store);
    EXPECT_EQ(ReadMailPassword("SMTP_PWD"), "secret2");   // still in the file until the next save
    {
        frmOption w;
        w.show();
        w.stOptions->setCurrentIndex(3);
        EXPECT_FALSE(w.findChild<QLabel*>("lblSecretStore")->isVisible());
        // A save of the mail page without a new password moves the stored one.
        QTest::keyClicks(w.findChild<QLineEdit*>("txtSetup_1"), "587");
        QTest::mouseClick(w.cmdApply, Qt::LeftButton);
        EXPECT_FALSE(kw::settings::SettingExists(g_sAppTitle, "Config", "SMTP_PWD"));
        EXPECT_EQ(store->entries.value(g_sAppTitle + "/SMTP_PWD"), "secret2");
        EXPECT_EQ(ReadMailPassword("SMTP_PWD"), "secret2");

        QTest::keyClicks(w.findChild<QLineEdit*>("txtSetup_3"), "third");
        QTest::mouseClick(w.cmdApply, Qt::LeftButton);
        EXPECT_EQ(store->entries.value(g_sAppTitle + "/SMTP_PWD"), "third");
        EXPECT_FALSE(kw::settings::SettingExists(g_sAppTitle, "Config", "SMTP_PWD"));
        QFile file(kw::settings::RegistryFile(g_sAppTitle));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(EncodeStr("third").toLatin1()));
    }
}

// Each stored password can be taken away through its removal box; the login and administrator
// passwords only behind the administrator password, which the page asks for first.
TEST_F(OptionsTest, EachPasswordCanBeRemovedExplicitly)
{
    SetOption(U("로그인암호"), MakePasswordRecord("login1", false));
    g_sAdminPWD = MakePasswordRecord("Admin", true);
    SetOption(U("관리자암호"), g_sAdminPWD);
    saveSetting("Config", "SMTP_TYPE", "1");
    saveSetting("Config", "SMTP_EMAIL", "kim@example.com");
    saveSetting("Config", "SMTP_PWD", EncodeStr("mailpw"));

    frmOption w;
    w.show();
    // The password page asks for the administrator password; the clerk types it.
    int asked = 0;
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_TRUE(dlg && dlg->objectName() == U("frmPWDInput"));
        ++asked;
        QTest::keyClicks(dlg->findChild<QLineEdit*>("txtPWD"), "admin");
        QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    w.stOptions->setCurrentIndex(1);
    ASSERT_EQ(asked, 1);
    ASSERT_EQ(w.stOptions->currentIndex(), 1);
    auto* removeLogin = w.findChild<QCheckBox*>("chkPwdRemove_0");
    auto* removeAdmin = w.findChild<QCheckBox*>("chkPwdRemove_1");
    ASSERT_TRUE(removeLogin && removeAdmin);

    // Removing the login password: its pair is emptied and locked; a typed pair elsewhere still counts.
    w.htPwd[0]->setText("typed");
    tick(removeLogin);
    EXPECT_EQ(w.htPwd[0]->Text(), "");
    EXPECT_FALSE(w.htPwd[0]->Enabled());
    EXPECT_TRUE(w.cmdApply->isEnabled());
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    EXPECT_FALSE(w.cmdApply->isEnabled());
    EXPECT_EQ(option("로그인암호"), "");
    EXPECT_TRUE(PasswordMatches(g_sAdminPWD, "Admin", false));   // the other one stays
    EXPECT_FALSE(removeLogin->isChecked());
    EXPECT_TRUE(w.htPwd[0]->Enabled());

    // Removing the administrator password: the page and the clear-all tool need none any more.
    tick(removeAdmin);
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    EXPECT_EQ(option("관리자암호"), "");
    EXPECT_EQ(g_sAdminPWD, "");
    EXPECT_TRUE(PasswordMatches(option("관리자암호"), "", false));

    // The mail password on the mail page; the rest of the mail settings stay.
    w.stOptions->setCurrentIndex(3);
    auto* removeMail = w.findChild<QCheckBox*>("chkMailPwdRemove");
    ASSERT_NE(removeMail, nullptr);
    w.txtSetup[3]->setText("typed");
    tick(removeMail);
    EXPECT_EQ(w.txtSetup[3]->text(), "");
    EXPECT_FALSE(w.txtSetup[3]->isEnabled());
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    EXPECT_EQ(setting("Config", "SMTP_PWD"), "");
    EXPECT_EQ(ReadMailPassword("SMTP_PWD"), "");
    EXPECT_EQ(setting("Config", "SMTP_EMAIL"), "kim@example.com");
    // Kept in the desktop's secret store, it goes from there.
    auto store = std::make_shared<FakeSecretStore>(true);
    kw::secret::setSecretStore(store);
    QTest::keyClicks(w.txtSetup[3], "kept");
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    ASSERT_EQ(ReadMailPassword("SMTP_PWD"), "kept");
    tick(removeMail);
    QTest::mouseClick(w.cmdApply, Qt::LeftButton);
    EXPECT_EQ(ReadMailPassword("SMTP_PWD"), "");
    EXPECT_TRUE(store->entries.isEmpty());

    // The next opening asks for no administrator password.
    frmOption again;
    again.show();
    again.stOptions->setCurrentIndex(1);
    EXPECT_EQ(again.stOptions->currentIndex(), 1);
}

} // namespace
