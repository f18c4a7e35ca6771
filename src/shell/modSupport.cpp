#include "shell/modSupport.h"
#include "core/modGlobal.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/modMsgBox.h"
#include "platform/os/Launcher.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>


QString MakerWebAddress()
{
    QString host = kw::settings::IniRead(kw::os::programDataFolder() + QStringLiteral("/config.ini"), QStringLiteral("web"),
                                         QStringLiteral("host"))
                       .trimmed();
    const qsizetype scheme = host.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        const QString name = host.left(scheme).toLower();
        // Only web pages are opened from this address: another scheme (file:, a program's own) is no address.
        if (name != QLatin1String("http") && name != QLatin1String("https")) return {};
    }
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    if (host.isEmpty() || (scheme >= 0 && host.size() <= scheme + 3)) return {};
    for (const QChar c : host)
        if (c.isSpace() || c.category() == QChar::Other_Control) return {};
    return host;
}

QString MakerWebHost()
{
    const QString host = MakerWebAddress();
    if (host.isEmpty() || host.contains(QStringLiteral("://"))) return host;
    return QStringLiteral("https://") + host;
}

void ShowNoSupportAddress()
{
    ShowInfo(QStringLiteral("원격지원 주소가 설정되어 있지 않습니다.") + QStringLiteral("\r\n") +
                 QStringLiteral("config.ini 파일의 [web] 항목에 host 주소를 입력하세요."),
             g_sAppTitle);
}

bool OpenMakerPage(const QString& path)
{
    const QString host = MakerWebHost();
    if (host.isEmpty()) {
        ShowNoSupportAddress();
        return false;
    }
    if (!kw::os::openDocument(host + path).started) {
        ShowWarning(QStringLiteral("웹 브라우저를 실행할 수 없습니다.") + QStringLiteral("\r\n") + host + path, g_sAppTitle);
        return false;
    }
    return true;
}

void GoSupportURL()
{
    if (MakerWebHost().isEmpty()) {
        ShowNoSupportAddress();
        return;
    }
    if (AskYesNo(QStringLiteral("원격지원서비스를 실행하시겠습니까?"), g_sAppTitle) != kw::ui::vbYes) return;
    // The window goes down only once the page is on its way: otherwise the program would seem to vanish.
    if (!OpenMakerPage(QStringLiteral("/support.php"))) return;
    if (QWidget* main = kw::ui::MainWindow()) main->showMinimized();
}

void SaveHelpDeskInfo(const QString& program, const QString& regiProgram, const QString& setupFile,
                      const QString& dbPath, const QString& dbTable, const QString& dbFolder, const QString& dbName)
{
    const QString app = QStringLiteral("RuvodiZured"), section = QStringLiteral("ASKey");
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QPair<const char*, QString> values[] = {{"Exefile", exe},       {"SetupFile", setupFile},
                                                  {"DBPath", dbPath},     {"Program", program},
                                                  {"RegiProgram", regiProgram}, {"DBTable", dbTable},
                                                  {"DBFold", dbFolder},   {"DBName", dbName}};
    for (const auto& [key, value] : values) kw::settings::SaveSetting(app, section, QString::fromLatin1(key), value);
}

void RunHelpDesk()
{
    const QString tool = kw::os::programFolder() + QStringLiteral("/헬프데스크");
    if (!QFileInfo(tool).isFile()) {
        kw::ui::msgBox(QStringLiteral("헬프데스크(헬프데스크.exe)를 찾을 수 없습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None, g_sAppTitle);
        return;
    }
    kw::os::startDetached(tool, {}, kw::os::programFolder());
}

bool GoReInst(const QString& dbFolder, const QString& setupFile)
{
    // The reinstall manager deletes the program folder's files and installs the setup anew; on this
    // system the program is installed by the system's package tools, so nothing is deleted here.
    Q_UNUSED(dbFolder);
    Q_UNUSED(setupFile);
    kw::ui::msgBox(QStringLiteral("이 컴퓨터에서는 프로그램이 시스템의 설치 도구로 설치되어 재설치관리자를 사용하지 않습니다.") +
                       QStringLiteral("\r\n") + QStringLiteral("최신 버전은 시스템의 업데이트로 설치하세요. 아무 파일도 삭제하지 않았습니다."),
                   kw::ui::Buttons::OK, kw::ui::Icon::Information, g_sAppTitle);
    return false;
}
