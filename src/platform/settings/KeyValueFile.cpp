#include "platform/settings/KeyValueFile.h"
#include "platform/os/AtomicFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::settings {
namespace {
QString escape(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else out += c;
    }
    return out;
}
QString unescape(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[i + 1];
            if (n == u'n') { out += u'\n'; ++i; continue; }
            if (n == u'r') { out += u'\r'; ++i; continue; }
            if (n == u'\\') { out += u'\\'; ++i; continue; }
        }
        out += v[i];
    }
    return out;
}
} // namespace

bool KeyValueFile::load(const QString& path)
{
    m_sections.clear();
    m_readFailed = false;
    m_error.clear();
    // Opened without waiting and read only when it is a plain file: a named pipe in its place (or a
    // link to one) would hold the open up until something writes into it, and a link to a device
    // such as /dev/zero would be read without end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an empty one, also at the end of a link (the first save makes it there,
        // as the system makes it); a file that is there but cannot be read is a failure.
        const int e = errno;
        m_readFailed = e != ENOENT && (QFileInfo(path).exists() || QFileInfo(path).isSymLink());
        if (m_readFailed) m_error = QString::fromLocal8Bit(std::strerror(e));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_readFailed = true;
        m_error = S_ISDIR(st.st_mode)   ? QStringLiteral("파일이 아니라 폴더임")
                  : S_ISFIFO(st.st_mode) ? QStringLiteral("파일이 아니라 이름 있는 파이프임")
                  : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("파일이 아니라 장치 파일임")
                                                               : QStringLiteral("파일이 아님");
        return false;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_readFailed = true;
        m_error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        m_readFailed = true;
        m_error = f.errorString();
        return false;
    }
    const QString text = QString::fromUtf8(bytes);
    KvSection* cur = nullptr;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';')) continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            cur = section(t.mid(1, t.size() - 2).trimmed(), true);
            continue;
        }
        if (!cur) continue;
        const int eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = m_escaped ? unescape(line.mid(eq + 1)) : line.mid(eq + 1).trimmed();
        bool found = false;
        for (KvEntry& e : cur->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) { found = true; break; }
        if (!found) cur->entries.append({key, value});   // the first of repeated keys wins, as on Windows
    }
    return true;
}

bool KeyValueFile::save(const QString& path, bool privateFile) const
{
    m_error.clear();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString out;
    for (const KvSection& s : m_sections) {
        out += u'[' + s.name + QStringLiteral("]\n");
        for (const KvEntry& e : s.entries) out += e.key + u'=' + (m_escaped ? escape(e.value) : e.value) + u'\n';
        out += u'\n';
    }
    // Written whole or not at all: a file that can't be written (a full disk, a read-only file) keeps
    // every setting it had. A private file is made readable by its user only; one that is there
    // keeps its permissions.
    kw::os::AtomicFile f(path, privateFile ? 0600 : 0666);
    if (f.open()) f.write(out.toUtf8());
    if (f.commit()) return true;
    m_error = f.errorString();
    return false;
}

const KvSection* KeyValueFile::section(const QString& name) const
{
    for (const KvSection& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

KvSection* KeyValueFile::section(const QString& name, bool create)
{
    for (KvSection& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    if (!create) return nullptr;
    m_sections.append({name, {}});
    return &m_sections.last();
}

const KvEntry* KeyValueFile::entry(const QString& sec, const QString& key) const
{
    const KvSection* s = section(sec);
    if (!s) return nullptr;
    for (const KvEntry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

void KeyValueFile::set(const QString& sec, const QString& key, const QString& value)
{
    KvSection* s = section(sec, true);
    for (KvEntry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = value; return; }
    s->entries.append({key, value});
}

bool KeyValueFile::removeKey(const QString& sec, const QString& key)
{
    KvSection* s = section(sec, false);
    if (!s) return false;
    for (int i = 0; i < s->entries.size(); ++i)
        if (s->entries[i].key.compare(key, Qt::CaseInsensitive) == 0) { s->entries.removeAt(i); return true; }
    return false;
}

bool KeyValueFile::removeSection(const QString& sec)
{
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(sec, Qt::CaseInsensitive) == 0) { m_sections.removeAt(i); return true; }
    return false;
}

QStringList KeyValueFile::sectionNames() const
{
    QStringList out;
    for (const KvSection& s : m_sections) out << s.name;
    return out;
}

} // namespace kw::settings
