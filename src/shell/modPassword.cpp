#include "shell/modPassword.h"
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
const int kIterations = 60000;
const int kSaltBytes = 16;

struct Record {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
    QByteArray caselessHash;   // empty when the record has none
};

bool parse(const QString& text, Record& r)
{
    const QStringList parts = text.split('$');
    if (parts.size() < 4 || parts.size() > 5 || parts[0] != kScheme) return false;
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

QByteArray derive(const QString& password, const Record& r)
{
    return Pbkdf2Sha256(password.toUtf8(), r.salt, r.iterations, 32);
}
} // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength)
{
    // HMAC-SHA256 with the key pads prepared once; each round hashes ipad||U, then opad||inner.
    const int block = 64;
    QByteArray key = password;
    if (key.size() > block) key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    key = key.leftJustified(block, '\0');
    QByteArray ipad(block, '\0'), opad(block, '\0');
    for (int i = 0; i < block; ++i) {
        ipad[i] = char(key[i] ^ 0x36);
        opad[i] = char(key[i] ^ 0x5c);
    }
    QCryptographicHash inner(QCryptographicHash::Sha256), outer(QCryptographicHash::Sha256);
    auto hmac = [&](const QByteArray& data) {
        inner.reset();
        inner.addData(ipad);
        inner.addData(data);
        outer.reset();
        outer.addData(opad);
        outer.addData(inner.result());
        return outer.result();
    };

    QByteArray out;
    for (quint32 blockIndex = 1; out.size() < keyLength; ++blockIndex) {
        QByteArray first = salt;
        first.append(char(blockIndex >> 24)).append(char(blockIndex >> 16)).append(char(blockIndex >> 8))
            .append(char(blockIndex));
        QByteArray u = hmac(first);
        QByteArray t = u;
        for (int n = 1; n < iterations; ++n) {
            u = hmac(u);
            for (int i = 0; i < t.size(); ++i) t[i] = char(t[i] ^ u[i]);
        }
        out.append(t);
    }
    return out.left(keyLength);
}

QString MakePasswordRecord(const QString& password, bool withCaseless)
{
    if (password.isEmpty()) return QString();
    Record r;
    r.iterations = kIterations;
    r.salt.resize(kSaltBytes);
    QRandomGenerator::system()->generate(r.salt.begin(), r.salt.end());
    QString text = kScheme + '$' + QString::number(r.iterations) + '$' + QString::fromLatin1(r.salt.toBase64())
                   + '$' + QString::fromLatin1(derive(password, r).toBase64());
    if (withCaseless) text += '$' + QString::fromLatin1(derive(password.toUpper(), r).toBase64());
    return text;
}

bool IsPasswordRecord(const QString& value)
{
    Record r;
    return parse(value, r);
}

bool PasswordMatches(const QString& record, const QString& typed, bool ignoreCase)
{
    if (record.isEmpty()) return typed.isEmpty();
    Record r;
    if (!parse(record, r)) {
        // A value written before passwords were hashed: compare it in the same way, so nobody is
        // locked out; the options window stores a record the next time the password is saved.
        return ignoreCase ? record.toUpper() == typed.toUpper() : record == typed;
    }
    if (ignoreCase && !r.caselessHash.isEmpty()) return sameBytes(derive(typed.toUpper(), r), r.caselessHash);
    return sameBytes(derive(typed, r), r.hash);
}

QString PasswordToken(const QString& record, const QString& typed)
{
    Record r;
    if (!parse(record, r)) return QString();
    return QString::fromLatin1(derive(typed, r).toBase64());
}

bool TokenMatches(const QString& record, const QString& token)
{
    Record r;
    if (!parse(record, r) || token.isEmpty()) return false;
    return sameBytes(QByteArray::fromBase64(token.toLatin1()), r.hash);
}
