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

// The name a copy has while it is being written.
const QString kPartialSuffix = QStringLiteral(".partial");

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
    const bool targetThere = QFileInfo::exists(target);
    if (targetThere) {
        SetErr(75, QStringLiteral("Path/File access error"));
        ShowProcError(QStringLiteral("AutoCopyOldVerDB"), QStringLiteral("modBackUp"));
    }
    QFile::setPermissions(oldDb, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The copy is written under a name of its own and gets the stamp's name only when it is whole,
    // so a copy cut off half-way (the program killed, the machine off) never looks like a good one.
    // Such a leftover of an earlier run is removed here.
    for (const QString& name : QDir(oldDb).entryList({QStringLiteral("*") + kPartialSuffix}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(QDir(oldDb).filePath(name)).removeRecursively();
    const QString partial = target + kPartialSuffix;
    const bool made = QDir().mkdir(partial);
    if (made) QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const auto cancelled = [&] {
        QDir(partial).removeRecursively();
        kw::ui::msgBox(QStringLiteral("이전버전DB백업이 취소 되었습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None,
                       g_sAppTitle);
        return false;
    };
    if (!made || !ShellFileCopy(kw::os::nativePath(dbFolder), partial, nullptr, false)) {
        if (!made) {
            SetErr(75, QStringLiteral("Path/File access error"));
            ShowProcError(QStringLiteral("AutoCopyOldVerDB"), QStringLiteral("modBackUp"));
        }
        return cancelled();
    }
    RestrictToOwner(partial);

    // Whole: the copy takes the stamp's name. Where the stamp folder was there already (reported
    // above), the copied folder moves into it.
    bool named = false;
    if (!targetThere) {
        named = QDir().rename(partial, target);
    } else {
        const QString copied = QFileInfo(kw::os::nativePath(dbFolder)).fileName();
        named = !QFileInfo::exists(QDir(target).filePath(copied)) &&
                QDir().rename(QDir(partial).filePath(copied), QDir(target).filePath(copied));
        QDir(partial).removeRecursively();
    }
    if (!named) {
        SetErr(75, QStringLiteral("Path/File access error"));
        ShowProcError(QStringLiteral("AutoCopyOldVerDB"), QStringLiteral("modBackUp"));
        return cancelled();
    }
    return true;
}
