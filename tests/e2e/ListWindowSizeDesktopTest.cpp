// The list windows of the main menu on a 1600 x 1000 desktop with a window manager, opened for the
// first time (no saved size) over the maximised main window with a month of pay records: each opens
// as large as its lists need to show every column and row, where the main window has room for it.
// (The income-tax table is a dialog of fixed size, not among them.)
// KW_SHOT_DIR names a folder that gets a picture of the screen for each window.
#include "MenuWindows.h"
#include "builders/PayListBuilders.h"
#include "platform/ui/Desktop.h"
#include "reports/ui/frmPaylist.h"
#include "shell/MainWindowPlacement.h"
#include "platform/spread/fpSpread.h"
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace {

struct ListCase {
    const char* item;
    const char* window;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.item; }

const ListCase kLists[] = {
    {"mnuPays_List", "frmPaylist"},
    {"mnuPays_List2", "frmPaylist2"},
    {"mnuPays_List3", "frmPaylist3"},
    {"mnuPays_Total", "frmTotalList"},
    {"mnuBasic_Staff", "frmStaff"},
    {"mnuCashbook", "frmCashbook"},
    {"mnuSchedule", "FrmTool_SCED"},
};

class ListWindowSizeBase : public kwe2e::WindowFitBase {
protected:
    // Nine employees in three departments with their March pay.
    void seed()
    {
        env->setToday(QDate(2024, 3, 5));
        const long departments[] = {PaySeed::department(QStringLiteral("총무부")), PaySeed::department(QStringLiteral("영업부")),
                                    PaySeed::department(QStringLiteral("생산부"))};
        const char* names[] = {"김철수", "이영희", "박민수", "최지훈", "정수빈", "강동원", "윤서연", "장민호", "한지민"};
        for (int i = 0; i < 9; ++i) {
            PaySeed::Pay p;
            p.staffCode = PaySeed::staff(QString::fromUtf8(names[i]), departments[i % 3]);
            p.sdate = QStringLiteral("2024-03");
            p.spaydate = QStringLiteral("2024-03-25");
            p.basicost = 2500000 + 100000 * i;
            p.sucost = 150000;
            p.tocost = p.basicost + p.sucost;
            p.gocost = 260000 + 1000 * i;
            p.recost = p.tocost - p.gocost;
            PaySeed::pay(p);
        }
    }
    static void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

class ListWindowSize : public ListWindowSizeBase, public ::testing::WithParamInterface<ListCase> {};
using ListWindowSizeAtStart = ListWindowSizeBase;

TEST(ListWindowSizeDesktop, IsTheSizeTheTestsAssume)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
}

// Each shown table of the window shows its last column and its last row whole, unless the window
// already fills the main window's client area in that direction.
void expectListsShown(QWidget* w)
{
    // The room: the main window's client area for a child window, the free screen for a window of
    // its own, with its frame.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    const QSize room = sub ? sub->mdiArea()->viewport()->size() : w->screen()->availableGeometry().size();
    const QSize size = sub ? sub->size() : w->frameGeometry().size();
    const bool fullWidth = size.width() >= room.width(), fullHeight = size.height() >= room.height();
    int tables = 0;
    for (QTableView* v : w->findChildren<QTableView*>()) {
        if (!v->isVisible()) continue;
        ++tables;
        const QAbstractItemModel* m = v->model();
        int lastCol = -1, lastRow = -1;
        for (int col = 0; col < m->columnCount(); ++col)
            if (!v->isColumnHidden(col)) lastCol = col;
        for (int row = 0; row < m->rowCount(); ++row)
            if (!v->isRowHidden(row)) lastRow = row;
        if (lastCol < 0 || lastRow < 0) continue;
        const QRect cell = v->visualRect(m->index(lastRow, lastCol));
        const QRect port = v->viewport()->rect();
        SCOPED_TRACE(QStringLiteral("window %1x%2 in %3x%4, cell %5,%6 %7x%8 in %9x%10")
                         .arg(size.width()).arg(size.height()).arg(room.width()).arg(room.height())
                         .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())
                         .arg(port.width()).arg(port.height()).toStdString());
        if (!fullWidth) EXPECT_LE(cell.right(), port.right()) << v->parentWidget()->objectName().toStdString();
        if (!fullHeight) EXPECT_LE(cell.bottom(), port.bottom()) << v->parentWidget()->objectName().toStdString();
    }
    EXPECT_GT(tables, 0);
    const QStringList faults = kwtest::windowFitFaults(w);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_P(ListWindowSize, OpensAsLargeAsItsListsNeed)
{
    const ListCase& c = GetParam();
    seed();
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->runItem(QString::fromLatin1(c.item));
    QWidget* w = kwe2e::openedWindow(c.window);
    ASSERT_NE(w, nullptr);
    QTest::qWait(500);
    shot(QStringLiteral("list_") + QString::fromLatin1(c.window));
    expectListsShown(w);
}

// The staff list the start opens by itself, while the window manager is still maximising the main
// window from its remembered normal size (here one smaller than the list needs): it grows against
// the client area the maximised main window ends with.
TEST_F(ListWindowSizeAtStart, TheStaffListTheStartOpensShowsItsColumns)
{
    RememberMainGeometry(QRect(100, 100, 1024, 768));
    seed();
    start(QStringLiteral("123-45-67890"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QWidget* w = kwe2e::openedWindow("frmStaff");
    ASSERT_NE(w, nullptr);
    QTest::qWait(1500);
    shot(QStringLiteral("start_frmStaff"));
    expectListsShown(w);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, ListWindowSize, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.item); });

} // namespace
