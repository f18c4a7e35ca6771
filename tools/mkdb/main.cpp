// Build-time tool: creates a database file from SQL scripts and CSV files, applied in order.
//   kwmkdb <out.db> sql:<file.sql> csv:<table>:<file.csv> indexes:main grades:taxlist version:<file> ...
// "indexes:main" makes the indexes of the main database (core/db/DBIndexes.h), the same list the
// schema upgrade adds to an older database; "grades:taxlist" fills taxlist with the pension grade
// table (core/db/PensionGrades.h), the one the upgrade puts in place of the table shipped before.
// The CSV's first line names the columns; values that read as numbers are stored as numbers.
// "version:<file>" stores the whole number the file holds as the database's user_version: the
// program renews a user's copy of a file it ships when its own copy has the higher number.
#include "core/db/DBIndexes.h"
#include "core/db/PensionGrades.h"
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Prints the message to standard error and ends the process with status 1 at once; no COMMIT is
// run, so nothing done in the open transaction is saved to the output file.
static void die(const std::string& msg)
{
    std::fprintf(stderr, "kwmkdb: %s\n", msg.c_str());
    std::exit(1);
}

// Reads the whole file as raw bytes, with no line-ending conversion; a path that can't be opened
// ends the tool.
static std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) die("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits one line on commas outside double quotes, where a doubled quote gives one quote character
// and a carriage return outside quotes is dropped. For example, a,"b,""c""", gives three fields:
// a, then b,"c", then an empty one. A quoted field can't span lines, because the caller passes one
// line at a time.
static std::vector<std::string> splitCsv(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') { cur += '"'; ++i; }
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') quoted = true;
        else if (c == ',') { out.push_back(cur); cur.clear(); }
        else if (c != '\r') cur += c;
    }
    out.push_back(cur);
    return out;
}

// Counts as a number only when strtod uses up the whole string: " 12" passes because leading
// spaces are skipped, but "12 " and the empty field do not.
static bool isNumber(const std::string& s)
{
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

int main(int argc, char** argv)
{
    if (argc < 3) die("usage: kwmkdb <out.db> sql:<file> csv:<table>:<file> ...");
    // Deletes any earlier output so the scripts run against a fresh, empty database rather than
    // adding to old tables.
    std::remove(argv[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) die("cannot create " + std::string(argv[1]));
    char* err = nullptr;
    // One transaction covers every argument, so the steps apply in command-line order and only
    // become permanent together at the final COMMIT.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("sql:", 0) == 0) {
            const std::string sql = readFile(arg.substr(4));
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
                die(arg + ": " + (err ? err : "?"));
        } else if (arg.rfind("csv:", 0) == 0) {
            // The table name runs from after "csv:" to the next colon, and the rest is the file
            // path, colons included: csv:taxlist:data/t.csv gives table taxlist and file
            // data/t.csv.
            const size_t colon = arg.find(':', 4);
            if (colon == std::string::npos) die("bad argument " + arg);
            const std::string table = arg.substr(4, colon - 4);
            std::istringstream in(readFile(arg.substr(colon + 1)));
            std::string line;
            if (!std::getline(in, line)) die("empty csv " + arg);
            const std::vector<std::string> cols = splitCsv(line);
            // The table and column names go into the SQL as written; only the values are bound as
            // parameters.
            std::string sql = "INSERT INTO " + table + " (";
            for (size_t c = 0; c < cols.size(); ++c) sql += (c ? "," : "") + cols[c];
            sql += ") VALUES (";
            for (size_t c = 0; c < cols.size(); ++c) sql += c ? ",?" : "?";
            sql += ")";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                die(table + ": " + sqlite3_errmsg(db));
            while (std::getline(in, line)) {
                if (line.empty() || line == "\r") continue;
                const std::vector<std::string> v = splitCsv(line);
                // A row with fewer fields than the header gets empty text for the missing columns,
                // and fields beyond the header are ignored.
                for (size_t c = 0; c < cols.size(); ++c) {
                    const std::string s = c < v.size() ? v[c] : std::string();
                    if (isNumber(s)) {
                        // A number with no '.', 'e' or 'E' is stored as a 64-bit integer and any
                        // other as a real: "3" gives integer 3, "3.0" gives real 3.0, and "1e3"
                        // gives real 1000.
                        if (s.find_first_of(".eE") == std::string::npos)
                            sqlite3_bind_int64(st, int(c) + 1, std::strtoll(s.c_str(), nullptr, 10));
                        else
                            sqlite3_bind_double(st, int(c) + 1, std::strtod(s.c_str(), nullptr));
                    } else {
                        sqlite3_bind_text(st, int(c) + 1, s.c_str(), -1, SQLITE_TRANSIENT);
                    }
                }
                if (sqlite3_step(st) != SQLITE_DONE) die(table + ": " + sqlite3_errmsg(db));
                // Resetting lets the same prepared statement insert the next row; every column is
                // bound again for each row.
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        } else if (arg == "indexes:main") {
            // Runs the SQL that CreateIndexSql gives for each entry of kMainIndexes, stopping the
            // tool at the first one that fails.
            for (const auto& index : kw::dbindex::kMainIndexes) {
                const std::string sql = kw::dbindex::CreateIndexSql(index);
                if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
                    die(sql + ": " + (err ? err : "?"));
            }
        } else if (arg == "grades:taxlist") {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "INSERT INTO taxlist (code, upcost, downcost, avgcost, staffcost, comcost, tocost, "
                                   "regioncost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                   -1, &st, nullptr) != SQLITE_OK)
                die(std::string("taxlist: ") + sqlite3_errmsg(db));
            // Each shipped grade becomes one row: its code as an integer in parameter 1, and its
            // seven costs as reals in parameters 2 to 8, in the order of the column list.
            for (const auto& g : kw::pensiongrades::kShippedGrades) {
                sqlite3_bind_int(st, 1, g.code);
                const double values[] = {g.upcost, g.downcost, g.avgcost, g.staffcost, g.comcost, g.tocost, g.regioncost};
                for (int c = 0; c < 7; ++c) sqlite3_bind_double(st, c + 2, values[c]);
                if (sqlite3_step(st) != SQLITE_DONE) die(std::string("taxlist: ") + sqlite3_errmsg(db));
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        } else if (arg.rfind("version:", 0) == 0) {
            const std::string text = readFile(arg.substr(8));
            char* end = nullptr;
            // strtol skips leading spaces and ignores anything after the digits, so a file holding
            // "17\n" sets user_version to 17. A file with no number at its start, or a negative
            // one, ends the tool.
            const long version = std::strtol(text.c_str(), &end, 10);
            if (end == text.c_str() || version < 0) die("no version number in " + arg.substr(8));
            const std::string sql = "PRAGMA user_version = " + std::to_string(version);
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) die(sql + ": " + (err ? err : "?"));
        } else {
            die("bad argument " + arg);
        }
    }
    // A failed COMMIT ends the tool through die, so status 0 is returned only after everything has
    // been saved.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) die(err ? err : "commit");
    sqlite3_close(db);
    return 0;
}
