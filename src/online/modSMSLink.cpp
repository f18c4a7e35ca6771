/*
 * Hands ticked grid rows to the outside text sender. TransFromRows refuses every kind but 0, finds
 * the sender's folder and writes the list file there from the ticked rows. It then starts the
 * sender with the list's path, or with "0" when nothing was ticked or the list was not written.
 * CreateTelListFile cleans each name and splits each cell into numbers. At the first repeated
 * number it asks once whether to drop duplicates, write them or cancel, and that answer holds for
 * the rest of the list.
 */
#include "online/modSMSLink.h"
#include "platform/msg/MsgBox.h"
#include "online/modServerAddressUtil.h"
#include "core/text/AnsiText.h"
#include "core/ui/modMsgBox.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Launcher.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include <QFile>
#include <QSet>

namespace kw::online {
namespace {

// The sender counts as present only when its program is a visible file, since FileExists treats
// hidden files as missing.
bool isProgramIn(const QString& folder) { return FileExists(kw::os::joinPath(folder, QString::fromLatin1(kSmsProgram))); }

// The file error (75) of a procedure of this module, in the program's procedure-error box.
void procError(const QString& what, const QString& proc)
{
    SetErr(75, what);
    ShowProcError(proc, QStringLiteral("modSMSLink"));
}

} // namespace

// Each list line joins name and number with a comma, so separators are removed from the name
// rather than replaced: "Kim, J" becomes "Kim J".
QString CleanSmsName(const QString& name)
{
    QString n = name;
    n.remove(u';').remove(u':').remove(u',');
    return n;
}

// Cuts at each comma and trims every piece after the first cut. No comma, or a comma at the very
// start, ends the split with the rest kept whole. So "010-1,,010-2" gives "010-1" and ",010-2",
// and an empty cell gives no numbers.
QStringList SplitTelNumbers(const QString& cell)
{
    QStringList out;
    QString rest = cell;
    while (!rest.isEmpty()) {
        const int comma = int(rest.indexOf(u','));
        if (comma <= 0) {
            out << rest;
            break;
        }
        out << rest.left(comma).trimmed();
        rest = rest.mid(comma + 1).trimmed();
    }
    return out;
}

// kind is not used. The program folder is tried first, then the sender's own AppPath setting. Each
// failure shows its own message before the empty result.
QString FindSMSProgramPath(int kind)
{
    Q_UNUSED(kind);
    const QString here = kw::os::programFolder();
    if (isProgramIn(here))
        return here;
    const QString folder = kw::settings::GetSetting(QStringLiteral("키웬SMS"), QStringLiteral("환경설정"), QStringLiteral("AppPath"), QString());
    if (folder.isEmpty()) {
        ShowInfo(QStringLiteral("문자전송 실행파일을 찾을 수 없습니다."));
        return QString();
    }
    if (!isProgramIn(folder)) {
        ShowInfo(QStringLiteral("문자전송 프로그램을 찾을 수 없습니다.") + QStringLiteral("\n") + QStringLiteral("파일명:") +
                 kw::os::joinPath(folder, QString::fromLatin1(kSmsProgram)) + QStringLiteral("\n") +
                 QStringLiteral("케이더블유소프트 홈페이지에서 문자전송 프로그램을 다운받아 설치하세요."));
        return QString();
    }
    return folder;
}

bool CreateTelListFile(const QList<TelRow>& rows, const QString& path)
{
    // An old list is removed first; if it cannot be removed, nothing is written.
    if (QFile::exists(path) && !QFile::remove(path)) {
        procError(QStringLiteral("파일을 지울 수 없습니다: ") + kw::ui::nameInText(path), QStringLiteral("CreateTelListFile"));
        return false;
    }
    QByteArray content;
    QSet<QString> written;
    // The clerk is asked only at the first duplicate; the answer then decides every later
    // duplicate.
    enum { Ask, DropDuplicates, WriteAll } mode = Ask;
    for (const TelRow& row : rows) {
        if (!row.ticked)
            continue;
        const QString name = CleanSmsName(row.name);
        for (const QString& number : SplitTelNumbers(row.numbers)) {
            // Numbers are compared trimmed across all rows, so a number repeated in two rows
            // counts as a duplicate too.
            if (mode != WriteAll && written.contains(number.trimmed())) {
                if (mode == Ask) {
                    const int answer = AskYesNoCancel(
                        QStringLiteral("\n") + QStringLiteral("선택한 고객중에 핸드폰 번호가 중복 되어 있는 고객이 있습니다.  ") +
                        QStringLiteral("\n\n") + QStringLiteral("  - 중복 제거 하시겠으면 [예]") + QStringLiteral("\n\n") +
                        QStringLiteral("  - 중복 전송 하시겠으면 [아니요]") + QStringLiteral("\n\n") + QStringLiteral("  - 전송 취소 하시겠으면 [취소]") +
                        QStringLiteral("\n\n") + QStringLiteral("를 선택 하세요.") + QStringLiteral("\n"));
                    // Cancel writes nothing at all: no list is left behind.
                    if (answer == 2)
                        return false;
                    // Any answer other than 6 and the cancel value 2 writes duplicates as well.
                    mode = answer == 6 ? DropDuplicates : WriteAll;
                }
                if (mode == DropDuplicates)
                    continue;
            }
            // Each entry becomes the text "name,number", converted to the ANSI code page and ended
            // by CR LF.
            content += kw::text::toAnsi(name + QStringLiteral(",") + number) + "\r\n";
            written.insert(number.trimmed());
        }
    }
    // Written whole or not at all: a list that does not fit on the disk leaves no part of itself.
    const QString why = kw::os::writeWholeFile(path, content);
    if (!why.isEmpty()) {
        procError(why, QStringLiteral("CreateTelListFile"));
        return false;
    }
    return true;
}

bool TransFromRows(const QList<TelRow>& rows, int kind)
{
    if (kind != 0) {
        ShowInfo(QStringLiteral("팩스,음성은 현재 지원하지 않은 기능입니다."));
        return false;
    }
    const QString folder = FindSMSProgramPath(kind);
    if (folder.isEmpty())
        return false;
    bool anyTicked = false;
    for (const TelRow& r : rows)
        anyTicked = anyTicked || r.ticked;
    QString argument = QStringLiteral("0");
    if (!anyTicked) {
        const int answer = kw::ui::msgBox({QStringLiteral("전송할 자료를 선택하지 않았습니다.") + QStringLiteral("\n") + QStringLiteral("그래도, ") +
                                               QStringLiteral("문자전송") + QStringLiteral(" 프로그램을 실행할까요?"),
                                           QStringLiteral("SMS"), kw::ui::Buttons::YesNo, kw::ui::Icon::Question, 1});
        if (answer != kw::ui::vbYes)
            return false;
    } else {
        const QString list = kw::os::joinPath(folder, QString::fromLatin1(kSmsListFile));
        // The list's path is passed only when the list was written; a failed write still starts
        // the sender with "0".
        if (CreateTelListFile(rows, list))
            argument = list;
    }
    // The start's result is not checked: true means the start was requested.
    kw::os::startDetached(kw::os::joinPath(folder, QString::fromLatin1(kSmsProgram)), {argument}, folder,
                          kw::os::ShowMode::Normal);
    return true;
}

} // namespace kw::online
