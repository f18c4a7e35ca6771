/*
 * Backs up the settings at the end of a run. RegBackUP builds a text dump with RegLogWrite, which
 * skips secret keys through IsSecretSettingKey. It then orders the existing backup files by
 * RegBackupFileKey and decodes the newest with ReadRegBackupLine; only a dump that differs is
 * written through WriteRegBackupFile. Failed deletes and writes show a message and do not stop the
 * run.
 */
#include "shell/modRegedit.h"
#include "platform/msg/MsgBox.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modCodec.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

void report(const QString& what, const QString& procedure)
{
    kw::ui::msgBox(QStringLiteral("Error 75: ") + what + QStringLiteral("in procedure ") + procedure +
                       QStringLiteral(" of Module modRegedit"),
                   kw::ui::Buttons::OK, kw::ui::Icon::None);
}

QString backupFolder() { return kw::os::defaultDataFolder(); }
} // namespace

bool IsSecretSettingKey(const QString& key)
{
    // Lower-casing makes the match caseless: "AdminPWD" becomes "adminpwd", which holds "pwd".
    const QString k = key.toLower();
    for (const char* word : {"pwd", "passwd", "password", "token"})
        if (k.contains(QLatin1String(word))) return true;
    return false;
}

QString RegLogWrite(const QString& apps)
{
    QString dump;
    const QStringList existing = kw::settings::GetApplications();
    for (const QString& app : apps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool found = false;
        for (const QString& e : existing)
            if (e.compare(app, Qt::CaseInsensitive) == 0) found = true;
        // A name with no stored settings adds nothing, not even its "&" line.
        if (!found) continue;
        dump += QStringLiteral("\r\n&\t") + app;
        for (const QString& section : kw::settings::GetSections(app)) {
            dump += QStringLiteral("\r\n#\t") + section;
            for (const auto& [key, value] : kw::settings::GetAllSettings(app, section)) {
                if (key.isEmpty() || IsSecretSettingKey(key)) continue;
                dump += QStringLiteral("\r\n") + key + QLatin1Char('\t') + value;
            }
        }
    }
    return dump;
}

double RegBackupFileKey(const QString& fileName)
{
    QString name = fileName;
    name.remove(QLatin1Char('_'));
    // Removing the underscores joins the stamp's date and time, so the slice reads as one number.
    return kw::text::Val(name.mid(5, 12));
}

QString ReadRegBackupLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString line = QString::fromLatin1(f.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty()) return QString();
    // Undoes WriteRegBackupFile in reverse order: DecodeStr first, then HexDecodeText.
    return HexDecodeText(DecodeStr(line));
}

bool WriteRegBackupFile(const QString& path, const QString& dump)
{
    QFile f(path);
    // Append: a second backup in the same minute adds a second line to that file, and only the
    // first line is ever read back.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray line = EncodeStr(HexEncodeText(dump)).toLatin1() + "\r\n";
    return f.write(line) == line.size();
}

void RegBackUP(const QString& extraApps)
{
    const QString stamp = kw::os::now().toString(QStringLiteral("yyyyMMdd_HHmm"));
    const QString file = backupFolder() + QStringLiteral("/환경설정_") + stamp + QStringLiteral(".mdb");
    QString apps = extraApps.isEmpty() ? QString() : extraApps + QLatin1Char(';');
    apps += g_sAppTitle + QLatin1Char(';') + g_sAppTitle + QStringLiteral("_PritSetUp;키웬공통;키웬SMS");
    const QString dump = RegLogWrite(apps);
    // With nothing to dump there is no new file and no pruning.
    if (dump.isEmpty()) return;

    const QDir dir(backupFolder());
    const QStringList files = dir.entryList({QStringLiteral("환경설정*.mdb")}, QDir::Files, QDir::Unsorted);
    QString newest, oldest;
    double newestKey = 0, oldestKey = 0;
    for (int i = 0; i < files.size(); ++i) {
        const double key = RegBackupFileKey(files[i]);
        // The first file seeds both ends. Keys 3, 1, 5 give newest=oldest=3, then oldest=1, then
        // newest=5. A key between the two ends changes neither.
        if (i == 0) {
            newest = oldest = files[i];
            newestKey = oldestKey = key;
        } else if (key > oldestKey) {
            if (key > newestKey) {
                newest = files[i];
                newestKey = key;
            }
        } else {
            oldest = files[i];
            oldestKey = key;
        }
    }
    if (!files.isEmpty()) {
        // A dump equal to the newest file, ignoring case, writes nothing and deletes nothing.
        if (ReadRegBackupLine(dir.filePath(newest)).compare(dump, Qt::CaseInsensitive) == 0) return;
        // A failed delete is reported, and the new file is still written.
        if (files.size() >= 5 && !QFile::remove(dir.filePath(oldest)))
            report(QStringLiteral("파일을 지울 수 없습니다 ") + kw::ui::nameInText(oldest) + QLatin1Char(' '), QStringLiteral("RegBackUP"));
    }
    if (!WriteRegBackupFile(file, dump))
        report(QStringLiteral("파일을 쓸 수 없습니다 ") + kw::ui::nameInText(file) + QLatin1Char(' '), QStringLiteral("RegBackUP"));
}
