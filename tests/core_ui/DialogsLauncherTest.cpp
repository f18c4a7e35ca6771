/*
 * Tests the file, picture and colour dialog helpers, popup placement and the program launcher.
 * Dialogs are answered by a scripted handler, launches by a recording handler, and one launch runs
 * a real program. Each dialog test builds a ScriptedDialogs, which is the dialog handler for as
 * long as it lives. It queues answers before each helper call and reads back the requests the
 * helpers made. The launch handler is installed and cleared by hand, before the first ASSERT, so a
 * failed check cannot leave it in place for later tests.
 */
#include "TestEnv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modSystem.h"
#include "platform/os/Launcher.h"
#include "platform/ui/DialogService.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include "QtPrint.h"
#include <gtest/gtest.h>

using namespace kw::ui;

namespace {
// Records dialog requests and answers them from a list (an empty path is a cancel).
struct ScriptedDialogs {
    QList<DialogRequest> requests;
    QList<DialogResult> answers;
    ScriptedDialogs()
    {
        // Each request is recorded and answered from the front of the queue; with nothing queued a
        // default result is returned, which the helpers treat as a cancel.
        setDialogHandler([this](const DialogRequest& r) {
            requests << r;
            return answers.isEmpty() ? DialogResult{} : answers.takeFirst();
        });
    }
    // Clearing the handler keeps one test's leftover answers from replying to dialogs in the next
    // test.
    ~ScriptedDialogs() { setDialogHandler({}); }
    void choose(const QString& path) { answers << DialogResult{true, path, {}}; }
    void cancel() { answers << DialogResult{}; }
};
} // namespace

TEST(Dialogs, OpenFileDialogStartsInTheProgramFolder)
{
    TestEnv env;
    ScriptedDialogs d;
    d.choose("/data/2024/pay.xls");
    EXPECT_EQ(ShowOpenFileDialog("", "ExcelFiles (*.xls)|*.xls", "엑셀파일 선택"), "/data/2024/pay.xls");
    d.cancel();
    EXPECT_EQ(ShowOpenFileDialog("", "ExcelFiles (*.xls)|*.xls", "엑셀파일 선택"), "");
    ASSERT_EQ(d.requests.size(), 2);
    EXPECT_EQ(d.requests[0].folder, env.programFolder());
    EXPECT_EQ(d.requests[0].title, "엑셀파일 선택");
    // The classic "description|pattern" filter reaches the request as its description part only.
    EXPECT_EQ(d.requests[0].filter, "ExcelFiles (*.xls)");
    // Semicolons between patterns become spaces, and the description/pattern pairs are joined with
    // ";;".
    EXPECT_EQ(qtFilterFromClassic("Pictures (*.bmp;*.jpg)|*.bmp;*.jpg|All|*.*"), "Pictures (*.bmp *.jpg);;All (*.*)");
}

TEST(Dialogs, PictureDialogRemembersTheFolder)
{
    TestEnv env;
    ScriptedDialogs d;
    const QString photos = env.homeFolder() + "/photos";
    QDir().mkpath(photos);
    d.choose(photos + "/a.jpg");
    EXPECT_EQ(ShowOpenPictureDialog(nullptr, "사진", "", ""), photos + "/a.jpg");
    // The first request starts in the program folder; after a file is chosen, the next request
    // starts in that file's folder.
    EXPECT_EQ(d.requests.last().folder, env.programFolder());
    EXPECT_EQ(d.requests.last().filter, "Pictures (*.bmp *.jpg *.gif)");
    d.cancel();
    EXPECT_EQ(ShowOpenPictureDialog(nullptr, "사진", "", ""), "");
    EXPECT_EQ(d.requests.last().folder, photos);
    d.cancel();
    ShowOpenPictureDialog(nullptr, "사진", "", "");
    EXPECT_EQ(d.requests.last().folder, photos);   // a cancel keeps the folder
    // Once the remembered folder is deleted, the dialog falls back to the program folder.
    QDir(photos).removeRecursively();
    d.cancel();
    ShowOpenPictureDialog(nullptr, "사진", "", "");
    EXPECT_EQ(d.requests.last().folder, env.programFolder());
}

TEST(Dialogs, ColourDialogTellsCancelFromBlack)
{
    ScriptedDialogs d;
    d.answers << DialogResult{true, {}, QColor(0, 0, 0)} << DialogResult{} << DialogResult{true, {}, QColor(1, 2, 3)};
    // The start colour 65280 reaches the dialog as (0, 255, 0). An accepted black gives 0, a
    // cancel gives -1, and (1, 2, 3) packs as 1 + 2*256 + 3*65536.
    EXPECT_EQ(ShowColorDialog(nullptr, "색", 65280), 0);
    EXPECT_EQ(d.requests.last().color, QColor(0, 255, 0));
    EXPECT_EQ(ShowColorDialog(nullptr, "색", 0), -1);
    EXPECT_EQ(ShowColorDialog(nullptr, "색", 0), 1 + 2 * 256 + 3 * 65536);
}

TEST(Dialogs, PlacePopupForm)
{
    QWidget popup;
    popup.resize(200, 100);
    PlacePopupForm(&popup, nullptr, 0, 0, 0, 500);
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    // Without an anchor the popup is centred on the primary screen and then moved 33 pixels down.
    EXPECT_EQ(popup.pos(), QPoint((s.width() - 200) / 2, (s.height() - 100) / 2 + 33));

    QWidget owner;
    owner.move(100, 100);
    owner.resize(400, 300);
    auto* anchor = new QWidget(&owner);
    anchor->setGeometry(50, 20, 100, 30);
    owner.show();
    const QPoint a = anchor->mapToGlobal(QPoint(0, 0));
    PlacePopupForm(&popup, anchor, 2, 3, 0, 0);   // centred under the anchor
    EXPECT_EQ(popup.pos(), QPoint(a.x() - 50, a.y() + 30));
    // Aligning the right edges of the 200-wide popup and the 100-wide anchor gives a.x() - 100;
    // the fifth argument 15 adds one pixel; above puts the top 100, the popup's height, over the
    // anchor.
    PlacePopupForm(&popup, anchor, 1, 4, 15, 0);  // right edges aligned, above, one pixel right
    EXPECT_EQ(popup.pos(), QPoint(a.x() - 100 + 1, a.y() - 100));
    PlacePopupForm(&popup, anchor, 9, 9, 0, 0);
    EXPECT_EQ(popup.pos(), QPoint(0, 0));
}

TEST(Launcher, ShellExecuteWaitPassesAnArgumentListAndWaits)
{
    QList<kw::os::LaunchRequest> seen;
    kw::os::setLaunchHandler([&seen](const kw::os::LaunchRequest& r) {
        seen << r;
        return kw::os::LaunchResult{true, 0, 42};
    });
    // The string is split on spaces outside quotes, so the quoted path keeps its space and the
    // shell characters arrive as plain words.
    ShellExecuteWait("/opt/kw/FirstCheck", nullptr, QString(" \"/p f/DBS/dbmain.mdb|staff\" ; rm -rf x"), "/opt/kw",
                     true, false);
    ShellExecuteWait("/opt/kw/Tool", nullptr, QStringList{"a b", "$HOME"}, "", false, true);
    kw::os::setLaunchHandler({});
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].kind, kw::os::LaunchKind::Wait);
    EXPECT_EQ(seen[0].program, "/opt/kw/FirstCheck");
    EXPECT_EQ(seen[0].arguments, QStringList({"/p f/DBS/dbmain.mdb|staff", ";", "rm", "-rf", "x"}));
    EXPECT_EQ(seen[0].workingFolder, "/opt/kw");
    // The flags (true, false) give a hidden launch and (false, true) a minimised one without
    // activation.
    EXPECT_EQ(seen[0].show, kw::os::ShowMode::Hidden);
    EXPECT_EQ(seen[1].arguments, QStringList({"a b", "$HOME"}));
    EXPECT_EQ(seen[1].show, kw::os::ShowMode::MinimizedNoActivate);
}

TEST(Launcher, RealProgramIsWaitedFor)
{
    TestEnv env;
    const QString touch = QStandardPaths::findExecutable("touch");
    ASSERT_FALSE(touch.isEmpty());
    // The space and $(x) must reach the file system literally; the file is found only if nothing
    // expanded them.
    const QString marker = env.homeFolder() + "/done $(x).txt";
    ShellExecuteWait(touch, nullptr, QStringList{marker}, env.homeFolder(), true, false);
    EXPECT_TRUE(QFile::exists(marker));   // the program has ended when the call returns

    const kw::os::LaunchResult r = kw::os::runAndWait(env.homeFolder() + "/missing-program", {});
    EXPECT_FALSE(r.started);
    // A program that cannot start reports started as false; the same path through ShellExecuteWait
    // only has to return.
    ShellExecuteWait(env.homeFolder() + "/missing-program", nullptr, QStringList{}, QString(), false, false);
}
