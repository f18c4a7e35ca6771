// Draws the shell's tool windows into PNG files for people to look at, in the folder KW_SHOT_DIR
// names; under Xvfb:
//   KW_SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/shell_tools_shots
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "shell/FrmTool_ClearAll.h"
#include "shell/FrmTool_NTSetup.h"
#include "shell/FrmTool_UsbSetup.h"
#include "shell/ArchiveProgressBox.h"
#include "shell/frmAnswer.h"
#include "shell/frmKiwen119.h"
#include "shell/frmMsgBackUp.h"
#include "shell/frmOption.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Fonts.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
void shoot(QWidget* w, const QString& path)
{
    w->show();
    w->activateWindow();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QRect r = w->frameGeometry();
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    if (shot.isNull() || shot.toImage().allGray()) shot = w->grab();
    shot.save(path);
    w->hide();
}
} // namespace

TEST(Shots, ShellToolWindows)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KW_SHOT_DIR not set";
    TestEnv env(true);
    kw::ui::installFontSubstitutes();
    {
        // The mail page with the office's own server (and, without a keyring, the line saying where
        // the password is kept).
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("SMTP_TYPE"), QStringLiteral("1"));
        frmOption w;
        for (int page = 0; page < 4; ++page) {
            w.stOptions->setCurrentIndex(page);
            shoot(&w, dir + QStringLiteral("/frmOption_%1.png").arg(page));
        }
    }
    { FrmTool_ClearAll w; shoot(&w, dir + "/FrmTool_ClearAll.png"); }
    { frmMsgBackUp w; shoot(&w, dir + "/frmMsgBackUp.png"); }
    { FrmTool_UsbSetup w; shoot(&w, dir + "/FrmTool_UsbSetup.png"); }
    {
        FrmTool_NTSetup w;
        w.chkAdven->setChecked(true);
        shoot(&w, dir + "/FrmTool_NTSetup.png");
    }
    { auto* w = new frmKiwen119; shoot(w, dir + "/frmKiwen119.png"); delete w; }
    {
        frmAnswer w;
        w.txtAnswer->setPlainText(QString::fromUtf8("도움말 내용\n둘째 줄"));
        shoot(&w, dir + "/frmAnswer.png");
    }
    // The backup program's restore at 40 %, and a start finishing a restore that was cut off.
    for (const bool restore : {true, false}) {
        ArchiveProgressBox box(QString::fromUtf8(restore ? "데이터압축" : "KW급여관리"),
                               restore ? QString::fromUtf8("데이터를 복구하는 중입니다...") : RecoveryBoxLabel(env.dataFolder()), restore);
        box.progress()(40, 100);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("prgArchive")) shoot(w, dir + (restore ? "/prgArchive_restore.png" : "/prgArchive_finish.png"));
    }
}
