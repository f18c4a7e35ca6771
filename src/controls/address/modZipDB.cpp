/*
 * Keeps the table of the seventeen regions and maps between their names, tags and indexes, finds
 * each region's address file in the data folder, and opens, queries and closes those files through
 * its own wrappers. ZipDBConnect opens a file read only, and BuildPostQuery turns the search
 * window's inputs into a statement with bound values. ZipOpenRecordset runs that statement; when
 * it fails on a file that IsOldPostDB finds old, it sets oldFormat and shows no error, so the
 * caller can search that file the old way. The text functions then build the post code, road
 * address, parcel address and administrative town texts from the current row.
 */
#include "controls/address/modZipDB.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "platform/db/DbError.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>

using kw::db::DbError;
using kw::db::DbException;
namespace ui = kw::ui;

namespace {

// One row of the region table: the name shown to the clerk and the tag that RegionDBPath turns
// into the file name <tag>.mdb.
struct Region {
    const char* name;
    const char* tag;
};

// A region's index in this table is its index in RegionNames, RegionTags and every array of
// kRegionCount, so inserting or moving a row shifts all of them.
const Region kRegions[kRegionCount] = {
    {"서울특별시", "dbPost_Seoul"},       {"경기도", "dbPost_Gyeonggi"},
    {"인천광역시", "dbPost_Incheon"},     {"부산광역시", "dbPost_Busan"},
    {"대전광역시", "dbPost_Daejeon"},     {"광주광역시", "dbPost_Gwangju"},
    {"대구광역시", "dbPost_Daegu"},       {"울산광역시", "dbPost_Ulsan"},
    {"강원도", "dbPost_Gangwon"},         {"경상남도", "dbPost_Gyeongsang2"},
    {"경상북도", "dbPost_Gyeongsang"},    {"전라남도", "dbPost_Jeolla2"},
    {"전라북도", "dbPost_Jeolla"},        {"충청남도", "dbPost_Chungcheong2"},
    {"충청북도", "dbPost_Chungcheong"},   {"제주도", "dbPost_Jeju"},
    {"세종시", "dbPost_Sejong"},
};

// Data of this date or older is the old format, whose Post table lacks the road-name columns.
const QDate kLastOldVersion(2015, 8, 7);

// Error a query gets on a connection object whose connect failed (the engine's "connection is
// closed" error).
constexpr int kErrConnectionClosed = 3709;

QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

QString fieldText(const kw::db::Recordset& rs, const char* name)
{
    return rs.value(QString::fromUtf8(name)).toString();
}

// An invalid value, such as a field the row doesn't hold, reads as 0, so the piece shows "0"
// rather than being empty.
QString fieldNumber(const kw::db::Recordset& rs, const char* name)
{
    const QVariant v = rs.value(QString::fromUtf8(name));
    return numberText(v.isValid() ? v.toDouble() : 0.0);
}

// True only for a valid value that converts to a nonzero number; it decides the optional
// underground, mountain and sub-number pieces of the address texts.
bool fieldNonZero(const kw::db::Recordset& rs, const char* name)
{
    const QVariant v = rs.value(QString::fromUtf8(name));
    return v.isValid() && v.toDouble() != 0.0;
}

// " AND <mainCol> = ? " / " AND <subCol> = ? " for the numeric parts of "main-sub", each bound.
void addNumberPieces(kw::core::BoundQuery& q, const QString& text, const QString& mainCol, const QString& subCol)
{
    // Only the first two pieces count: "12-3" adds main = 12 and sub = 3, "12" adds main only,
    // "-3" adds sub only, "12-x" adds main only, and "12-3-4" drops the 4. A piece that isn't
    // numeric adds no condition, so the search gets wider instead of failing; split always yields
    // at least one piece, so at(0) exists.
    const QStringList parts = text.split(QLatin1Char('-'));
    double v = 0;
    if (!parts.at(0).isEmpty() && kw::text::IsNumericText(parts.at(0), &v)) {
        q.sql += QStringLiteral("\n AND ") + mainCol + QStringLiteral(" = ? ");
        q.values << v;
    }
    if (parts.size() > 1 && !parts.at(1).isEmpty() && kw::text::IsNumericText(parts.at(1), &v)) {
        q.sql += QStringLiteral("\n AND ") + subCol + QStringLiteral(" = ? ");
        q.values << v;
    }
}

// A date or date-time value is used as it is. Text is tried against each pattern in turn, using as
// many leading characters as the pattern has, so "2015-08-07 00:00" reads as 2015-08-07. Text that
// matches none gives an invalid date, and IsOldPostDB turns that into an error.
QDate readVersionDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy.MM.dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(s.left(QString::fromLatin1(f).size()), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

} // namespace

const QStringList& RegionNames()
{
    // Built once on the first call and shared after that, so the returned reference stays valid
    // for the rest of the program.
    static const QStringList names = [] {
        QStringList l;
        for (const Region& r : kRegions) l << QString::fromUtf8(r.name);
        return l;
    }();
    return names;
}

const QStringList& RegionTags()
{
    static const QStringList tags = [] {
        QStringList l;
        for (const Region& r : kRegions) l << QString::fromUtf8(r.tag);
        return l;
    }();
    return tags;
}

QString RegionTagOfName(const QString& name)
{
    // The name must match exactly and with the same case; a name missing from the table, such as
    // the all-regions choice, gives an empty tag.
    const int i = int(RegionNames().indexOf(name));
    return i < 0 ? QString() : RegionTags().at(i);
}

QString RegionNameOfTag(const QString& tag)
{
    const int i = RegionIndexOfTag(tag);
    return i < 0 ? QString() : RegionNames().at(i);
}

int RegionIndexOfTag(const QString& tag)
{
    // Linear scan that ignores case, so "DBPOST_SEOUL" finds index 0.
    for (int i = 0; i < kRegionCount; ++i)
        if (RegionTags().at(i).compare(tag, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString RegionDBFolder()
{
    return kw::os::nativePath(kw::os::defaultDataFolder());
}

// The exact name is preferred. Otherwise the folder is scanned for a name that matches when case
// is ignored, and its on-disk spelling is returned, which matters on case-sensitive file systems.
// When neither exists the exact path is still returned, so the caller must test whether the file
// exists.
QString RegionDBPath(const QString& tag)
{
    const QString folder = RegionDBFolder();
    const QString fileName = tag + QStringLiteral(".mdb");
    const QString exact = folder + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(exact)) return exact;
    const QStringList found = QDir(folder).entryList(QDir::Files);
    for (const QString& f : found)
        if (f.compare(fileName, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + f;
    return exact;
}

// Opens read only and checks, in order, that the file opens, that it holds exactly one table named
// Post, and that the integrity check's first row reads "ok". The first step that fails puts its
// reason in why (when given) and returns false; target is not read.
bool IsUsableRegionFile(const QString& path, const QString& /*target*/, QString* why)
{
    kw::db::Connection cn;
    kw::db::DbError e;
    auto refuse = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (!cn.open(path, true, &e)) return refuse(e.description);
    RecordsetPtr table = cn.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Post'"), &e);
    if (!table) return refuse(e.description);
    if (table->value(0).toInt() != 1) return refuse(QStringLiteral("no address table"));
    RecordsetPtr check = cn.query(QStringLiteral("PRAGMA integrity_check"), &e);
    if (!check) return refuse(e.description);
    if (check->eof() || check->value(0).toString() != QLatin1String("ok")) return refuse(QStringLiteral("integrity check failed"));
    return true;
}

bool RegionDBExists(const QString& tag)
{
    // A blank tag is refused before any path is built.
    if (tag.trimmed().isEmpty()) return false;
    return QFileInfo(RegionDBPath(tag)).isFile();
}

bool ZipDBConnect(ConnectionPtr& connection, const QString& mdbPath, const QString& password)
{
    Q_UNUSED(password);   // the address files carry no password
    // A new object replaces whatever connection held before and stays there even when the open
    // fails, so the caller still owns it and closes it.
    connection = std::make_shared<kw::db::Connection>();
    DbError e;
    if (connection->open(mdbPath, true, &e)) return true;
    ShowConnectFailure(e);
    return false;
}

namespace {
// A failed open: on a file that the version test finds old (or whose version can't be read) the
// caller searches the old way and nothing is shown; anything else shows its message.
bool openFailed(const ConnectionPtr& connection, const DbError& e, const QString& sql, bool& oldFormat)
{
    // Only errors outside these three kinds (object not set, bad expression, locked or missing)
    // may point to an old-format file; these three always show their message.
    const bool general = e.number != kw::db::errObjectNotSet && e.number != kw::db::errBadExpression &&
                         e.number != kw::db::errLockedOrMissing;
    if (general) {
        // An old-format address file fails the new queries: the caller then searches it the old way.
        bool old = true;
        // If the version test itself throws, the file counts as old, so the error stays silent and
        // the caller retries the old way.
        try {
            old = IsOldPostDB(connection);
        } catch (...) {
            old = true;
        }
        if (old) {
            oldFormat = true;
            return false;
        }
    }
    ShowOpenRecordsetError(e, sql, false);
    return false;
}
} // namespace

bool ZipOpenRecordset(const ConnectionPtr& connection, RecordsetPtr& recordset, const QString& sql,
                      bool& oldFormat, int cursorType, int lockType, int options)
{
    Q_UNUSED(cursorType);
    Q_UNUSED(lockType);
    Q_UNUSED(options);
    DbError e;
    if (kw::core::OpenRecordsetOn(connection, kw::core::DbKind::Address, recordset, sql, false, false, &e) != -1)
        return true;
    // The recordset is emptied before the error is handled, so a caller never reads a recordset
    // left from an earlier query.
    recordset.reset();
    return openFailed(connection, e, sql, oldFormat);
}

bool ZipOpenRecordset(const ConnectionPtr& connection, RecordsetPtr& recordset, const kw::core::BoundQuery& query,
                      bool& oldFormat, int cursorType, int lockType, int options)
{
    // A missing or closed connection fails as a plain statement does, in the same words.
    if (!connection || !connection->isOpen())
        return ZipOpenRecordset(connection, recordset, query.sql, oldFormat, cursorType, lockType, options);
    // Preparing, binding and running can each throw, and the caught error is kept in e. A null
    // recordset without any error gets a general one, so openFailed always has something to
    // report.
    recordset.reset();
    DbError e;
    try {
        kw::db::Statement st = connection->prepare(query.sql);
        st.bind(query.values);
        recordset = st.query();
    } catch (const DbException& ex) {
        e = ex.error();
    }
    if (recordset) return true;
    if (!e.isError()) e = {kw::db::errFail, QStringLiteral("The statement failed.")};
    return openFailed(connection, e, query.sql, oldFormat);
}

void ZipCloseAdoObject(RecordsetPtr& recordset)
{
    // State 1 counts as open and only then is the object closed; the reference is emptied in every
    // case, so a second call finds nothing to do.
    if (recordset && recordset->state() == 1) recordset->close();
    recordset.reset();
}

void ZipCloseAdoObject(ConnectionPtr& connection)
{
    if (connection && connection->state() == 1) connection->close();
    connection.reset();
}

bool IsOldPostDB(const ConnectionPtr& connection)
{
    // Every failure throws instead of returning: a missing or closed connection, a PostVer query
    // that fails (a file without that table among them), or a version that can't be read. An empty
    // PostVer counts as old.
    if (!connection || !connection->isOpen())
        throw DbException(kErrConnectionClosed, QStringLiteral("The connection is closed."));
    DbError e;
    RecordsetPtr rs = connection->query(QStringLiteral("SELECT ver FROM PostVer"), &e);
    if (!rs) throw DbException(e.isError() ? e : DbError{kw::db::errFail, QStringLiteral("PostVer")});
    if (rs->eof()) return true;
    const QDate ver = readVersionDate(rs->value(0));
    if (!ver.isValid()) throw DbException(13, QStringLiteral("Type mismatch"));
    // daysTo is zero or more when the version is on or before the cutoff: 2015-08-07 gives 0 (old)
    // and 2015-08-08 gives -1 (new).
    return ver.daysTo(kLastOldVersion) >= 0;
}

kw::core::BoundQuery BuildPostQuery(const PostSearchInputs& in)
{
    // Each typed word is looked for up to a NUL, should one have been pasted in (the choice of
    // clause reads the word as typed: a number part holding a NUL is no number and adds nothing).
    const auto word = [](const QString& typed) { return kw::core::UpToNul(typed); };
    // Every clause starts a line of its own, as the conditions below add theirs.
    kw::core::BoundQuery q;
    // WHERE 1=1 lets every filter be added as " AND ..." without checking whether it is the first.
    // The district filter applies on both tabs; each tab then adds its own filters and its own
    // ORDER BY.
    q.sql = QStringLiteral(R"(
 SELECT 우편번호, 시도, 시군구, 행정동명, 법정동명, 읍면, 리명, 산여부, 지번본번, 지번부번, 도로명,
        지하여부, 건물번호본번, 건물번호부번, 다량배달처명, 시군구용건물명
 FROM Post WHERE 1=1)");
    if (!in.siGunGu.isEmpty()) {
        q.sql += QStringLiteral("\n AND 시군구 = ? ");
        q.values << word(in.siGunGu);
    }

    if (in.tab == 1) {
        if (!in.road.isEmpty()) {
            // A road word made only of digits is taken as a post code. Any other word is matched
            // as typed and also with each '.' replaced by the middle dot U+00B7, so a name typed
            // with a period also finds the spelling that uses the middle dot.
            if (kw::text::IsNumericText(in.road)) {
                q.sql += QStringLiteral("\n AND 우편번호 = ? ");
                q.values << word(in.road);
            } else {
                QString dotted = in.road;
                dotted.replace(QLatin1Char('.'), QChar(0x00B7));
                q.sql += QStringLiteral("\n AND (도로명 = ? \n or 도로명 = ?) ");
                q.values << word(in.road) << word(dotted);
            }
        }
        if (!in.buildingNo.isEmpty())
            addNumberPieces(q, in.buildingNo, QStringLiteral("건물번호본번"), QStringLiteral("건물번호부번"));
        if (!in.buildingName1.isEmpty()) {
            // The wildcards are joined around the bound word inside SQL, so the building name
            // matches anywhere in the field and no typed text is written into the statement.
            q.sql += QStringLiteral("\n AND 시군구용건물명 LIKE '%' || ? || '%'");
            q.values << word(in.buildingName1);
        }
        q.sql += QStringLiteral("\n ORDER BY 우편번호, 시도, 시군구, 도로명, 건물번호본번, 건물번호부번, 읍면, 리명, "
                                "법정동명, 지번본번, 지번부번;");
    } else {
        if (!in.dong.isEmpty()) {
            // A town word made only of digits is taken as a post code, as on the road tab.
            if (kw::text::IsNumericText(in.dong)) {
                q.sql += QStringLiteral("\n AND 우편번호 = ? ");
                q.values << word(in.dong);
            } else {
                // The town word begins one of the four names; ?1 is the word in all four.
                q.sql += QStringLiteral("\n AND (행정동명 LIKE ?%1 || '%' or 법정동명 LIKE ?%1 || '%' or "
                                        "읍면 LIKE ?%1 || '%' or 리명 LIKE ?%1 || '%')")
                             .arg(q.values.size() + 1);
                // The word is bound once but serves all four ?N uses, because N was set to this
                // value's position: with a district bound first, N is 2.
                q.values << word(in.dong);
            }
        }
        if (!in.jibunNo.isEmpty())
            addNumberPieces(q, in.jibunNo, QStringLiteral("지번본번"), QStringLiteral("지번부번"));
        if (!in.buildingName0.isEmpty()) {
            q.sql += QStringLiteral("\n AND 시군구용건물명 LIKE '%' || ? || '%'");
            q.values << word(in.buildingName0);
        }
        q.sql += QStringLiteral("\n ORDER BY 시도, 시군구, 법정동명, 읍면, 리명, 지번본번, 지번부번, 도로명, "
                                "건물번호본번, 건물번호부번;");
    }
    return q;
}

QString PostCodeText(const kw::db::Recordset& rs)
{
    return fieldText(rs, "우편번호").trimmed();
}

// Builds "<시도> <시군구>[ <읍면>] <도로명>[ 지하] <main>[-<sub>]" and then brackets whichever of the legal
// town and building name exist. For example, main 12, sub 3, the underground flag set and both
// extras present end in "지하 12-3 (town, building)".
QString RoadAddressText(const kw::db::Recordset& rs)
{
    QString s = fieldText(rs, "시도") + QLatin1Char(' ') + fieldText(rs, "시군구");
    const QString eupMyeon = fieldText(rs, "읍면");
    if (!eupMyeon.isEmpty()) s += QLatin1Char(' ') + eupMyeon;
    s += QLatin1Char(' ') + fieldText(rs, "도로명");
    if (fieldNonZero(rs, "지하여부")) s += QStringLiteral(" 지하");
    s += QLatin1Char(' ') + fieldNumber(rs, "건물번호본번");
    if (fieldNonZero(rs, "건물번호부번")) s += QLatin1Char('-') + fieldNumber(rs, "건물번호부번");
    const QString legalDong = fieldText(rs, "법정동명");
    const QString building = fieldText(rs, "시군구용건물명");
    if (!legalDong.isEmpty() && !building.isEmpty())
        s += QStringLiteral(" (") + legalDong + QStringLiteral(", ") + building + QLatin1Char(')');
    else if (!building.isEmpty())
        s += QStringLiteral(" (") + building + QLatin1Char(')');
    else if (!legalDong.isEmpty())
        s += QStringLiteral(" (") + legalDong + QLatin1Char(')');
    return s;
}

// Empty 읍면, 법정동명 or 리명 parts are skipped, so no double blanks appear. A nonzero 산여부 adds " 산"
// before the number, and a zero sub-number is left out, so main 45 with sub 0 ends in " 45".
QString ParcelAddressText(const kw::db::Recordset& rs)
{
    QString s = fieldText(rs, "시도") + QLatin1Char(' ') + fieldText(rs, "시군구");
    for (const char* col : {"읍면", "법정동명", "리명"}) {
        const QString part = fieldText(rs, col);
        if (!part.isEmpty()) s += QLatin1Char(' ') + part;
    }
    if (fieldNonZero(rs, "산여부")) s += QStringLiteral(" 산");
    s += QLatin1Char(' ') + fieldNumber(rs, "지번본번");
    if (fieldNonZero(rs, "지번부번")) s += QLatin1Char('-') + fieldNumber(rs, "지번부번");
    const QString building = fieldText(rs, "시군구용건물명");
    if (!building.isEmpty()) s += QLatin1Char(' ') + building;
    return s;
}

QString AdminDongText(const kw::db::Recordset& rs)
{
    const QString dong = fieldText(rs, "행정동명");
    return dong.isEmpty() ? QString() : QStringLiteral("행정동: ") + dong;
}
