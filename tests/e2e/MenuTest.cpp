// Every item of the main window's menu, after the start-up's installs: enabled, and its click opens
// its window, runs its dialog or hands over to its outside program (recorded, not started).
#include "ChildRun.h"
#include "E2EFixture.h"
#include "platform/settings/IniFile.h"
#include "shell/modBackUp.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <sys/stat.h>

namespace {
using kwe2e::ModalWatcher;

enum class Opens { Window, Modal, Launch, Box };

struct ItemCase {
    const char* item;
    Opens opens;
    const char* what;   // the window's class; the program's file name and arguments; the box's text
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.item; }

const ItemCase kItems[] = {
    {"mnuFile_BackUp", Opens::Launch, "데이터압축|"},
    {"mnuFile_Restore", Opens::Launch, "데이터압축|UNZIP"},
    {"mnuFile_DBAS", Opens::Launch, "데이터압축|AS"},
    {"mnuFile_Delte", Opens::Modal, "FrmTool_ClearAll"},
    {"mnuFile_Exit", Opens::Modal, "frmMsgBackUp"},
    {"mnuBasic_Station", Opens::Modal, "frmStation"},
    {"mnuBasic_Promotion", Opens::Modal, "frmPromotion"},
    {"mnuBasic_Gubun", Opens::Modal, "frmGubun"},
    {"mnuBasic_Staff", Opens::Window, "frmStaff"},
    {"mnuBasic_Gejung", Opens::Modal, "frmGejung"},
    {"mnuBasic_Option", Opens::Modal, "frmOption"},
    {"mnuPays_InComeTax", Opens::Window, "frmTaxInCome"},
    {"mnuPays_Count", Opens::Window, "frmPay"},
    {"mnuPays_List", Opens::Window, "frmPaylist"},
    {"mnuPays_List3", Opens::Window, "frmPaylist3"},
    {"mnuPays_Total", Opens::Window, "frmTotalList"},
    {"mnuPays_List2", Opens::Window, "frmPaylist2"},
    {"mnuGraph", Opens::Window, "FrmGraph1"},
    {"mnuSchedule", Opens::Window, "FrmTool_SCED"},
    {"mnuCashbook", Opens::Window, "frmCashbook"},
    {"mnuSMS", Opens::Window, "frmSMS"},
    {"mnuRegister_NetWorkOption", Opens::Modal, "FrmTool_NTSetup"},
    {"mnuRegister_Usb", Opens::Modal, "FrmTool_UsbSetup"},
    {"mnuRegister_Update", Opens::Launch, "KWSoft/RuVodiZured|"},
    {"mnuSupport", Opens::Launch, "support.php|"},
    {"mnuHelpDeskSub", Opens::Launch, "헬프데스크|"},
    {"mnuHelpDesk_AS", Opens::Window, "frmKiwen119"},
    {"mnuExit", Opens::Modal, "frmMsgBackUp"},
};

class MenuItemTest : public ShellTest, public ::testing::WithParamInterface<ItemCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kwe2e::installAll();
        g_bBackupStarted = false;
        g_sCompanyName = U("한빛상사");
        // The data folder item shows for the one company that has it; the others are always shown.
        g_sBizNo = QStringLiteral("000-00-00000");
        // The maker's web address as the installation's config.ini gives it.
        kw::settings::IniWrite(kw::os::programDataFolder() + "/config.ini", "web", "host", "support.example.org");
        // The outside programs lie in the program folder.
        for (const QString& tool : {BackupToolPath(), kw::os::programFolder() + U("/헬프데스크"),
                                    kw::os::programFolder() + U("/RuVodiZured"), kw::os::programFolder() + U("/libmySQL.so")}) {
            QFile f(tool);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ShowMainWindow();
        main = MainForm();
        ASSERT_NE(main, nullptr);
        kwtest::pump();
    }
    void TearDown() override
    {
        g_bBackupStarted = false;
        ShellTest::TearDown();
    }
    // The item clicked in its menu: the menu opens and the item is chosen with the keyboard.
    void click(QAction* item)
    {
        QMenu* menu = nullptr;
        for (QMenu* m : main->menuBar()->findChildren<QMenu*>())
            if (m->actions().contains(item)) menu = m;
        if (!menu) {   // a command on the menu bar itself
            item->trigger();
            return;
        }
        menu->popup(QPoint(0, 0));
        kwtest::pump();
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    QPointer<frmMain> main;
};

TEST_P(MenuItemTest, IsEnabledAndOpensItsWindow)
{
    const ItemCase& c = GetParam();
    QAction* item = main->menuItem(c.item);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isVisible());
    const QString what = U(c.what);

    // A window opened at the load (the staff register) is closed first so that the click shows it again.
    if (QWidget* open = kwe2e::visibleWindow(what)) open->close();
    kwtest::pump();
    env->boxes().clear();
    for (int i = 0; i < 3; ++i) env->boxes().queue(kw::ui::vbYes);   // the questions before a hand-off

    ModalWatcher modals;
    click(item);
    kwtest::pump();

    switch (c.opens) {
    case Opens::Window:
        EXPECT_NE(kwe2e::visibleWindow(what), nullptr) << c.item;
        EXPECT_TRUE(modals.seen().isEmpty()) << modals.seen().join(',').toStdString();
        break;
    case Opens::Modal:
        EXPECT_TRUE(modals.seen().contains(what)) << c.item << ": " << modals.seen().join(',').toStdString();
        break;
    case Opens::Launch: {
        const QStringList parts = what.split('|');
        ASSERT_EQ(launches.size(), 1u) << c.item;
        EXPECT_TRUE(launches[0].program.endsWith(parts[0])) << launches[0].program.toStdString();
        EXPECT_EQ(launches[0].arguments, parts[1].isEmpty() ? QStringList() : QStringList{parts[1]});
        break;
    }
    case Opens::Box:
        ASSERT_GT(env->boxes().count(), 0) << c.item;
        EXPECT_TRUE(env->boxes().last().text.contains(what)) << env->boxes().last().text.toStdString();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MenuItemTest, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.item); });

// Every item of the menu is in the table above, so an item added later is not left out.
TEST(MainMenuTable, CoversEveryItem)
{
    TestEnv env(true);
    kwe2e::installAll();
    frmMain form;
    QStringList missing;
    for (QAction* a : form.menuBar()->findChildren<QAction*>()) {
        if (a->isSeparator() || a->menu() || a->objectName().isEmpty()) continue;
        bool found = false;
        for (const ItemCase& c : kItems) found = found || a->objectName() == QLatin1String(c.item);
        if (!found) missing << a->objectName();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(',').toStdString();
}
} // namespace

// The windows that read the main database as they open, opened with a named pipe at its journal's
// place: every read stops on it, and the opening (one click) shows one box naming it, in the
// clerk's words, however many lists and queries the window fills. In a child, so that a read that
// waited for good ends it.
class JournalPlaceTaken : public MenuItemTest {};

TEST_P(JournalPlaceTaken, OpeningTheWindowShowsOneBoxNamingTheFile)
{
    const ItemCase& c = GetParam();
    QAction* item = main->menuItem(c.item);
    ASSERT_NE(item, nullptr);
    const QString journal = QFileInfo(QDir(env->dataFolder()).filePath(QStringLiteral("dbMain.mdb"))).canonicalFilePath() +
                            QStringLiteral("-journal");
    const ChildRun run = runInChild([&](QByteArray& said) {
        if (::mkfifo(QFile::encodeName(journal).constData(), 0600) != 0) return 1;
        env->boxes().clear();
        const kwtest::NoPainting noPainting;   // the child has none of the painting threads
        click(item);
        kwtest::pump();
        for (const ShownBox& box : env->boxes().shown()) said += box.text.toUtf8() + "\n--\n";
        const QList<ShownBox>& shown = env->boxes().shown();
        return kwe2e::visibleWindow(U(c.what)) && shown.size() == 1 &&
                       shown[0].text.contains(U("이름 있는 파이프가 있어")) && shown[0].text.endsWith(kw::ui::nameInText(journal))
                   ? 0
                   : 2;
    }, 20);
    QFile::remove(journal);
    ASSERT_TRUE(run.ended) << "the opening waited on the journal's place";
    EXPECT_EQ(run.exitCode, 0) << run.said.constData();
}

const ItemCase kReadingWindows[] = {
    {"mnuPays_Count", Opens::Window, "frmPay"},         {"mnuPays_List", Opens::Window, "frmPaylist"},
    {"mnuPays_List3", Opens::Window, "frmPaylist3"},    {"mnuPays_Total", Opens::Window, "frmTotalList"},
    {"mnuPays_List2", Opens::Window, "frmPaylist2"},    {"mnuSchedule", Opens::Window, "FrmTool_SCED"},
    {"mnuCashbook", Opens::Window, "frmCashbook"},      {"mnuSMS", Opens::Window, "frmSMS"},
};
INSTANTIATE_TEST_SUITE_P(ReadingWindows, JournalPlaceTaken, ::testing::ValuesIn(kReadingWindows));
