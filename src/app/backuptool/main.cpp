// 데이터압축: the backup program the payroll program hands its backups to. Without an argument it
// packs the data folder into a dated archive in <home>/백업; "SERVERUP" and "AS" do the same (the
// A/S archive is named for the support request); "UNZIP" restores an archive the user picks. The
// data folder is the one the payroll program wrote under "Backup"/"DB경로"/"경로", else the DBS
// folder beside this program. The payroll program has ended before this program works.
// Before anything else a restore that was cut off (the machine off, this program killed) is finished
// or undone, and the user is told which; every file this program writes is for its owner only.
#include "core/modGlobal.h"
#include "core/ui/GuardedApplication.h"
#include "platform/os/Clock.h"
#include "platform/os/LockFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "shell/ArchiveProgressBox.h"
#include "shell/modDataArchive.h"
#include "shell/modMain.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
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

// The entries of an archive a restore left out, for its closing box: how many, and the first few.
QString leftOutText(const QStringList& leftOut)
{
    constexpr int kNamed = 5;
    QString named = leftOut.mid(0, kNamed).join(QStringLiteral(", "));
    if (leftOut.size() > kNamed) named += QStringLiteral(" 외 %L1개").arg(leftOut.size() - kNamed);
    return QStringLiteral("백업 파일에 들어 있던 파일 중 급여관리 프로그램의 파일이 아닌 %L1개는 복구하지 않았습니다.\n").arg(leftOut.size()) + named;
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
    const QString title = QStringLiteral("데이터압축");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]).trimmed().toUpper() : QString();
    const QString data = dataFolder();
    const QString target = kw::os::programDrive() + QStringLiteral("/백업");

    const kw::backup::RecoveryResult recovered = RecoverDataFolderShown(data, title);
    switch (recovered.what) {
    case kw::backup::Recovery::Nothing: break;
    case kw::backup::Recovery::Finished:
    case kw::backup::Recovery::Undone:
    case kw::backup::Recovery::Cleared: QMessageBox::information(nullptr, title, recovered.message()); break;
    case kw::backup::Recovery::Busy:
    case kw::backup::Recovery::Failed: QMessageBox::warning(nullptr, title, recovered.message()); return 1;
    }

    // The progress window is made only when the work starts: made earlier, it shows itself after
    // its minimum duration over the file dialog and the question, and, modal, blocks both.
    ArchiveProgressBox progress(title,
                                mode == QLatin1String("UNZIP") ? QStringLiteral("데이터를 복구하는 중입니다...")
                                                               : QStringLiteral("데이터를 백업하는 중입니다..."),
                                true);

    if (mode == QLatin1String("UNZIP")) {
        const QString archive = QFileDialog::getOpenFileName(nullptr, QStringLiteral("복구할 백업 파일을 선택하세요"), target,
                                                             QStringLiteral("백업 파일 (*.zip)"));
        if (archive.isEmpty()) return 0;
        if (QMessageBox::question(nullptr, title,
                                  QStringLiteral("현재 데이터를 선택한 백업 파일의 내용으로 바꿉니다.\n데이터 폴더: ") + data +
                                      QStringLiteral("\n\n계속하시겠습니까?")) != QMessageBox::Yes)
            return 0;
        progress.show();
        // The payroll program was told to end when it started this program; the restore waits for
        // it to be gone (its open database could still write beside the new one), and holds its
        // second-copy lock so that it does not start again before the restore has finished.
        const kw::backup::RestoreOptions options;
        QDir().mkpath(kw::settings::registryFolder());
        kw::os::LockFile program(InstanceLockPath());
        if (!program.tryLock(options.busyTimeoutMs) && program.error() == kw::os::LockFile::Error::Held) {
            progress.close();
            QMessageBox::warning(nullptr, title,
                                 QStringLiteral("급여관리 프로그램이 아직 실행 중이라 복구할 수 없습니다.\n") +
                                     QStringLiteral("프로그램을 종료한 뒤 다시 복구하세요. 현재 데이터는 그대로입니다."));
            return 1;
        }
        if (program.error() == kw::os::LockFile::Error::NotAFile) {
            progress.close();
            QMessageBox::warning(nullptr, title,
                                 QStringLiteral("급여관리 프로그램의 실행 표시 파일 자리에 ") + kw::os::fileKindSubject(program.foundType()) +
                                     QStringLiteral(" 있어 복구할 수 없습니다. 현재 데이터는 그대로입니다.\n") +
                                     QStringLiteral("그것을 지우거나 옮긴 뒤 다시 복구하세요.\n\n") + program.path());
            return 1;
        }
        const kw::backup::ArchiveResult r = kw::backup::RestoreDataFolder(archive, data, progress.progress(), options);
        progress.close();
        if (r.ok) {
            QString text = QStringLiteral("복구가 완료되었습니다.\n프로그램을 다시 시작하세요.");
            if (!r.leftOut.isEmpty()) text += QStringLiteral("\n\n") + leftOutText(r.leftOut);
            for (const QString& kept : r.kept)
                text += QStringLiteral("\n\n") + kept +
                        QStringLiteral("(간이세액표)은 지금 것이 백업 파일의 것보다 새 버전이라 그대로 두었습니다.");
            QMessageBox::information(nullptr, title, text);
        }
        else if (!r.cancelled)
            QMessageBox::warning(nullptr, title,
                                 (r.folderUntouched ? QStringLiteral("복구하지 못했습니다. 현재 데이터는 그대로입니다.\n\n")
                                  : r.endPending    ? QString()
                                                    : QStringLiteral("복구하지 못했습니다.\n\n")) + r.error);
        return r.ok ? 0 : 1;
    }

    const QString stamp = kw::os::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString prefix = mode == QLatin1String("AS") ? QStringLiteral("AS_") : QString();
    progress.show();
    const kw::backup::ArchiveResult r = kw::backup::BackupDataFolder(data, target, stamp, prefix, progress.progress());
    progress.close();
    if (r.ok) {
        QString text = QStringLiteral("백업이 완료되었습니다.\n\n") + r.archive;
        if (mode == QLatin1String("SERVERUP")) text += QStringLiteral("\n\n서버 보관은 이 컴퓨터에서 지원되지 않아 백업 폴더에 보관하였습니다.");
        if (mode == QLatin1String("AS")) text += QStringLiteral("\n\nA/S 접수 시 이 파일을 보내 주세요.");
        QMessageBox::information(nullptr, title, text);
    } else if (!r.cancelled) {
        QMessageBox::warning(nullptr, title, QStringLiteral("백업하지 못했습니다.\n\n") + r.error);
    }
    return r.ok ? 0 : 1;
}
