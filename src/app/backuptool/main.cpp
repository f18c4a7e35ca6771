// 데이터압축: the backup program the payroll program hands its backups to. Without an argument it
// packs the data folder into a dated archive in <home>/백업; "SERVERUP" and "AS" do the same (the
// A/S archive is named for the support request); "UNZIP" restores an archive the user picks. The
// data folder is the one the payroll program wrote under "Backup"/"DB경로"/"경로", else the DBS
// folder beside this program. The payroll program has ended before this program works.
#include "core/modGlobal.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "shell/modDataArchive.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

QString dataFolder()
{
    QString path = kw::settings::GetSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"));
    path = kw::os::nativePath(path.trimmed());
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
    if (path.isEmpty() || !QDir(path).exists()) path = kw::os::defaultDataFolder();
    return path;
}

kw::backup::Progress progressOf(QProgressDialog& dialog)
{
    return [&dialog](int done, int total) {
        dialog.setMaximum(total);
        dialog.setValue(done);
        QApplication::processEvents();
        return !dialog.wasCanceled();
    };
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    kw::ui::installQtKoreanTexts();
    kw::ui::installUiFont();
    const QString title = QStringLiteral("데이터압축");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]).trimmed().toUpper() : QString();
    const QString data = dataFolder();
    const QString target = kw::os::programDrive() + QStringLiteral("/백업");

    QProgressDialog progress(mode == QLatin1String("UNZIP") ? QStringLiteral("데이터를 복구하는 중입니다...") : QStringLiteral("데이터를 백업하는 중입니다..."),
                             QStringLiteral("취소"), 0, 1);
    progress.setWindowTitle(title);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);

    if (mode == QLatin1String("UNZIP")) {
        const QString archive = QFileDialog::getOpenFileName(nullptr, QStringLiteral("복구할 백업 파일을 선택하세요"), target,
                                                             QStringLiteral("백업 파일 (*.zip)"));
        if (archive.isEmpty()) return 0;
        if (QMessageBox::question(nullptr, title,
                                  QStringLiteral("현재 데이터를 선택한 백업 파일의 내용으로 바꿉니다.\n데이터 폴더: ") + data +
                                      QStringLiteral("\n\n계속하시겠습니까?")) != QMessageBox::Yes)
            return 0;
        progress.show();
        const kw::backup::ArchiveResult r = kw::backup::RestoreDataFolder(archive, data, progressOf(progress));
        progress.close();
        if (r.ok) QMessageBox::information(nullptr, title, QStringLiteral("복구가 완료되었습니다.\n프로그램을 다시 시작하세요."));
        else if (!r.cancelled) QMessageBox::warning(nullptr, title, QStringLiteral("복구하지 못했습니다. 현재 데이터는 그대로입니다.\n\n") + r.error);
        return r.ok ? 0 : 1;
    }

    const QString stamp = kw::os::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString prefix = mode == QLatin1String("AS") ? QStringLiteral("AS_") : QString();
    progress.show();
    const kw::backup::ArchiveResult r = kw::backup::BackupDataFolder(data, target, stamp, prefix, progressOf(progress));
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
