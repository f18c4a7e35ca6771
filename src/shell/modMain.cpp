#include "shell/modMain.h"
#include "platform/msg/MsgBox.h"
#include "shell/ShellText.h"
#include "grid/print/cFpPreview.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modOptions.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/modMsgBox.h"
#include "shell/ResumeNext.h"
#include "core/ui/modSystem.h"
#include "grid/modSpread60.h"
#include "platform/db/SqliteFiles.h"
#include "platform/netdrive/NetDrive.h"
#include "platform/os/Launcher.h"
#include "platform/os/LockFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include "shell/FrmLogin.h"
#include "shell/frmMain.h"
#include "shell/frmPWDInput.h"
#include "shell/modBackUp.h"
#include "shell/DataFolderLock.h"
#include "shell/modDataArchive.h"
#include "shell/ArchiveProgressBox.h"
#include "shell/OwnSchema.h"
#include "shell/modNTDrv.h"
#include "shell/modSettingsCheck.h"
#include "shell/modWinver.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cmath>
#include <memory>
#include <sqlite3.h>


using kw::settings::GetSetting;
using kw::settings::SaveSetting;
using kw::shell::resumeNext;

namespace {
std::unique_ptr<kw::os::LockFile> g_instanceLock;
kw::backup::DataFolderUse g_dataFolderUse;
ServerDirectory g_serverDirectory;

const QString kCommonApp = QStringLiteral("키웬공통");

using kw::shell::S;

// What the start reads of the check program's output, and how much of it the box shows: a few
// short lines fit any screen, whatever the program printed.
constexpr qint64 kFirstCheckOutputLimit = 64 * 1024;
constexpr int kFirstCheckLines = 20;
constexpr int kFirstCheckLineWidth = 100;

// The lines of the check's output as a console shows them: \r\n, \n, \v, \f, NEL and the Unicode
// line and paragraph separators end a line; a lone \r goes back to the line's start, so progress
// redrawn over itself shows its last state (in output with no other line end, a lone \r ends the
// line); other control characters show nothing.
QStringList consoleLines(const QString& output)
{
    const auto endsLine = [](char16_t u) { return u == u'\n' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029; };
    bool otherEnds = false;
    for (const QChar c : output)
        if (endsLine(c.unicode())) {
            otherEnds = true;
            break;
        }
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i <= output.size(); ++i) {
        const char16_t u = i < output.size() ? output.at(i).unicode() : u'\n';
        if (u == u'\r') {
            while (i + 1 < output.size() && output.at(i + 1) == u'\r') ++i;   // "\r\r\n" is one line end too
            if (i + 1 < output.size() && output.at(i + 1) == u'\n') continue;
            if (!otherEnds) {
                lines << line;
                line.clear();
            } else if (i + 1 < output.size() && !endsLine(output.at(i + 1).unicode())) {
                line.clear();   // redrawn from the line's start
            }
        } else if (endsLine(u)) {
            lines << line;
            line.clear();
        } else if (u == u'\t' || QChar(u).category() != QChar::Other_Control) {
            line += QChar(u);
        }
    }
    // Blank lines at the start and the end say nothing.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
}

QString firstCheckMessage(const QString& output, bool cut)
{
    QStringList lines = consoleLines(output);
    for (QString& line : lines) {
        if (line.size() > kFirstCheckLineWidth) {
            line = line.left(kFirstCheckLineWidth - 3) + QStringLiteral("...");
            cut = true;
        }
    }
    if (lines.size() > kFirstCheckLines) {
        lines = lines.mid(0, kFirstCheckLines);
        cut = true;
    }
    QString text = lines.join(QStringLiteral("\r\n"));
    if (cut && !text.isEmpty()) text += QStringLiteral("\r\n\r\n") + QStringLiteral("(데이터 확인 프로그램이 알린 나머지 내용은 생략했습니다.)");
    return text;
}

// Folder tests treat an error while testing as "missing".
bool folderExists(const QString& folder)
{
    if (folder.isEmpty()) return false;
    return QFileInfo(kw::os::nativePath(folder)).isDir();
}

bool fileExists(const QString& path)
{
    if (path.isEmpty()) return false;
    return QFileInfo(kw::os::nativePath(path)).isFile();
}

// The default data folder, set and tested; False after the message when it does not exist.
bool useDefaultDataFolder()
{
    SetDBPath(kw::os::defaultDataFolder());
    if (!folderExists(g_sDBPath)) {
        ShowInfo(QStringLiteral("데이터베이스 파일을 찾을수 없습니다.") + QStringLiteral("\r\n") + kw::ui::nameInText(g_sDBPath));
        return false;
    }
    return true;
}

// The main database and its folder (where the engine keeps its journal) must take writes: a read-only
// file or folder stops the start-up with one message before any statement can fail.
bool dataFileWritable()
{
    const QString file = kw::os::nativePath(kw::os::joinPath(g_sDBPath, QStringLiteral("dbMain.mdb")));
    if (!QFileInfo(file).isFile()) return true;   // the connection reports a missing file
    if (kw::os::isWritable(file) && kw::os::isWritable(QFileInfo(file).absolutePath())) return true;
    ShowWarning(QStringLiteral("데이터 파일이 읽기 전용이라 프로그램을 시작할 수 없습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("파일의 읽기 전용 속성을 해제하거나, 파일과 그 폴더에 쓰기 권한을 준 뒤 다시 시작하세요.") + QStringLiteral("\r\n") +
                QStringLiteral("데이터는 바뀌지 않았습니다.") + QStringLiteral("\r\n\r\n") + kw::ui::nameInText(file));
    return false;
}

// The program's tables that a database lacks (OwnSchema.h), the columns its tables lack but
// those the upgrade of `schemaVersion` adds, and the rows the installation brings that it lacks
// (the restore holds an archive against the same rows); all empty also when its schema can't be
// read, which the open that follows reports in its own words.
struct MissingSchema {
    QStringList tables, columns, rows;
    bool any() const { return !tables.isEmpty() || !columns.isEmpty() || !rows.isEmpty(); }
};
MissingSchema missingSchema(sqlite3* db, kw::backup::OwnDatabase which, int schemaVersion)
{
    MissingSchema missing;
    QString error;
    if (!kw::backup::MissingOwnTables(db, which, &missing.tables, &error) ||
        !kw::backup::MissingOwnColumns(db, which, schemaVersion, &missing.columns, &error) ||
        !kw::backup::MissingOwnRows(db, which, &missing.rows, &error))
        return {};
    return missing;
}

// The schema version the main database's options hold; 0 (the oldest, whose upgrade adds every
// column it adds) when it can't be read.
int storedSchemaVersion(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "SELECT optvalue FROM options WHERE optname = 'DBVer' COLLATE NOCASE", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = qMax(0, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed().toInt());
    sqlite3_finalize(st);
    return version;
}

// One paragraph of the box: what the file lacks, which file, the tables, columns and rows, what to
// do. The headline names the gravest: tables, else columns, else rows.
struct Headlines {
    QString tables, columns, rows;
};
QString missingParagraph(const Headlines& headlines, const QString& file, const MissingSchema& missing, const QString& todo)
{
    const QString nl = QStringLiteral("\r\n");
    const QString& headline = !missing.tables.isEmpty() ? headlines.tables : !missing.columns.isEmpty() ? headlines.columns : headlines.rows;
    QString text = headline + nl + QStringLiteral("파일: ") + kw::ui::nameInText(file) + nl;
    if (!missing.tables.isEmpty()) text += QStringLiteral("없는 테이블: ") + missing.tables.join(QStringLiteral(", ")) + nl;
    if (!missing.columns.isEmpty()) text += QStringLiteral("없는 열: ") + missing.columns.join(QStringLiteral(", ")) + nl;
    if (!missing.rows.isEmpty()) text += QStringLiteral("없는 자료: ") + missing.rows.join(QStringLiteral(", ")) + nl;
    return text + todo;
}

// The main database and the tax file hold every table and column the program reads (a main
// database of an older version but the columns its upgrade adds) and the rows the installation
// brings. Without one, the tax file's own open, a window or the pay calculation would stop later
// with the engine's words, the login would call the company record's id wrong, or an empty tax
// table would give a tax of 0; and a tax file of the program's version is never renewed. Checked before anything reads them: one box names each
// file, the tables and columns it lacks and what to do, and the start ends with the files as they were.
// A main database that lacks some can only come back from a backup, whose restore the backup program
// does only when the program starts it: the box asks whether to start it for this data folder now.
bool ownTablesThere()
{
    const QString nl = QStringLiteral("\r\n");
    QStringList paragraphs;
    bool mainLacks = false;
    if (g_cnMain && g_cnMain->isOpen()) {
        sqlite3* db = g_cnMain->handle();
        const MissingSchema missing = missingSchema(db, kw::backup::OwnDatabase::Main, storedSchemaVersion(db));
        mainLacks = missing.any();
        if (mainLacks)
            paragraphs << missingParagraph(
                {QStringLiteral("데이터 파일에 급여관리 프로그램이 쓰는 테이블이 없어 프로그램을 시작할 수 없습니다."),
                 QStringLiteral("데이터 파일에 급여관리 프로그램이 쓰는 열이 없어 프로그램을 시작할 수 없습니다."),
                 QStringLiteral("데이터 파일에 급여관리 프로그램이 설치할 때 넣는 기본 자료가 없어 프로그램을 시작할 수 없습니다.")},
                g_cnMain->path(), missing, QStringLiteral("지금 데이터는 바뀌지 않았습니다."));
    }
    // The tax file is the one DBTax_Open opens; one that is missing or no database it reports itself.
    // A copy older than the program's own file is one whose renewal failed, which the start has
    // just said; the pay calculation names what that older file lacks.
    const QString tax = kw::os::nativePath(kw::os::joinPath(kw::os::defaultDataFolder(), kTaxDBFileName));
    const QString shipped = kw::os::nativePath(kw::os::joinPath(kw::os::joinPath(kw::os::programFolder(), QStringLiteral("DBS")), kTaxDBFileName));
    // A journal a writer cut off goes back into the file first, as DBTax_Open does.
    if (QFileInfo(tax).isFile() && SettleDatabaseFile(tax) && TaxDBFileVersion(tax) >= TaxDBFileVersion(shipped)) {
        sqlite3* db = nullptr;
        if (kw::db::openSqlite(tax, &db, SQLITE_OPEN_READONLY) == SQLITE_OK) {
            const MissingSchema missing = missingSchema(db, kw::backup::OwnDatabase::Tax, 0);
            if (missing.any())
                paragraphs << missingParagraph(
                    {QStringLiteral("세액표 파일에 급여 계산에 쓰는 테이블이 없어 프로그램을 시작할 수 없습니다."),
                     QStringLiteral("세액표 파일에 급여 계산에 쓰는 열이 없어 프로그램을 시작할 수 없습니다."),
                     QStringLiteral("세액표 파일에 급여 계산에 쓰는 자료가 없어 프로그램을 시작할 수 없습니다.")},
                    tax, missing, QStringLiteral("이 세액표 파일을 지운 뒤 프로그램을 다시 설치하세요. 세액표 파일이 새로 복사됩니다."));
        }
        sqlite3_close(db);
    }
    if (paragraphs.isEmpty()) return true;
    if (!mainLacks) {
        ShowWarning(paragraphs.join(nl + nl));
        return false;
    }
    // 예 hands this data folder to the backup program as the backups do, and the program ends
    // (the restore waits for it to be gone); 아니요 ends it as it is.
    const QString question = QStringLiteral("데이터압축 프로그램을 시작하여 지금 백업 파일을 복구하시겠습니까?") + nl +
                             QStringLiteral("복구가 끝나면 프로그램을 다시 시작하세요.");
    if (AskYesNo(paragraphs.join(nl + nl) + nl + nl + question) == kw::ui::vbYes) ExecRestoreNoAsk(g_sDBPath + QLatin1Char('/'));
    return false;
}

// A restore of the backup program that was cut off in `folder` is finished or undone before the
// program opens anything there, under a box that says so, and the clerk is told which. False: the
// folder must not be used (the restore runs right now, or it could not be finished); the message
// was shown.
bool recoverRestore(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return true;
    const kw::backup::RecoveryResult r = RecoverDataFolderShown(folder, QString::fromUtf8(kAppTitleUtf8));
    switch (r.what) {
    case kw::backup::Recovery::Nothing: return true;
    case kw::backup::Recovery::Finished:
    case kw::backup::Recovery::Undone:
    case kw::backup::Recovery::Cleared: ShowInfo(r.message()); return true;
    case kw::backup::Recovery::Busy:
    case kw::backup::Recovery::Failed: ShowWarning(r.message()); return false;
    }
    return false;
}

// Every folder the program may take its data from: the default one, the configured one, the one
// saved last and the one handed to the backup program.
bool recoverRestores()
{
    const QString app = QString::fromUtf8(kAppTitleUtf8);
    QStringList seen;
    for (QString folder : {kw::os::defaultDataFolder(), GetSetting(app, QStringLiteral("환경설정"), QStringLiteral("DB지정경로")),
                           GetSetting(app, QStringLiteral("Config"), QStringLiteral("DB경로")),
                           GetSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"))}) {
        folder = kw::os::nativePath(folder.trimmed());
        while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) continue;
        const QString key = QFileInfo(folder).canonicalFilePath();
        if (seen.contains(key)) continue;
        seen << key;
        if (!recoverRestore(folder)) return false;
    }
    return true;
}

QString serverChecklist()
{
    const char* lines[] = {
        "서버 컴퓨터를 찾을 수 없습니다.",
        "다음 사항을 확인바랍니다.",
        "",
        "1. 서버컴퓨터가 켜져 있는지 확인하세요.",
        "",
        "2. 서버컴퓨터를 현 컴퓨터보다 늦게 켰는지 확인하세요.",
        "   서버컴퓨터는 항상 제일 먼저 켜야 하며,",
        "   완전히 부팅후 다른 컴퓨터를 켜야 합니다.",
        "",
        "3. 서버컴퓨터의 이름이 바뀌었는지 확인하세요.",
        "",
        "4. 서버컴퓨터를 다른 컴퓨터로 이전 했는지 확인하세요.",
        "",
        "5. 위 모든 사항이 아니라면 윈도우탐색기에서",
        "   서버컴퓨터에 접근이 가능한지 확인하세요.",
        "   서버컴퓨터를 찾을수 없거나 접근이 불가능하다면",
        "   네트워크 장애이므로 컴퓨터를 구매한 곳이나",
        "   네트워크 공사를 한 업체에 문의하셔서 장애를 복구하시면 됩니다.",
        "",
        "",
        "※ 만약, 현 컴퓨터의 DB로 연결하고자 할 경우",
        "[헬프데스크]프로그램 창에서 [레지스트리 삭제]버튼을 클릭하시면 됩니다.",
    };
    QStringList out;
    for (const char* l : lines) out << S(l);
    return out.join(QStringLiteral("\r\n"));
}

// Chooses the data folder (stand-alone, configured or network client). False ends InitApp.
bool chooseDataFolder()
{
    const QString section = QStringLiteral("환경설정");
    if (g_iCSType == 0) {
        if (kw::text::Val(GetSetting(g_sAppTitle, section, QStringLiteral("DB경로지정여부"), QStringLiteral("0"))) == 0)
            return useDefaultDataFolder();

        const QString configured = GetSetting(g_sAppTitle, section, QStringLiteral("DB지정경로"), QString());
        if (configured.isEmpty()) {
            ShowInfo(QStringLiteral("DB 경로를 지정하는 방식입니다.") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("지정한 경로가 없어 기본경로로 설정됩니다."));
            return useDefaultDataFolder();
        }
        SetDBPath(configured);
        if (folderExists(configured) && fileExists(kw::os::joinPath(configured, QStringLiteral("dbMain.mdb")))) {
            ShowInfo(QStringLiteral("DB 경로 : ") + configured);
            return true;
        }
        ShowInfo(QStringLiteral("DB 경로를 지정하는 방식입니다.") + QStringLiteral("\r\n\r\n") +
                 QStringLiteral("해당경로에서 데이터베이스 파일을 찾을수 없습니다.") + QStringLiteral("\r\n\r\n") +
                 QStringLiteral("기본경로로 설정됩니다.") + QStringLiteral("\r\n\r\n") + configured +
                 QStringLiteral("\\dbMain.mdb"));
        return useDefaultDataFolder();
    }

    // Network client: the saved data folder on the mapped drive.
    g_sDBPath = GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("DB경로"), kw::os::defaultDataFolder());
    if (g_sDBPath.isEmpty()) SetDBPath(kw::os::defaultDataFolder());
    if (folderExists(g_sDBPath)) return true;

    const QString netPath = GetSetting(g_sAppTitle, section, QStringLiteral("네트웍경로"), QString());
    const QString netDrive = GetSetting(g_sAppTitle, section, QStringLiteral("네트웍드라이브"), QString());
    if (netPath.isEmpty() || netDrive.isEmpty()) return true;   // the connection then fails with its message

    const QString drive = netDrive.left(2);
    CancelNetDrive(drive);
    const QString mapped = ConnectNetDrive(netPath, drive, false);
    if (mapped.isEmpty()) {
        ShowInfo(serverChecklist());
        return false;
    }
    if (mapped != netDrive) {
        SetDBPath(mapped + QStringLiteral("\\DBS"));
        SaveSetting(g_sAppTitle, section, QStringLiteral("네트웍드라이브"), mapped);
    }
    return true;
}
} // namespace

QString InstanceLockPath()
{
    return QDir(kw::settings::registryFolder()).filePath(g_sAppTitle + QStringLiteral(".lock"));
}

QString BackupToolName() { return QStringLiteral("데이터압축"); }

bool AcquireSingleInstance()
{
    if (g_instanceLock) return true;
    const QString path = InstanceLockPath();
    QDir().mkpath(kw::settings::registryFolder());
    auto lock = std::make_unique<kw::os::LockFile>(path);
    // A lock of this computer is free once its process is gone.
    if (!lock->tryLock(0) && lock->error() == kw::os::LockFile::Error::Held) {
        // Held. A lock of another computer (a home folder shared over the network) cannot be
        // checked from here: the user, who knows whether it still runs there, may clear it.
        qint64 pid = 0;
        QString host, app;
        if (lock->holder(&pid, &host, &app) && !host.isEmpty() && host != QSysInfo::machineHostName()) {
            const int answer =
                AskYesNo(QStringLiteral("다른 컴퓨터(") + host + QStringLiteral(")에서 프로그램이 실행 중인 것으로 표시되어 있습니다.") +
                             QStringLiteral("\r\n\r\n") +
                             QStringLiteral("그 컴퓨터에서 프로그램이 실행 중이 아니면 [예]를 눌러 표시를 지우고 시작하세요.") +
                             QStringLiteral("\r\n") + QStringLiteral("실행 중이면 [아니오]를 누르세요."),
                         g_sAppTitle, false);
            if (answer != kw::ui::vbYes) return false;
            lock->takeOver();
        }
    }
    if (lock->isLocked()) {
        g_instanceLock = std::move(lock);
        return true;
    }
    qint64 holderPid = 0;
    QString holderHost, holderApp;
    if (lock->error() == kw::os::LockFile::Error::Held && lock->holder(&holderPid, &holderHost, &holderApp) &&
        holderApp == BackupToolName()) {
        ShowInfo(QStringLiteral("데이터압축 프로그램이 데이터를 복구하는 중입니다.") + QStringLiteral("\r\n") +
                 QStringLiteral("복구가 끝난 뒤 다시 시작하세요."));
    } else if (lock->error() == kw::os::LockFile::Error::Held) {
        ShowInfo(QStringLiteral("이미 프로그램이 실행 중입니다."));
    } else if (lock->error() == kw::os::LockFile::Error::NotAFile) {
        // Something else lies where the mark is made (a pipe, a link): nothing reads it, and the
        // clerk learns what it is and what to do.
        kw::ui::msgBox(QStringLiteral("프로그램의 실행 표시 파일 자리에 ") + kw::os::fileKindSubject(lock->foundType()) +
                           QStringLiteral(" 있어 프로그램을 시작할 수 없습니다.") + QStringLiteral("\r\n") +
                           QStringLiteral("그것을 지우거나 옮긴 뒤 다시 시작하세요.") + QStringLiteral("\r\n\r\n") + kw::ui::nameInText(path),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
    } else {
        // Not a second copy: the lock file itself could not be made (a folder without the right
        // to write, a full disk). Say so instead of claiming that the program runs.
        kw::ui::msgBox(QStringLiteral("프로그램의 실행 표시 파일을 만들 수 없어 프로그램을 시작할 수 없습니다.") + QStringLiteral("\r\n") +
                           QStringLiteral("폴더가 있는지, 쓰기 권한과 빈 공간이 있는지 확인하세요.") + QStringLiteral("\r\n\r\n") + kw::ui::nameInText(path),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
    }
    return false;
}

void ReleaseSingleInstance() { g_instanceLock.reset(); }

bool HoldDataFolder(const QString& folder)
{
    g_dataFolderUse.release();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return true;
    if (g_dataFolderUse.take(folder) != kw::backup::DataFolderUse::Result::Restoring) return true;
    kw::backup::RecoveryResult busy;
    busy.what = kw::backup::Recovery::Busy;
    busy.dataFolder = folder;
    ShowInfo(busy.message());
    return false;
}

void ReleaseDataFolder() { g_dataFolderUse.release(); }

void setServerDirectory(const ServerDirectory& directory) { g_serverDirectory = directory; }

void UpdateServerHosts()
{
    if (!g_serverDirectory.fetch || !g_serverDirectory.load || !g_serverDirectory.host) return;
    g_serverDirectory.fetch(QString());
    g_serverDirectory.load();
    const QString ini = kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("config.ini"));
    const std::pair<const char*, const char*> hosts[] = {
        {"키웬마스터서버", "server"}, {"키웬관리서버", "manageserver"}, {"키웬SMS서버", "smsserver"}};
    for (const auto& [name, section] : hosts) {
        const QString host = g_serverDirectory.host(S(name));
        if (!host.isEmpty()) kw::settings::IniWrite(ini, QString::fromLatin1(section), QStringLiteral("ip"), host);
    }
}

bool Main()
{
    RegisterMainWindow();

    // 1. A second copy is refused before anything else happens (AcquireSingleInstance says why).
    if (!AcquireSingleInstance()) return false;

    // The settings files: one that cannot be read ends the start-up; a failure to save one is
    // reported from here on.
    InstallSettingsReport();
    if (!CheckSettingsFiles()) return false;

    // A restore of the backup program that was cut off is finished or undone before anything
    // opens or fills a data folder.
    if (!recoverRestores()) return false;

    // The writable folders of a program folder that can't be written live in the user's data folder,
    // filled from the program folder's templates on first start.
    QString unmade;
    if (!kw::os::seedProgramDataFolder(&unmade)) {
        ShowWarning(QStringLiteral("프로그램 데이터 폴더를 만들 수 없어 프로그램을 시작할 수 없습니다.") + QStringLiteral("\r\n") +
                    QStringLiteral("디스크 공간과 폴더의 쓰기 권한을 확인한 뒤 다시 시작하세요.") + QStringLiteral("\r\n\r\n") + unmade);
        return false;
    }
    // The statutory tables are the program's own: a copy left by an earlier installation is
    // renewed before anything reads it. A copy that can't be renewed is used as it is when it opens.
    const TaxRenewal renewal = RenewTaxDBFile();
    if (!renewal.ok) {
        const QString nl = QStringLiteral("\r\n");
        if (!renewal.oldUsable) {
            ShowWarning(QStringLiteral("세액표 파일을 새 버전으로 바꾸지 못했고, 이전 세액표 파일도 열 수 없어 프로그램을 시작할 수 없습니다.") + nl +
                        renewal.cause + nl + nl + renewal.path);
            return false;
        }
        ShowWarning(QStringLiteral("세액표 파일을 새 버전으로 바꾸지 못했습니다. 이전 세액표로 계속합니다.") + nl + renewal.cause + nl + nl +
                    renewal.path);
    }

    // 2. The maker's helper program, when it is installed, runs beside the program.
    const QString helper = kw::os::joinPath(kw::os::programFolder(), QStringLiteral("ZodOvadoz"));
    if (QFileInfo(helper).isFile())
        kw::os::startDetached(helper, {QStringLiteral("/exec;p=27")}, kw::os::programFolder(), kw::os::ShowMode::Hidden);

    // 3. The server directory: the listed hosts go to config.ini; a failed request is ignored.
    UpdateServerHosts();

    // 4. Colour theme and the grid header colours.
    g_bColorTheme = true;
    SetSpreadShadowColor(204 + 226 * 256L + 244 * 65536L);
    SetSpreadShadowText(0);

    // 5. The value the remote-support tool reads.
    SaveSetting(QStringLiteral("RuVodiZured"), QStringLiteral("Config"), QStringLiteral("AppID"), QStringLiteral("27"));

    // 6. The outside data-access check.
    if (!RunFirstCheck(QStringLiteral("\\DBS\\dbmain.mdb"), QStringLiteral("staff"))) return false;

    // 7. Data folder, databases and options.
    if (!InitApp()) return false;

    // 8. The schema upgrade, after the data folder was copied aside.
    g_fnAutoCopyOldVerDB = AutoCopyOldVerDB;
    if (!CheckDBPatch()) {
        DestroyApp();
        return false;
    }
    CheckLeftOutIndexes();

    // 9. The login window; from here on the program lives in its windows.
    auto* login = new FrmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}

bool RunFirstCheck(const QString& databaseFile, const QString& tableName)
{
    const QString key = QStringLiteral("CHECK_VALUE");
    const QString section = QStringLiteral("MDAC_Check");
    if (GetSetting(kCommonApp, section, key) == QStringLiteral("YES")) return true;

    const QString folder = kw::os::programFolder();
    const QString argument = kw::os::joinPath(kw::os::programDataFolder(), databaseFile) + u'|' + tableName;
    // Started and waited for as ShellExecuteWait does; what the check has to say for the clerk
    // comes back on its standard output.
    const QString program = kw::os::joinPath(folder, QStringLiteral("FirstCheck"));
    kw::os::LaunchRequest request{kw::os::LaunchKind::Wait, program, QStringList{argument}, folder, kw::os::ShowMode::Normal};
    request.captureOutput = true;
    request.outputLimit = kFirstCheckOutputLimit;
    const kw::os::LaunchResult run = kw::os::launch(request);
    // Why the start ends, what to do and the check program's path, in one box.
    const auto cannotStart = [&program](const QString& why) {
        ShowWarning(why + QStringLiteral("\r\n") + QStringLiteral("프로그램을 다시 설치한 뒤 시작하세요.") + QStringLiteral("\r\n\r\n") + program);
        return false;
    };
    if (!run.started)  // No shell here reports a program that is missing or can't run: the start says it.
        return cannotStart(QFileInfo(program).exists() ? QStringLiteral("데이터 확인 프로그램(FirstCheck)을 실행할 수 없어 프로그램을 시작할 수 없습니다.")
                                                       : QStringLiteral("데이터 확인 프로그램(FirstCheck)이 프로그램 폴더에 없어 프로그램을 시작할 수 없습니다."));
    // The check program wrote the store from its own process.
    kw::settings::reloadRegistry();
    if (GetSetting(kCommonApp, section, key) == QStringLiteral("YES")) return true;
    // The check's own message: the program ends after it, and without it the clerk would see nothing.
    const QString message = firstCheckMessage(QString::fromUtf8(run.output), run.outputCut);
    // A check that ended without a word (killed, crashed) and without passing still says why the start ends.
    if (message.isEmpty()) return cannotStart(QStringLiteral("데이터 확인 프로그램(FirstCheck)이 확인을 마치지 못해 프로그램을 시작할 수 없습니다."));
    ShowWarning(message);
    return false;
}

void SetDBPath(const QString& path)
{
    g_sDBPath = path;
    SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("DB경로"), path);
}

bool InitApp()
{
    bool result = false;
    g_iOSType = GetOSTypeCode();
    g_sAppTitle = QString::fromUtf8(kAppTitleUtf8);

    // The one print-preview object of the run; DestroyApp releases it.
    resumeNext(QStringLiteral("InitApp"), [] {
        delete g_oPreview;
        g_oPreview = new cFpPreview;
        g_oPreview->SetAppName(g_sAppTitle);
    });
    g_bColorTheme = true;

    resumeNext(QStringLiteral("InitApp"), [] {
        g_iCSType = short(kw::text::Val(GetSetting(g_sAppTitle, QStringLiteral("환경설정"), QStringLiteral("CSType"), QStringLiteral("0"))));
    });

    if (!chooseDataFolder()) return result;
    if (!HoldDataFolder(kw::os::nativePath(g_sDBPath))) return result;
    // A network client's folder is reachable only now that its drive is mapped.
    if (!recoverRestore(kw::os::nativePath(g_sDBPath))) return result;
    if (!dataFileWritable()) return result;

    if (!DBConnect(kw::os::nativePath(kw::os::joinPath(g_sDBPath, QStringLiteral("dbMain.mdb"))), DBPassword(), false, 0,
                   QString()))
        return result;
    if (!ownTablesThere()) return result;
    if (!DBTax_Open()) return result;

    result = ReadOptions();
    return result;
}

bool ReadOptions()
{
    try {
        // A setting that cannot be read stops the start-up: a default in its place could open
        // the program without its administrator password or with the wrong pay rules.
        g_sAdminPWD = ReadOption(kw::opt::kAdminPassword.nameText(), kw::opt::kAdminPassword.defaultText());
        // A number is read as one the options window takes (a damaged or hand-edited setting too),
        // so no setting ends the start-up or reaches a window it would stop.
        g_iStaffCodeLen = short(kw::opt::OptionNumber(
            kw::opt::kStaffCodeLen, ReadOption(kw::opt::kStaffCodeLen.nameText(), kw::opt::kStaffCodeLen.defaultText())));
        if (!g_cnMain)
            throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("데이터베이스가 열려 있지 않습니다."));
        kw::appState().pay = kw::opt::LoadPayOptions(*g_cnMain);
        return true;
    } catch (const kw::db::DbException& e) {
        SetErr(e);
        kw::ui::msgBox(QStringLiteral("회사 설정을 읽을 수 없어 프로그램을 시작할 수 없습니다.") + QStringLiteral("\r\n") +
                           QStringLiteral("다른 PC가 데이터를 사용 중이거나 파일이 손상되었을 수 있습니다.") +
                           QStringLiteral("\r\n\r\n") +
                           (g_cnMain ? g_cnMain->path() : QString()),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("ReadOptions"), QStringLiteral("modMain"));
    }
    return false;
}

bool AdminPWDConfirm()
{
    if (g_sAdminPWD.isEmpty()) return true;
    bool success = false;
    try {
        frmPWDInput dlg;
        dlg.setCorrectPWD(g_sAdminPWD);
        dlg.exec();
        success = dlg.Success();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("AdminPWDConfirm"), QStringLiteral("modMain"));
    }
    return success;
}
