// A cell of a line grid still being typed (no Enter) when the clerk closes the pay window, quits the
// program or turns to another employee: the question comes alone, with the boxes shown as real
// dialogs. An account name being typed is not looked up under it; 아니요 leaves the clerk in the cell
// with the text typed, so that typing goes on there and F2 saves what the window shows; 예 drops
// the text without a look-up and writes nothing.
#include "ActivePayWindow.h"
#include "ClerkAtBoxes.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using kwtest::Clerk;
using namespace paywindow;
using kw::spread::fpSpread;

namespace {

const QString kDrop = QStringLiteral("저장하지 않은 입력 내용은 없어집니다.");

enum class Way { CloseBox, CloseButton, AltC, Quit, AnotherEmployee };
enum class Cell { NewName, Amount };

class TypedCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        g_iInsuranceAuto = 0;
        g_bIncomeTaxAuto = false;
        g_sPayDay = QStringLiteral("말일");
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (21, '식대', 'MEAL', 0, 1)"));
        kim = Seed::employee({.name = QStringLiteral("김철수"), .basicmon = 2'000'000});
        Seed::employee({.name = QStringLiteral("이영희"), .basicmon = 2'500'000});
        ASSERT_GT(Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000,
                                  .lines = {Seed::allowance(21, 200'000, 1)}}),
                  0);
    }
    void TearDown() override
    {
        delete w.data();
        delete mainStandIn;
        g_bIncomeTaxAuto = true;
        kwtest::pump();
    }

    // The clerk's text in the cell, not ended by Enter: a name in the allowance grid's empty row, or
    // 식대's amount typed over.
    void typeIntoCell(Cell cell)
    {
        fpSpread* g = w->spList[0];
        if (cell == Cell::NewName) {
            clickCell(g, 1, 2);
            type(QStringLiteral("교통비"));
        } else {
            clickCell(g, 1, 1);
            clickCell(g, 2, 1);
            type(QStringLiteral("250000"));
        }
        ASSERT_TRUE(g->isEditing());
    }
    QString typed(Cell cell) const { return cell == Cell::NewName ? QStringLiteral("교통비") : QStringLiteral("250000"); }

    // The way of leaving what is shown; its question is answered by the clerk. For the quit, the
    // clerk is at the main window; after the answer they come back to the pay window.
    bool leave(Way way)
    {
        bool mayGo = true;
        switch (way) {
        case Way::CloseBox: {
            QCloseEvent ev;
            QCoreApplication::sendEvent(w->windowHandle(), &ev);
            break;
        }
        case Way::CloseButton: QTest::mouseClick(w->btnClose, Qt::LeftButton); break;
        case Way::AltC: kwtest::pressKey(Qt::Key_C, Qt::AltModifier); break;
        case Way::Quit:
            if (!mainStandIn) mainStandIn = new QWidget;
            mainStandIn->show();
            QApplication::setActiveWindow(mainStandIn);
            mainStandIn->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(mainStandIn));
            pump();
            mayGo = w->QueryUnload();
            break;
        case Way::AnotherEmployee:
            w->htField[0]->setText(QStringLiteral("이영희"));
            kwtest::pressKey(Qt::Key_F5);
            break;
        }
        kwtest::waitForKeyClicks();   // a mnemonic clicks its button after a moment
        pump();
        return mayGo;
    }
    void backToPayWindow()
    {
        if (!w || !w->isVisible()) return;
        QApplication::setActiveWindow(w);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        pump();
    }
    static double storedMeal()
    {
        return kw::text::Val(GetSQLValue(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 21")).toString());
    }

    TestEnv env{true};
    QPointer<frmPay> w;
    QWidget* mainStandIn = nullptr;
    long kim = 0;
};

class TypedCellAtClose : public TypedCell, public ::testing::WithParamInterface<std::tuple<Way, Cell>> {};

} // namespace

TEST_P(TypedCellAtClose, TheQuestionComesAloneAndNoGoesBackToTheCell)
{
    const auto [way, cell] = GetParam();
    kwtest::openActivePayWindow(w);
    ASSERT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    typeIntoCell(cell);
    {
        // A look-up, should one come, is declined so that the run ends.
        Clerk clerk({{kDrop, Clerk::ClickNo}, {QStringLiteral("[교통비]"), Clerk::ClickNo}});
        const bool mayGo = leave(way);
        clerk.waitUntilAnswered();
        backToPayWindow();
        ASSERT_EQ(clerk.seen.size(), 1) << clerk.seen.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(clerk.seen[0].startsWith(kDrop));
        EXPECT_TRUE(clerk.notInFront.isEmpty() && clerk.notReached.isEmpty());
        if (way == Way::Quit) EXPECT_FALSE(mayGo);
    }
    // Back in the cell with the text typed, the focus in its editor.
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    fpSpread* g = w->spList[0];
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(g->editText(), typed(cell));
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    if (cell == Cell::Amount) {
        // F2 saves what the window shows.
        kwtest::pressKey(Qt::Key_F2);
        EXPECT_EQ(storedMeal(), 250'000);
        return;
    }
    // 예: the name goes without a look-up, and nothing is written.
    Clerk clerk({{kDrop, Clerk::ClickYes}, {QStringLiteral("[교통비]"), Clerk::ClickNo}});
    const bool mayGo = leave(way);
    clerk.waitUntilAnswered();
    ASSERT_EQ(clerk.seen.size(), 1) << clerk.seen.join(QStringLiteral(" / ")).toStdString();
    if (way == Way::Quit) EXPECT_TRUE(mayGo);
    else if (way == Way::AnotherEmployee) EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("이영희"));
    else EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejung"), QStringLiteral("slist = '교통비'")), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist")), 1);
    EXPECT_EQ(storedMeal(), 200'000);
}

// Another employee clicked while a name is being typed leaves the cell: the name is looked up first,
// and the question before the typed pay is dropped comes after that box, not over it.
TEST_F(TypedCell, AnotherEmployeeClickedAsksAfterTheLookUp)
{
    kwtest::openActivePayWindow(w);
    w->htField[4]->SetFocus();
    pump();
    type(QStringLiteral("50000"));
    typeIntoCell(Cell::NewName);
    Clerk clerk({{QStringLiteral("[교통비]"), Clerk::ClickNo}, {kDrop, Clerk::ClickNo}});
    clickCell(w->spList[2], 2, 2);
    clerk.waitUntilAnswered();
    EXPECT_EQ(clerk.seen.size(), 2) << clerk.seen.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(clerk.shownAt(QStringLiteral("[교통비]")), 0);
    EXPECT_EQ(clerk.shownAt(kDrop + QStringLiteral("\n다른 사원을 선택하시겠습니까?")), 1);
    EXPECT_TRUE(clerk.notInFront.isEmpty()) << clerk.notInFront.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(clerk.notReached.isEmpty()) << clerk.notReached.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("김철수"));
    EXPECT_EQ(w->htField[4]->Text(), QStringLiteral("50000"));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Way, Cell>>& info)
{
    static const char* const ways[] = {"CloseBox", "CloseButton", "AltC", "Quit", "AnotherEmployee"};
    return std::string(ways[int(std::get<0>(info.param))]) + (std::get<1>(info.param) == Cell::NewName ? "_NewName" : "_Amount");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TypedCellAtClose,
                         ::testing::Combine(::testing::Values(Way::CloseBox, Way::CloseButton, Way::AltC, Way::Quit,
                                                              Way::AnotherEmployee),
                                            ::testing::Values(Cell::NewName, Cell::Amount)),
                         caseName);
