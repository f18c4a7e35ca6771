// Every window of the main menu, opened by its menu item at the program's own size on a screen of
// 1280 x 1024 and on the smallest screen the program is for, 1024 x 768 (the main window maximised,
// the windows at the size they open with): no control lies outside what can be seen of its window,
// and no caption or shown text is cut.
#include "MenuWindows.h"
#include "builders/PayListBuilders.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/Desktop.h"
#include "reports/ui/frmPaylist3.h"
#include "pay/ui/frmGejung_sub.h"
#include "shell/FrmLogin.h"
#include "shell/frmOption.h"
#include <QWindow>
#include <QPushButton>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {
using kwe2e::FitCase;
using kwe2e::ModalWatcher;
using kwe2e::WindowFitBase;

class WindowFitTest : public WindowFitBase, public ::testing::WithParamInterface<FitCase> {};
class LedgerFitTest : public WindowFitBase {};

TEST(WindowFitScreen, IsTheSizeTheTestsAssume)
{
    // The test's platform is given the screen its environment names (KW_TEST_SCREEN, "1280x1024").
    const QStringList size = qEnvironmentVariable("KW_TEST_SCREEN").split(u'x');
    ASSERT_EQ(size.size(), 2);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(size[0].toInt(), size[1].toInt()));
}

TEST_P(WindowFitTest, EveryControlShowsWhole)
{
    const FitCase& c = GetParam();
    // An ordinary company; the data folder item shows only for the one company that has it.
    const bool oneCompany = c.oneCompany || std::string(c.item) == "mnuRegister_Usb";
    start(oneCompany ? QStringLiteral("000-00-00000") : QStringLiteral("123-45-67890"));
    QAction* item = main->menuItem(c.item);
    ASSERT_NE(item, nullptr);
    for (int i = 0; i < 3; ++i) env->boxes().queue(kw::ui::vbNo);

    QStringList faults;
    QStringList seen;
    auto check = [&](QWidget* w) {
        seen << kwe2e::shortClassName(w);
        for (const QString& f : kwtest::windowFitFaults(w)) faults << kwe2e::shortClassName(w) + U(": ") + f;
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
                QWidget* w = kwe2e::visibleWindow(U(cls));
                ASSERT_NE(w, nullptr) << cls;
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) w = sub->widget();
                check(w);
            }
    }
    if (c.modal) EXPECT_TRUE(seen.contains(U(c.windows[0]))) << seen.join(',').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The pay ledger of a month with three allowance accounts: after its query, every column down to
// 공제합계 and 실지급액 is in view at the size the window opens with.
TEST_F(LedgerFitTest, LedgerShowsItsLastColumnsAfterAQuery)
{
    start(QStringLiteral("123-45-67890"));
    env->setToday(QDate(2024, 3, 5));
    QVector<long> accounts;
    for (const char* name : {"직책수당", "가족수당", "자격수당"}) accounts << PaySeed::account(U(name), 0, 0);
    for (const char* name : {"김철수", "이영희", "박민수"}) {
        PaySeed::Pay p;
        p.staffCode = PaySeed::staff(U(name));
        p.sdate = QStringLiteral("2024-03");
        p.basicost = 12000000;
        p.sucost = 300000;
        p.tocost = p.basicost + p.sucost;
        p.gocost = 1300000;
        p.recost = p.tocost - p.gocost;
        for (long a : accounts) p.lines << PaySeed::Line{a, 100000, 0, 0};
        p.lines << PaySeed::Line{2, 540000, 1, 0, 4.5} << PaySeed::Line{5, 760000, 1, 0};
        PaySeed::pay(p);
    }
    main->menuItem(QStringLiteral("mnuPays_List3"))->trigger();
    kwtest::pump();
    auto* ledger = qobject_cast<frmPaylist3*>(kwe2e::visibleWindow(QStringLiteral("frmPaylist3")));
    ASSERT_NE(ledger, nullptr);
    ledger->btnQuery->click();
    kwtest::pump();
    kw::spread::fpSpread& g = *ledger->spList;
    const int n = 3;
    ASSERT_EQ(g.maxCols(), n + 15);
    ASSERT_EQ(g.headerText(n + 13, 1), U("공제합계"));
    QWidget* viewport = g.view()->viewport();
    const QRect view(viewport->mapTo(&g, QPoint(0, 0)), viewport->size());
    for (int col : {n + 13, n + 14}) {
        const QRect cell = g.cellRect(col, g.maxRows());
        EXPECT_FALSE(cell.isNull()) << col;
        EXPECT_TRUE(view.contains(cell)) << col;
        EXPECT_GE(cell.width(), kw::spread::cellTextPixels(g, col, g.maxRows())) << col;
    }
    const QStringList faults = kwtest::windowFitFaults(ledger);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The dialogs of fixed size (login, options, account editor) ask the window system for a dialog
// frame with a close button only, at one size.
TEST_F(LedgerFitTest, FixedDialogsAskForNoMinimiseOrMaximise)
{
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new FrmLogin);
    dialogs.emplace_back(new frmOption);
    dialogs.emplace_back(new frmGejung_sub);
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        kwtest::pump();
        ASSERT_NE(d->windowHandle(), nullptr);
        const Qt::WindowFlags flags = d->windowHandle()->flags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        d->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(MainMenu, WindowFitTest, ::testing::ValuesIn(kwe2e::kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.item) + (info.param.oneCompany ? "_OneCompany" : "");
                         });

} // namespace
