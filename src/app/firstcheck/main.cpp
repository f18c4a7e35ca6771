// FirstCheck: the data-access check of the start-up. Opens the database file and the table named
// on the command line as "<database file>|<table>" and, when both can be read, stores "YES" under
// 키웬공통/MDAC_Check/CHECK_VALUE in the user's settings store. Exit code 0 on success. A check that
// fails writes its message for the clerk (what is wrong, what to do, the file) to its standard
// output, which the program shows, and the technical detail to its error output.
#include "platform/db/Connection.h"
#include "platform/msg/MsgBox.h"
#include "platform/db/SqliteFiles.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/settings/SettingsFailure.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {
int fail(const QString& message, const QString& detail = QString())
{
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << message << Qt::flush;
    QTextStream(stderr) << "FirstCheck: " << (detail.isEmpty() ? message : detail) << Qt::endl;
    return 1;
}

// "<what> 프로그램을 시작할 수 없습니다.", the cause in the clerk's words, and the file.
QString cannotStart(const QString& what, const QString& cause, const QString& file)
{
    QString text = what + QStringLiteral(" 프로그램을 시작할 수 없습니다.");
    if (!cause.isEmpty()) text += QStringLiteral("\r\n") + cause;
    if (!file.isEmpty()) text += QStringLiteral("\r\n\r\n") + kw::ui::nameInText(file);
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString spec = args.join(QLatin1Char(' ')).trimmed();
    const int bar = int(spec.lastIndexOf(QLatin1Char('|')));
    if (bar <= 0)
        return fail(cannotStart(QStringLiteral("데이터 확인 프로그램에 확인할 데이터 파일이 주어지지 않아"), QString(), QString()),
                    QStringLiteral("usage: FirstCheck <database file>|<table>"));

    const QString file = kw::os::nativePath(spec.left(bar).trimmed());
    const QString table = spec.mid(bar + 1).trimmed();
    // The table name goes into the query text: only a plain name is accepted.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(table).hasMatch())
        return fail(cannotStart(QStringLiteral("데이터 확인 프로그램에 잘못된 테이블 이름이 주어져"), table, file),
                    QStringLiteral("not a table name: ") + table);
    if (!QFileInfo(file).isFile())
        return fail(cannotStart(QStringLiteral("데이터 파일을 찾을 수 없어"), QString(), file), QStringLiteral("database file not found: ") + file);

    // The check only reads. A save cut off in the middle (its program killed, the PC switched off)
    // leaves its journal beside the file, which SQLite plays back at the first read of a connection
    // that may write and a read-only one can't: the file is then opened as the program's own start
    // opens it, and nothing but that playback is written.
    // A WAL of another database beside the file is never read into it, nor one that can't be read:
    // nothing is opened.
    if (const QString wal = kw::db::walInTheWayText(file, QStringLiteral("프로그램을 시작할 수 없습니다."), QStringLiteral("다시 시작하세요."));
        !wal.isEmpty())
        return fail(wal, kw::db::walBeside(file) == kw::db::WalBeside::Unreadable
                             ? QStringLiteral("the WAL beside %1 can't be read").arg(file)
                             : QStringLiteral("the WAL beside %1 belongs to another database").arg(file));
    kw::db::Connection cn;
    kw::db::DbError err;
    bool opened = cn.open(file, true, &err);
    if (!opened && kw::db::cutOffSaveBeside(file)) {
        // A file or folder that can't be written keeps the journal and the file as they are.
        if (const QString blocked = kw::db::openBlockedBeside(file, QStringLiteral("프로그램을 시작할 수 없습니다."),
                                                               QStringLiteral("다시 시작하세요."));
            !blocked.isEmpty())
            return fail(blocked, QStringLiteral("cannot play back the journal of %1 (read-only): %2").arg(file, err.description));
        opened = cn.open(file, false, &err);
    }
    if (!opened)
        return fail(cannotStart(QStringLiteral("데이터 파일을 열 수 없어"), err.description, file),
                    QStringLiteral("cannot open %1: %2").arg(file, err.description));
    const kw::db::RecordsetPtr rs = cn.query(QStringLiteral("SELECT COUNT(*) FROM ") + table, &err);
    if (!rs)
        return fail(cannotStart(QStringLiteral("데이터 파일을 읽을 수 없어"), err.description, file),
                    QStringLiteral("cannot read %1: %2").arg(table, err.description));
    rs->close();
    cn.close();

    // A store the user may not write (a read-only file) keeps its bytes: the check then can't pass,
    // and says which file stopped it.
    QString why;
    kw::settings::setSettingsFailureHandler([&why](const kw::settings::SettingsFailure& f) {
        if (why.isEmpty()) why = f.reason;
    });
    if (!kw::settings::SaveSetting(QStringLiteral("키웬공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE"),
                                   QStringLiteral("YES"))) {
        const QString store = kw::settings::RegistryFile(QStringLiteral("키웬공통"));
        return fail(cannotStart(QStringLiteral("확인 결과를 설정 파일에 저장할 수 없어"),
                                QStringLiteral("설정 파일의 쓰기 권한과 빈 공간을 확인하세요.") +
                                    (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'),
                                store),
                    QStringLiteral("cannot save the check's result in %1: %2").arg(store, why));
    }
    // The check has passed only when the start, reading the store afresh, finds the result.
    kw::settings::reloadRegistry();
    if (kw::settings::GetSetting(QStringLiteral("키웬공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE")) !=
        QStringLiteral("YES")) {
        const QString store = kw::settings::RegistryFile(QStringLiteral("키웬공통"));
        return fail(cannotStart(QStringLiteral("확인 결과를 설정 파일에 저장했지만 다시 읽을 수 없어"),
                                QStringLiteral("설정 파일과 그 폴더가 가리키는 곳과 읽기 권한을 확인하세요.") +
                                    (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'),
                                store),
                    QStringLiteral("the check's result saved in %1 does not read back").arg(store));
    }
    return 0;
}
