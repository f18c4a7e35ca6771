// The accounts register by keyboard: the highlighted row is always the row that 수정, 삭제 and Enter
// act on, also after a digit-key jump, and Esc with the focus in the grid closes the window.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class RegisterKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        Seed::exampleRates();
        g.SelectSection(2);
        g.show();
        QApplication::setActiveWindow(&g);
        kwtest::pump();
    }
    // The rows the grid paints highlighted.
    QList<int> highlighted()
    {
        QList<int> rows;
        for (const QModelIndex& i : g.spList->view()->selectionModel()->selectedRows()) rows << i.row() + 1;
        return rows;
    }
    void clickRow(int row)
    {
        QWidget* vp = g.spList->view()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFrom(g.spList, g.spList->cellRect(1, row).center()));
        kwtest::pump();
    }
    QString name(int row) { return g.spList->cellText(frmGejung::ColName, row); }

    TestEnv env{true};
    frmGejung g;
};

} // namespace

TEST_F(RegisterKeys, ADigitJumpMovesTheHighlightWithTheRowActedOn)
{
    ASSERT_EQ(name(2), U("건강보험"));
    clickRow(2);
    ASSERT_EQ(highlighted(), QList<int>{2});
    // Each jump: the highlight and the active row are one row.
    for (int digit : {9, 6, 1, 6}) {
        SCOPED_TRACE(digit);
        kwtest::pressKey(Qt::Key(Qt::Key_0 + digit));
        EXPECT_EQ(g.spList->activeRow(), digit);
        EXPECT_EQ(highlighted(), QList<int>{digit});
    }
    ASSERT_EQ(name(6), U("요양보험"));
    // 수정 opens the highlighted 요양보험.
    QString opened;
    kwtest::whenTopLevelShown<frmGejung_sub>([&](frmGejung_sub* ed) {
        opened = ed->htField[0]->Text();
        ed->close();
    });
    g.btnRecEdit->click();
    EXPECT_EQ(opened, U("요양보험"));
    QApplication::setActiveWindow(&g);
    g.spList->setFocus();
    kwtest::pump();

    // F4 after a jump to an allowance deletes the highlighted row, and only it.
    const QString target = name(9);
    kwtest::pressKey(Qt::Key_9);
    ASSERT_EQ(highlighted(), QList<int>{9});
    env.boxes().queue(kw::ui::vbYes);
    kwtest::pressKey(Qt::Key_F4);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejung"), QStringLiteral("slist = '%1'").arg(target)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejung"), QStringLiteral("slist = '%1'").arg(U("건강보험"))), 1);
}

TEST_F(RegisterKeys, AQueryHighlightsTheRowItMakesActive)
{
    g.spList->setFocus();
    kwtest::pressKey(Qt::Key_F5);
    EXPECT_EQ(g.spList->activeRow(), 1);
    EXPECT_EQ(highlighted(), QList<int>{1});
}

TEST_F(RegisterKeys, EscInTheGridClosesTheWindow)
{
    clickRow(3);
    ASSERT_TRUE(g.spList->view()->hasFocus());
    kwtest::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
}
