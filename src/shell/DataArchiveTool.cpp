/*
 * Runs the backup program's one job for a mode and returns its exit code: 0 on success or when the
 * clerk stops at the file dialog or the question, 1 on a warning, a failure or a cancelled run.
 * First, a data folder left by an interrupted restore is settled through RecoverDataFolderShown;
 * only its Busy and Failed outcomes stop the run. Mode "UNZIP" restores a picked archive while
 * holding the payroll program's instance lock. Every other mode packs the data folder into the
 * backup folder. Each run ends with one box that reports the result.
 */
#include "shell/DataArchiveTool.h"
#include "core/modMsgBox.h"
#include "platform/os/Clock.h"
#include "platform/os/LockFile.h"
#include "platform/msg/MsgBox.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/DialogService.h"
#include "shell/ArchiveProgressBox.h"
#include "shell/modDataArchive.h"
#include "shell/modMain.h"
#include <QDir>

namespace kw::backup {

// Names at most the first five entries and counts the rest. For seven entries the text gives the
// count 7, then the first five names joined by ", ", then " 외 2개". For five or fewer there is no
// tail.
QString LeftOutText(const QStringList& leftOut)
{
    constexpr int kNamed = 5;
    QStringList named;
    for (const QString& name : leftOut.mid(0, kNamed)) named << kw::ui::nameInText(name);
    QString text = named.join(QStringLiteral(", "));
    if (leftOut.size() > kNamed) text += QStringLiteral(" 외 %L1개").arg(leftOut.size() - kNamed);
    return QStringLiteral("백업 파일에 들어 있던 파일 중 급여관리 프로그램의 파일이 아닌 %L1개는 복구하지 않았습니다.\n").arg(leftOut.size()) +
           text;
}

int RunDataArchiveTool(const QString& mode, const QString& data)
{
    const QString title = QStringLiteral("데이터압축");
    // One folder serves two uses: the file dialog of a restore opens in it, and a backup writes
    // its archive into it.
    const QString target = kw::os::programDrive() + QStringLiteral("/백업");

    // A Nothing result goes straight on. Finished, Undone and Cleared are reported and the run
    // continues. Busy and Failed are reported and end the run with 1 before any dialog appears.
    const RecoveryResult recovered = RecoverDataFolderShown(data, title);
    switch (recovered.what) {
    case Recovery::Nothing: break;
    case Recovery::Finished:
    case Recovery::Undone:
    case Recovery::Cleared: ShowInfo(recovered.message(), title); break;
    case Recovery::Busy:
    case Recovery::Failed: ShowWarning(recovered.message(), title); return 1;
    }

    // The progress window is made only when the work starts: made earlier, it shows itself after
    // its minimum duration over the file dialog and the question, and, modal, blocks both.
    ArchiveProgressBox progress(title,
                                mode == QLatin1String("UNZIP") ? QStringLiteral("데이터를 복구하는 중입니다...")
                                                               : QStringLiteral("데이터를 백업하는 중입니다..."),
                                true);

    if (mode == QLatin1String("UNZIP")) {
        const QString archive = kw::ui::getOpenFileName(nullptr, QStringLiteral("복구할 백업 파일을 선택하세요"), target, QString(),
                                                        QStringLiteral("백업 파일 (*.zip)"));
        // Closing the dialog without a file is not an error: the exit code is 0 and no box is
        // shown.
        if (archive.isEmpty()) return 0;
        if (AskYesNo(QStringLiteral("현재 데이터를 선택한 백업 파일의 내용으로 바꿉니다.\n데이터 폴더: ") + kw::ui::nameInText(data) +
                         QStringLiteral("\n\n계속하시겠습니까?"),
                     title) != 6)
            return 0;
        progress.show();
        // The payroll program was told to end when it started this program; the restore waits for
        // it to be gone (its open database could still write beside the new one), and holds its
        // second-copy lock so that it does not start again before the restore has finished.
        const RestoreOptions options;
        QDir().mkpath(kw::settings::registryFolder());
        kw::os::LockFile program(InstanceLockPath());
        // tryLock waits up to the restore's busy time-out. Only a lock still held by another
        // process, or something other than a file at the lock's path, stops the restore. Any other
        // result lets it go on. The lock object stays alive until the function returns, so it
        // covers the restore and its closing box.
        if (!program.tryLock(options.busyTimeoutMs) && program.error() == kw::os::LockFile::Error::Held) {
            progress.close();
            ShowWarning(QStringLiteral("급여관리 프로그램이 아직 실행 중이라 복구할 수 없습니다.\n") +
                            QStringLiteral("프로그램을 종료한 뒤 다시 복구하세요. 현재 데이터는 그대로입니다."),
                        title);
            return 1;
        }
        if (program.error() == kw::os::LockFile::Error::NotAFile) {
            progress.close();
            ShowWarning(QStringLiteral("급여관리 프로그램의 실행 표시 파일 자리에 ") + kw::os::fileKindSubject(program.foundType()) +
                            QStringLiteral(" 있어 복구할 수 없습니다. 현재 데이터는 그대로입니다.\n") +
                            QStringLiteral("그것을 지우거나 옮긴 뒤 다시 복구하세요.\n\n") + kw::ui::nameInText(program.path()),
                        title);
            return 1;
        }
        // The progress box's reporter is passed in, so the restore updates the box that was just
        // shown.
        const ArchiveResult r = RestoreDataFolder(archive, data, progress.progress(), options);
        progress.close();
        if (r.ok) {
            QString text = QStringLiteral("복구가 완료되었습니다.\n프로그램을 다시 시작하세요.");
            if (!r.leftOut.isEmpty()) text += QStringLiteral("\n\n") + LeftOutText(r.leftOut);
            // Each table the restore kept because the present one is newer gets its own paragraph.
            for (const QString& kept : r.kept)
                text += QStringLiteral("\n\n") + kw::ui::nameInText(kept) +
                        QStringLiteral("(간이세액표)은 지금 것이 백업 파일의 것보다 새 버전이라 그대로 두었습니다.");
            ShowInfo(text, title);
        } else if (!r.cancelled) {
            // The prefix depends on the result. When the folder is untouched, the text says the
            // data is unchanged. When an end is pending, only r.error is shown. Otherwise a plain
            // failure line comes first. A cancelled restore shows no box but still returns 1.
            ShowWarning((r.folderUntouched ? QStringLiteral("복구하지 못했습니다. 현재 데이터는 그대로입니다.\n\n")
                         : r.endPending    ? QString()
                                           : QStringLiteral("복구하지 못했습니다.\n\n")) +
                            r.error,
                        title);
        }
        return r.ok ? 0 : 1;
    }

    // The stamp (year, month, day, then hour, minute, second) and the prefix "AS_" of the A/S mode
    // go into the archive's name through BackupDataFolder.
    const QString stamp = kw::os::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString prefix = mode == QLatin1String("AS") ? QStringLiteral("AS_") : QString();
    progress.show();
    const ArchiveResult r = BackupDataFolder(data, target, stamp, prefix, progress.progress());
    progress.close();
    if (r.ok) {
        QString text = QStringLiteral("백업이 완료되었습니다.\n\n") + kw::ui::nameInText(r.archive);
        // SERVERUP archives the same way as a plain backup; only this note in the closing box
        // tells the two apart.
        if (mode == QLatin1String("SERVERUP")) text += QStringLiteral("\n\n서버 보관은 이 컴퓨터에서 지원되지 않아 백업 폴더에 보관하였습니다.");
        if (mode == QLatin1String("AS")) text += QStringLiteral("\n\nA/S 접수 시 이 파일을 보내 주세요.");
        ShowInfo(text, title);
    } else if (!r.cancelled) {
        ShowWarning(QStringLiteral("백업하지 못했습니다.\n\n") + r.error, title);
    }
    return r.ok ? 0 : 1;
}

} // namespace kw::backup
