// A window whose saved place came from a larger screen (1,600 x 1,000) opens on a 1,280 x 1,024
// screen moved and shrunk into what can be seen: the ledger (a window of its own) inside the
// available screen with its buttons whole, the pay record list (a child window) inside the main
// window's client area.
#include "E2EFixture.h"
#include "WindowFit.h"
#include "core/ui/FormWindow.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Desktop.h"
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

class RestoredPlace : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kw::ui::installUiFont();
        kwe2e::installAll();
        g_sCompanyName = U("한빛상사");
        g_sBizNo = QStringLiteral("123-45-67890");
    }
    // The place a run on the larger screen saved, in pixels.
    static void savePlace(const QString& window, int left, int top, int width, int height)
    {
        const QString folder = kw::os::programDataFolder() + QStringLiteral("/FormIni");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + window + QStringLiteral(".ini");
        const QString section = QStringLiteral("FormPosition");
        kw::settings::IniWrite(path, section, QStringLiteral("WindowState"), QStringLiteral("0"));
        kw::settings::IniWrite(path, section, QStringLiteral("Left"), QString::number(left * 15));
        kw::settings::IniWrite(path, section, QStringLiteral("Top"), QString::number(top * 15));
        kw::settings::IniWrite(path, section, QStringLiteral("Width"), QString::number(width * 15));
        kw::settings::IniWrite(path, section, QStringLiteral("Height"), QString::number(height * 15));
    }
};

} // namespace

TEST_F(RestoredPlace, AWindowFromALargerScreenOpensInsideThisOne)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 1024));
    savePlace(QStringLiteral("frmPaylist3"), 280, 20, 1300, 960);
    savePlace(QStringLiteral("frmPaylist"), 400, 60, 1500, 900);
    ShowMainWindow();
    frmMain* main = MainForm();
    ASSERT_NE(main, nullptr);
    kwtest::pump();

    main->menuItem(QStringLiteral("mnuPays_List3"))->trigger();
    kwtest::pump();
    QWidget* ledger = kwe2e::visibleWindow(QStringLiteral("frmPaylist3"));
    ASSERT_NE(ledger, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(ledger->frameGeometry())) << ledger->frameGeometry().x() << "," << ledger->frameGeometry().width();
    const QStringList faults = kwtest::windowFitFaults(ledger);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    main->menuItem(QStringLiteral("mnuPays_List"))->trigger();
    kwtest::pump();
    QWidget* list = kwe2e::visibleWindow(QStringLiteral("frmPaylist"));
    ASSERT_NE(list, nullptr);
    if (!list->inherits("QMdiSubWindow")) list = kw::ui::MdiFrame(list);
    ASSERT_NE(list, nullptr);
    const QRect area = main->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(list->geometry())) << list->geometry().x() << "," << list->geometry().width();
}
