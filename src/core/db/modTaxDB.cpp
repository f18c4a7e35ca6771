#include "core/db/modTaxDB.h"
#include "core/AppState.h"
#include "core/modMsgBox.h"
#include "platform/os/ProgramFolder.h"
#include "platform/msg/MsgBox.h"
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using kw::db::DbError;
using kw::db::DbException;

ConnectionPtr& g_cnTax = kw::detail::theAppState.cnTax;
QString& g_sTaxTableDate = kw::detail::theAppState.taxTableDate;

namespace {
quint64 s_taxOpening = 0;

// The tax file in a folder, as a native path.
QString taxFileIn(const QString& folder) { return kw::os::nativePath(folder + u'/' + kTaxDBFileName); }
quint64 s_taxOpenings = 0;
} // namespace

quint64 TaxTableOpening() { return s_taxOpening; }

bool DBTax_Open()
{
    s_taxOpening = 0;
    const QString path = taxFileIn(kw::os::defaultDataFolder());
    try {
        if (!QFileInfo(path).isFile()) {
            ShowWarning(QStringLiteral("간이 세액표 DB파일을 찾을 수 없습니다.") + QStringLiteral("\r\n") + path,
                        QStringLiteral("파일 오류"));
            return false;
        }
        // The program only reads the tax table: open it read-only.
        g_cnTax = std::make_shared<kw::db::Connection>();
        DbError e;
        if (!g_cnTax->open(path, true, &e)) {
            ShowConnectFailure(e);
            return false;
        }
        // Nothing writes the tax table while the program runs: the connection keeps its shared lock
        // from the first read on instead of taking and giving it back around every look-up.
        g_cnTax->execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        g_sTaxTableDate = GetTaxSQLValue(QStringLiteral("SELECT sdate FROM updateinfo")).toString();
        s_taxOpening = ++s_taxOpenings;
        return true;
    } catch (const std::exception& ex) {
        ShowProcError(ex, QStringLiteral("DBTax_Open"), QStringLiteral("modTaxDB"));
        return false;
    }
}

void DBTax_Close()
{
    s_taxOpening = 0;
    CloseAdoObject(g_cnTax);
}

QString GetTaxTableDate() { return g_sTaxTableDate; }

long OpenTaxRecordset(RecordsetPtr& rs, const QString& sql, int cursorType, int lockType, int options)
{
    Q_UNUSED(cursorType);
    Q_UNUSED(lockType);
    Q_UNUSED(options);
    return kw::core::OpenRecordsetOn(g_cnTax, kw::core::DbKind::Tax, rs, sql, false, true);
}

QVariant GetTaxSQLValue(const QString& sql) { return kw::core::SQLValueOn(g_cnTax, kw::core::DbKind::Tax, sql); }

int TaxDBFileVersion(const QString& path)
{
    const auto cn = std::make_shared<kw::db::Connection>();
    if (!cn->open(path, true)) return -1;
    try {
        return cn->prepare(QStringLiteral("PRAGMA user_version")).scalar().toInt();
    } catch (const DbException&) {
        return -1;
    }
}

bool RenewTaxDBFile(QString* failedPath)
{
    if (failedPath) failedPath->clear();
    const QString shipped = taxFileIn(kw::os::joinPath(kw::os::programFolder(), QStringLiteral("DBS")));
    const QString copy = taxFileIn(kw::os::defaultDataFolder());
    if (QFileInfo(shipped).absoluteFilePath() == QFileInfo(copy).absoluteFilePath()) return true;
    const int newVersion = TaxDBFileVersion(shipped);
    if (newVersion < 0) return true;
    // A copy that is not a database (-1) is replaced too.
    if (QFileInfo::exists(copy) && TaxDBFileVersion(copy) >= newVersion) return true;
    // Written beside it under another name and put in its place in one step: a start cut off
    // meanwhile leaves the old copy whole.
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(shipped, part) ||
        !QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(copy).constData()) != 0) {
        QFile::remove(part);
        if (failedPath) *failedPath = copy;
        return false;
    }
    return true;
}

QString TaxTableMissingText(const QString& what)
{
    const QString path = g_cnTax ? g_cnTax->path()
                                 : taxFileIn(kw::os::defaultDataFolder());
    return QStringLiteral("세액표 파일에 ") + what + QStringLiteral(" 자료가 없어 급여를 계산할 수 없습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("이 프로그램보다 오래된 세액표 파일입니다. 프로그램을 다시 설치하거나 최신 버전으로 업데이트한 뒤 다시 시작하세요.") +
           QStringLiteral("\r\n\r\n") + path;
}
