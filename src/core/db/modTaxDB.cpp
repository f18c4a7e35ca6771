#include "core/db/modTaxDB.h"
#include "core/AppState.h"
#include "core/modMsgBox.h"
#include "platform/os/ProgramFolder.h"
#include "platform/msg/MsgBox.h"
#include <QFileInfo>

using kw::db::DbError;
using kw::db::DbException;

ConnectionPtr& g_cnTax = kw::detail::theAppState.cnTax;
QString& g_sTaxTableDate = kw::detail::theAppState.taxTableDate;

namespace {
quint64 s_taxOpening = 0;
quint64 s_taxOpenings = 0;
} // namespace

quint64 TaxTableOpening() { return s_taxOpening; }

bool DBTax_Open()
{
    s_taxOpening = 0;
    const QString path = kw::os::nativePath(kw::os::defaultDataFolder() + QStringLiteral("/dbTaxList.mdb"));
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
            kw::ui::msgBox(QStringLiteral("DB 연결 실패\r\n%1 : %2").arg(e.number).arg(e.description), kw::ui::Buttons::OK,
                           kw::ui::Icon::Exclamation, QStringLiteral("오류"));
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
