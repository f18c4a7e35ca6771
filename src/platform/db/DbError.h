#pragma once
// Errors of the database layer, numbered as the ADO/Jet engine numbers them, because the windows
// choose their messages and control flow by these numbers.
#include <QString>
#include <stdexcept>

namespace kw::db {

enum DbErrorNumber : int {
    errObjectNotSet = 91,                 // no connection / object not set
    errBadExpression = 3011,              // Jet could not evaluate an expression / object
    errLockedOrMissing = 3261,            // table locked or missing object
    errSyntax = -2147217900,              // 0x80040E14: error in the command text
    errUnknownColumn = -2147217904,       // 0x80040E10: no value given / unknown column
    errNoSuchTable = -2147217865,         // 0x80040E37: table does not exist
    errIntegrity = -2147217873,           // 0x80040E2F: constraint / duplicate key
    errFail = -2147467259                 // 0x80004005: E_FAIL, general failure (also read-only writes)
};

struct DbError {
    int number = 0;
    QString description;
    // The description names the cause in the clerk's words with what to do (a full disk, a read-only
    // file...): a box shows it as it stands and the number goes to the log only.
    bool worded = false;
    // The file SQLite was kept from opening because it is no plain file (a named pipe at a journal's
    // place...), or a journal beside the database the clerk may not write, which the description
    // names; empty for every other failure. One action that meets the same file again and again
    // tells it once.
    QString fileInTheWay;
    bool isError() const { return number != 0; }
};

// Thrown where the classic functions raise to the caller's error handler.
class DbException : public std::runtime_error {
public:
    DbException(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_error{number, description, false, {}} {}
    explicit DbException(const DbError& e) : std::runtime_error(e.description.toStdString()), m_error(e) {}
    int number() const { return m_error.number; }
    QString description() const { return m_error.description; }
    const DbError& error() const { return m_error; }
private:
    DbError m_error;
};

} // namespace kw::db
