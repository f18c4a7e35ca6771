// FirstCheck: the data-access check of the start-up. Opens the database file and the table named
// on the command line as "<database file>|<table>" and, when both can be read, stores "YES" under
// 키웬공통/MDAC_Check/CHECK_VALUE in the user's settings store. Exit code 0 on success.
#include "platform/db/Connection.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {
int fail(const QString& message)
{
    QTextStream(stderr) << "FirstCheck: " << message << Qt::endl;
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString spec = args.join(QLatin1Char(' ')).trimmed();
    const int bar = int(spec.lastIndexOf(QLatin1Char('|')));
    if (bar <= 0) return fail(QStringLiteral("usage: FirstCheck <database file>|<table>"));

    const QString file = kw::os::nativePath(spec.left(bar).trimmed());
    const QString table = spec.mid(bar + 1).trimmed();
    // The table name goes into the query text: only a plain name is accepted.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(table).hasMatch()) return fail(QStringLiteral("not a table name: ") + table);
    if (!QFileInfo(file).isFile()) return fail(QStringLiteral("database file not found: ") + file);

    kw::db::Connection cn;
    kw::db::DbError err;
    if (!cn.open(file, true, &err)) return fail(QStringLiteral("cannot open %1: %2").arg(file, err.description));
    const kw::db::RecordsetPtr rs = cn.query(QStringLiteral("SELECT COUNT(*) FROM ") + table, &err);
    if (!rs) return fail(QStringLiteral("cannot read %1: %2").arg(table, err.description));
    rs->close();
    cn.close();

    kw::settings::SaveSetting(QStringLiteral("키웬공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE"),
                              QStringLiteral("YES"));
    return 0;
}
