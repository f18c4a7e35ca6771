// Every window of the main menu on a 1024 x 768 desktop with a window manager, opened by its menu
// item over the maximised main window, and every window opened from another window by its button,
// key or grid: the window with its frame lies inside the screen's work area, and every control of it
// (the figures, the buttons) shows whole on the screen, no text cut.
// KW_SHOT_DIR names a folder that gets a picture of the screen for each window.
#include "MenuWindows.h"
#include "builders/CashBookBuilders.h"
#include "builders/PayListBuilders.h"
#include "grid/print/cFpPreview.h"
#include "platform/spread/fpSpread.h"
#include "core/ui/modFrmCtrl.h"
#include "shell/frmAnswer.h"
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <vector>
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Desktop.h"
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
using kwe2e::FitCase;
using kwe2e::ModalWatcher;

class DesktopFit : public kwe2e::WindowFitBase {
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
    // A window placed in the middle of the screen: its frame's centre lies on the screen's centre, but
    // for the frame's title bar (the window is centred by its size before the window manager frames it).
    static QStringList centreFaults(QWidget* w)
    {
        QWidget* outer = w->window();
        QScreen* screen = outer->screen();
        if (!screen) return {QStringLiteral("no screen")};
        const QPoint off = outer->frameGeometry().center() - screen->geometry().center();
        if (std::abs(off.x()) <= 24 && std::abs(off.y()) <= 24) return {};
        return {QStringLiteral("window with its frame at %1,%2 %3x%4, not in the middle of the %5x%6 screen")
                    .arg(outer->frameGeometry().x()).arg(outer->frameGeometry().y())
                    .arg(outer->frameGeometry().width()).arg(outer->frameGeometry().height())
                    .arg(screen->geometry().width()).arg(screen->geometry().height())};
    }
    // The window's states as the window manager keeps them (_NET_WM_STATE).
    static QByteArray netWmState(QWidget* w)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->window()->winId()), QStringLiteral("_NET_WM_STATE")});
        return xprop.waitForFinished(10000) ? xprop.readAllStandardOutput() : QByteArray("xprop did not answer");
    }
    static void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

class SmallScreen : public DesktopFit, public ::testing::WithParamInterface<FitCase> {};
class SmallScreenPlace : public DesktopFit {};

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

// 급여대장 whose place a run on a 1,600 x 1,000 screen saved (in the normal state, or maximised over
// that normal place) opens whole on this screen with its frame, and stays whole once the clerk takes it
// back to its normal state; a window maximised is maximised for the window manager too.
TEST_F(SmallScreenPlace, ALedgerPlacedOnALargerScreenOpensWholeOnThisOne)
{
    struct Case {
        const char* what;
        int state, left, top, width, height;   // pixels of the larger screen, with the frame
    };
    const Case cases[] = {
        {"normal, nearly the larger screen", 0, 60, 60, 1502, 925},
        {"normal, low on the larger screen", 0, 100, 500, 1400, 480},
        {"maximised", 2, 60, 60, 1502, 925},
        {"maximised, low on the larger screen", 2, 100, 500, 1400, 480},
    };
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const QString folder = kw::os::programDataFolder() + QStringLiteral("/FormIni");
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder + QStringLiteral("/frmPaylist3.ini");
        QFile::remove(path);
        const QString section = QStringLiteral("FormPosition");
        const std::pair<const char*, int> place[] = {{"Left", c.left}, {"Top", c.top}, {"Width", c.width}, {"Height", c.height}};
        kw::settings::IniWrite(path, section, QStringLiteral("WindowState"), QString::number(c.state));
        for (const auto& [key, px] : place) kw::settings::IniWrite(path, section, QString::fromLatin1(key), QString::number(px * 15));

        main->runItem(QStringLiteral("mnuPays_List3"));
        QPointer<QWidget> ledger = kwe2e::openedWindow("frmPaylist3");
        ASSERT_NE(ledger, nullptr);
        settle(ledger);
        // The window manager frames the window a moment after it maps: the place is read once it settles.
        const auto settled = [&] {
            QRect frame;
            for (int i = 0; i < 20 && frame != ledger->frameGeometry(); ++i) {
                frame = ledger->frameGeometry();
                QTest::qWait(100);
            }
        };
        settled();
        shot(QStringLiteral("ledger_saved_%1_%2").arg(c.state).arg(c.top));
        EXPECT_TRUE(frameFaults(ledger).isEmpty()) << frameFaults(ledger).join('\n').toStdString();
        if (c.state == 2) {
            const QByteArray states = netWmState(ledger);
            EXPECT_TRUE(ledger->isMaximized());
            EXPECT_TRUE(states.contains("_NET_WM_STATE_MAXIMIZED_VERT")) << states.toStdString();
            ledger->showNormal();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger->isMaximized(); }, 5000));
            settled();
            shot(QStringLiteral("ledger_saved_%1_%2_normal").arg(c.state).arg(c.top));
            EXPECT_TRUE(frameFaults(ledger).isEmpty()) << "normal again: " << frameFaults(ledger).join('\n').toStdString();
        }
        ledger->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger || !ledger->isVisible(); }, 5000));
        kwtest::pump();
    }
}

// A window centred by the shared placement, opened and closed again and again: each time it opens in
// the middle of the screen (the window manager's framing never leaves it at the screen's corner).
TEST_F(SmallScreenPlace, ACentredWindowOpensInTheMiddleEachTime)
{
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QStringList faults;
    for (int round = 1; round <= 8; ++round) {
        auto* help = new frmAnswer;
        QTimer::singleShot(0, help, [&faults, help, round] {
            settle(help);
            for (const QString& f : centreFaults(help)) faults << QStringLiteral("round %1: ").arg(round) + f;
            help->close();
        });
        ShowModalForm(help, main);
        delete help;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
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

// A window opened from another window: the menu item opens the first window of the chain, and each
// step's action, a clerk's click or key in the window the step names, opens the window of the next
// step. The last window is checked (and one that opens in the middle of the screen is there), then every
// window of the chain is closed again.
struct ChainStep {
    const char* window;                        // class or window name
    std::function<void(QWidget*)> open = {};   // opens the next step's window
    bool centred = false;                      // the window opens in the middle of the screen
};
struct ChainCase {
    const char* name;
    const char* item;
    std::vector<ChainStep> steps;
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// The shown window of that class or name: a window of its own, or the widget of a child window.
QWidget* shownWindow(const char* name)
{
    const QString n = QString::fromUtf8(name);
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible() || (kwe2e::shortClassName(w) != n && w->objectName() != n)) continue;
        if (w->isWindow() || (w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow"))) return w;
    }
    return nullptr;
}

template <class W = QPushButton>
std::function<void(QWidget*)> clickOn(const char* name)
{
    return [name](QWidget* w) {
        W* b = w->findChild<W*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
}

std::function<void(QWidget*)> key(Qt::Key k)
{
    return [k](QWidget* w) {
        QApplication::setActiveWindow(w->window());
        QTest::keyClick(w, k);
    };
}

// A click (or a double click) on a cell of the window's grid, brought into view first as a clerk
// scrolls to it.
void clickCell(QWidget* w, int col, int row, bool twice)
{
    auto* g = w->findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
    ASSERT_NE(g, nullptr);
    QWidget* port = g->view()->viewport();
    for (int step = 0; step < 200; ++step) {
        const QRect r = g->cellRect(col, row);
        ASSERT_FALSE(r.isNull()) << col << "," << row;
        const QRect cell(port->mapFrom(g, r.topLeft()), r.size());
        if (port->rect().contains(cell.center())) {
            if (twice) QTest::mouseDClick(port, Qt::LeftButton, {}, cell.center());
            else QTest::mouseClick(port, Qt::LeftButton, {}, cell.center());
            return;
        }
        QScrollBar* h = g->view()->horizontalScrollBar();
        QScrollBar* v = g->view()->verticalScrollBar();
        if (cell.center().x() > port->width()) h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (cell.center().y() > port->height()) v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCoreApplication::processEvents();
    }
    FAIL() << "cell " << col << "," << row << " never shows";
}

// The grid's options menu, with the item whose text holds `item` chosen.
std::function<void(QWidget*)> chooseItem(const char* item)
{
    return [item](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().contains(QString::fromUtf8(item))) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        FAIL() << "no menu item " << item;
    };
}

// 급여내역 with its first record ticked, then the button.
std::function<void(QWidget*)> tickThen(const char* button)
{
    return [button](QWidget* w) {
        clickCell(w, 17, 1, false);
        clickOn(button)(w);
    };
}

const ChainCase kChainCases[] = {
    {"StatementWindow", "mnuPays_List", {{"frmPaylist", tickThen("btnPayPrint")}, {"frmPrintList"}}},
    {"StatementPrinter", "mnuPays_List",
     {{"frmPaylist", tickThen("btnPayPrint")}, {"frmPrintList", clickOn("btnPrnterSetup")}, {"FrmPrn_selPRT"}}},
    {"StatementLabels", "mnuPays_List",
     {{"frmPaylist", tickThen("btnPayPrint")}, {"frmPrintList", clickOn("btnLabelSet")}, {"frmBarCodePrintSet"}}},
    {"StatementNotice", "mnuPays_List",
     {{"frmPaylist", tickThen("btnPayPrint")}, {"frmPrintList", clickOn("btnWords")}, {"frmWords"}}},
    {"PayListEntry", "mnuPays_List", {{"frmPaylist", key(Qt::Key_F2)}, {"frmPay"}}},
    {"PayListNotice", "mnuPays_List", {{"frmPaylist", clickOn("btnWord")}, {"frmWords"}}},
    {"PayListTotals", "mnuPays_List", {{"frmPaylist", clickOn("btnTotalPay")}, {"frmTotalList"}}},
    {"PayListMail", "mnuPays_List",
     {{"frmPaylist", tickThen("btnEmail")}, {"frmEmailLogin", clickOn("btnSetting")}, {"frmOption"}}},
    {"PayListPreview", "mnuPays_List", {{"frmPaylist", key(Qt::Key_F7)}, {"FrmSPPrint_Preview"}}},
    {"PreviewPrint", "mnuPays_List",
     {{"frmPaylist", key(Qt::Key_F7)}, {"FrmSPPrint_Preview", clickOn<QToolButton>("cmdPrint")}, {"FrmSPPrint_PrintDlg"}}},
    {"PreviewPageSetup", "mnuPays_List",
     {{"frmPaylist", key(Qt::Key_F7)},
      {"FrmSPPrint_Preview", clickOn<QToolButton>("cmdSetup")},
      {"FrmSPPrint_PageSetup", clickOn("cmdHeaderFooter")},
      {"FrmSPPrint_HeaderFooter"}}},
    {"GridReportColumns", "mnuPays_List",
     {{"frmPaylist",
       [](QWidget* w) {
           auto* g = w->findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
           ASSERT_NE(g, nullptr);
           const QRect r = g->cellRect(2, 1);
           QWidget* port = g->view()->viewport();
           QTest::mouseClick(port, Qt::RightButton, {}, port->mapFrom(g, r.center()));
       }},
      {"QMenu", chooseItem("보고서")},
      {"FrmSprRPTCol"}}},
    {"PayListCalendar", "mnuPays_List", {{"frmPaylist", clickOn<QToolButton>("cmdCaln_1")}, {"FrmCalendar"}}},
    {"PayListPeriods", "mnuPays_List", {{"frmPaylist", clickOn("cmdAdvn")}, {"FrmEasyDate"}}},
    {"PayDetailRecord", "mnuPays_List2",
     {{"frmPaylist2",
       [](QWidget* w) {
           clickOn("btnQuery")(w);
           clickCell(w, 2, 1, true);
       }},
      {"frmPaylist2sub", {}, true}}},
    {"LedgerRecord", "mnuPays_List3",
     {{"frmPaylist3",
       [](QWidget* w) {
           clickOn("btnQuery")(w);
           clickCell(w, 2, 1, true);
       }},
      {"frmPaylist2sub", {}, true}}},
    {"SmsCalendar", "mnuSMS", {{"frmSMS", clickOn("btnDate")}, {"FrmCalendar"}}},
    {"StaffEditor", "mnuBasic_Staff", {{"frmStaff", key(Qt::Key_F2)}, {"frmStaff_sub"}}},
    {"StaffDepartments", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F2)}, {"frmStaff_sub", clickOn("btnCharge_0")}, {"frmStation"}}},
    {"StaffPositions", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F2)}, {"frmStaff_sub", clickOn("btnCharge_1")}, {"frmPromotion"}}},
    {"StaffClasses", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F2)}, {"frmStaff_sub", clickOn("btnCharge_2")}, {"frmGubun"}}},
    {"StaffZipcode", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F2)}, {"frmStaff_sub", clickOn("btnCharge_4")}, {"frmZipcode"}}},
    {"StaffPensionGrades", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F2)}, {"frmStaff_sub", clickOn("btnSelect")}, {"frmTaxList"}}},
    {"StaffDetail", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F3)}, {"frmStaff_sub", clickOn("btnDetail")}, {"frmStaffDetail", clickOn("btnUser")},
      {"frmUseField"}}},
    {"StaffDetailFind", "mnuBasic_Staff",
     {{"frmStaff", key(Qt::Key_F3)},
      {"frmStaff_sub", clickOn("btnDetail")},
      {"frmStaffDetail",
       [](QWidget* w) {
           auto* g = w->findChild<kw::spread::fpSpread*>(QStringLiteral("spList_0"));
           ASSERT_NE(g, nullptr);
           QApplication::setActiveWindow(w);
           g->view()->setFocus();
           QTest::keyClick(g->view(), Qt::Key_F, Qt::ControlModifier);
       }},
      {"FrmFindInSpread"}}},
    {"AccountEditor", "mnuBasic_Gejung",
     {{"frmGejung", clickOn("btnRecAdd")}, {"frmGejung_sub", clickOn("btnAnswer")}, {"frmAnswer", {}, true}}},
    {"CashBookList", "mnuCashbook", {{"frmCashbook", clickOn("btnSel")}, {"frmCashbookList"}}},
    {"CashBookSums", "mnuCashbook", {{"frmCashbook", clickOn("btnSelSum")}, {"frmCashbookListSum"}}},
    {"CashBookAccounts", "mnuCashbook",
     {{"frmCashbook", clickOn("btnAccount")}, {"frmCashFindAcnt", key(Qt::Key_F2)}, {"frmCashEditAcnt"}}},
    {"ScheduleDay", "mnuSchedule", {{"FrmTool_SCED", clickOn("btnList")}, {"FrmTool_SCED_sub"}}},
};

class FromWindow : public DesktopFit, public ::testing::WithParamInterface<ChainCase> {
protected:
    // A month with one employee's pay record in it, so that the lists have a row to tick or open, and a
    // cash-book account.
    void seed()
    {
        env->setToday(QDate(2024, 3, 5));
        PaySeed::Pay p;
        p.staffCode = PaySeed::staff(QStringLiteral("김철수"));
        p.sdate = QStringLiteral("2024-03");
        p.spaydate = QStringLiteral("2024-03-25");
        p.basicost = 2500000;
        p.tocost = 2500000;
        p.gocost = 250000;
        p.recost = 2250000;
        PaySeed::pay(p);
        Seed::account(QStringLiteral("사무용품비"), 1);   // the cash book's account picker lists it
    }
    void SetUp() override
    {
        DesktopFit::SetUp();
        // The grid print service, as the program's start-up makes it.
        m_preview.SetAppName(g_sAppTitle);
        g_oPreview = &m_preview;
    }
    void TearDown() override
    {
        g_oPreview = nullptr;
        DesktopFit::TearDown();
    }
    cFpPreview m_preview;
};

TEST_P(FromWindow, OpensInsideTheScreen)
{
    const ChainCase& c = GetParam();
    seed();
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    for (int i = 0; i < 6; ++i) env->boxes().queue(kw::ui::vbNo);

    QStringList faults;
    size_t step = 0;
    bool closing = false;
    int toClose = 0;   // the last step whose window is still open
    bool busy = false;
    QElapsedTimer clock;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (busy) return;
        busy = true;
        if (!closing && clock.hasExpired(20000)) {
            // A window that never came: the chain's windows shown so far close again.
            faults << QStringLiteral("the chain stopped before ") + QString::fromUtf8(c.steps[step].window);
            closing = true;
            toClose = int(step);
        }
        if (!closing) {
            if (QWidget* w = shownWindow(c.steps[step].window)) {
                settle(w);
                // The first window, a window of the menu, has its own test.
                const QString name = QString::fromUtf8(c.steps[step].window);
                if (step > 0) {
                    shot(QStringLiteral("from_%1_%2").arg(QString::fromLatin1(c.name)).arg(step));
                    for (const QString& f : frameFaults(w) + kwtest::windowFitFaults(w)) faults << name + QStringLiteral(": ") + f;
                    if (c.steps[step].centred)
                        for (const QString& f : centreFaults(w)) faults << name + QStringLiteral(": ") + f;
                }
                if (step + 1 == c.steps.size()) {
                    closing = true;
                    toClose = int(step);
                } else {
                    // The action may open a modal window: it runs on its own, the poll goes on in its loop.
                    QTimer::singleShot(0, w, [w, open = c.steps[step].open] { open(w); });
                    ++step;
                }
            }
        } else if (toClose >= 0) {
            // The chain's windows close from the last, a modal window's loop ending before its owner's.
            if (QWidget* w = shownWindow(c.steps[size_t(toClose)].window)) w->close();
            else --toClose;
        }
        busy = false;
    });
    clock.start();
    poll.start();
    // The item may run a modal window: it runs on its own, and this test waits in its loop.
    QTimer::singleShot(0, main, [this, item = QString::fromLatin1(c.item)] { main->runItem(item); });
    const bool reached = QTest::qWaitFor([&] { return closing && toClose < 0; }, 30000);
    poll.stop();
    // A chain that stopped halfway leaves no modal window behind for the next test.
    for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
        QApplication::activeModalWidget()->close();
        QTest::qWait(50);
    }
    ASSERT_TRUE(reached) << "the chain's windows did not close";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromWindows, FromWindow, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(MainMenu, SmallScreen, ::testing::ValuesIn(kwe2e::kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.item) + (info.param.oneCompany ? "_OneCompany" : "");
                         });

} // namespace
