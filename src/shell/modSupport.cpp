/*
 * Hands work over to the maker's support services. It builds the maker's web address from
 * config.ini, opens pages under it and writes the settings the help-desk tool reads. It also
 * starts that tool and prepares and starts the reinstall manager. Addresses flow from
 * MakerWebAddress (cleaned and checked) to MakerWebHost (scheme added) to OpenMakerPage, which
 * GoSupportURL uses. GoReInst checks for its two files first and asks for confirmation outside the
 * installed folder. It then copies the files to KWSoft on the program drive, writes the Config
 * settings and starts the copied manager, so every step runs in order before the start.
 */
#include "shell/modSupport.h"
#include "platform/msg/MsgBox.h"
#include "core/modGlobal.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/modMsgBox.h"
#include "platform/os/Launcher.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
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
    // Any whitespace or control character anywhere rejects the whole address, so "exa mple.com"
    // gives an empty result.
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
    // The path is appended as given, so it must start with "/" to form a valid address.
    if (!kw::os::openDocument(host + path).started) {
        ShowWarning(QStringLiteral("웹 브라우저를 실행할 수 없습니다.") + QStringLiteral("\r\n") + kw::ui::nameInText(host + path), g_sAppTitle);
        return false;
    }
    return true;
}

void GoSupportURL()
{
    // The address is checked before the question, so the user is never asked about something that
    // cannot run.
    if (MakerWebHost().isEmpty()) {
        ShowNoSupportAddress();
        return;
    }
    if (AskYesNo(QStringLiteral("원격지원서비스를 실행하시겠습니까?"), g_sAppTitle) != kw::ui::vbYes) return;
    // The window goes down only once the page is on its way: otherwise the program would seem to vanish.
    if (!OpenMakerPage(QStringLiteral("/support.php"))) return;
    // Without a main window, nothing is minimised.
    if (QWidget* main = kw::ui::MainWindow()) main->showMinimized();
}

void SaveHelpDeskInfo(const QString& program, const QString& regiProgram, const QString& setupFile,
                      const QString& dbPath, const QString& dbTable, const QString& dbFolder, const QString& dbName)
{
    const QString app = QStringLiteral("RuvodiZured"), section = QStringLiteral("ASKey");
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The program's name is its file name without the part after the first dot, so "a.b.exe" gives
    // "a".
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
    // The tool runs with the program folder as its working directory.
    kw::os::startDetached(tool, {}, kw::os::programFolder());
}

namespace {
QString& installedFolderOverride()
{
    // Empty until SetInstalledProgramFolder sets it.
    static QString folder;
    return folder;
}

QString installedProgramFolder()
{
    const QString& o = installedFolderOverride();
    // An empty override means the folder fixed when the program was built.
    return o.isEmpty() ? QStringLiteral(KW_INSTALLED_PROGRAM_FOLDER) : o;
}

bool sameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    // A folder that does not exist has an empty canonical path. It therefore never matches
    // anything, not even another missing folder, so the question is asked.
    return !ca.isEmpty() && ca == cb;
}

// A file step of the reinstall that failed: the box names it and the work goes on.
void reportReInstError(const QString& description)
{
    // Sets error 75 and shows it as a procedure error. The caller then continues with the next
    // step.
    SetErr(75, description);
    ShowProcError(QStringLiteral("GoReInst"), QStringLiteral("modReInst"));
}

// Copies the file into the folder, replacing an older copy; the copy keeps the file's permissions.
void copyReplacing(const QString& file, const QString& folder)
{
    const QString target = kw::os::joinPath(folder, QFileInfo(file).fileName());
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        reportReInstError(QStringLiteral("Path/File access error: ") + target);
        return;
    }
    if (!QFile::copy(file, target)) reportReInstError(QStringLiteral("Path/File access error: ") + target);
}
} // namespace

void SetInstalledProgramFolder(const QString& folder) { installedFolderOverride() = folder; }

bool GoReInst(const QString& dbFolder, const QString& setupFile)
{
    const QString program = kw::os::programFolder();
    const QString manager = kw::os::joinPath(program, QStringLiteral("RuVodiZured"));
    const QString library = kw::os::joinPath(program, QStringLiteral("libmySQL.so"));
    // Both files are checked before any question or copy, so a missing file leaves everything
    // unchanged.
    if (!QFileInfo(manager).isFile()) {
        kw::ui::msgBox(QStringLiteral("재설치관리자(RuVodiZured.exe)를 찾을 수 없습니다."), kw::ui::Buttons::OK,
                       kw::ui::Icon::None, g_sAppTitle);
        return false;
    }
    if (!QFileInfo(library).isFile()) {
        kw::ui::msgBox(QStringLiteral("DB라이브러리(libmySQL.dll)를 찾을 수 없습니다."), kw::ui::Buttons::OK,
                       kw::ui::Icon::None, g_sAppTitle);
        return false;
    }
    // The installed program folder needs no question; a program run from a build tree or a copy
    // would lose its files (sources beside it included) without one.
    if (!sameFolder(program, installedProgramFolder())) {
        const QString nl = QStringLiteral("\r\n");
        const QString question = QStringLiteral("정말 재설치 하시겠습니까?") + nl + QStringLiteral("[") + kw::ui::nameInText(program) +
                                 QStringLiteral("]경로내 모든 파일 삭제됨(DB제외)") + nl + nl +
                                 QStringLiteral("※ 개발자는 소스삭제 주의요함");
        // Any answer other than yes stops here, before anything is copied or written.
        if (AskYesNo(question, g_sAppTitle, false) != kw::ui::vbYes) return false;
    }
    const QString kwsoft = kw::os::joinPath(kw::os::programDrive(), QStringLiteral("KWSoft"));
    // A folder that cannot be created is reported, but the steps go on. The copies that follow
    // then report their own failures.
    if (!QDir().mkpath(kwsoft)) reportReInstError(QStringLiteral("Path/File access error: ") + kw::ui::nameInText(kwsoft));
    // The manager is copied out so the running manager sits outside the program folder whose files
    // it deletes.
    copyReplacing(manager, kwsoft);
    copyReplacing(library, kwsoft);
    const QString app = QStringLiteral("RuVodiZured"), section = QStringLiteral("Config");
    // The settings are written before the manager starts, so it can read them as soon as it runs.
    kw::settings::SaveSetting(app, section, QStringLiteral("FileURL"), setupFile);
    kw::settings::SaveSetting(app, section, QStringLiteral("DestAppPath"), program);
    kw::settings::SaveSetting(app, section, QStringLiteral("DBFoldName"), dbFolder);
    QThread::msleep(1000);   // the copies settle before the manager starts
    const QString copy = kw::os::joinPath(kwsoft, QStringLiteral("RuVodiZured"));
    // Starts the copy in KWSoft, not the file in the program folder, with KWSoft as the working
    // directory.
    if (!kw::os::startDetached(copy, {}, kwsoft).started) {
        // The program would end with nothing to reinstall it: it stays open instead.
        kw::ui::msgBox(QStringLiteral("재설치관리자(RuVodiZured.exe)를 실행할 수 없습니다.") + QStringLiteral("\r\n") + kw::ui::nameInText(copy),
                       kw::ui::Buttons::OK, kw::ui::Icon::None, g_sAppTitle);
        return false;
    }
    return true;
}
