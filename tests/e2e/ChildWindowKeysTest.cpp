// Keys in the main window's child windows with two of them open (사원관리 and 급여내역): Tab and
// Shift+Tab stay inside the child window and take a list grid as one stop, and a window's own
// button keys (수정 &E) win over the main menu's letters while that window is active.
#include "E2EFixture.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/frmPaylist.h"
#include "staff/ui/frmStaff.h"
#include "core/ui/modFrmCtrl.h"
#include <QMdiArea>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

class ChildWindowKeys : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kwe2e::installAll();
        kim = Seed::employee({.name = U("김철수"), .basicmon = 2'000'000});
        Seed::payMonth({.staff = kim, .month = QStringLiteral("2026-11"), .workday = 30, .basicost = 2'000'000, .spaydate = QStringLiteral("2026-11-25")});
        env->setToday(QDate(2026, 12, 10));
        ShowMainWindow();
        main = MainForm();
        ASSERT_NE(main, nullptr);
        kwtest::pump();
        main->runItem(QStringLiteral("mnuBasic_Staff"));
        main->runItem(QStringLiteral("mnuPays_List"));
        kwtest::pump();
        staff = kw::ui::FindForm<frmStaff>();
        paylist = kw::ui::FindForm<frmPaylist>();
        ASSERT_TRUE(staff && paylist);
    }
    // The child window that holds the focus now, or null.
    QWidget* focusedChild()
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == staff || w == paylist) return w;
        return nullptr;
    }
    bool inGrid(kw::spread::fpSpread* g)
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == g || g->isAncestorOf(f));
    }
    void activate(QWidget* child, QWidget* focus)
    {
        QApplication::setActiveWindow(main);
        kw::ui::MdiFrame(child)->setFocus();
        main->mdiArea()->setActiveSubWindow(kw::ui::MdiFrame(child));
        focus->setFocus();
        kwtest::pump();
    }

    QPointer<frmMain> main;
    QPointer<frmStaff> staff;
    QPointer<frmPaylist> paylist;
    long kim = 0;
};

} // namespace

// A full round of Tab (and of Shift+Tab) from the list grid of either window stays in that window,
// passes the grid once, and comes back to it.
TEST_F(ChildWindowKeys, TabAndShiftTabStayInTheWindowAndTakeTheGridAsOneStop)
{
    struct Case { QWidget* child; kw::spread::fpSpread* grid; Qt::KeyboardModifiers mods; };
    for (const Case& c : {Case{paylist, paylist->spList, Qt::NoModifier}, Case{paylist, paylist->spList, Qt::ShiftModifier},
                          Case{staff, staff->spList, Qt::NoModifier}, Case{staff, staff->spList, Qt::ShiftModifier}}) {
        SCOPED_TRACE(QString(c.child->objectName() + (c.mods ? " Shift+Tab" : " Tab")).toStdString());
        activate(c.child, c.grid);
        ASSERT_TRUE(inGrid(c.grid));
        ASSERT_GE(c.grid->maxRows(), 2);
        // The first key leaves the grid; the round ends when the focus is back in it.
        int stops = 0;
        bool left = false;
        for (; stops < 60; ) {
            kwtest::pressKey(Qt::Key_Tab, c.mods);
            ++stops;
            ASSERT_EQ(focusedChild(), c.child) << "stop " << stops;
            if (inGrid(c.grid)) break;
            left = true;
        }
        EXPECT_TRUE(left) << "the first Tab stayed in the grid";
        EXPECT_TRUE(inGrid(c.grid));
        EXPECT_GT(stops, 3);
        EXPECT_LT(stops, 40);
    }
}

// The list of 급여내역 selects no row after its query; with the focus in the grid the active row
// shows its cursor, a frame the clerk sees, and without the focus it does not.
TEST_F(ChildWindowKeys, TheRowCursorShowsWhileTheGridHasTheFocus)
{
    kw::spread::fpSpread* g = paylist->spList;
    activate(paylist, paylist->btnQuery);
    ASSERT_GE(g->maxRows(), 1);
    g->setActiveCell(5, 1);
    g->clearSelection();
    QWidget* vp = g->view()->viewport();
    const QRect cell = vp->rect().intersected(QRect(vp->mapFrom(g, g->cellRect(5, 1).topLeft()), g->cellRect(5, 1).size()));
    auto framePixel = [&] {
        kwtest::pump();
        const QImage shot = vp->grab().toImage();
        return shot.pixelColor(cell.center().x(), cell.top() + 1);
    };
    EXPECT_NE(framePixel(), QColor(0, 0, 0));
    kwtest::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    for (int i = 0; i < 40 && !g->view()->hasFocus(); ++i) kwtest::pressKey(Qt::Key_Tab);
    ASSERT_TRUE(g->view()->hasFocus());
    EXPECT_EQ(framePixel(), QColor(0, 0, 0));
}

// Alt+E is the 수정 &E button of the active child window, not the main menu's 관리도구 (&E): in
// 사원관리 it opens the staff editor on the active employee; in 급여내역, on the total row, 수정 asks
// to choose a record first.
TEST_F(ChildWindowKeys, AWindowsOwnButtonLetterWinsOverTheMainMenu)
{
    activate(staff, staff->spList);
    staff->spList->setActiveCell(1, 1);
    kwtest::pump();
    {
        kwe2e::ModalWatcher modals;
        kwtest::pressKey(Qt::Key_E, Qt::AltModifier);
        kwtest::waitUntil([&modals] { return !modals.seen().isEmpty(); });
        EXPECT_EQ(modals.seen(), QStringList{U("frmStaff_sub")});
    }
    kwtest::pump();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);   // no menu opened

    activate(paylist, paylist->spList);
    paylist->spList->setActiveCell(1, paylist->spList->maxRows());
    kwtest::pump();
    env->boxes().clear();
    kwtest::pressKey(Qt::Key_E, Qt::AltModifier);
    kwtest::waitUntil([this] { return env->boxes().count() > 0; });
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_EQ(env->boxes().last().text, U("먼저 그리드에서 수정할 자료를 선택하세요."));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
