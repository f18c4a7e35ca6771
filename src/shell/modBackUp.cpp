#include "shell/modBackUp.h"

#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "shell/modSHFileOP.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Creates a folder; a folder that cannot be made (or, with mustBeNew, one that is there already)
// is reported with the procedure's error box and the work goes on.
void MakeFolder(const QString& path, bool mustBeNew)
{
    const bool exists = QFileInfo(path).isDir();
    if (exists && !mustBeNew) return;
    if (!exists && QDir().mkdir(path)) return;
    SetErr(75, QStringLiteral("Path/File access error"));
    ShowProcError(QStringLiteral("AutoCopyOldVerDB"), QStringLiteral("modBackUp"));
}

} // namespace

bool AutoCopyOldVerDB(QString& dbFolder)
{
    // The copies live on the program drive, whatever drive the data folder is on.
    const QString kwsoft = kw::os::joinPath(kw::os::programDrive(), QStringLiteral("KWSoft"));
    const QString oldDb = kw::os::joinPath(kwsoft, QStringLiteral("OldDB"));
    MakeFolder(kwsoft, false);
    MakeFolder(oldDb, false);
    const QString target = kw::os::joinPath(oldDb, kw::os::now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    MakeFolder(target, true);

    if (!ShellFileCopy(kw::os::nativePath(dbFolder), target, nullptr, false)) {
        kw::ui::msgBox(QStringLiteral("이전버전DB백업이 취소 되었습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None,
                       g_sAppTitle);
        return false;
    }
    return true;
}
