#include "shell/modBackUp.h"

#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "shell/modSHFileOP.h"

#include <QDir>
#include <QFile>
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

// Copies of the payroll data are for the user who runs the program only: folders 0700, files 0600.
void RestrictToOwner(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) return;
    if (info.isDir()) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            RestrictToOwner(QDir(path).filePath(name));
    } else {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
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
    QFile::setPermissions(oldDb, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    if (!ShellFileCopy(kw::os::nativePath(dbFolder), target, nullptr, false)) {
        kw::ui::msgBox(QStringLiteral("이전버전DB백업이 취소 되었습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None,
                       g_sAppTitle);
        return false;
    }
    RestrictToOwner(target);
    return true;
}
