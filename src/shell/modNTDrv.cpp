#include "shell/modNTDrv.h"
#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "platform/netdrive/NetDrive.h"
#include "platform/ui/MsgBox.h"

bool AddNetDrive(const QString& drive, const QString& uncPath, const QString& password, const QString& user)
{
    // Mounted shares need no credentials here: the folder is reachable or it is not.
    Q_UNUSED(password);
    Q_UNUSED(user);
    return kw::netdrive::addConnection(drive.left(1) + u':', uncPath);
}

bool CancelNetDrive(const QString& drive)
{
    return kw::netdrive::cancelConnection(drive.left(1) + u':');
}

namespace {
QString connectNetDrive(const QString& uncPath, const QString& drive, bool force)
{
    QString letter;
    if (!drive.isEmpty()) {
        letter = drive.left(2);
    } else {
        for (char c = 'H'; c <= 'Z'; ++c) {
            const QString candidate = QString(QLatin1Char(c)) + u':';
            if (kw::netdrive::driveType(candidate + u'\\') == kw::netdrive::DriveNoRootDir) {
                letter = candidate;
                break;
            }
        }
    }
    if (!letter.isEmpty()) {
        if (AddNetDrive(letter, uncPath)) return letter;
        if (force) {
            CancelNetDrive(letter);
            if (AddNetDrive(letter, uncPath)) return letter;
        }
    }
    // With every letter from H: to Z: in use there is no letter to name: the message names none.
    kw::ui::msgBox(letter + QStringLiteral("드라이브 연결이 실패되었습니다."), kw::ui::Buttons::OK,
                   kw::ui::Icon::None, g_sAppTitle);
    return QString();
}
} // namespace

QString ConnectNetDrive(const QString& uncPath, const QString& drive, bool force)
{
    try {
        return connectNetDrive(uncPath, drive, force);
    } catch (const std::exception& e) {
        // An unexpected failure (say, of the settings store) is reported with its description.
        SetErr(e);
        kw::ui::msgBox(Err().description + QStringLiteral("[erl:0]"), kw::ui::Buttons::OK, kw::ui::Icon::None,
                       g_sAppTitle);
        return QString();
    }
}
