#pragma once
// The staff register's own access to the main database: statements that throw on failure instead
// of showing a box, so the rules stay free of windows and the windows choose the message.
#include "platform/db/Connection.h"
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kw::staff::db {

// The main connection; throws DbException 91 when the database is not open.
kw::db::Connection& Main();
// Runs an action statement with its values bound to the ? placeholders in order; returns the rows
// affected.
long Exec(const QString& sql, const QVariantList& values = {});
// Runs a query with its values bound and returns the fetched rows.
kw::db::RecordsetPtr Query(const QString& sql, const QVariantList& values = {});
// First column of the first row, an invalid QVariant when there is none.
QVariant Scalar(const QString& sql, const QVariantList& values = {});

} // namespace kw::staff::db
