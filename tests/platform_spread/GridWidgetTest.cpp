// The grid control through its widget: keys and mouse on an offscreen window, and the order of the
// events the windows handle.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <string_view>
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/SpreadModel.h"
#include "platform/spread/fpSpread.h"
#include "DrawnText.h"
#include "WidgetTestUtil.h"

using namespace kw::spread;

namespace {

// A window with one grid, shown and focused.
class GridWindow {
public:
    GridWindow(int cols, int rows)
    {
        win.resize(700, 420);
        auto* lay = new QVBoxLayout(&win);
        grid = new fpSpread(&win);
        grid->setObjectName(QStringLiteral("spList"));
        lay->addWidget(grid);
        grid->setMaxCols(cols);
        grid->setMaxRows(rows);
        win.show();
        QApplication::setActiveWindow(&win);
        grid->setFocus();
        QApplication::processEvents();
    }
    // Keys go where the focus is (the grid or its cell editor).
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid->view();
        QTest::keyClick(target, k, m);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid->view();
            QTest::keyClick(target, c.toLatin1());
        }
    }
    void clickCell(int col, int row, Qt::MouseButton b = Qt::LeftButton)
    {
        const QRect r = grid->cellRect(col, row);
        QWidget* vp = grid->view()->viewport();
        QTest::mouseClick(vp, b, Qt::NoModifier, vp->mapFrom(grid, r.center()));
    }
    QWidget win;
    fpSpread* grid;
};

// Records the events of a grid as text, in order.
struct EventLog {
    QStringList items;
    QObject ctx;   // the connections end with the log
    explicit EventLog(fpSpread* g)
    {
        QObject::connect(g, &fpSpread::keyDown, &ctx, [this](int& k, int s) { items << QStringLiteral("keyDown %1 %2").arg(k).arg(s); });
        QObject::connect(g, &fpSpread::keyPress, &ctx, [this](int& k) { if (k >= 32) items << QStringLiteral("keyPress %1").arg(QChar(k)); else items << QStringLiteral("keyPress %1").arg(k); });
        QObject::connect(g, &fpSpread::editMode, &ctx, [this](int c, int r, int m, bool ch) { items << QStringLiteral("editMode %1,%2 %3 %4").arg(c).arg(r).arg(m).arg(ch); });
        QObject::connect(g, &fpSpread::change, &ctx, [this](int c, int r) { items << QStringLiteral("change %1,%2").arg(c).arg(r); });
        QObject::connect(g, &fpSpread::leaveCell, &ctx, [this](int c, int r, int nc, int nr, bool&) { items << QStringLiteral("leaveCell %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr); });
        QObject::connect(g, &fpSpread::click, &ctx, [this](int c, int r) { items << QStringLiteral("click %1,%2").arg(c).arg(r); });
        QObject::connect(g, &fpSpread::buttonClicked, &ctx, [this](int c, int r, int d) { items << QStringLiteral("buttonClicked %1,%2 %3").arg(c).arg(r).arg(d); });
        QObject::connect(g, &fpSpread::beforeUserSort, &ctx, [this](int c, int st, int&) { items << QStringLiteral("beforeUserSort %1 %2").arg(c).arg(st); });
        QObject::connect(g, &fpSpread::afterUserSort, &ctx, [this](int c) { items << QStringLiteral("afterUserSort %1").arg(c); });
    }
    QStringList without(const QString& prefix) const
    {
        QStringList out;
        for (const QString& s : items)
            if (!s.startsWith(prefix))
                out << s;
        return out;
    }
};

} // namespace

TEST(SpreadGrid, TypedEditInPermanentEditModeRaisesEventsInOrder)
{
    GridWindow w(3, 3);
    fpSpread* g = w.grid;
    g->setEditModePermanent(true);
    g->setEditModeReplace(true);
    g->setText(1, 1, QStringLiteral("old"));
    g->setActiveCell(1, 1);
    QApplication::processEvents();   // the permanent editor opens on the focused grid
    ASSERT_TRUE(g->isEditing());
    EventLog log(g);
    w.type(QStringLiteral("ab"));
    EXPECT_EQ(g->editText(), QStringLiteral("ab"));   // typing replaced the selected old text
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("old"));
    w.key(Qt::Key_Down);
    EXPECT_EQ(log.without(QStringLiteral("keyPress")),
              QStringList({"keyDown 65 0", "keyDown 66 0", "keyDown 40 0", "editMode 1,1 0 1", "change 1,1",
                           "leaveCell 1,1>1,2", "editMode 1,2 1 0"}));
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("ab"));
    EXPECT_EQ(g->activeRow(), 2);

    // Leaving an unchanged cell reports no change.
    g->setText(2, 2, QStringLiteral("was"));
    log.items.clear();
    w.key(Qt::Key_Tab);
    EXPECT_EQ(log.without(QStringLiteral("key")),
              QStringList({"editMode 1,2 0 0", "leaveCell 1,2>2,2", "editMode 2,2 1 0"}));
    // Esc ends the edit putting back what the cell held when the edit began, with no change
    // raised, and the cell stays closed: the next Esc is the window's. A typed key opens the cell
    // again.
    bool windowSawEsc = false;
    struct EscWatch : QObject {
        bool* seen;
        explicit EscWatch(bool* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) *seen = true;
            return false;
        }
    } watch(&windowSawEsc);
    w.win.installEventFilter(&watch);
    w.type(QStringLiteral("zz"));
    log.items.clear();
    w.key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(g->cellText(2, 2), QStringLiteral("was"));
    EXPECT_EQ(log.without(QStringLiteral("key")), QStringList({"editMode 2,2 0 0"}));
    EXPECT_FALSE(g->isEditing());
    EXPECT_FALSE(windowSawEsc);
    w.key(Qt::Key_Escape);
    EXPECT_TRUE(windowSawEsc);
    EXPECT_FALSE(g->isEditing());
    w.type(QStringLiteral("y"));
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(g->editText(), QStringLiteral("y"));
}

// An entry grid whose window works on a changed cell after the grid has moved on and then gives the
// grid the focus again (as the pay window does after its look-up and recalculation): the cell the
// clerk reached, however, takes the next key in place of its text; a caret the clerk placed in a
// cell stays where it is through such a focus.
TEST(SpreadGrid, ACellReachedAfterAChangeTakesTheNextKeyInPlaceOfItsText)
{
    const struct {
        const char* how;
        Qt::Key key;   // Qt::Key_unknown: a click on the target cell
        int col, row;
    } ways[] = {
        {"Enter", Qt::Key_Return, 2, 1}, {"Tab", Qt::Key_Tab, 2, 1}, {"Right", Qt::Key_Right, 2, 1},
        {"Down", Qt::Key_Down, 1, 2},    {"click", Qt::Key_unknown, 3, 3},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        GridWindow w(3, 3);
        fpSpread* g = w.grid;
        g->setEditModePermanent(true);
        g->setEditModeReplace(true);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                g->setText(c, r, QStringLiteral("t%1%2").arg(c).arg(r));
        QObject::connect(g, &fpSpread::editMode, g, [g](int, int, int mode, bool changed) {
            if (mode == 0 && changed)
                QMetaObject::invokeMethod(g, [g] { g->setFocus(); }, Qt::QueuedConnection);
        });
        g->setActiveCell(1, 1);
        kwtest::pump();
        ASSERT_TRUE(g->isEditing());
        w.type(QStringLiteral("x"));
        if (way.key == Qt::Key_unknown)
            w.clickCell(way.col, way.row);
        else
            w.key(way.key);
        kwtest::pump();
        ASSERT_EQ(g->cellText(1, 1), QStringLiteral("x"));
        ASSERT_EQ(g->activeCol(), way.col);
        ASSERT_EQ(g->activeRow(), way.row);
        ASSERT_TRUE(g->isEditing());
        w.type(QStringLiteral("7"));
        EXPECT_EQ(g->editText(), QStringLiteral("7"));
        // The clerk puts the caret in front of the text; the window's focus keeps it there.
        w.key(Qt::Key_Escape);
        w.type(QStringLiteral("5"));
        w.key(Qt::Key_Home);
        g->setFocus();
        kwtest::pump();
        w.type(QStringLiteral("9"));
        EXPECT_EQ(g->editText(), QStringLiteral("95"));
    }
}

TEST(SpreadGrid, TypingStartsAnEditAndEnterMovesToTheNextCell)
{
    GridWindow w(2, 2);
    fpSpread* g = w.grid;
    g->setActiveCell(1, 1);
    EventLog log(g);
    w.type(QStringLiteral("x"));
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(g->editText(), QStringLiteral("x"));
    w.key(Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(g->activeCol(), 2);
    EXPECT_EQ(log.without(QStringLiteral("key")),
              QStringList({"editMode 1,1 1 0", "editMode 1,1 0 1", "change 1,1", "leaveCell 1,1>2,1"}));
    // F2 edits keeping the text; a locked cell does not edit.
    w.key(Qt::Key_F2);
    EXPECT_TRUE(g->isEditing());
    w.key(Qt::Key_Escape);
    g->setCursor(2, 1);
    g->setLock(true);
    w.key(Qt::Key_F2);
    w.type(QStringLiteral("q"));
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cellText(2, 1), QString());
}

TEST(SpreadGrid, LeaveCellCanCancelOrRedirectTheMove)
{
    GridWindow w(6, 3);
    fpSpread* g = w.grid;
    g->setActiveCell(2, 1);
    bool cancelNext = true;
    QObject::connect(g, &fpSpread::leaveCell, g, [&](int, int, int nc, int nr, bool& cancel) {
        if (cancelNext)
            cancel = true;
        else if (nr == 3 && nc != 6) {   // the cash book's rule: into the last row only at column 6
            cancel = true;
            g->setActiveCell(6, 3);
        }
    });
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->activeRow(), 1);
    w.clickCell(4, 2);
    EXPECT_EQ(g->activeCol(), 2);
    EXPECT_EQ(g->activeRow(), 1);
    cancelNext = false;
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->activeRow(), 2);
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->activeCol(), 6);
    EXPECT_EQ(g->activeRow(), 3);
    // Moving off the last row: the window hears of it with -1, the cursor stays.
    int heardRow = 0;
    QObject::connect(g, &fpSpread::leaveCell, g, [&](int, int, int, int nr, bool&) { heardRow = nr; });
    w.key(Qt::Key_Down);
    EXPECT_EQ(heardRow, -1);
    EXPECT_EQ(g->activeRow(), 3);
}

TEST(SpreadGrid, KeyDownCanSwallowAKey)
{
    GridWindow w(3, 3);
    fpSpread* g = w.grid;
    g->setActiveCell(1, 1);
    QList<int> seen;
    QObject::connect(g, &fpSpread::keyDown, g, [&](int& k, int shift) {
        seen << k;
        if (k == vbKeyDown || (k == vbKeyA + 5 && shift == vbCtrlMask))
            k = 0;
    });
    int pressed = 0;
    QObject::connect(g, &fpSpread::keyPress, g, [&](int& ch) {
        if (ch == '7') {
            pressed = ch;
            ch = 0;   // the window takes digits for itself
        }
    });
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->activeRow(), 1);
    w.key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(g->isEditing());
    w.type(QStringLiteral("7"));
    EXPECT_EQ(pressed, '7');
    EXPECT_FALSE(g->isEditing());
    w.key(Qt::Key_Right);
    EXPECT_EQ(g->activeCol(), 2);
    EXPECT_EQ(seen, QList<int>({vbKeyDown, vbKeyA + 5, vbKey0 + 7, vbKeyRight}));
}

TEST(SpreadGrid, ContextMenuKeyAndShiftF10RightClickTheActiveCell)
{
    GridWindow w(3, 3);
    fpSpread* g = w.grid;
    g->setActiveCell(2, 3);
    QStringList clicks;
    QObject::connect(g, &fpSpread::rightClick, g, [&](int type, int col, int row, int x, int y) {
        clicks << QStringLiteral("%1:%2,%3").arg(type).arg(col).arg(row);
        EXPECT_TRUE(g->cellRect(col, row).contains(QPoint(x, y)));
    });
    w.key(Qt::Key_Menu);
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(clicks, QStringList({"1:2,3", "2:2,3", "1:2,3", "2:2,3"}));
    w.key(Qt::Key_F10);   // F10 alone is no right click
    EXPECT_EQ(clicks.size(), 4);
}

TEST(SpreadGrid, HeaderClickSortsWithNotificationsAround)
{
    GridWindow w(2, 4);
    fpSpread* g = w.grid;
    g->setUserColAction(UserColActionSort);
    g->setText(1, 0, QStringLiteral("이름"));
    g->setCursor(2, -1);
    g->setCellType(CellType::Number);
    const QStringList names{"다", "가", "라", "나"};
    const QStringList nums{"3", "10", "1", "2"};
    for (int r = 1; r <= 4; ++r) {
        g->setText(1, r, names[r - 1]);
        g->setText(2, r, nums[r - 1]);
    }
    EventLog log(g);
    // The input row leaves the sort and comes back, as the entry grids do it.
    QObject::connect(g, &fpSpread::beforeUserSort, g, [&](int, int, int&) { g->setMaxRows(g->maxRows() - 1); });
    QObject::connect(g, &fpSpread::afterUserSort, g, [&](int) { g->setMaxRows(g->maxRows() + 1); });
    auto clickHeader = [&](int col) {
        QHeaderView* hh = g->view()->horizontalHeader();
        QTest::mouseClick(hh->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(hh->sectionViewportPosition(col - 1) + hh->sectionSize(col - 1) / 2, 5));
    };
    clickHeader(2);
    QStringList col2;
    for (int r = 1; r <= 4; ++r)
        col2 << g->cellText(2, r);
    EXPECT_EQ(col2, QStringList({"1", "3", "10", ""}));   // row 4 ("나", 2) was out of the sort
    EXPECT_EQ(log.items, QStringList({"click 2,0", "beforeUserSort 2 1", "afterUserSort 2"}));
    EXPECT_EQ(g->userSortState(2), SortOrder::Ascending);
    clickHeader(2);
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("10"));
    EXPECT_EQ(g->userSortState(2), SortOrder::Descending);
    // A handler that takes over the sort: the grid does not sort.
    QObject::connect(g, &fpSpread::beforeUserSort, g, [&](int, int, int& def) { def = 0; });
    log.items.clear();
    clickHeader(1);
    EXPECT_EQ(g->userSortState(1), SortOrder::None);
    EXPECT_FALSE(log.items.contains(QStringLiteral("afterUserSort 1")));
}

TEST(SpreadGrid, CheckBoxAndButtonCells)
{
    GridWindow w(3, 2);
    fpSpread* g = w.grid;
    g->setCursor(1, -1);
    g->setCellType(CellType::CheckBox);
    g->setCursor(2, -1);
    g->setCellType(CellType::Button);
    g->setTypeButtonText(QStringLiteral("보기"));
    g->setActiveCell(1, 1);
    EventLog log(g);
    w.key(Qt::Key_Space);
    EXPECT_TRUE(g->isChecked(1, 1));
    w.clickCell(1, 1);
    EXPECT_FALSE(g->isChecked(1, 1));
    g->setText(1, 2, QStringLiteral("1"));   // a write reaches the window as well
    w.clickCell(2, 2);
    EXPECT_EQ(log.without(QStringLiteral("key")),
              QStringList({"buttonClicked 1,1 1", "change 1,1", "buttonClicked 1,1 0", "change 1,1", "click 1,1",
                           "buttonClicked 1,2 1", "leaveCell 1,1>2,2", "click 2,2", "buttonClicked 2,2 0"}));
    // Locked cells do not toggle by themselves: a list window toggles in its Click handler.
    g->setCursor(-1, -1);
    g->setLock(true);
    log.items.clear();
    w.clickCell(1, 1);
    EXPECT_TRUE(log.without(QStringLiteral("leaveCell")) == QStringList({"click 1,1"}));
}

// Makes column 1 an amount column: two decimals with separators, at most 999,999,999,999 either way.
static void amountColumn(fpSpread* g)
{
    g->setCursor(1, -1);
    g->setCellType(CellType::Number);
    g->setTypeNumberDecPlaces(2);
    g->setTypeNumberShowSep(true);
    g->setTypeNumberMax(999999999999.0);
    g->setTypeNumberMin(-999999999999.0);
}

// A key that a number cell can't hold (a digit past its maximum, a decimal past its decimals, a
// letter) is refused as it is typed; the rest of the typing is kept.
TEST(SpreadGrid, NumberCellEditsKeepPlainValuesAndRefuseKeysOutOfRange)
{
    GridWindow w(2, 2);
    fpSpread* g = w.grid;
    amountColumn(g);
    g->setActiveCell(1, 1);
    w.type(QStringLiteral("1234.5"));
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("1234.5"));
    EXPECT_EQ(g->displayText(1, 1), QStringLiteral("1,234.50"));
    w.type(QStringLiteral("1000000000000"));
    EXPECT_EQ(g->editText(), QStringLiteral("100000000000"));
    w.key(Qt::Key_Up);
    EXPECT_EQ(g->cellText(1, 2), QStringLiteral("100000000000"));
    w.type(QStringLiteral("abc"));
    EXPECT_FALSE(g->isEditing());
    w.type(QStringLiteral("-1.239"));
    EXPECT_EQ(g->editText(), QStringLiteral("-1.23"));
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("-1.23"));
}

// A paste into an open number cell, by Ctrl+V, Shift+Insert or the Paste of the editor's context
// menu, is held whole or refused whole (with a beep) as typed keys are; what it holds is the number
// the text plainly is (marks of direction dropped, full-width digits read as digits).
TEST(SpreadGrid, NumberCellPastesAreHeldWholeOrRefused)
{
    using namespace std::literals;
    GridWindow w(2, 2);
    fpSpread* g = w.grid;
    amountColumn(g);
    g->setActiveCell(1, 1);
    enum How { CtrlV, ShiftInsert, Menu };
    const struct {
        How how;
        std::u16string_view pasted;
        const char* editor;   // the open cell's text after the paste over its selected "5"
    } cases[] = {
        {CtrlV, u"1234567890.456"sv, "5"},
        {ShiftInsert, u"1000000000000"sv, "5"},
        {Menu, u"1234567890.456"sv, "5"},
        {Menu, u"12a"sv, "5"},
        {Menu, u"1,234.56"sv, "1,234.56"},
        {ShiftInsert, u"-1.23"sv, "-1.23"},
        {CtrlV, u"\u200F1,234.5\u200E"sv, "1,234.5"},
        {Menu, u"１２３"sv, "123"},
        {ShiftInsert, u" 1.500\n"sv, "1.50"},
        {CtrlV, u"\u0661\u0662\u0663"sv, "5"},
        {Menu, u"12\0" u"34"sv, "5"},
        {CtrlV, u"(1,234)"sv, "5"},
        {ShiftInsert, u"1e5"sv, "5"},
    };
    for (const auto& c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted.data(), qsizetype(c.pasted.size()));
        SCOPED_TRACE(pasted.toStdString());
        w.type(QStringLiteral("5"));
        ASSERT_TRUE(g->isEditing());
        auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(le, nullptr);
        le->selectAll();
        QApplication::clipboard()->setText(pasted);
        if (c.how == CtrlV) {
            w.key(Qt::Key_V, Qt::ControlModifier);
        } else if (c.how == ShiftInsert) {
            w.key(Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            ASSERT_TRUE(kwtest::pasteFromContextMenu(le));
            QApplication::processEvents();
            // The offscreen platform gives the window back no focus when the menu closes.
            QApplication::setActiveWindow(&w.win);
            le->setFocus(Qt::PopupFocusReason);
        }
        EXPECT_EQ(g->editText().toStdString(), c.editor);
        w.key(Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(g->isEditing());
    }
}

// A text dragged in from another program and dropped on an open number cell is read as a paste is,
// put in at the point it is dropped on: the number it plainly is, when the cell holds it there, or
// refused whole with the cell's text unchanged. What the cell then stores is what its editor showed.
// Ctrl+A selects the editor's whole text, so what is pasted next replaces it.
TEST(SpreadGrid, NumberCellDropsAreReadAsPastesAndCtrlASelectsTheWholeFigure)
{
    using namespace std::literals;
    GridWindow w(2, 2);
    fpSpread* g = w.grid;
    amountColumn(g);
    g->setActiveCell(1, 1);
    const struct {
        const char* before;   // the editor's text, the drop behind its end
        std::u16string_view dropped;
        const char* editor;   // null: refused, the editor keeps `before`
        const char* stored;
    } cases[] = {
        {"", u"\u200F1,234.5\u200E"sv, "1,234.5", "1234.5"},
        {"300", u"０００"sv, "300000", "300000"},
        {"", u" 1.500\r\n"sv, "1.50", "1.5"},
        {"5", u"1000000000000"sv, nullptr, "5"},
        {"5", u"12a"sv, nullptr, "5"},
        {"5", u"\u0661\u0662\u0663"sv, nullptr, "5"},
        {"5", u"(1,234)"sv, nullptr, "5"},
        {"5", u"1e5"sv, nullptr, "5"},
    };
    for (const auto& c : cases) {
        const QString dropped = QString::fromUtf16(c.dropped.data(), qsizetype(c.dropped.size()));
        SCOPED_TRACE(dropped.toStdString());
        w.type(QStringLiteral("5"));
        ASSERT_TRUE(g->isEditing());
        auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(le, nullptr);
        le->setText(QString::fromLatin1(c.before));
        EXPECT_EQ(kwtest::dropText(le, dropped, kwtest::pointAt(le, int(le->text().size()))), c.editor != nullptr);
        EXPECT_EQ(g->editText().toStdString(), c.editor ? c.editor : c.before);
        w.key(Qt::Key_Return);
        EXPECT_EQ(g->cellText(1, 1).toStdString(), c.stored);
        g->setActiveCell(1, 1);
    }

    w.type(QStringLiteral("52000000"));
    auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(le, nullptr);
    w.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(le->selectedText(), QStringLiteral("52000000"));
    QApplication::clipboard()->setText(QStringLiteral("3,000"));
    w.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->editText(), QStringLiteral("3,000"));
}

TEST(SpreadGrid, RowSelectionModesAndBlockSelection)
{
    GridWindow w(3, 6);
    fpSpread* g = w.grid;
    g->setOperationMode(OperationMode::ExtendedSelect);
    QList<QList<int>> blocks;
    QObject::connect(g, &fpSpread::blockSelected, g, [&](int c, int r, int c2, int r2) { blocks << QList<int>{c, r, c2, r2}; });
    w.clickCell(2, 2);
    EXPECT_EQ(g->selectedRows(), QVector<int>({2}));
    QWidget* vp = g->view()->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, vp->mapFrom(g, g->cellRect(2, 4).center()));
    EXPECT_EQ(g->selectedRows(), QVector<int>({2, 3, 4}));
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_EQ(blocks.last(), QList<int>({-1, 2, -1, 4}));
    // Editing is off in the selection modes.
    w.type(QStringLiteral("a"));
    EXPECT_FALSE(g->isEditing());
    // Single selection follows the active cell.
    g->setOperationMode(OperationMode::SingleSelect);
    g->setActiveCell(1, 5);
    EXPECT_EQ(g->selectedRows(), QVector<int>({5}));
    w.key(Qt::Key_Up);
    EXPECT_EQ(g->selectedRows(), QVector<int>({4}));
}

TEST(SpreadGrid, RowSelectionMovesRowByRowThroughAMergedColumn)
{
    GridWindow w(2, 5);
    fpSpread* g = w.grid;
    for (int r = 1; r <= 5; ++r) {
        g->setText(1, r, r <= 3 ? QStringLiteral("06236") : QStringLiteral("06237"));
        g->setText(2, r, QString::number(r));
    }
    g->setCursor(1, -1);
    g->setColMerge(MergeMode::Always);
    g->setOperationMode(OperationMode::SingleSelect);
    g->setActiveCell(1, 1);
    for (int expected = 2; expected <= 5; ++expected) {
        w.key(Qt::Key_Down);
        EXPECT_EQ(g->activeRow(), expected);
        EXPECT_EQ(g->selectedRows(), QVector<int>({expected}));
    }
    w.key(Qt::Key_Up);
    EXPECT_EQ(g->activeRow(), 4);
}

TEST(SpreadGrid, HiddenRowsAndColumnsAreSkippedByTheCursor)
{
    GridWindow w(4, 4);
    fpSpread* g = w.grid;
    g->setCursor(2, -1);
    g->setColHidden(true);
    g->setCursor(-1, 2);
    g->setRowHidden(true);
    g->setActiveCell(1, 1);
    w.key(Qt::Key_Right);
    EXPECT_EQ(g->activeCol(), 3);
    w.key(Qt::Key_Down);
    EXPECT_EQ(g->activeRow(), 3);
    QApplication::processEvents();
    EXPECT_TRUE(g->view()->isColumnHidden(1));
    EXPECT_TRUE(g->view()->isRowHidden(1));
}

TEST(SpreadGrid, RendersASpannedTwoRowHeader)
{
    GridWindow w(8, 4);
    fpSpread* g = w.grid;
    w.win.resize(900, 260);
    g->setColHeaderRows(2);
    g->setShadowColor(rgb(204, 226, 244));
    g->setText(0, 0, QStringLiteral("No"));
    g->addCellSpan(0, 0, 1, 2);
    const QStringList top{"등급", "소득월액", "", "표준소득월액", "사업장가입자", "", "", "지역가입자"};
    for (int c = 1; c <= 8; ++c)
        g->setText(c, headerRow(0), top[c - 1]);
    g->addCellSpan(1, headerRow(0), 1, 2);
    g->addCellSpan(2, headerRow(0), 2, 1);
    g->addCellSpan(4, headerRow(0), 1, 2);
    g->addCellSpan(5, headerRow(0), 3, 1);
    g->addCellSpan(8, headerRow(0), 1, 2);
    const QStringList second{"", "이상", "미만", "", "기여금", "부담금", "계", ""};
    for (int c = 1; c <= 8; ++c)
        g->setText(c, headerRow(1), second[c - 1]);
    g->setCursor(-1, -1);
    g->setLock(true);
    for (int c = 2; c <= 8; ++c) {
        g->setCursor(c, -1);
        g->setCellType(CellType::Number);
        g->setTypeNumberDecPlaces(0);
        g->setTypeNumberShowSep(true);
        g->setTypeNegRed(true);
    }
    const double widths[] = {7, 14.75, 14.5, 18.37, 12.75, 12.08, 12, 11.83};
    for (int c = 1; c <= 8; ++c)
        g->setColWidth(c, widths[c - 1]);
    g->setOddEvenRowColor(rgb(255, 255, 255), 0, rgb(243, 249, 251), 0);
    g->setBackColorStyle(BackColorStyle::UnderGrid);
    for (int r = 1; r <= 3; ++r) {
        g->setText(1, r, QString::number(r));
        g->setText(2, r, 300000.0 * r);
        g->setText(3, r, 300000.0 * r + 99999);
        g->setText(5, r, -13500.0 * r);
    }
    g->setText(1, 4, QStringLiteral("[합 계]"));
    g->setCursor(-1, 4);
    g->setFontBold(true);
    g->setBackColor(rgb(224, 240, 224));
    g->setCursor(5, 4);
    g->setFormula(QStringLiteral("SUM(R1C5:R3C5)"));
    g->setActiveCell(2, 2);
    QApplication::processEvents();
    const QRect r = g->cellRect(5, headerRow(0));
    EXPECT_EQ(r, g->cellRect(6, headerRow(0)).united(g->cellRect(7, headerRow(0))).united(r));
    EXPECT_EQ(g->cellRect(1, headerRow(1)).height(), g->cellRect(1, headerRow(0)).height());
    EXPECT_EQ(g->displayText(5, 4), QStringLiteral("-81,000"));
    const QImage img = w.win.grab().toImage();
    EXPECT_FALSE(img.isNull());
    img.save(QStringLiteral("/tmp/spread_two_row_header.png"));
}

TEST(SpreadGrid, TabPastTheLastCellGoesToTheNextControl)
{
    GridWindow w(2, 2);
    fpSpread* g = w.grid;
    auto* next = new QLineEdit(&w.win);
    next->setObjectName(QStringLiteral("txtNext"));
    w.win.layout()->addWidget(next);
    next->show();
    g->setFocus();
    g->setActiveCell(1, 2);
    QList<int> heard;
    QObject::connect(g, &fpSpread::leaveCell, g, [&](int, int, int nc, int nr, bool&) { heard << nc << nr; });
    w.key(Qt::Key_Tab);
    EXPECT_EQ(g->activeCol(), 2);
    EXPECT_TRUE(g->view()->hasFocus());
    w.key(Qt::Key_Tab);
    EXPECT_EQ(heard, QList<int>({2, 2, -1, -1}));
    EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST(SpreadGrid, DateCellsTakeDatesOnly)
{
    GridWindow w(1, 3);
    fpSpread* g = w.grid;
    g->setCursor(1, -1);
    g->setCellType(CellType::Date);
    g->setEditEnterAction(EnterAction::Down);
    g->setActiveCell(1, 1);
    w.type(QStringLiteral("20240305"));
    w.key(Qt::Key_Return);
    w.type(QStringLiteral("2024-13-45"));
    w.key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("2024-03-05"));
    EXPECT_EQ(g->cellText(1, 2), QString());
    EXPECT_EQ(g->activeRow(), 3);
}

// A clerk's click on a cell that shows only in part, in a freshly filled list that ticks its records
// in its click handler: the press makes the cell active and scrolls it into view by no more than it
// needs, so the release is still over the same cell, the click reaches the window and the row is
// ticked.
TEST(SpreadGrid, ClickOnACellThatShowsInPartReachesThatCell)
{
    const struct {
        const char* what;
        bool cutAtTheRight;   // else: the first row half scrolled away at the top
    } cases[] = {{"tick column cut by the right edge", true}, {"first row half scrolled away", false}};
    constexpr int kTick = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridWindow w(12, 60);
        fpSpread* g = w.grid;
        g->setOperationMode(OperationMode::ExtendedSelect);
        g->setCursor(-1, -1);
        g->setLock(true);
        g->setCursor(kTick, -1);
        g->setCellType(CellType::CheckBox);
        for (int col = 1; col <= 12; ++col) g->setColWidth(col, 12);
        for (int r = 1; r <= 60; ++r) g->setText(1, r, QString::number(r));
        QObject::connect(g, &fpSpread::click, g, [g](int col, int row) {
            if (col == kTick && row >= 1) g->setText(kTick, row, g->isChecked(kTick, row) ? QString() : QStringLiteral("1"));
        });
        QApplication::processEvents();
        QTableView* v = g->view();
        QWidget* port = v->viewport();
        QHeaderView* hh = v->horizontalHeader();
        if (c.cutAtTheRight) {
            v->horizontalScrollBar()->setValue(hh->sectionPosition(kTick - 1) + hh->sectionSize(kTick - 1) / 2 - port->width());
        } else {
            v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
            v->verticalScrollBar()->setValue(v->verticalHeader()->sectionSize(0) / 2);
        }
        QApplication::processEvents();
        auto cellInPort = [&] {
            const QRect r = g->cellRect(kTick, 1);
            return QRect(port->mapFrom(g, r.topLeft()), r.size());
        };
        const QRect shows = cellInPort().intersected(port->rect());
        ASSERT_FALSE(shows.isEmpty());
        ASSERT_NE(shows, cellInPort());
        EventLog log(g);
        QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, shows.center());
        EXPECT_TRUE(log.items.contains(QStringLiteral("click 10,1"))) << log.items.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(g->isChecked(kTick, 1));
        EXPECT_TRUE(port->rect().contains(cellInPort()));
    }
}

// A list whose first column merges one date over more records than the view holds. In the row modes a
// click or double-click on the date means the record of the row under the pointer, the view keeps its
// place, and the cursor keys go on row by row from there with the row in view; in the cell modes the
// merged cell's first row is still the cell.
TEST(SpreadGrid, ClickOnATallMergedRunMeansTheRowUnderThePointerInTheRowModes)
{
    const struct {
        OperationMode mode;
        int row;   // the row the click means
    } cases[] = {{OperationMode::ExtendedSelect, 40}, {OperationMode::SingleSelect, 40}, {OperationMode::Normal, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GridWindow w(3, 60);
        fpSpread* g = w.grid;
        for (int r = 1; r <= 60; ++r) {
            g->setText(1, r, QStringLiteral("2026-12-10"));
            g->setText(2, r, QString::number(r));
        }
        g->setCursor(1, -1);
        g->setColMerge(MergeMode::Always);
        g->setOperationMode(c.mode);
        int doubleRow = -1;
        QObject::connect(g, &fpSpread::dblClick, g, [&doubleRow](int, int row) { doubleRow = row; });
        QTableView* v = g->view();
        QApplication::processEvents();
        v->verticalScrollBar()->setValue(v->verticalHeader()->sectionPosition(30));   // row 31 on top
        QApplication::processEvents();
        const int top = v->verticalScrollBar()->value();
        QWidget* port = v->viewport();
        const QPoint onRow40(v->columnViewportPosition(0) + 5, v->rowViewportPosition(39) + v->rowHeight(39) / 2);
        ASSERT_TRUE(port->rect().contains(onRow40));
        EventLog log(g);
        QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, onRow40);
        EXPECT_TRUE(log.items.contains(QStringLiteral("click 1,%1").arg(c.row))) << log.items.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(g->activeRow(), c.row);
        if (c.row != 40)
            continue;
        EXPECT_EQ(v->verticalScrollBar()->value(), top);
        EXPECT_EQ(g->selectedRows(), QVector<int>({40}));
        QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, onRow40);
        EXPECT_EQ(doubleRow, 40);
        // Down to the last row of the view and one further: the new row shows, the view moves by that row only.
        const int bottom = v->rowAt(port->height() - 1) + 1;
        for (int r = 40; r <= bottom; ++r) w.key(Qt::Key_Down);
        EXPECT_EQ(g->activeRow(), bottom + 1);
        const int y = v->rowViewportPosition(bottom);
        EXPECT_GE(y, 0);
        EXPECT_LE(y + v->rowHeight(bottom), port->height());
        EXPECT_GT(v->verticalScrollBar()->value(), top);
        EXPECT_LT(v->verticalScrollBar()->value(), top + 3 * v->rowHeight(bottom));
    }
}

// Cells written one after the other in one turn of the event loop (a list filled row by row) are
// announced by the grid's model once, over the block they span, and the grid then shows each of
// them; rows taken away before the turn ends leave the block at the rows still there.
TEST(SpreadGrid, CellsWrittenInOneTurnAreAnnouncedOnceAndShown)
{
    GridWindow w(4, 6);
    const QAbstractItemModel* model = w.grid->itemModel();
    QSignalSpy announced(model, &QAbstractItemModel::dataChanged);
    w.grid->setText(2, 2, QStringLiteral("가나"));
    w.grid->setText(4, 5, QStringLiteral("다라"));
    w.grid->setText(1, 3, 1234.0);
    EXPECT_EQ(announced.count(), 0);
    kwtest::pump();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].value<QModelIndex>(), model->index(1, 0));
    EXPECT_EQ(announced[0][1].value<QModelIndex>(), model->index(4, 3));
    QStringList shown;
    for (const kwtest::DrawnText& t : kwtest::drawnTexts(w.grid)) shown << t.text;
    for (const QString& text : {QStringLiteral("가나"), QStringLiteral("다라"), QStringLiteral("1234")})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString();

    w.grid->setText(3, 6, QStringLiteral("마"));
    w.grid->setText(1, 1, QStringLiteral("바"));
    w.grid->setMaxRows(4);
    kwtest::pump();
    ASSERT_EQ(announced.count(), 2);
    EXPECT_EQ(announced[1][0].value<QModelIndex>(), model->index(0, 0));
    EXPECT_EQ(announced[1][1].value<QModelIndex>(), model->index(3, 2));
}
