// Every window of the main menu on a 1024 x 768 desktop with a window manager, opened by its menu
// item over the maximised main window: the window with its frame lies inside the screen's work area,
// and every control of it (the figures, the buttons) shows whole on the screen, no text cut.
// KW_SHOT_DIR names a folder that gets a picture of the screen for each window.
#include "MenuWindows.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Desktop.h"
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {
using kwe2e::FitCase;
using kwe2e::ModalWatcher;

class SmallScreen : public kwe2e::WindowFitBase, public ::testing::WithParamInterface<FitCase> {
protected:
    // The window manager's frame of a top-level window is known once the window is mapped.
    static void settle(QWidget* w)
    {
        if (QWindow* h = w->window()->windowHandle()) (void)QTest::qWaitForWindowExposed(h, 2000);
        QTest::qWait(200);
    }
    static QStringList frameFaults(QWidget* w)
    {
        QWidget* outer = w->window();
        QScreen* screen = outer->screen();
        if (!screen) return {QStringLiteral("no screen")};
        const QRect area = screen->availableGeometry();
        const QRect frame = outer->frameGeometry();
        if (area.contains(frame)) return {};
        return {QStringLiteral("window with its frame at %1,%2 %3x%4, the work area is %5x%6")
                    .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).arg(area.width()).arg(area.height())};
    }
    static void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

class SmallScreenPlace : public SmallScreen {};

TEST(SmallScreenDesktop, IsTheSizeTheTestsAssume)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
}

TEST_P(SmallScreen, EveryWindowFitsWithItsFrame)
{
    const FitCase& c = GetParam();
    const bool oneCompany = c.oneCompany || std::string(c.item) == "mnuRegister_Usb";
    start(oneCompany ? QStringLiteral("000-00-00000") : QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QAction* item = main->menuItem(c.item);
    ASSERT_NE(item, nullptr);
    for (int i = 0; i < 3; ++i) env->boxes().queue(kw::ui::vbNo);

    QStringList faults, seen;
    auto check = [&](QWidget* w) {
        settle(w);
        const QString name = kwe2e::shortClassName(w);
        seen << name;
        shot(QString::fromLatin1(c.item) + (c.oneCompany ? QStringLiteral("_one_") : QStringLiteral("_")) + name);
        for (const QString& f : frameFaults(w) + kwtest::windowFitFaults(w)) faults << name + QStringLiteral(": ") + f;
    };
    {
        ModalWatcher modals([&](QWidget* w) {
            check(w);
            w->close();
        });
        click(item);
        kwtest::pump();
        if (!c.modal)
            for (const char* cls : c.windows) {
                if (!cls) continue;
                QWidget* w = kwe2e::openedWindow(cls);
                ASSERT_NE(w, nullptr) << cls;
                check(w);
            }
    }
    if (c.modal) EXPECT_TRUE(seen.contains(QString::fromUtf8(c.windows[0]))) << seen.join(',').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// 급여대장 opened, closed with its 닫기 (which keeps its place and size) and opened again, three times:
// each time the window with its frame is where and as large as it was, inside the work area.
TEST_F(SmallScreenPlace, ReopenedItKeepsItsSizeInsideTheScreen)
{
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QRect first;
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        main->runItem(QStringLiteral("mnuPays_List3"));
        QWidget* ledger = kwe2e::openedWindow("frmPaylist3");
        ASSERT_NE(ledger, nullptr);
        settle(ledger);
        // The window manager's frame arrives after the window maps: wait until the place settles.
        QRect frame;
        for (int i = 0; i < 20 && frame != ledger->frameGeometry(); ++i) {
            frame = ledger->frameGeometry();
            QTest::qWait(100);
        }
        shot(QStringLiteral("ledger_round%1").arg(round));
        EXPECT_TRUE(frameFaults(ledger).isEmpty()) << frameFaults(ledger).join('\n').toStdString();
        if (round == 1) first = frame;
        else EXPECT_EQ(frame.size(), first.size());
        QPointer<QWidget> gone(ledger);
        ledger->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gone || !gone->isVisible(); }, 2000));
        kwtest::pump();
    }
}

// 급여내역 whose place was saved on a larger screen (1,500 pixels wide) opens moved and shrunk into
// the main window: its two period boxes show their whole dates and every control shows whole.
TEST_F(SmallScreenPlace, APayListFromALargerScreenShowsWholeDates)
{
    const QString folder = kw::os::programDataFolder() + QStringLiteral("/FormIni");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/frmPaylist.ini");
    const QString section = QStringLiteral("FormPosition");
    const std::pair<const char*, int> place[] = {{"WindowState", 0}, {"Left", 400}, {"Top", 60}, {"Width", 1500}, {"Height", 900}};
    for (const auto& [key, px] : place)
        kw::settings::IniWrite(path, section, QString::fromLatin1(key), QString::number(std::string(key) == "WindowState" ? 0 : px * 15));
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->runItem(QStringLiteral("mnuPays_List"));
    QWidget* list = kwe2e::openedWindow("frmPaylist");
    ASSERT_NE(list, nullptr);
    settle(list);
    shot(QStringLiteral("paylist_from_larger_screen"));
    const QStringList faults = kwtest::windowFitFaults(list);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(MainMenu, SmallScreen, ::testing::ValuesIn(kwe2e::kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.item) + (info.param.oneCompany ? "_OneCompany" : "");
                         });

} // namespace
