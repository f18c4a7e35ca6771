#pragma once
// The indexes of the main database, in one list: the build makes the template with them
// (tools/mkdb) and the schema upgrade to version 16 adds them to an older database. Add an index
// here and both get it. Plain C++ without Qt, so that the build tool can read it too.
//
// A unique index is made only where the rows allow it: while a database holds two rows with the
// same key the upgrade leaves that index out and writes the rows to its log; the saves check the
// key themselves inside their write transaction, so they refuse a second record either way.
#include <string>

namespace kw::dbindex {

struct IndexDef {
    const char* name;      // index name, unique in the database
    const char* table;
    const char* columns;   // "col" or "col1, col2"
    bool unique;
    const char* where;     // condition of a partial index ("" for every row)
};

inline constexpr IndexDef kMainIndexes[] = {
    // The lines of a pay record are read, rewritten and deleted by its code.
    {"idx_gejunglist_paycode", "gejunglist", "paycode", false, ""},
    // One pay record per employee and pay month.
    {"idx_paylist_scode_sdate", "paylist", "scode, sdate", true, ""},
    // The pay lists select a period of months.
    {"idx_paylist_sdate", "paylist", "sdate", false, ""},
    // The cash book lists, and sums the balance brought forward, by a period of dates.
    {"idx_cashbook_sdate", "cashbook", "sDate", false, ""},
    // One employee per employee number; employees without a number are not compared.
    {"idx_staff_sacode", "staff", "sacode", true, "sacode <> ''"},
};

// "CREATE [UNIQUE] INDEX IF NOT EXISTS name ON table (columns) [WHERE condition]"
inline std::string CreateIndexSql(const IndexDef& d)
{
    std::string sql = d.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS " : "CREATE INDEX IF NOT EXISTS ";
    sql += std::string(d.name) + " ON " + d.table + " (" + d.columns + ")";
    if (*d.where) sql += std::string(" WHERE ") + d.where;
    return sql;
}

// The rows that keep a unique index out: one row per key held more than once, with the key's
// columns, the number of rows and their codes ("3,17").
inline std::string DuplicateKeysSql(const IndexDef& d)
{
    std::string sql = std::string("SELECT ") + d.columns + ", COUNT(*) AS n, GROUP_CONCAT(code) AS codes FROM " + d.table;
    if (*d.where) sql += std::string(" WHERE ") + d.where;
    sql += std::string(" GROUP BY ") + d.columns + " HAVING COUNT(*) > 1";
    return sql;
}

} // namespace kw::dbindex
