#pragma once
// Addresses of the maker's servers, read from config.ini in the program folder.
#include <QString>

namespace kw::net {

// Path of config.ini (program folder).
QString configIniPath();

// Base address of the maker's web server (downloads and scripts): config.ini, section "webserver",
// key "url". A value without a scheme is taken as http://; a trailing "/" is dropped. "" when the
// key is missing or empty.
QString WebServerUrl();

// Joins a base address and an absolute path ("/download/x.zip").
QString JoinUrl(const QString& base, const QString& path);

} // namespace kw::net
