#pragma once
// The login and administrator passwords are kept in the options table as salted PBKDF2-SHA256
// records, never in clear: "pbkdf2-sha256$<iterations>$<salt>$<hash>[$<hash of the upper-case form>]"
// (Base64 parts). An empty record means that no password is set. The second hash serves the
// checks that ignore letter case (the administrator password dialog).
//
// Who stores what: 로그인암호 = MakePasswordRecord(typed, false), checked exactly by the login window;
// 관리자암호 = MakePasswordRecord(typed, true), cached in g_sAdminPWD, checked ignoring case by the
// password dialog (AdminPWDConfirm) and exactly by the clear-all tool (PasswordMatches(.., false)).
#include <QByteArray>
#include <QString>

// PBKDF2 with HMAC-SHA256 (RFC 8018), keyLength bytes.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength = 32);

// The record of a password ("" for an empty one). withCaseless adds the hash of the upper-case form.
QString MakePasswordRecord(const QString& password, bool withCaseless);
// Whether a typed text is the password of the record: exactly, or ignoring letter case (only for a
// record that holds the upper-case hash). An empty record takes an empty text only; a value that is
// no record (stored before passwords were hashed) is compared as text by the same rule.
bool PasswordMatches(const QString& record, const QString& typed, bool ignoreCase);
// What "save the password on this computer" keeps: the exact hash of the typed text under the
// record's salt, "" when the record is empty. It logs in while the record stays the same.
QString PasswordToken(const QString& record, const QString& typed);
bool TokenMatches(const QString& record, const QString& token);
// Whether a stored value is a record of this form (and not, say, an empty value).
bool IsPasswordRecord(const QString& value);
