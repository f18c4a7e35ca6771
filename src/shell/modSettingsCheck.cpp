#include "shell/modSettingsCheck.h"
#include "core/modGlobal.h"
#include "platform/msg/MsgBox.h"
#include "platform/os/AtomicFile.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFailure.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QSet<QString> g_reported;   // files already reported in this run

QString readMessage(const QString& file, const QString& reason)
{
    return QStringLiteral("설정 파일을 읽을 수 없어 기본 설정을 사용합니다.") + QStringLiteral("\r\n") +
           QStringLiteral("파일이 손상되었거나 읽기 권한이 없을 수 있습니다.") + QStringLiteral("\r\n\r\n") + kw::ui::nameInText(file) +
           (reason.isEmpty() ? QString() : QStringLiteral("\r\n(") + reason + u')');
}

QString writeMessage(const QString& file, const QString& reason)
{
    return QStringLiteral("설정을 저장할 수 없습니다. 이번 실행에서 바꾼 설정은 다음 실행 때 남아 있지 않습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("설정 폴더의 쓰기 권한과 빈 공간을 확인하세요.") + QStringLiteral("\r\n\r\n") + kw::ui::nameInText(file) +
           (reason.isEmpty() ? QString() : QStringLiteral("\r\n(") + reason + u')');
}

void report(const QString& file, const QString& text)
{
    if (g_reported.contains(file)) return;
    g_reported.insert(file);
    kw::ui::msgBox(text, kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
}

// Whether a file (or, while it does not exist, its folder or the nearest folder above) can be
// written; a link is judged by the file it leads to.
bool writable(const QString& file)
{
    QFileInfo info(kw::os::fileAtEndOfLinks(file));
    if (info.exists()) return info.isFile() && info.isWritable();
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder)) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) return false;
        folder = up;
    }
    const QFileInfo f(folder);
    return f.isDir() && f.isWritable();
}
} // namespace

void InstallSettingsReport()
{
    g_reported.clear();
    kw::settings::setSettingsFailureHandler([](const kw::settings::SettingsFailure& f) {
        report(f.file, f.writing ? writeMessage(f.file, f.reason) : readMessage(f.file, f.reason));
    });
}

bool CheckSettingsFiles()
{
    QStringList unreadable, unwritable;
    // Read without the handler: this check says it in one message of its own.
    kw::settings::setSettingsFailureHandler({});
    const QString common = QStringLiteral("키웬공통");
    for (const QString& app : {g_sAppTitle, common}) {
        const QString file = kw::settings::RegistryFile(app);
        QString reason;
        const bool readable = kw::settings::RegistryReadable(app, &reason);
        // Until the data-access check has passed, the check program stores its result in the common
        // file, and a file it can't write ends the start with its own box naming the file.
        const bool checkSaysIt = app == common && kw::settings::GetSetting(common, QStringLiteral("MDAC_Check"),
                                                                           QStringLiteral("CHECK_VALUE")) != QStringLiteral("YES");
        if (!readable) unreadable << file + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')');
        else if (!checkSaysIt && !writable(file)) unwritable << file;
    }
    InstallSettingsReport();
    if (!unreadable.isEmpty()) {
        kw::ui::msgBox(QStringLiteral("설정 파일을 읽을 수 없어 프로그램을 시작할 수 없습니다.") + QStringLiteral("\r\n") +
                           QStringLiteral("파일이 손상되었거나 읽기 권한이 없을 수 있습니다. 설정과 데이터는 바뀌지 않았습니다.") +
                           QStringLiteral("\r\n\r\n") + unreadable.join(QStringLiteral("\r\n")),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
        return false;
    }
    if (!unwritable.isEmpty()) {
        kw::ui::msgBox(writeMessage(unwritable.join(QStringLiteral("\r\n")), QString()), kw::ui::Buttons::OK,
                       kw::ui::Icon::Exclamation, g_sAppTitle);
        for (const QString& f : unwritable) g_reported.insert(f);
    }
    return true;
}
