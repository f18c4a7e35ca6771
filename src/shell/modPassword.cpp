#include "shell/modPassword.h"
#include "platform/settings/Registry.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256-v2");
const QString kOldScheme = QStringLiteral("pbkdf2-sha256");   // the key itself stored
const int kDefaultRounds = 600000;
const int kSaltBytes = 16;
const int kKeyBytes = 32;
int g_rounds = 0;

struct Record {
    bool old = false;
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;           // the check (new form) or the key (old form)
    QByteArray caselessHash;   // empty when the record has none
};

bool parse(const QString& text, Record& r)
{
    const QStringList parts = text.split(u'$');
    if (parts.size() < 4 || parts.size() > 5) return false;
    if (parts[0] == kOldScheme) r.old = true;
    else if (parts[0] != kScheme) return false;
    bool ok = false;
    r.iterations = parts[1].toInt(&ok);
    if (!ok || r.iterations < 1) return false;
    r.salt = QByteArray::fromBase64(parts[2].toLatin1());
    r.hash = QByteArray::fromBase64(parts[3].toLatin1());
    if (parts.size() == 5) r.caselessHash = QByteArray::fromBase64(parts[4].toLatin1());
    return !r.salt.isEmpty() && !r.hash.isEmpty();
}

// Compares without an early exit, so the time taken tells nothing about the hash.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray key(const QString& password, const Record& r)
{
    return Pbkdf2Sha256(password.toUtf8(), r.salt, r.iterations, kKeyBytes);
}

QByteArray check(const QByteArray& key) { return QCryptographicHash::hash(key, QCryptographicHash::Sha256); }

// What a typed text gives for comparing with the record's stored value.
QByteArray stored(const QString& password, const Record& r)
{
    const QByteArray k = key(password, r);
    return r.old ? k : check(k);
}

// The first bytes of the secret's file, read only when it is a plain file (*plain): a named pipe in
// its place would hold the read up until something writes into it, a link to /dev/zero would be
// read without end.
QByteArray readSecretFile(const QString& path, bool* plain)
{
    *plain = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        *plain = true;
        bytes.resize(4096);
        const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
        bytes.truncate(n > 0 ? qsizetype(n) : 0);
    }
    ::close(fd);
    return bytes;
}

// The user's secret: made at random on first use, in a file only the user can read. Empty when it
// can neither be read nor made.
QByteArray loginSecret()
{
    const QString path = LoginKeyPath();
    bool plain = false;
    const QByteArray stored = readSecretFile(path, &plain);
    if (plain) {
        const QByteArray secret = QByteArray::fromBase64(stored.trimmed());
        if (secret.size() == kKeyBytes) return secret;
        QFile::remove(path);   // damaged: a new one (tokens saved under the old one stop working)
    } else {
        // Something that is no readable file (a named pipe, a link, a folder) is left alone: no secret.
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0) return {};
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray secret(kKeyBytes, '\0');
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    QFile out(path);
    // Created new and owner-only from the start; a file made meanwhile by another copy wins.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QByteArray other = QByteArray::fromBase64(readSecretFile(path, &plain).trimmed());
        return other.size() == kKeyBytes ? other : QByteArray();
    }
    const QByteArray text = secret.toBase64() + '\n';
    if (out.write(text) != text.size() || !out.flush()) {
        out.close();
        QFile::remove(path);
        return {};
    }
    return secret;
}

// The mask of a record's key in a saved token: bound to the user's secret and the record's salt.
QByteArray tokenMask(const QByteArray& secret, const Record& r)
{
    return QMessageAuthenticationCode::hash("KW login token" + r.salt, secret, QCryptographicHash::Sha256);
}

QByteArray xorBytes(const QByteArray& a, const QByteArray& b)
{
    QByteArray out(a.size(), '\0');
    for (qsizetype i = 0; i < a.size(); ++i) out[i] = char(a[i] ^ b[i % b.size()]);
    return out;
}
} // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength)
{
    QByteArray out(keyLength, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), keyLength,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

void setPasswordRounds(int rounds) { g_rounds = rounds; }

int passwordRounds() { return g_rounds > 0 ? g_rounds : kDefaultRounds; }

QString LoginKeyPath() { return QDir(kw::settings::registryFolder()).filePath(QStringLiteral("login.key")); }

QString MakePasswordRecord(const QString& password, bool withCaseless)
{
    if (password.isEmpty()) return QString();
    Record r;
    r.iterations = passwordRounds();
    r.salt.resize(kSaltBytes);
    QRandomGenerator::system()->generate(r.salt.begin(), r.salt.end());
    QString text = kScheme + u'$' + QString::number(r.iterations) + u'$' + QString::fromLatin1(r.salt.toBase64()) +
                   u'$' + QString::fromLatin1(stored(password, r).toBase64());
    if (withCaseless) text += u'$' + QString::fromLatin1(stored(password.toUpper(), r).toBase64());
    return text;
}

bool IsPasswordRecord(const QString& value)
{
    Record r;
    return parse(value, r);
}

bool PasswordRecordNeedsUpgrade(const QString& record)
{
    if (record.isEmpty()) return false;
    Record r;
    return !parse(record, r) || r.old || r.iterations < passwordRounds();
}

bool PasswordMatches(const QString& record, const QString& typed, bool ignoreCase)
{
    if (record.isEmpty()) return typed.isEmpty();
    Record r;
    if (!parse(record, r)) {
        // A value written before passwords were hashed: compare it in the same way, so nobody is
        // locked out; the login replaces it by a record after the next successful login.
        return ignoreCase ? record.toUpper() == typed.toUpper() : record == typed;
    }
    // No record is made of an empty password (that is the empty record): no need to derive a key.
    if (typed.isEmpty()) return false;
    if (ignoreCase && !r.caselessHash.isEmpty()) return sameBytes(stored(typed.toUpper(), r), r.caselessHash);
    return sameBytes(stored(typed, r), r.hash);
}

QString PasswordToken(const QString& record, const QString& typed)
{
    Record r;
    // An older record holds the key itself: a token of it could be made from the database.
    if (!parse(record, r) || r.old) return QString();
    const QByteArray secret = loginSecret();
    if (secret.isEmpty()) return QString();
    return QString::fromLatin1(xorBytes(key(typed, r), tokenMask(secret, r)).toBase64());
}

bool TokenMatches(const QString& record, const QString& token)
{
    Record r;
    if (!parse(record, r) || r.old || token.isEmpty()) return false;
    const QByteArray masked = QByteArray::fromBase64(token.toLatin1());
    if (masked.size() != kKeyBytes) return false;
    const QByteArray secret = loginSecret();
    if (secret.isEmpty()) return false;
    return sameBytes(check(xorBytes(masked, tokenMask(secret, r))), r.hash);
}
