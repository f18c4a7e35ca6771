// The main window: its menu and toolbar items, the load (caption, panels, remarks of the statutory
// accounts), the background and the exit.
#include "ShellFixture.h"
#include "shell/frmMsgBackUp.h"
#include <QPushButton>
#include <QTimer>
#include "shell/frmMain.h"
#include "shell/modCompileEnv.h"
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace {
// Fixture for the main-window tests: SetUp gives every test a company name and a logo path to a
// file that does not exist, so the window draws no logo unless a test sets one; TearDown undoes
// each menu action the test registered.
class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Set before load() so the user-name panel has a value; a test may overwrite it before
        // calling load().
        g_sCompanyName = U("한빛상사");
        kw::settings::SaveSetting(U("키웬공통"), U("메인배경"), U("로고파일경로"), env->homeFolder() + "/none.jpg");
    }
    void TearDown() override
    {
        // Each name added through registerAction is reset to an empty action, so a window
        // registered in one test does not leave its item enabled in the next; this runs before the
        // base TearDown.
        for (const QString& name : registered) SetMainMenuAction(name, {});
        ShellTest::TearDown();
    }
    // Shows the main window and returns the form it created; the first test asserts it is not
    // null.
    frmMain* load()
    {
        ShowMainWindow();
        return MainForm();
    }
    void registerAction(const QString& name, MainMenuAction a)
    {
        // The name is kept before registering so TearDown can clear it even if the test fails
        // later.
        registered << name;
        SetMainMenuAction(name, std::move(a));
    }
    // Writes the three values LoadMainBG reads, all as text: the colour as a decimal number, the
    // layout as a number, the logo as a path.
    void setBackground(const QString& colour, const QString& layout, const QString& logo)
    {
        const QString app = U("키웬공통"), section = U("메인배경");
        kw::settings::SaveSetting(app, section, U("배경색상"), colour);
        kw::settings::SaveSetting(app, section, U("로고배치형태"), layout);
        kw::settings::SaveSetting(app, section, U("로고파일경로"), logo);
    }
    // A 10 x 10 red logo file.
    QString redLogo()
    {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = env->homeFolder() + "/logo.png";
        img.save(path);
        return path;
    }
    // The drawn background is the texture of the MDI area's brush, and its size is the viewport
    // size used when it was drawn.
    QImage background(frmMain* form) { return form->mdiArea()->background().textureImage(); }

    QStringList registered;
};

TEST_F(MainWindowTest, EveryItemIsThereAndOnlyItemsWithAWindowAreEnabled)
{
    frmMain* form = load();
    ASSERT_NE(form, nullptr);
    const std::pair<const char*, const char*> items[] = {
        {"mnuFile_BackUp", "데이터 백업 및 서버보관 (&B)"}, {"mnuFile_Restore", "데이터 가져오기 (&R)"},
        {"mnuFile_DBAS", "데이터 A/S접수 (&A)"},             {"mnuFile_Delte", "데이터 삭제 초기화 (&D)"},
        {"mnuFile_Exit", "종료 (&X)"},                       {"mnuBasic_Station", "부  서  등  록 (&S)"},
        {"mnuBasic_Promotion", "직  위  등  록 (&P)"},        {"mnuBasic_Gubun", "사원구분등록 (&G)"},
        {"mnuBasic_Staff", "사  원  관  리 (&F)"},            {"mnuBasic_Gejung", "계  정  등  록 (&J)"},
        {"mnuBasic_Option", "사용자등록/환경설정 (&O)"},      {"mnuPays_InComeTax", "소 득  세 액 표(&I) "},
        {"mnuPays_Count", "급  여  계  산 (&C)"},             {"mnuPays_List", "급  여  내  역 (&L)"},
        {"mnuPays_List3", "급  여  대  장"},                  {"mnuPays_Total", "급여집계현황 (&T) "},
        {"mnuPays_List2", "직원별/월별 급여내역"},            {"mnuGraph", "급여분석 그래프"},
        {"mnuSchedule", "스케쥴 관리 (&P) "},                 {"mnuCashbook", "현금 출납장 (&M)"},
        {"mnuSMS", "문 자 전 송  (&S)"},                      {"mnuRegister_NetWorkOption", "네트워크설정"},
        {"mnuRegister_Usb", "DB경로변경"},                    {"mnuRegister_Update", "최신버전 업데이트"},
        {"mnuSupport", " 원격지원(&R)"},                      {"mnuHelpDeskSub", "헬프데스크 실행"},
        {"mnuHelpDesk_AS", "A/S센터"},                        {"mnuExit", "  종료(&X)"}};
    for (const auto& [name, caption] : items) {
        QAction* a = form->menuItem(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), U(caption)) << name;
        // The two exit items are enabled with no registered action, and every other item only once
        // HasMainMenuAction holds for it.
        const bool exit = QString(name) == "mnuFile_Exit" || QString(name) == "mnuExit";
        EXPECT_EQ(a->isEnabled(), exit || HasMainMenuAction(name)) << name;
    }
    EXPECT_EQ(form->menuItem("mnuHelpDeskSub")->shortcut(), QKeySequence(Qt::Key_F1));
    QStringList menus;
    for (QAction* a : form->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{U(" 파일(&F)"), U(" 기초등록(&I)"), U(" 급여현황(&P)"), U(" 보조관리(&T)"), U(" 관리도구(&E)"),
                                  U(" 원격지원(&R)"), U(" 헬프데스크(&H)"), U("  종료(&X)")}));

    const char* captions[] = {"사원관리", nullptr, "부서관리", "직위관리", "계정관리", nullptr, "급여계산", "급여내역",
                              "급여상세", nullptr, "스케쥴", "현금출납", "문자전송", nullptr, "백업", nullptr, "종료"};
    // Buttons are numbered from 1, so button i uses captions[i - 1], where nullptr marks a
    // separator; for example, i = 2 reads captions[1], which is a separator.
    for (int i = 1; i <= 17; ++i) {
        QAction* b = form->toolbarButton(i);
        ASSERT_NE(b, nullptr) << i;
        if (!captions[i - 1]) {
            EXPECT_TRUE(b->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(b->text(), U(captions[i - 1])) << i;
        EXPECT_FALSE(b->icon().isNull()) << i;
    }
    EXPECT_TRUE(form->toolbarButton(17)->isEnabled());
}

TEST_F(MainWindowTest, ARegisteredWindowEnablesItsMenuItemAndToolbarButton)
{
    int backups = 0;
    frmMain* form = load();
    // Button 15 is the backup button (captions[14]); it and its menu item stay disabled until an
    // action is registered.
    EXPECT_FALSE(form->menuItem("mnuFile_BackUp")->isEnabled());
    EXPECT_FALSE(form->toolbarButton(15)->isEnabled());
    registerAction("mnuFile_BackUp", [&](frmMain&) { ++backups; });
    EXPECT_TRUE(form->menuItem("mnuFile_BackUp")->isEnabled());
    EXPECT_TRUE(form->toolbarButton(15)->isEnabled());
    // The toolbar button and the menu item call the same registered action, so backups counts 2,
    // and button 14 (captions[13] is null) adds nothing.
    form->toolbarButton(15)->trigger();
    form->menuItem("mnuFile_BackUp")->trigger();
    form->toolbarButton(14)->trigger();   // a separator does nothing
    EXPECT_EQ(backups, 2);
}

TEST_F(MainWindowTest, LoadSetsCaptionPanelsAndOpensTheStaffRegister)
{
    int staffOpened = 0;
    registerAction("mnuBasic_Staff", [&](frmMain&) { ++staffOpened; });
    // The ampersand checks that the panel shows the name as it is.
    g_sCompanyName = U("A&B 상사");
    frmMain* form = load();
    // No [web] host in config.ini: the caption names no web address.
    EXPECT_EQ(form->windowTitle(), U("키웬  KW급여관리 Ver.1.45.410"));
    EXPECT_TRUE(form->isVisible());
    // Loading the window calls the staff register's action exactly once.
    EXPECT_EQ(staffOpened, 1);
    auto* panel = form->findChild<QLabel*>("pnlUserName");
    EXPECT_EQ(panel->text(), U("A&B 상사"));
    // PlainText keeps the company name from being read as rich text.
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->findChild<QLabel*>("StatusBar1_Panel2")->text(), U("월"));   // 2026-12-14
    EXPECT_EQ(form->findChild<QLabel*>("StatusBar1_Panel1")->text(), "2026-12-14");
    EXPECT_EQ(form->findChild<QLabel*>("StatusBar1_Panel3")->text(), U("오전 10:00"));
    // The fourth panel names the database path the fixture opened.
    EXPECT_EQ(form->findChild<QLabel*>("StatusBar1_Panel4")->text(), "DB Name: " + g_sDBPath);
    // With the fixture's business number, the data folder item stays hidden.
    EXPECT_FALSE(form->menuItem("mnuRegister_Usb")->isVisible());
    // The application's main-window lookup returns this same form.
    EXPECT_EQ(kw::ui::MainWindow(), form);
    EXPECT_FALSE(form->imageListIcon(U("닫기")).isNull());
    // A key that is not in the image list gives a null icon rather than a failure.
    EXPECT_TRUE(form->imageListIcon(U("없음")).isNull());
}

TEST_F(MainWindowTest, OnlyTheSpecialBusinessNumberShowsTheDataFolderItem)
{
    // The business number is set before load(), because the item's visibility is set while the
    // window loads.
    g_sBizNo = "000-00-00000";
    EXPECT_TRUE(load()->menuItem("mnuRegister_Usb")->isVisible());
}

TEST_F(MainWindowTest, EmptyRemarksOfTheStatutoryAccountsAreFilled)
{
    // Codes 2 and 6 and the long-term care row get blank remarks to be filled, while code 3 gets a
    // remark of its own that loading must leave alone.
    ExecuteSQL(U("UPDATE gejung SET bigo = '' WHERE code IN (2, 6) OR slist = '요양보험'"));
    ExecuteSQL(U("UPDATE gejung SET bigo = '직접 입력' WHERE code = 3"));
    load();
    // Each states the rate its account holds (the new database's 4.75 % and 13.14 %).
    EXPECT_EQ(sqlText("SELECT bigo FROM gejung WHERE code = 2"), U("기준소득월액*4.75%"));
    EXPECT_EQ(sqlText("SELECT bigo FROM gejung WHERE code = 3"), U("직접 입력"));
    EXPECT_EQ(sqlText("SELECT bigo FROM gejung WHERE code = 6"), U("근로소득세*10%"));
    EXPECT_EQ(sqlText(U("SELECT bigo FROM gejung WHERE slist = '요양보험'")), U("건강보험*13.14%"));
    // Filling the remarks shows no message box.
    EXPECT_EQ(env->boxes().count(), 0);
}

TEST_F(MainWindowTest, TheLogoIsCentredOrTiledOverTheBackColour)
{
    // 65280 is green (red in the low byte); layout 1 centres the logo.
    setBackground("65280", "1", redLogo());
    frmMain* form = load();
    // The window is shown normally so the viewport takes the size set next, and the redraw builds
    // an image of exactly 100 x 60.
    form->showNormal();
    form->mdiArea()->viewport()->resize(100, 60);
    ReDrawMainBG(*form);
    QImage bg = background(form);
    ASSERT_EQ(bg.size(), QSize(100, 60));
    // The 10 x 10 logo is centred at ((100-10)/2, (60-10)/2) = (45, 25), so it covers x 45..54 and
    // y 25..34; (50, 30) is inside it, and (2, 2) shows the back colour.
    EXPECT_EQ(bg.pixelColor(2, 2), QColor(0, 255, 0));
    EXPECT_EQ(bg.pixelColor(50, 30), QColor(Qt::red));

    // Any layout but 0 and 1 tiles: the corner and the tile starting at the edge are red.
    kw::settings::SaveSetting(U("키웬공통"), U("메인배경"), U("로고배치형태"), "5");
    // LoadMainBG reads layout 5 and stores it in g_iLogoLayout as 0.
    LoadMainBG(*form);
    EXPECT_EQ(g_iLogoLayout, 0);
    ReDrawMainBG(*form);
    bg = background(form);
    EXPECT_EQ(bg.pixelColor(2, 2), QColor(Qt::red));
    // Tiles start at (0, 0) with a 10-pixel step, so (99, 59) lies in the full tile at (90, 50).
    EXPECT_EQ(bg.pixelColor(99, 59), QColor(Qt::red));
    // Releasing the background clears the logo flag.
    ReleaseMainBG();
    EXPECT_FALSE(g_bHasLogo);
}

TEST_F(MainWindowTest, WithoutALogoOnlyTheBackColourShows)
{
    // A colour of "abc" is read as 0 (black), and the missing logo file leaves the window with no
    // logo.
    setBackground("abc", "0", env->homeFolder() + "/missing.jpg");
    frmMain* form = load();
    EXPECT_FALSE(g_bHasLogo);
    EXPECT_EQ(form->backColor(), QColor(0, 0, 0));   // a text without a number reads 0
    // Without a logo the MDI brush is the plain colour, not a texture.
    EXPECT_EQ(form->mdiArea()->background().color(), QColor(0, 0, 0));

    // A file that is no picture: the error box, and the window stays usable without a logo.
    const QString bad = env->homeFolder() + "/bad.jpg";
    // A file with a picture's name but text contents, so that loading the picture fails.
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    setBackground("15856113", "0", bad);
    LoadMainBG(*form);
    EXPECT_FALSE(g_bHasLogo);
    EXPECT_EQ(form->backColor(), QColor(241, 241, 241));   // 15856113 = &HF1F1F1
    EXPECT_EQ(env->boxes().last().text, "Error 481 (Invalid picture) in procedure LoadMainBG of Module modCompileEnv");

    // This number does not fit as a colour value, so LoadMainBG reports an overflow and keeps the
    // colour set by the previous load.
    setBackground("99999999999", "0", bad);
    LoadMainBG(*form);
    EXPECT_EQ(form->backColor(), QColor(241, 241, 241));   // too large: keeps what it had
    // The first box shown was the invalid-picture error, so the overflow error is the second one,
    // at index 1.
    EXPECT_EQ(env->boxes().shown()[1].text, "Error 6 (Overflow) in procedure LoadMainBG of Module modCompileEnv");
}

TEST_F(MainWindowTest, ClosingEndsTheProgramAfterTheCloseDown)
{
    frmMain* form = load();
    // A second top-level window that deletes itself on close; the QPointer turns null once it is
    // destroyed.
    QWidget* other = new QWidget;
    other->setObjectName("frmOther");
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    QPointer<QWidget> otherAlive(other);
    // The exit backup question: 종 료 (quit without a backup).
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmMsgBackUp*>(w)) d->cmdResult[2]->click();
    });
    form->menuItem("mnuExit")->trigger();
    QApplication::processEvents();
    // Widgets closed during the exit are freed through deferred deletes, which are delivered here
    // before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(otherAlive);
    // The program ends exactly once, with code 0; both connections are closed and the main-form
    // lookup is cleared.
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_FALSE(g_cnMain);
    EXPECT_FALSE(g_cnTax);
    EXPECT_EQ(MainForm(), nullptr);
}
} // namespace
