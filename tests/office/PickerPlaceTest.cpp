// The cash book's pickers on a 1600 x 1000 screen: the settlement-type picker opened from 상세 구분 of
// a cash book standing low on the screen opens whole on the screen.
#include "OfficeFixtures.h"
#include "TestEnv.h"
#include "builders/CashBookBuilders.h"
#include "office/ui/frmCashFindSTL.h"
#include "office/ui/frmCashbook.h"
#include "platform/spread/fpSpread.h"
#include <QScreen>
#include <QTableView>

using C = frmCashbook::Col;
using kw::spread::fpSpread;

namespace {
struct PickerPlace : CashBookFixture {};
} // namespace

TEST_F(PickerPlace, SettlementPickerStaysOnTheScreen)
{
    Seed::account(QStringLiteral("식대"), 1);
    Seed::stlType(QStringLiteral("국민은행"), 2);
    Seed::cashEntry(QStringLiteral("2027-02-01"), QStringLiteral("식대"), 0, 1000);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1600, 1000));
    open();
    w->move(200, 420);
    pump();
    fpSpread* g = w->spList;
    QApplication::setActiveWindow(w);
    ASSERT_EQ(g->cellText(C::colAcnt, 2), QStringLiteral("식대"));   // under the brought-forward row
    g->setActiveCell(C::colTypeName, 2);
    g->setFocus();
    pump();
    typeText(QStringLiteral("국민"), g->view());
    QRect placed;
    onModal<frmCashFindSTL>([](frmCashFindSTL* p) { return p->listed(); }, [&placed](frmCashFindSTL* p) {
        pump();
        placed = p->frameGeometry();
        p->close();
    });
    press(Qt::Key_Tab, Qt::NoModifier, g->view());
    ASSERT_FALSE(placed.isNull());
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                         << placed.height();
}
