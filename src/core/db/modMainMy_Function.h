#pragma once
// Company settings kept as name/value rows of the table options.
#include <QString>

QString GetOption(const QString& name, const QString& defaultValue);
bool SetOption(const QString& name, const QString& value);
