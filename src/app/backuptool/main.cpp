// 데이터압축: the backup program the payroll program hands its backups to. Without an argument it
// packs the data folder into a dated archive in <home>/백업; "SERVERUP" and "AS" do the same (the
// A/S archive is named for the support request); "UNZIP" restores an archive the user picks. The
// data folder is the one the payroll program wrote under "Backup"/"DB경로"/"경로", else the DBS
// folder beside this program. The payroll program has ended before this program works.
// Before anything else a restore that was cut off (the machine off, this program killed) is finished
// or undone, and the user is told which; every file this program writes is for its owner only.
#include "core/modGlobal.h"
#include "core/ui/GuardedApplication.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "shell/DataArchiveTool.h"
#include "shell/modMain.h"
#include <QApplication>
#include <QDir>
#include <sys/stat.h>

namespace {

QString dataFolder()
{
    QString path = kw::settings::GetSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"));
    path = kw::os::nativePath(path.trimmed());
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
    if (path.isEmpty() || !QDir(path).exists()) path = kw::os::defaultDataFolder();
    return path;
}
} // namespace

int main(int argc, char** argv)
{
    // Archives, snapshots and restore copies hold resident numbers: nobody else may read them.
    ::umask(0077);
    // A fault that leaves an event handler shows its box instead of ending the program.
    kw::ui::GuardedApplication app(argc, argv);
    app.setApplicationName(BackupToolName());
    kw::ui::installMessageBoxes();
    kw::ui::installFontSubstitutes();
    kw::ui::installQtKoreanTexts();
    kw::ui::installUiFont();
    kw::ui::installAltKeysTypeNothing();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]).trimmed().toUpper() : QString();
    return kw::backup::RunDataArchiveTool(mode, dataFolder());
}
