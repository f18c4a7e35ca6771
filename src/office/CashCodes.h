#pragma once
// The account titles (accounts) and settlement types (stltypes) of the cash book. Names and the
// search word reach SQL quoted; in the search word "%" and "_" keep their wildcard meaning. A new
// row's code is the row just inserted on this connection.
#include "platform/db/Connection.h"
#include <QString>
#include <QVector>

namespace kw::office {

struct CodeRow {
    long code = 0;
    QString name;
    int section = 0;
};

// Account titles of one section (0 income, 1 expense; -1 all) whose name contains `word` ("" for
// any), ordered by name.
QVector<CodeRow> ListAccounts(kw::db::Connection& cn, int section, const QString& word);
bool ReadAccount(kw::db::Connection& cn, long code, CodeRow* row);
long InsertAccount(kw::db::Connection& cn, const QString& name, int section);
// Returns the rows changed (0 when no title has that code).
long UpdateAccount(kw::db::Connection& cn, long code, const QString& name, int section);
long DeleteAccount(kw::db::Connection& cn, long code);

// Settlement types of one section (1..3; 0 all) whose name contains `word`, ordered by section and
// name.
QVector<CodeRow> ListStlTypes(kw::db::Connection& cn, int section, const QString& word);
bool ReadStlType(kw::db::Connection& cn, long code, CodeRow* row);
long InsertStlType(kw::db::Connection& cn, const QString& name, int section);
long UpdateStlType(kw::db::Connection& cn, long code, const QString& name, int section);
long DeleteStlType(kw::db::Connection& cn, long code);
// True while cash book entries use the type.
bool StlTypeInUse(kw::db::Connection& cn, long code);

// The reserved settlement type "현금", which can't be deleted.
inline constexpr long kCashStlType = 1;

} // namespace kw::office
