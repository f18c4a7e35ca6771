// The staff register inside the main window on a desktop with a window manager, typed at with real
// keys: when the editor closes together with its question, the keys land in the register again.
#include "DesktopScript.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMain.h"
#include "staff/ui/Install.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include <QMdiArea>
#include <gtest/gtest.h>

using kwtest::DesktopScript;

// F2 opens a new record, a name typed, Esc asks "저장하지 않은 입력 내용은 없어집니다. 창을 닫으시겠습니까?",
// 예 closes the box and the editor at once: the register is the active window again, and its F2 opens
// the next record. Two rounds.
TEST(StaffOnDesktop, AfterTheEditorClosesWithItsQuestionTheKeysGoToTheRegister)
{
    TestEnv env{true};
    kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000);
    RegisterMainWindow();
    kw::staff::install();
    ShowMainWindow();
    frmMain* main = MainForm();
    ASSERT_NE(main, nullptr);
    main->runItem(QStringLiteral("mnuBasic_Staff"));
    auto* list = kw::ui::FindForm<frmStaff>();
    ASSERT_NE(list, nullptr);

    const auto registerActive = [list] { return DesktopScript::keysReach(list); };
    DesktopScript clerk;
    for (int round = 1; round <= 2; ++round) {
        clerk.waitFor(QStringLiteral("the register active (round %1)").arg(round), registerActive)
            .keys({QStringLiteral("F2")})
            .waitFor(QStringLiteral("the editor of a new record"), [] { return DesktopScript::activeModal<frmStaff_sub>() != nullptr; })
            .type(QStringLiteral("Lee"))
            .keys({QStringLiteral("Escape")})
            .waitFor(QStringLiteral("the question before the typed name is dropped"),
                     [] { return DesktopScript::boxSays(QStringLiteral("창을 닫으시겠습니까?")); })
            .keys({QStringLiteral("Tab"), QStringLiteral("Return")});   // 아니요 is preselected
    }
    clerk.waitFor(QStringLiteral("the register active at the end"), registerActive);
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    main->mdiArea()->closeAllSubWindows();
    kwtest::pump();
    delete main;
    kwtest::pump();
    kw::ui::setMainWindowFactory({});
}
