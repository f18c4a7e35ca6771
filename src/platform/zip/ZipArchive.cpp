#include "platform/zip/ZipArchive.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <zip.h>
#include <cstdio>

namespace kw::zip {

namespace {

QString normalised(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

struct Staged {
    QString temp;
    QString target;
};

void removeStaged(const QVector<Staged>& staged)
{
    for (const Staged& s : staged) QFile::remove(s.temp);
}

QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

} // namespace

bool WithinUnpackLimits(quint64 size, quint64 packed, quint64 total)
{
    return size <= kMaxEntryBytes && total <= kMaxTotalBytes &&
           (size < kRatioCheckedFrom || (packed != 0 && size / packed <= kMaxRatio));
}

bool IsSafeEntryName(const QString& name)
{
    const QString n = normalised(name);
    if (n.isEmpty() || n.startsWith(QLatin1Char('/'))) return false;
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':')) return false;   // drive letter
    if (n.contains(QChar(0))) return false;
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p == QLatin1String("..")) return false;
    return true;
}

bool ExtractAll(const QString& zipPath, const QString& folder, QString* error, QStringList* written,
                const QStringList& allowedNames)
{
    return ExtractAll(zipPath, folder, error, written, allowedNames, {});
}

bool ExtractAll(const QString& zipPath, const QString& folder, QString* error, QStringList* written,
                const QStringList& allowedNames, const StagedCheck& check)
{
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (written) written->clear();
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(root).isDir()) return fail(QStringLiteral("No such folder: ") + folder);

    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) return fail(QStringLiteral("Cannot open archive %1: %2").arg(zipPath, zipErrorText(code)));

    const zip_int64_t count = zip_get_num_entries(za, 0);
    struct Entry {
        zip_uint64_t index;
        QString name;
        bool dir;
        zip_uint64_t size;
    };
    QVector<Entry> entries;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            zip_discard(za);
            return fail(QStringLiteral("Cannot read entry %1 of %2").arg(i).arg(zipPath));
        }
        const QString name = QString::fromUtf8(st.name);
        if (!IsSafeEntryName(name)) {
            zip_discard(za);
            return fail(QStringLiteral("Refused entry name \"%1\" in %2").arg(name, zipPath));
        }
        const QString n = normalised(name);
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + n);
        if (!target.startsWith(root + QLatin1Char('/'))) {
            zip_discard(za);
            return fail(QStringLiteral("Refused entry name \"%1\" in %2").arg(name, zipPath));
        }
        // Folder entries pass the same check as files: a folder named like a database's journal
        // would stop that database from opening.
        if (!allowedNames.isEmpty() && !allowedNames.contains(n, Qt::CaseInsensitive)) {
            zip_discard(za);
            return fail(QStringLiteral("Unexpected entry \"%1\" in %2").arg(name, zipPath));
        }
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const zip_uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        total += size;
        if (!WithinUnpackLimits(size, packed, total)) {
            zip_discard(za);
            return fail(QStringLiteral("Entry \"%1\" of %2 unpacks beyond the limits").arg(name, zipPath));
        }
        entries.append({zip_uint64_t(i), n, n.endsWith(QLatin1Char('/')), size});
    }

    QVector<Staged> staged;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (const Entry& e : entries) {
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        if (e.dir) {
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString temp = target + QStringLiteral(".unzip-%1").arg(e.index);
        // The temporary file is made new: a file or link left under its name is removed (never
        // followed), and creating it refuses anything that appears there meanwhile.
        QFile::remove(temp);
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            removeStaged(staged);
            zip_discard(za);
            return fail(QStringLiteral("Cannot write %1: %2").arg(temp, out.errorString()));
        }
        staged.append({temp, target});
        zip_file_t* zf = zip_fopen_index(za, e.index, 0);
        bool ok = zf != nullptr;
        zip_uint64_t unpacked = 0;
        while (ok) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) { ok = false; break; }
            if (n == 0) break;
            // Never more than the entry declared, whatever its data says.
            if (unpacked + zip_uint64_t(n) > e.size) { ok = false; break; }
            if (out.write(buffer.constData(), n) != n) { ok = false; break; }
            unpacked += zip_uint64_t(n);
        }
        if (zf && zip_fclose(zf) != 0) ok = false;
        if (ok && unpacked != e.size) ok = false;
        if (!out.flush()) ok = false;
        out.close();
        if (!ok) {
            removeStaged(staged);
            zip_discard(za);
            return fail(QStringLiteral("Entry \"%1\" of %2 is damaged or could not be written").arg(e.name, zipPath));
        }
    }
    zip_discard(za);

    // Each unpacked file must pass the caller's check before anything is replaced.
    if (check) {
        for (const Staged& s : staged) {
            QString why;
            if (!check(s.temp, s.target, &why)) {
                removeStaged(staged);
                return fail(QStringLiteral("Entry for %1 failed its check: %2").arg(s.target, why));
            }
        }
    }

    for (int i = 0; i < staged.size(); ++i) {
        const Staged& s = staged[i];
        if (std::rename(QFile::encodeName(s.temp).constData(), QFile::encodeName(s.target).constData()) != 0) {
            removeStaged(staged.mid(i));
            return fail(QStringLiteral("Cannot replace %1").arg(s.target));
        }
        if (written) written->append(s.target);
    }
    return true;
}

} // namespace kw::zip
