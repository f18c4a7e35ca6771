// Renders the address search window (with results, and with the download panel open) to PNG
// files for people to look at. Run under Xvfb:
//   xvfb-run -s "-screen 0 1024x900x24" zipcode_shots <folder>
#include "AddressFixture.h"
#include "controls/address/frmZipcode.h"
#include "core/modGlobal.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {
// Lets queued events run for about 300 ms, in slices of at most 50 ms, so the window is laid out
// and painted before the picture is taken.
void shoot(QWidget* w, const QString& path)
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Grabs the screen area under the window's frame, title bar included; when that grab is null
    // or all gray, the widget's own rendering is used instead, without the frame.
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, w->frameGeometry().x(), w->frameGeometry().y(),
                                                                w->frameGeometry().width(), w->frameGeometry().height());
    if (shot.isNull() || shot.toImage().allGray()) shot = w->grab();
    shot.save(path);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // The program folder with its DBS subfolder and the registry folder both sit in this temporary
    // folder, so the region files and settings written here go away when dir is destroyed.
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/program/DBS");
    kw::os::setProgramFolder(dir.path() + "/program");
    kw::settings::setRegistryFolder(dir.path() + "/registry");
    g_sAppTitle = QString::fromUtf8(kAppTitleUtf8);
    // Message boxes get No from this handler until it is replaced further down.
    kw::ui::setMsgBoxHandler([](const kw::ui::MsgBoxRequest&) { return int(kw::ui::vbNo); });
    // Made-up region files are written only for positions 0 and 3 of RegionTags, so every other
    // region stays without a file.
    for (int region : {0, 3})
        WriteRegionDb(dir.path() + "/program/DBS/" + RegionTags().at(region) + ".mdb", MadeUpRows(region));
    // The stored region choice and tab are read when the window is built, picking position 1 of
    // the region list and tab 1.
    kw::settings::SaveSetting(g_sAppTitle, "우편번호", "시도선택", "1");
    kw::settings::SaveSetting(g_sAppTitle, "우편번호", "TAB", "1");

    frmZipcode w;
    // A preset word is searched at once on the stored tab, so the first shot already lists
    // results.
    w.initForm("가온로");
    w.show();
    w.activateWindow();
    shoot(&w, out + "/frmZipcode_road.png");

    w.SSTab1->setCurrentIndex(0);
    w.txtDong->setText("한빛");
    w.txtJibunNo->setText("103");
    w.btnQuery_Click(0);
    shoot(&w, out + "/frmZipcode_parcel.png");

    // From here on message boxes get Yes, so any question asked while the download panel opens
    // goes ahead.
    kw::ui::setMsgBoxHandler([](const kw::ui::MsgBoxRequest&) { return int(kw::ui::vbYes); });
    w.btnDBUpdate_Click();
    w.chkAreaDB[4]->setChecked(true);
    shoot(&w, out + "/frmZipcode_download.png");
    // The download message panel is shown by hand to picture the downloading state without any
    // download.
    w.sspDownloadMessage->show();
    w.sspDownloadMessage->raise();
    shoot(&w, out + "/frmZipcode_downloading.png");
    // The handler is cleared before exit, so no later message box reaches it.
    kw::ui::setMsgBoxHandler({});
    return 0;
}
