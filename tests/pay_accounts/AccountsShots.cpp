// Renders the register, the editor and the income-tax table to PNG files for people to look at.
// Writes into the folder KW_SHOT_DIR names; under Xvfb:
//   KW_SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/pay_accounts_shots
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "pay/ui/frmTaxInCome.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/Fonts.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
// Shows the window, pumps events in 50 ms slices for 400 ms so layout and painting finish, then
// grabs its frame, title bar included, from the screen. If the screen grab is null or entirely
// gray, it falls back to the widget's own rendering.
void shoot(QWidget* w, const QString& path)
{
    w->show();
    w->activateWindow();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QRect r = w->frameGeometry();
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    if (shot.isNull() || shot.toImage().allGray()) shot = w->grab();
    shot.save(path);
}
} // namespace

TEST(Shots, AccountWindows)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    // Without a target folder there is nowhere to write, so the test is skipped rather than
    // failed.
    if (dir.isEmpty()) GTEST_SKIP() << "KW_SHOT_DIR not set";
    TestEnv env(true);
    // Font substitutes go in before any window is built, so the Korean text renders in the shots.
    kw::ui::installFontSubstitutes();
    Seed::allowance(QString::fromUtf8("식대"), 1, QString::fromUtf8("비과세(4대보험,갑근세 미적용)"));
    Seed::allowance(QString::fromUtf8("직책수당"), 0, QString::fromUtf8("팀장 이상"));
    Seed::deduction(QString::fromUtf8("가불금"));

    frmGejung g;
    g.optGejung[2]->setChecked(true);
    g.Refresh_Sheet(QString());
    shoot(&g, dir + "/frmGejung.png");
    g.hide();

    frmGejung_sub add;
    add.SelectSection(0);
    // Mode 1 with the register as host opens the editor for a new account.
    add.SetFormMode(1, &g, QString());
    add.htField[0]->setText(QString::fromUtf8("야근식대"));
    add.hcmbFree->setListIndex(1);
    shoot(&add, dir + "/frmGejung_sub_add.png");
    add.hide();

    frmGejung_sub edit;
    // Mode 2 with code 2 opens an existing account, 국민연금, for change.
    edit.SetFormMode(2, &g, QStringLiteral("2"));
    shoot(&edit, dir + "/frmGejung_sub_pension.png");
    edit.hide();

    auto* tax = new frmTaxInCome;
    shoot(tax, dir + "/frmTaxInCome.png");
    delete tax;
}
