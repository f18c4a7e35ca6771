// 급여계산 from the main window: one pay window, brought to the front by the next click with what
// was typed in it; the workbook dialog of its Excel import belongs to it and leaves it active.
#include "E2EFixture.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "staff/StaffCommon.h"
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

namespace {

class PayWindowOnce : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        kwe2e::installAll();
        g_sCompanyName = U("한빛상사");
        g_sBizNo = kw::staff::OneCompanyBizNo();   // the company whose pay window imports workbooks
        ShowMainWindow();
        main = MainForm();
        ASSERT_NE(main, nullptr);
        kwtest::pump();
    }
    // 급여계산 chosen in its menu with the keyboard.
    void payCommand()
    {
        QAction* item = main->menuItem(QStringLiteral("mnuPays_Count"));
        ASSERT_NE(item, nullptr);
        QMenu* menu = nullptr;
        for (QMenu* m : main->menuBar()->findChildren<QMenu*>())
            if (m->actions().contains(item)) menu = m;
        ASSERT_NE(menu, nullptr);
        QApplication::setActiveWindow(main);
        menu->popup(QPoint(0, 0));
        kwtest::pump();
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
        kwtest::pump();
    }
    QList<frmPay*> payWindows()
    {
        QList<frmPay*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmPay*>(w); p && p->isVisible()) out << p;
        return out;
    }
    // 급여계산, then 50,000 typed into 인센티브 of the one pay window it opens; that window.
    frmPay* openPayAndTypeIncentive()
    {
        payCommand();
        if (payWindows().size() != 1) return nullptr;
        frmPay* pay = payWindows().first();
        QApplication::setActiveWindow(pay);
        pay->htField[4]->SetFocus();
        kwtest::pump();
        kwtest::typeKeys(QStringLiteral("50000"));
        return pay;
    }

    QPointer<frmMain> main;
};

} // namespace

TEST_F(PayWindowOnce, TheCommandBringsTheOpenPayWindowToTheFront)
{
    frmPay* pay = openPayAndTypeIncentive();
    ASSERT_NE(pay, nullptr);

    // The clerk goes back to the main window and chooses 급여계산 again.
    QApplication::setActiveWindow(main);
    kwtest::pump();
    payCommand();
    ASSERT_EQ(payWindows().size(), 1);
    EXPECT_EQ(payWindows().first(), pay);
    EXPECT_EQ(QApplication::activeWindow(), pay);
    EXPECT_EQ(pay->htField[4]->Text(), QStringLiteral("50000"));
}

// The workbook dialog, cancelled or not, is the pay window's: when it closes the pay window is the
// active window again, so the next F2 saves there and does not reach the staff list behind.
TEST_F(PayWindowOnce, TheImportDialogBelongsToThePayWindow)
{
    payCommand();
    ASSERT_EQ(payWindows().size(), 1);
    frmPay* pay = payWindows().first();
    QApplication::setActiveWindow(pay);
    kwtest::pump();
    ASSERT_TRUE(pay->btnExcel->isVisible());

    QWidget* dialogParent = nullptr;
    kwe2e::ModalWatcher modals([&](QWidget* w) {
        dialogParent = w->parentWidget();
        w->close();   // 취소
    });
    QTest::mouseClick(pay->btnExcel, Qt::LeftButton);
    kwtest::pump();
    ASSERT_TRUE(modals.seen().contains(QStringLiteral("QFileDialog"))) << modals.seen().join(',').toStdString();
    EXPECT_EQ(dialogParent, pay);
    EXPECT_EQ(QApplication::activeWindow(), pay);
    EXPECT_EQ(payWindows().size(), 1);
}

// Quitting the program does not drop pay typed and not saved: the pay window asks first, and 아니요
// keeps the program and the typed pay.
TEST_F(PayWindowOnce, QuittingAsksBeforeDroppingTypedPay)
{
    frmPay* pay = openPayAndTypeIncentive();
    ASSERT_NE(pay, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    kwtest::pump();
    ASSERT_TRUE(pay->HoldsUnsavedEntries());

    env->boxes().clear();
    env->boxes().queue(kw::ui::vbNo);
    EXPECT_FALSE(main->close());
    kwtest::pump();
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_TRUE(env->boxes().last().text.startsWith(U("저장하지 않은 입력 내용은 없어집니다.")));
    ASSERT_FALSE(main.isNull());
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(payWindows().size(), 1);
    EXPECT_EQ(pay->htField[4]->Text(), QStringLiteral("50000"));
    EXPECT_TRUE(endCodes.empty());
}

// The pay window stays in front of the main window: the main window owns it (the desktop keeps an
// owned window above its owner), also while 급여내역 and 계정관리 open from the main window. The
// quit question over typed pay brings the pay window back (here from minimised) and stands over it.
TEST_F(PayWindowOnce, ThePayWindowStaysInFrontOfTheMainWindow)
{
    frmPay* pay = openPayAndTypeIncentive();
    ASSERT_NE(pay, nullptr);
    ASSERT_NE(pay->windowHandle(), nullptr);
    EXPECT_EQ(pay->windowHandle()->transientParent(), main->windowHandle());
    // The X11 desktop keeps it over the main window only when Qt writes the owner as its transient
    // window, which Qt does for dialog-type windows, not for plain top-level windows.
    EXPECT_EQ(pay->windowHandle()->type(), Qt::Dialog);

    for (const char* item : {"mnuPays_List", "mnuBasic_Gejung"}) {
        SCOPED_TRACE(item);
        QApplication::setActiveWindow(main);
        kwe2e::ModalWatcher modals;   // 계정관리 is modal: closed as its close box does
        main->menuItem(QLatin1String(item))->trigger();
        kwtest::pump();
        ASSERT_EQ(payWindows().size(), 1);
        EXPECT_TRUE(pay->isVisible());
        EXPECT_EQ(pay->windowHandle()->transientParent(), main->windowHandle());
    }
    EXPECT_EQ(pay->htField[4]->Text(), QStringLiteral("50000"));

    pay->showMinimized();
    kwtest::pump();
    bool overPay = false, payShown = false;
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) {
        overPay = r.parent == pay;
        payShown = pay->isVisible() && !pay->isMinimized();
        return env->boxes().answer(r);
    });
    env->boxes().clear();
    env->boxes().queue(kw::ui::vbNo);
    EXPECT_FALSE(main->close());
    kwtest::pump();
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) { return env->boxes().answer(r); });
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_TRUE(overPay);
    EXPECT_TRUE(payShown);
    EXPECT_EQ(pay->htField[4]->Text(), QStringLiteral("50000"));
}
