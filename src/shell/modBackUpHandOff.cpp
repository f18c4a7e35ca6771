// The backup hand-off of modBackUp: starting the backup program with the mode's argument.
#include "core/modGlobal.h"
#include "platform/msg/MsgBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "platform/db/DbError.h"
#include "platform/os/Launcher.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include "shell/ShellText.h"
#include "shell/frmMsgBackUp.h"
#include "shell/modBackUp.h"
#include <QFileInfo>

using kw::shell::S;

// Set by ExecBackUp after its startDetached call, and by startRestore once the launch reports it
// started. Nothing here clears it, so every Exec* call after that returns at once.
bool g_bBackupStarted = false;

namespace {
// argument is the backup program's command-line word; word names the mode in the question's title.
struct Mode {
    const char* argument;
    const char* word;
};
// Indexed by mode: 0 local, 1 server, 2 data A/S. An empty argument starts the program with no
// arguments.
const Mode kModes[] = {{"", "하드"}, {"SERVERUP", "서버"}, {"AS", "AS"}};

// Other windows are unloaded before the backup program starts. dbPath goes into the settings,
// where the backup program can read it.
void handOver(const QString& keepForm, const QString& dbPath)
{
    if (!keepForm.isEmpty()) UnloadFormsExcept(keepForm);
    if (!dbPath.isEmpty()) kw::settings::SaveSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"), dbPath);
}

QStringList argumentsOf(const char* argument)
{
    // An empty argument gives an empty list, not a list holding one empty string.
    return *argument ? QStringList{QString::fromLatin1(argument)} : QStringList{};
}
} // namespace

QString BackupToolPath() { return kw::os::programFolder() + QStringLiteral("/데이터압축"); }

bool ExecBackUp(long mode, bool noAsk, const QString& keepForm, const QString& dbPath)
{
    if (g_bBackupStarted) return false;
    try {
        // A mode outside 0..2 falls back to the local backup; for example, mode 5 uses "" and
        // "하드".
        const Mode& m = kModes[(mode >= 0 && mode <= 2) ? mode : 0];
        const QString tool = BackupToolPath();
        // Checked before the question, so the user is never asked to close when there is nothing
        // to start.
        if (!QFileInfo(tool).isFile()) {
            kw::ui::msgBox(QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.") + QStringLiteral("\r\n") + QStringLiteral("경로) ") + kw::ui::nameInText(tool),
                           kw::ui::Buttons::OK, kw::ui::Icon::None, g_sAppTitle);
            return false;
        }
        if (!noAsk) {
            const QString text = QStringLiteral("안전한 백업을 위하여 현재 사용중인 ") + g_sAppTitle + QStringLiteral(" 프로그램을 종료합니다.") +
                                 QStringLiteral("\r\n") + QStringLiteral("계속하시겠습니까?");
            // The title names the mode; mode 1, for example, gives "데이터 백업(서버)".
            if (AskYesNo(text, QStringLiteral("데이터 백업(") + S(m.word) + QLatin1Char(')'), true) != kw::ui::vbYes) return false;
        }
        handOver(keepForm, dbPath);
        kw::os::startDetached(tool, argumentsOf(m.argument), kw::os::programFolder());
        g_bBackupStarted = true;
        return true;
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("ExecBackUp"), QStringLiteral("modBackUp"));
        return false;
    }
}

namespace {
// Hands the data folder over and starts the backup program's restore; throws when it can't start.
void startRestore(long mode, const QString& keepForm, const QString& dbPath)
{
    handOver(keepForm, dbPath);
    const kw::os::LaunchResult r =
        kw::os::startDetached(BackupToolPath(), mode == 1 ? QStringList{QStringLiteral("UNZIP")} : QStringList{},
                              kw::os::programFolder());
    // Thrown so the caller's catch shows it through ShowProcError; g_bBackupStarted stays false.
    if (!r.started) throw kw::db::DbException(53, QStringLiteral("파일을 찾을 수 없습니다. ") + kw::ui::nameInText(BackupToolPath()));
    g_bBackupStarted = true;
}
} // namespace

bool ExecRestore(long mode, const QString& keepForm, const QString& dbPath)
{
    if (g_bBackupStarted) return false;
    try {
        const QString text = QStringLiteral("안전한 복구를 위하여 현재 사용중인 ") + g_sAppTitle + QStringLiteral(" 프로그램을 종료합니다.") +
                             QStringLiteral("\r\n") + QStringLiteral("계속하시겠습니까?");
        if (AskYesNo(text, QStringLiteral("데이터 내려받기"), true) != kw::ui::vbYes) return false;
        startRestore(mode, keepForm, dbPath);
        return true;
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("ExecRestore"), QStringLiteral("modBackUp"));
        return false;
    }
}

bool ExecRestoreNoAsk(const QString& dbPath)
{
    if (g_bBackupStarted) return false;
    try {
        // Mode 1 selects the UNZIP restore, and the empty keepForm leaves every window loaded.
        startRestore(1, QString(), dbPath);
        return true;
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("ExecRestoreNoAsk"), QStringLiteral("modBackUp"));
        return false;
    }
}

bool ExecBackUpAuto(const QString& keepForm, const QString& dbPath, const QPixmap* picture)
{
    // A backup already started lets the program close without the question.
    if (g_bBackupStarted) return true;
    try {
        // The default of 3 keeps the program open unless the dialog reports otherwise.
        int result = 3;
        {
            // The block destroys the dialog before any backup starts.
            frmMsgBackUp dialog;
            if (picture) dialog.setPicture(*picture);
            dialog.exec();
            result = dialog.Result();
        }
        // Result 0 starts the server backup and 1 the local one. ExecBackUp's own result is not
        // looked at, so any result other than 3 lets the program close.
        if (result == 0) ExecBackUp(1, true, keepForm, dbPath);
        else if (result == 1) ExecBackUp(0, true, keepForm, dbPath);
        else if (result == 3) return false;
    } catch (const std::exception& e) {
        // Errors are reported and the function still returns true, so the program may close.
        ShowProcError(e, QStringLiteral("ExecBackUpAuto"), QStringLiteral("modBackUp"));
    }
    return true;
}
