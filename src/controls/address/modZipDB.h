#pragma once
// The region address files and the address query: the table of the seventeen regions, where their
// files lie, their own connect/open/close operations (the address files never go through the main
// data-access functions), the test for an old-format file, the statement built from the search
// inputs, and the texts of the result rows.
#include "core/db/BoundQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>

using kw::db::ConnectionPtr;
using kw::db::RecordsetPtr;

// Number of regions; a region's index is its position in the table (connection slot, region
// choice, download panel).
constexpr int kRegionCount = 17;

// Names and tags of the regions in table order.
const QStringList& RegionNames();
const QStringList& RegionTags();

// The tag of the region with that name; "" when none ("전체" gives "").
QString RegionTagOfName(const QString& name);
// The name of the region with that tag; "" when none.
QString RegionNameOfTag(const QString& tag);
// The index of a tag in the region table (tags compare without case); -1 when none.
int RegionIndexOfTag(const QString& tag);

// <ProgramFolder>/DBS: the folder of the region files, whatever the data folder is.
QString RegionDBFolder();
// <ProgramFolder>/DBS/<tag>.mdb; an existing file whose name differs only in case is returned as
// it is spelt on disk.
QString RegionDBPath(const QString& tag);
// Whether a file is a usable region database: it opens, holds the address table and passes an
// integrity check. (A download's unpacked file is checked so before it replaces the installed one.)
bool IsUsableRegionFile(const QString& path, const QString& target, QString* why);
// True when the region's file exists (names compare without case).
bool RegionDBExists(const QString& tag);

// Connects a new connection object (kept in `connection` also when the connect fails) to an
// address file, read only. Failure: "DB 연결 실패" box with the error number and description.
bool ZipDBConnect(ConnectionPtr& connection, const QString& mdbPath, const QString& password);

// Opens a statement into `recordset` over the connection (forward-only, read-only, statement
// text are the only modes there are; the arguments are kept for the callers' sake). Shows the
// message of the failure; a failure on a file that the version test finds old (or whose version
// can't be read) sets oldFormat and shows nothing.
bool ZipOpenRecordset(const ConnectionPtr& connection, RecordsetPtr& recordset, const QString& sql,
                      bool& oldFormat, int cursorType = 0, int lockType = 1, int options = 1);
// The same with the query's values bound to its placeholders.
bool ZipOpenRecordset(const ConnectionPtr& connection, RecordsetPtr& recordset, const kw::core::BoundQuery& query,
                      bool& oldFormat, int cursorType = 0, int lockType = 1, int options = 1);

// Closes an open object and empties the reference.
void ZipCloseAdoObject(RecordsetPtr& recordset);
void ZipCloseAdoObject(ConnectionPtr& connection);

// True when the file's PostVer holds no row or a date of 2015-08-07 or earlier. Shows nothing;
// a failure to read the version throws kw::db::DbException.
bool IsOldPostDB(const ConnectionPtr& connection);

// The search inputs of the search window, as the statement reads them.
struct PostSearchInputs {
    QString siGunGu;          // district filter; "" for none ("전체")
    int tab = 0;              // 0 parcel-number search, 1 road-name search
    QString dong;             // tab 0: town word or post code
    QString jibunNo;          // tab 0: parcel number "main[-sub]"
    QString buildingName0;    // tab 0: building name
    QString road;             // tab 1: road name or post code
    QString buildingNo;       // tab 1: building number "main[-sub]"
    QString buildingName1;    // tab 1: building name
};

// The statement of a search and its values: every typed text and number is bound, never written
// into the text; number parts count only when they read as numbers.
kw::core::BoundQuery BuildPostQuery(const PostSearchInputs& in);

// The texts of a result record (the recordset's current row).
QString PostCodeText(const kw::db::Recordset& rs);
QString RoadAddressText(const kw::db::Recordset& rs);
QString ParcelAddressText(const kw::db::Recordset& rs);
QString AdminDongText(const kw::db::Recordset& rs);   // "행정동: <행정동명>" or ""
