// Ctrl shortcut keys of the grids and the column move.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "grid/FrmFindInSpread.h"
#include "grid/modSpread60.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/SpreadModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kw::spread;
using gridtest::fill;

namespace {
QString order(const SpreadSheet& g)
{
    QString s;
    for (int c = 1; c <= g.maxCols(); ++c) s += g.cellText(c, 1);
    return s;
}

QString ids(const SpreadSheet& g)
{
    QStringList s;
    for (int c = 1; c <= g.maxCols(); ++c) s << g.colIDAt(c);
    return s.join(',');
}

QString hiddenRows(const SpreadSheet& g)
{
    QString s;
    for (int r = 1; r <= g.maxRows(); ++r) s += g.isRowHidden(r) ? 'h' : '.';
    return s;
}
} // namespace

TEST(SpreadMyMoveCols, BlocksLandBeforeTheDestinationWithTheirIds)
{
    TestEnv env;
    struct Case { int from, to, dest; const char* result; const char* ids; };
    for (const Case& c : {Case{1, 1, 4, "BCAD", "b,c,a,d"}, Case{4, 4, 2, "ADBC", "a,d,b,c"},
                          Case{1, 2, 5, "CDAB", "c,d,a,b"}, Case{3, 4, 1, "CDAB", "c,d,a,b"},
                          Case{2, 2, 2, "ABCD", "a,b,c,d"}}) {
        SpreadModel g;
        fill(g, {{"A", "B", "C", "D"}});
        for (int col = 1; col <= 4; ++col) {
            g.setCol(col);
            g.setColID(QString(QChar('a' + col - 1)));
        }
        g.setColWidth(1, 17);
        SpreadMyMoveCols(g, c.from, c.to, c.dest);
        EXPECT_EQ(order(g), QString::fromLatin1(c.result)) << c.from << c.to << c.dest;
        EXPECT_EQ(ids(g), QString::fromLatin1(c.ids));
        EXPECT_EQ(g.maxCols(), 4);
        EXPECT_DOUBLE_EQ(g.colWidth(g.colFromID(QStringLiteral("a"))), 17);
        EXPECT_TRUE(g.reDraw());
    }
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(ShortcutKeys, CtrlEHidesCtrlWShowsNeighbours)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"1"}, {"2"}, {"3"}, {"4"}});
    g.setActiveCell(1, 2);
    SpreadShortcutKeyDown(g, 69, vbCtrlMask);
    EXPECT_EQ(hiddenRows(g), QStringLiteral(".h.."));
    g.setActiveCell(1, 3);
    SpreadShortcutKeyDown(g, 69, vbCtrlMask);
    EXPECT_EQ(hiddenRows(g), QStringLiteral(".hh."));
    SpreadShortcutKeyDown(g, 87, vbCtrlMask);   // shows 2 (and 4), never 3 itself
    EXPECT_EQ(hiddenRows(g), QStringLiteral("..h."));

    g.setActiveCell(1, 1);
    for (int r : {2, 3, 4}) { g.setRow(r); g.setRowHidden(true); }
    SpreadShortcutKeyDown(g, 87, vbCtrlMask);   // first row: only the row below
    EXPECT_EQ(hiddenRows(g), QStringLiteral("..hh"));
    g.setActiveCell(1, 4);
    g.setRow(3);
    g.setRowHidden(true);
    SpreadShortcutKeyDown(g, 87, vbCtrlMask);   // last row: only the row above
    EXPECT_EQ(hiddenRows(g), QStringLiteral("...h"));
}

TEST(ShortcutKeys, OtherShiftStatesAndKeysDoNothing)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"1"}, {"2"}});
    g.setActiveCell(1, 1);
    SpreadShortcutKeyDown(g, 70, vbCtrlMask | vbShiftMask);   // Ctrl+Shift+F
    SpreadShortcutKeyDown(g, 69, vbCtrlMask | vbAltMask);     // Alt+Ctrl+E
    SpreadShortcutKeyDown(g, 70, 0);                          // F
    SpreadShortcutKeyDown(g, 72, vbShiftMask);                // Shift+H
    SpreadShortcutKeyDown(g, 65, vbCtrlMask);                 // Ctrl+A: left to the window
    EXPECT_EQ(hiddenRows(g), QStringLiteral(".."));
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ShortcutKeys, CtrlHListsShortcutsCtrlFOpensFind)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"1"}});
    SpreadShortcutKeyDown(g, 72, vbCtrlMask);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, QStringLiteral("시트내 단축키 목록"));
    EXPECT_EQ(env.boxes().last().icon, kw::ui::Icon::Information);
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral(" - Ctrl + H : 단축키 목록보기\r\n\r\n - Ctrl + F : 찾기\r\n\r\n - Ctrl + E : 행숨김"
                             "\r\n\r\n - Ctrl + W : 행숨김 취소(아래/위행)"));

    bool opened = false;
    gridtest::onNextModal<FrmFindInSpread>([&](FrmFindInSpread* dlg) {
        opened = true;
        dlg->reject();
    });
    SpreadShortcutKeyDown(g, 70, vbCtrlMask);
    EXPECT_TRUE(opened);
}

// A window passes its grid's key-down event to the kit; the keys come from the grid widget.
TEST(ShortcutKeys, FromTheGridsKeyDownEvent)
{
    TestEnv env;
    gridtest::ListWindow w;
    fpSpread& g = *w.spList;
    CommonSpreadDesign(g, true, false, false, false, false);
    fill(g, {{"1"}, {"2"}, {"3"}});
    QObject::connect(&g, &fpSpread::keyDown, [&g](int& keyCode, int shift) { SpreadShortcutKeyDown(g, keyCode, shift); });
    g.setActiveCell(1, 2);
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    g.view()->setFocus();
    QTest::keyClick(g.view(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(hiddenRows(g), QStringLiteral(".h."));
    g.setActiveCell(1, 3);
    QTest::keyClick(g.view(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(hiddenRows(g), QStringLiteral("..."));
    QWidget* other = new QLineEdit(&w.form);   // the box took the focus; the kit gives it back
    other->show();
    other->setFocus();
    QTest::keyClick(g.view(), Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, QStringLiteral("시트내 단축키 목록"));
    EXPECT_TRUE(g.hasFocus() || g.isAncestorOf(QApplication::focusWidget()));
}

// A key pressed while a cell is being typed reaches the window once: the open editor does not take
// Ctrl+F, Ctrl+H or F9, and they go on to the grid, which had already raised their events. One key
// down, one key up, one shortcut list, one find box (closed with one Esc).
TEST(ShortcutKeys, AKeyInACellBeingTypedIsRaisedOnce)
{
    TestEnv env;
    gridtest::ListWindow w;
    fpSpread& g = *w.spList;
    CommonSpreadDesign(g, false, false, false, false, false);
    fill(g, {{"kim"}, {"lee"}, {"kim"}});
    QMap<int, int> downs, ups;
    QObject::connect(&g, &fpSpread::keyDown, [&](int& keyCode, int shift) {
        ++downs[keyCode];
        SpreadShortcutKeyDown(g, keyCode, shift);
    });
    QObject::connect(&g, &fpSpread::keyUp, [&](int& keyCode, int) { ++ups[keyCode]; });
    w.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
    g.view()->setFocus();
    g.setActiveCell(1, 1);
    // Opens the cell's editor by typing into it, as a clerk does.
    const auto typeIntoCell = [&g] {
        QTest::keyClick(g.view(), Qt::Key_X);
        kwtest::pump();
        ASSERT_TRUE(g.isEditing());
        ASSERT_NE(QApplication::focusWidget(), g.view());
    };

    typeIntoCell();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    kwtest::pump();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(downs.value(72), 1);
    EXPECT_EQ(ups.value(72), 1);

    typeIntoCell();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(downs.value(120), 1);
    EXPECT_EQ(ups.value(120), 1);

    // Every find box that opens is closed by an Esc on its word box.
    int finds = 0;
    QTimer clerk;
    clerk.setInterval(5);
    QObject::connect(&clerk, &QTimer::timeout, [&finds] {
        if (auto* dlg = qobject_cast<FrmFindInSpread*>(QApplication::activeModalWidget()); dlg && dlg->isVisible()) {
            ++finds;
            QTest::keyClick(dlg->txtFindWd, Qt::Key_Escape);
        }
    });
    clerk.start();
    typeIntoCell();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QTest::qWait(50);
    clerk.stop();
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(downs.value(70), 1);
}
