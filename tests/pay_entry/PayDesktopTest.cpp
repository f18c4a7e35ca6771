// The pay window beside the main window on a desktop with a window manager, typed at with real keys
// and clicks: after the quit question is answered 아니요, the keys land in the pay window's cell again;
// the account editor asks before a close drops a typed name.
#include "DesktopScript.h"
#include "MainWindowWith.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/ui/modFrmCtrl.h"
#include "pay/ui/Install.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMain.h"
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using kwtest::DesktopScript;

namespace {

struct PayOnDesktop : ::testing::Test {
    TestEnv env{true};
    frmMain* main = nullptr;
    QPointer<frmPay> pay;

    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        g_iInsuranceAuto = 0;
        g_bIncomeTaxAuto = false;
        g_sPayDay = QStringLiteral("말일");
        kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    }
    void TearDown() override
    {
        if (pay) pay->close();   // not the clerk's close: no question
        kwtest::pump();
        if (main) {
            main->mdiArea()->closeAllSubWindows();
            kwtest::pump();
            delete main;
            kwtest::pump();
            kw::ui::setMainWindowFactory({});
        }
        g_bIncomeTaxAuto = true;
    }
    // The main window with 급여계산 opened from its menu, on an employee's saved month with one
    // allowance line (식대 200,000).
    void openPayWindow()
    {
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (21, 'meal', 'MEAL', 0, 1)"));
        const long kim = Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 2'000'000});
        ASSERT_GT(Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000,
                                  .lines = {Seed::allowance(21, 200'000, 1)}}),
                  0);
        pay = OpenFromMenu<frmPay>(main, kw::pay::install, QStringLiteral("mnuPays_Count"));
        ASSERT_NE(pay, nullptr);
    }
    // Screen points a clerk clicks: the centre of a cell of the allowance grid, and a place of the
    // main window that the pay window does not cover.
    QPoint cellOnScreen(int col, int row) const
    {
        kw::spread::fpSpread* g = pay->spList[0];
        return g->mapToGlobal(g->cellRect(col, row).center());
    }
    QPoint mainWindowOnScreen() const
    {
        QWidget* vp = main->mdiArea()->viewport();
        for (const QPoint& p : {QPoint(20, 20), QPoint(vp->width() - 20, vp->height() - 20), QPoint(20, vp->height() - 20),
                                QPoint(vp->width() - 20, 20)}) {
            const QPoint global = vp->mapToGlobal(p);
            if (!pay->frameGeometry().contains(global)) return global;
        }
        return main->mapToGlobal(QPoint(main->width() / 2, main->height() - 5));
    }
    QString amountShown() const { return pay->spList[0]->cellText(2, 1).remove(u','); }
};

} // namespace

// An amount typed into the allowance grid without Enter, the main window clicked, its quit (Alt+X),
// "저장하지 않은 입력 내용은 없어집니다. 창을 닫으시겠습니까?" → 아니요: the pay window is the active window
// again with the focus in the cell still being typed, so the digit typed next and Enter end there.
// Which window the window manager and the program activate after the box is a race, lost only now
// and then: thirty rounds.
TEST_F(PayOnDesktop, AfterNoToTheQuitQuestionTheKeysGoToTheCellBeingTyped)
{
    openPayWindow();
    kw::spread::fpSpread* grid = pay->spList[0];
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the pay window active"), [&] { return DesktopScript::keysReach(pay); });
    for (int round = 1; round <= 30; ++round) {
        const QString typed = QString::number(100000 + round);
        clerk.click(QStringLiteral("the amount of the allowance line"), [&] { return cellOnScreen(2, 1); })
            .waitFor(QStringLiteral("the amount cell active (round %1)").arg(round),
                     [&] { return DesktopScript::keysReach(grid) && grid->activeCol() == 2 && grid->activeRow() == 1; })
            .type(typed)
            .waitFor(QStringLiteral("the amount being typed"), [&] { return grid->isEditing(); })
            .click(QStringLiteral("the main window"), [&] { return mainWindowOnScreen(); })
            .waitFor(QStringLiteral("the main window with the keyboard"), [&] { return DesktopScript::hasTheKeyboard(main); })
            .keys({QStringLiteral("alt+x")})
            .waitFor(QStringLiteral("the quit question with 아니요 preselected (round %1)").arg(round), [] {
                auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
                return DesktopScript::boxSays(QStringLiteral("창을 닫으시겠습니까?")) && b && b->text() == QStringLiteral("아니요");
            })
            .keys({QStringLiteral("Return")})
            .waitFor(QStringLiteral("the box gone"), [] { return QApplication::activeModalWidget() == nullptr; })
            .type(QStringLiteral("0"))
            .keys({QStringLiteral("Return")})
            .waitFor(QStringLiteral("the amount typed after 아니요 taken in its cell (round %1)").arg(round),
                     [&, typed] { return amountShown() == typed + QStringLiteral("0"); });
    }
    const bool ran = clerk.run(300000);
    EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << " editing " << grid->isEditing() << " editor \""
                     << qPrintable(grid->editText()) << "\" cell \"" << qPrintable(amountShown()) << '"';
    EXPECT_TRUE(pay && pay->isVisible());
}

// 계정관리 → F2: the account editor 거래내용등록, a name typed. 닫기 (Alt+C) and Alt+F4 each ask
// "저장하지 않은 입력 내용은 없어집니다. 창을 닫으시겠습니까?" once and 아니요 leaves the caret in the name,
// where the next keys go on typing; Esc asks the same, 예 closes without storing and the keys go to
// the register.
TEST_F(PayOnDesktop, ClosingTheAccountEditorWithANameTypedAsksOnce)
{
    main = ShowMainWindowWith(kw::pay::install);
    ASSERT_NE(main, nullptr);
    const auto registerActive = [] {
        auto* reg = DesktopScript::activeModal<frmGejung>();
        return reg && reg->isAncestorOf(QApplication::focusWidget());
    };
    const auto nameHolds = [](const QString& text) {
        return [text] {
            auto* ed = DesktopScript::activeModal<frmGejung_sub>();
            return ed && QApplication::focusWidget() == ed->htField[0]->hwnd() && ed->htField[0]->Text() == text;
        };
    };
    const auto asked = [] { return DesktopScript::boxSays(QStringLiteral("창을 닫으시겠습니까?")); };
    // The register is opened as from the menu: once the main window has the keyboard (shown before
    // that, it may never get it). It runs modally: opened from the script's own loop.
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the main window with the keyboard"), [this] { return DesktopScript::hasTheKeyboard(main); })
        .then([this] { QTimer::singleShot(0, main, [this] { main->runItem(QStringLiteral("mnuBasic_Gejung")); }); })
        .waitFor(QStringLiteral("the register active"), registerActive)
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the editor of a new account, the caret in the name"), nameHolds(QString()))
        .type(QStringLiteral("bonus"))
        .waitFor(QStringLiteral("the name typed"), nameHolds(QStringLiteral("bonus")))
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("the question of Alt+C"), asked)
        .keys({QStringLiteral("Return")})   // 아니요 is preselected
        .waitFor(QStringLiteral("the name kept, the caret in it"), nameHolds(QStringLiteral("bonus")))
        .type(QStringLiteral("x"))
        .waitFor(QStringLiteral("the name typed on"), nameHolds(QStringLiteral("bonusx")))
        .keys({QStringLiteral("alt+F4")})
        .waitFor(QStringLiteral("the question of Alt+F4"), asked)
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the name kept after Alt+F4"), nameHolds(QStringLiteral("bonusx")))
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the question of Esc"), asked)
        .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 예
        .waitFor(QStringLiteral("the register active again"), registerActive)
        .then([] { DesktopScript::activeModal<frmGejung>()->close(); });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM gejung WHERE slist LIKE 'bonus%'")).toLongLong(), 0);
}

// The month list taken by Tab and closed with Esc, then F2: the save's message (no employee to pay:
// "[기본급]은(는) 필수 입력 사항입니다." or "사원을 선택하여 주십시요.") comes up while the focus goes
// back to the list; the list does
// not drop down over the box, so the box takes the keys and Enter closes it. Ten rounds: which
// window has the focus while the box comes up is the window manager's race.
TEST_F(PayOnDesktop, F2OnTheMonthListBringsItsMessageWithoutTheListOverIt)
{
    pay = OpenFromMenu<frmPay>(main, kw::pay::install, QStringLiteral("mnuPays_Count"));
    ASSERT_NE(pay, nullptr);
    QWidget* monthList = pay->hcmbDay[1]->cmbMain;
    const auto message = [] {
        return DesktopScript::boxSays(QStringLiteral("[기본급]은(는) 필수 입력 사항입니다.")) ||
               DesktopScript::boxSays(QStringLiteral("사원을 선택하여 주십시요."));
    };
    int dropped = 0;
    QElapsedTimer shown;
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the pay window active"), [&] { return DesktopScript::keysReach(pay->htField[0]); });
    for (int round = 1; round <= 10; ++round) {
        clerk.then([&] { pay->hcmbDay[0]->SetFocus(); })
            .waitFor(QStringLiteral("the year list dropped"), [] { return QApplication::activePopupWidget() != nullptr; })
            .keys({QStringLiteral("Escape")})
            .waitFor(QStringLiteral("the year list closed, the focus in it"), [&] {
                return !QApplication::activePopupWidget() && QApplication::focusWidget() == pay->hcmbDay[0]->cmbMain;
            })
            .keys({QStringLiteral("Tab")})
            .waitFor(QStringLiteral("the month list dropped (round %1)").arg(round),
                     [] { return QApplication::activePopupWidget() != nullptr; })
            .keys({QStringLiteral("Escape")})
            .waitFor(QStringLiteral("the month list closed, the focus in it"), [&] {
                return !QApplication::activePopupWidget() && QApplication::focusWidget() == monthList;
            })
            .keys({QStringLiteral("F2")})
            .waitFor(QStringLiteral("the message (round %1)").arg(round), message)
            .then([&] { shown.start(); })
            .waitFor(QStringLiteral("a moment with the message"), [&] {
                if (QApplication::activePopupWidget()) ++dropped;
                return shown.elapsed() > 300;
            })
            .keys({QStringLiteral("Return")})
            .waitFor(QStringLiteral("the message closed by Enter (round %1)").arg(round),
                     [] { return QApplication::activeModalWidget() == nullptr && !QApplication::activePopupWidget(); });
    }
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    EXPECT_EQ(dropped, 0);
}

// 소득세자동계산 on: 9 Return Return 7 5 typed on 국민연금's rate while the program reads none of them.
// The first Return ends the edit and the window refuses the rate with "기본공제의 적용률 수정은
// 계정관리에서 수정하여 주십시요." (once the grid has finished the edit); the second Return closes that
// box and 7 5 go on in the grid under it, in the rate cell refused, the rate as it was. Where all of
// them had reached the grid before the box came, which then stayed open with no key left for it.
TEST_F(PayOnDesktop, KeysReadInOneGoWithTheKeyWhoseEditBringsABoxGoToTheBoxFirst)
{
    g_bIncomeTaxAuto = true;
    Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
    const long kim = Seed::monthlyEmployee(QStringLiteral("Kim"), 2'000'000);
    ASSERT_GT(Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000,
                              .lines = Seed::statutoryDeductions(90'000, 70'900, 9'180, 18'000, 0, 0)}),
              0);
    pay = OpenFromMenu<frmPay>(main, kw::pay::install, QStringLiteral("mnuPays_Count"));
    ASSERT_NE(pay, nullptr);
    kw::spread::fpSpread* grid = pay->spList[1];
    ASSERT_EQ(grid->cellText(1, 1), QStringLiteral("국민연금"));
    const QString rate = grid->cellText(6, 1);
    kwtest::ShownCount<QMessageBox> boxes;
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the pay window active"), [&] { return DesktopScript::keysReach(pay); })
        .click(QStringLiteral("국민연금's rate"), [&] { return grid->mapToGlobal(grid->cellRect(6, 1).center()); })
        .waitFor(QStringLiteral("the rate cell active"), [&] { return DesktopScript::keysReach(grid) && grid->activeCol() == 6 && grid->activeRow() == 1; })
        .keysUnread({QStringLiteral("9"), QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("7"), QStringLiteral("5")})
        .waitFor(QStringLiteral("the box come and closed, 75 typed in the rate"), [&] {
            return boxes.shown == 1 && !QApplication::activeModalWidget() && DesktopScript::keysReach(grid) && grid->activeCol() == 6 &&
                   grid->activeRow() == 1 && grid->editText() == QStringLiteral("75");
        });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << "; boxes " << boxes.shown << ", editing " << grid->isEditing() << " \""
                     << qPrintable(grid->editText()) << "\" at " << grid->activeCol() << ',' << grid->activeRow();
    EXPECT_EQ(grid->cellText(6, 1), rate);
}

// 20241345 typed into 지급일 and Tab: the date message. The clerk answers it and types at once,
// without waiting for the box to come back, then F2: the digits replace the date the box put in
// place of the wrong one, and F2 stores the date typed, never today. The box emptied instead (the
// date is selected: one Delete empties it) may not stay empty: F2 brings the message again, today
// comes back and is stored, never an empty pay date.
TEST_F(PayOnDesktop, ADateRetypedAtOnceAfterTheDateMessageIsTheOneStored)
{
    const long kim = Seed::monthlyEmployee(QStringLiteral("Kim"), 2'000'000);
    const long code = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 2'000'000,
                                      .spaydate = QStringLiteral("2024-05-31"), .paycheck = 1,
                                      .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)});
    ASSERT_GT(code, 0);
    const auto stored = [code] {
        return GetSQLValue(QStringLiteral("SELECT spaydate FROM paylist WHERE code = %1").arg(code)).toString();
    };
    pay = OpenFromMenu<frmPay>(main, kw::pay::install, QStringLiteral("mnuPays_Count"));
    ASSERT_NE(pay, nullptr);
    HCDate* box = pay->hPayDate;
    const QString message = QStringLiteral("존재하지 않는 날짜입니다.");
    const struct {
        const char* what;
        QStringList keys;   // typed at once after the key that answers the message
        bool messageAgain;  // F2 brings the message again, which Enter answers before a second F2
        const char* before;   // the pay date stored and shown before
        const char* stored;
    } cases[] = {
        {"the right date typed", {"2", "0", "2", "4", "0", "5", "2", "5", "F2"}, false, "2024-05-31", "2024-05-25"},
        {"the box emptied", {"Delete", "F2"}, true, "2024-05-25", "2024-05-20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kwtest::ShownCount<QMessageBox> boxes;
        DesktopScript clerk;
        const QString before = QString::fromLatin1(c.before);
        ASSERT_EQ(stored(), before);
        clerk.waitFor(QStringLiteral("the pay window active with the pay date stored"),
                      [&] { return DesktopScript::keysReach(pay) && box->Text() == before; })
            .click(QStringLiteral("지급일"), [&] { return box->meDate->mapToGlobal(box->meDate->rect().center()); })
            .waitFor(QStringLiteral("the caret in 지급일"), [&] { return DesktopScript::keysReach(box->meDate); })
            .keys({QStringLiteral("Home")})
            .type(QStringLiteral("20241345"))
            .keys({QStringLiteral("Tab")})
            .waitFor(QStringLiteral("the date message"), [&] { return DesktopScript::boxSays(message); })
            .keys(QStringList{QStringLiteral("Return")} + c.keys);
        if (c.messageAgain)
            clerk.waitFor(QStringLiteral("the date message again"), [&] { return boxes.shown == 2 && DesktopScript::boxSays(message); })
                .keys({QStringLiteral("Return"), QStringLiteral("F2")});
        clerk.waitFor(QStringLiteral("the pay date stored"), [&] { return stored() != before; });
        const bool ran = clerk.run();
        EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << " box \"" << qPrintable(box->meDate->displayText()) << '"';
        EXPECT_EQ(stored().toStdString(), c.stored);
        EXPECT_EQ(boxes.shown, c.messageAgain ? 2 : 1);
    }
}
