// The find dialog, driven by the keyboard as a person uses it.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "grid/FrmFindInSpread.h"
#include "platform/spread/SpreadModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kw::spread;
using gridtest::fill;

namespace {
struct Cell {
    int col, row;
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
};
std::ostream& operator<<(std::ostream& os, const Cell& c) { return os << "(" << c.col << "," << c.row << ")"; }

Cell active(const SpreadSheet& g) { return {g.activeCol(), g.activeRow()}; }

// Opens the dialog on the grid and types the word; direction 1 = down the columns.
class FindFixture {
public:
    explicit FindFixture(SpreadSheet& g, const QString& word, int direction = 0, bool exact = false)
    {
        dlg.SetFormInit(g, -1, -1);
        dlg.show();
        dlg.activateWindow();
        (void)QTest::qWaitForWindowActive(&dlg);
        EXPECT_EQ(QApplication::focusWidget(), dlg.txtFindWd);
        QTest::keyClick(dlg.txtFindWd, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dlg.txtFindWd, word);
        if (direction != dlg.cboFindDir->currentIndex()) {
            QTest::keyClick(dlg.txtFindWd, Qt::Key_D, Qt::AltModifier);   // "검색 방향(&D):"
            EXPECT_EQ(QApplication::focusWidget(), dlg.cboFindDir);
            QTest::keyClick(dlg.cboFindDir, direction == 1 ? Qt::Key_Down : Qt::Key_Up);
        }
        if (exact != dlg.chkSameAll->isChecked()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() != dlg.chkSameAll) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), dlg.chkSameAll);
            QTest::keyClick(dlg.chkSameAll, Qt::Key_Space);
        }
    }
    void next() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    FrmFindInSpread dlg;
};

// 4 columns x 4 rows:  kim   lee   KIM   x
//                      park  kimchi y    kim
//                      z     z     z     z
//                      lee   kim   z     z
void fillNames(SpreadSheet& g)
{
    fill(g, {{"kim", "lee", "KIM", "x"}, {"park", "kimchi", "y", "kim"}, {"z", "z", "z", "z"},
             {"lee", "kim", "z", "z"}});
}
} // namespace

TEST(FindInSpread, AlongTheRowsWrapsToTheStart)
{
    TestEnv env;
    SpreadModel g;
    fillNames(g);
    g.setActiveCell(1, 1);
    FindFixture f(g, QStringLiteral("kim"));
    EXPECT_EQ(f.dlg.txtFindWd->text(), QStringLiteral("kim"));
    const Cell expected[] = {{3, 1}, {2, 2}, {4, 2}, {2, 4}, {1, 1}};
    for (const Cell& e : expected) {
        f.next();
        EXPECT_EQ(active(g), e);
        EXPECT_EQ(g.topRow(), e.row);
    }
    EXPECT_TRUE(f.dlg.isVisible());   // stays open for the next search
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(FindInSpread, ExactMatchIgnoresCaseAndSkipsHiddenColumnsInTheRow)
{
    TestEnv env;
    SpreadModel g;
    fillNames(g);
    g.setCol(3);
    g.setColHidden(true);
    g.setActiveCell(1, 1);
    FindFixture f(g, QStringLiteral("kim"), 0, true);
    ASSERT_TRUE(f.dlg.chkSameAll->isChecked());
    f.next();   // (3,1) is hidden, the rest of row 1 has nothing, row 2: kimchi is no exact match
    EXPECT_EQ(active(g), (Cell{4, 2}));
    f.next();
    EXPECT_EQ(active(g), (Cell{2, 4}));
}

TEST(FindInSpread, DownTheColumnsFindsAboveTheActiveCellLast)
{
    TestEnv env;
    SpreadModel g;
    fillNames(g);
    g.setRow(4);
    g.setRowHidden(true);   // hidden rows are found like any other
    g.setActiveCell(2, 2);
    FindFixture f(g, QStringLiteral("lee"), 1);
    ASSERT_EQ(f.dlg.cboFindDir->currentIndex(), 1);
    f.next();   // column 2 below row 2: none; columns 3, 4: none; wrap: column 1 row 4, then column 2 row 1
    EXPECT_EQ(active(g), (Cell{1, 4}));
    f.next();
    EXPECT_EQ(active(g), (Cell{2, 1}));
}

TEST(FindInSpread, NoMatchOrOnlyTheActiveCellOrEmptyGrid)
{
    TestEnv env;
    SpreadModel g;
    fillNames(g);
    g.setActiveCell(2, 2);
    {
        FindFixture f(g, QStringLiteral("park"));
        f.next();
        EXPECT_EQ(active(g), (Cell{1, 2}));   // found on the wrap, in the active row before the active cell
    }
    env.boxes().clear();
    g.setActiveCell(1, 2);
    {
        FindFixture f(g, QStringLiteral("park"));
        f.next();   // the only match is the active cell itself
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("일치하는 데이터가 없습니다."));
        EXPECT_EQ(env.boxes().last().title, QStringLiteral("검색실패"));
        f.next();
        EXPECT_EQ(env.boxes().count(), 2);
    }
    SpreadModel empty;
    empty.setMaxCols(3);
    empty.setMaxRows(0);
    env.boxes().clear();
    FindFixture f(empty, QStringLiteral("kim"));
    f.next();
    EXPECT_EQ(env.boxes().count(), 1);
}

TEST(FindInSpread, ReopensWithTheLastWordDirectionAndExactChoice)
{
    TestEnv env;
    SpreadModel g;
    fillNames(g);
    {
        FindFixture f(g, QStringLiteral("lee"), 1, true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // closes and remembers
        EXPECT_FALSE(f.dlg.isVisible());
    }
    FrmFindInSpread again;
    EXPECT_EQ(again.txtFindWd->text(), QStringLiteral("lee"));
    EXPECT_EQ(again.cboFindDir->currentIndex(), 1);
    EXPECT_TRUE(again.chkSameAll->isChecked());
    again.done(0);
}
