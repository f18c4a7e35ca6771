#pragma once
// The login and administrator passwords are kept in the options table as salted PBKDF2-SHA256
// records, never in clear: "pbkdf2-sha256-v2$<rounds>$<salt>$<check>[$<check of the upper-case form>]"
// (Base64 parts), where the check is the SHA-256 of the PBKDF2 key. The key itself is not in the
// database, so what the database holds cannot stand in for the password (see the saved login
// below). An empty record means that no password is set. The second check serves the checks that
// ignore letter case (the administrator password dialog).
//
// Older forms are still accepted: "pbkdf2-sha256$..." (the key itself stored, fewer rounds) and a
// value stored in clear before passwords were hashed. The login window replaces such a login record
// by a new one after the next successful login (PasswordRecordNeedsUpgrade).
//
// Who stores what: 로그인암호 = MakePasswordRecord(typed, false), checked exactly by the login window;
// 관리자암호 = MakePasswordRecord(typed, true), cached in g_sAdminPWD, checked ignoring case by the
// password dialog (AdminPWDConfirm) and exactly by the clear-all tool (PasswordMatches(.., false)).
#include <QByteArray>
#include <QString>

// PBKDF2 with HMAC-SHA256 (RFC 8018), keyLength bytes.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength = 32);

// Rounds of new records: 600,000 by default. Test seam: a test may lower it to stay quick; 0 goes
// back to the default. Records keep their own count, so lowering it never weakens a stored one.
void setPasswordRounds(int rounds);
int passwordRounds();

// The record of a password ("" for an empty one). withCaseless adds the check of the upper-case form.
QString MakePasswordRecord(const QString& password, bool withCaseless);
// Whether a typed text is the password of the record: exactly, or ignoring letter case (only for a
// record that holds the upper-case check). An empty record takes an empty text only; a value that is
// no record (stored before passwords were hashed) is compared as text by the same rule.
bool PasswordMatches(const QString& record, const QString& typed, bool ignoreCase);
// Whether a non-empty stored value is of an older form or has fewer rounds than new records get.
bool PasswordRecordNeedsUpgrade(const QString& record);
// Whether a stored value is a record of either hashed form (and not, say, an empty value).
bool IsPasswordRecord(const QString& value);

// What "save the password on this computer" keeps: the record's key of the typed text, masked with
// this user's own random secret (LoginKeyPath, made on first use, readable by the user only). It
// logs in while the record stays the same; it cannot be made from the database alone, nor used on
// another user's settings. "" for an empty or older record, or when the secret is not available.
QString PasswordToken(const QString& record, const QString& typed);
bool TokenMatches(const QString& record, const QString& token);
// The file of the secret, in the user's settings folder.
QString LoginKeyPath();
