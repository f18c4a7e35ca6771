/*
 * Unpacks a zip archive all or nothing, in three passes. Unpack first reads every entry's header
 * and checks name, place under the folder, allowed names and size limits, refusing the whole
 * archive before anything is written. It then unpacks each entry to a temporary file beside its
 * target, runs the caller's check on every staged file, and finally renames each over its target.
 * The ExtractAll overloads only fill UnpackOptions and forward to Unpack, and WriteAll is the
 * write loop shared with other writers.
 */
#include "platform/zip/ZipArchive.h"
#include "platform/msg/MsgBox.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <zip.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kw::zip {

using kw::ui::nameInText;

namespace {

// Backslashes become slashes so that names from any archiver split, compare and join as paths;
// take, the safety checks and the targets all use this form.
QString normalised(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

// A file already unpacked under a temporary name, and the path it replaces by rename.
struct Staged {
    QString temp;
    QString target;
};

// Only the temporary files are removed; targets are never touched here.
void removeStaged(const QVector<Staged>& staged)
{
    for (const Staged& s : staged) QFile::remove(s.temp);
}

// Turns the code zip_open set into libzip's own message; the error struct is released before
// returning.
QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

} // namespace

// The seam is asked once per call with the whole size, not per write. The loop carries on after
// partial writes: 300 bytes written as 200 then 100 return 0. A write of 0 bytes is reported as
// EIO so the loop cannot spin.
int WriteAll(int fd, const QString& path, const char* data, qint64 size, const WriteFault& fault)
{
    if (fault)
        if (const int e = fault(path, size)) return e;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= n;
    }
    return 0;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Entries under 1 MiB skip the ratio test. An entry of 10 MiB packed into 40 KiB gives 10485760 /
// 40960 = 256, above 200, and is refused. An entry of at least 1 MiB with a packed size of 0 is
// refused rather than divided by. The ratio is an integer, so 200.9 counts as 200 and passes.
bool WithinUnpackLimits(quint64 size, quint64 packed, quint64 total)
{
    return size <= kMaxEntryBytes && total <= kMaxTotalBytes &&
           (size < kRatioCheckedFrom || (packed != 0 && size / packed <= kMaxRatio));
}

// "a/../b" is refused although it stays inside. Any second character ':' is taken as a drive
// letter, so "a:b" is refused too.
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

// No check, no take and no progress: every entry is unpacked.
bool ExtractAll(const QString& zipPath, const QString& folder, QString* error, QStringList* written,
                const QStringList& allowedNames)
{
    return ExtractAll(zipPath, folder, error, written, allowedNames, {});
}

bool ExtractAll(const QString& zipPath, const QString& folder, QString* error, QStringList* written,
                const QStringList& allowedNames, const StagedCheck& check, Failure* failure, const WriteFault& writeFault)
{
    UnpackOptions options;
    options.allowedNames = allowedNames;
    options.check = check;
    options.writeFault = writeFault;
    return Unpack(zipPath, folder, options, error, written, nullptr, failure);
}

// Each failure is reported with the kind set at that moment. Kind is Refused only while one
// entry's checks run, and Archive otherwise.
bool Unpack(const QString& zipPath, const QString& folder, const UnpackOptions& options, QString* error, QStringList* written,
            QStringList* leftOut, Failure* failure)
{
    const QStringList& allowedNames = options.allowedNames;
    const StagedCheck& check = options.check;
    const WriteFault& writeFault = options.writeFault;
    // The texts name the archive and the entry; the library's own words follow in brackets.
    Failure kind = Failure::Archive;
    auto fail = [error, failure, &kind](const QString& why) {
        if (error) *error = why;
        if (failure) *failure = kind;
        return false;
    };
    // Outputs are cleared first. On failure *written stays empty unless the rename pass had begun.
    if (failure) *failure = Failure::None;
    if (written) written->clear();
    if (leftOut) leftOut->clear();
    // The root is absolute and cleaned so the prefix test on each target compares like with like.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(root).isDir()) {
        kind = Failure::Write;
        return fail(QStringLiteral("압축을 풀 폴더가 없습니다: ") + nameInText(folder));
    }

    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) return fail(QStringLiteral("압축 파일을 열 수 없습니다: %1\n(%2)").arg(nameInText(zipPath), zipErrorText(code)));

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
        // An entry whose header or name can't be read fails the whole archive.
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            zip_discard(za);
            return fail(QStringLiteral("압축 파일의 %1번째 항목을 읽을 수 없습니다: %2").arg(i + 1).arg(nameInText(zipPath)));
        }
        const QString name = QString::fromUtf8(st.name);
        // Entries not taken pass no check and add nothing to the total.
        if (options.take && !options.take(normalised(name))) {
            if (leftOut) leftOut->append(name);
            continue;
        }
        kind = Failure::Refused;
        if (!IsSafeEntryName(name)) {
            zip_discard(za);
            return fail(QStringLiteral("압축 파일에 쓸 수 없는 이름의 항목이 있습니다: \"%1\"\n%2").arg(nameInText(name), nameInText(zipPath)));
        }
        const QString n = normalised(name);
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + n);
        // The prefix includes the slash, so "/x/rootz" does not pass for root "/x/root". An entry
        // "." cleans to the root itself and is refused.
        if (!target.startsWith(root + QLatin1Char('/'))) {
            zip_discard(za);
            return fail(QStringLiteral("압축 파일에 쓸 수 없는 이름의 항목이 있습니다: \"%1\"\n%2").arg(nameInText(name), nameInText(zipPath)));
        }
        // Folder entries pass the same check as files: a folder named like a database's journal
        // would stop that database from opening.
        if (!allowedNames.isEmpty() && !allowedNames.contains(n, Qt::CaseInsensitive)) {
            zip_discard(za);
            return fail(QStringLiteral("압축 파일에 있어서는 안 되는 항목이 있습니다: \"%1\"\n%2").arg(nameInText(name), nameInText(zipPath)));
        }
        // A missing size counts as 0, so the read loop refuses any data in that entry. A missing
        // packed size fails the ratio test from 1 MiB up.
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const zip_uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        total += size;
        if (!WithinUnpackLimits(size, packed, total)) {
            zip_discard(za);
            return fail(QStringLiteral("압축 파일의 \"%1\" 항목은 풀면 너무 커서 풀지 않습니다.\n%2").arg(nameInText(name), nameInText(zipPath)));
        }
        kind = Failure::Archive;
        // An entry is a folder only by its trailing slash. The name kept is the normalised one.
        entries.append({zip_uint64_t(i), n, n.endsWith(QLatin1Char('/')), size});
    }

    QVector<Staged> staged;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // Progress sees done before each entry and once more with done equal to the total.
    const auto goOn = [&](qint64 done) { return !options.progress || options.progress(done, entries.size()); };
    qint64 done = 0;
    for (const Entry& e : entries) {
        if (!goOn(done++)) {
            removeStaged(staged);
            zip_discard(za);
            kind = Failure::Cancelled;
            return fail(QStringLiteral("압축 풀기가 취소되었습니다: %1").arg(nameInText(zipPath)));
        }
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        if (e.dir) {
            // Folders are made at once and not staged, so they remain after a later failure.
            QDir().mkpath(target);
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The entry's index keeps temporary names apart even when two entries clean to the same
        // target.
        const QString temp = target + QStringLiteral(".unzip-%1").arg(e.index);
        // The temporary file is made new: a file or link left under its name is removed (never
        // followed), and creating it refuses anything that appears there meanwhile.
        QFile::remove(temp);
        QFile out(temp);
        // Writes go to the descriptor through WriteAll, so QFile must keep no buffer of its own.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            removeStaged(staged);
            zip_discard(za);
            kind = Failure::Write;
            return fail(QStringLiteral("파일을 만들 수 없습니다: %1\n(%2)").arg(nameInText(temp), out.errorString()));
        }
        // Staged straight after creation, so every failure below also removes this file.
        staged.append({temp, target});
        zip_file_t* zf = zip_fopen_index(za, e.index, 0);
        bool ok = zf != nullptr;
        int writeError = 0;
        zip_uint64_t unpacked = 0;
        while (ok) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) { ok = false; break; }
            if (n == 0) break;
            // Never more than the entry declared, whatever its data says.
            if (unpacked + zip_uint64_t(n) > e.size) { ok = false; break; }
            if ((writeError = WriteAll(out.handle(), temp, buffer.constData(), n, writeFault)) != 0) break;
            unpacked += zip_uint64_t(n);
        }
        // The message is taken before zip_fclose frees the file handle.
        const QString detail = zf ? QString::fromUtf8(zip_file_strerror(zf)) : QString::fromUtf8(zip_strerror(za));
        // An error on closing counts as damage, unless a write error already decides the message.
        if (zf && zip_fclose(zf) != 0 && !writeError) ok = false;
        // Fewer bytes than declared is damage too.
        if (ok && !writeError && unpacked != e.size) ok = false;
        out.close();
        // A write error decides the failure kind before any read fault.
        if (writeError) {
            removeStaged(staged);
            zip_discard(za);
            kind = IsDiskFull(writeError) ? Failure::DiskFull : Failure::Write;
            return fail((kind == Failure::DiskFull ? QStringLiteral("디스크 공간이 부족하여 파일을 쓸 수 없습니다: %1\n(%2)")
                                                   : QStringLiteral("파일을 쓸 수 없습니다: %1\n(%2)"))
                            .arg(nameInText(target), SystemErrorText(writeError)));
        }
        if (!ok) {
            removeStaged(staged);
            zip_discard(za);
            return fail(QStringLiteral("압축 파일의 \"%1\" 항목이 손상되어 읽을 수 없습니다.\n%2\n(%3)").arg(nameInText(e.name), nameInText(zipPath), detail));
        }
    }
    // The archive is closed before checks and renames. The final progress call can still cancel
    // with nothing replaced.
    zip_discard(za);
    if (!goOn(done)) {
        removeStaged(staged);
        kind = Failure::Cancelled;
        return fail(QStringLiteral("압축 풀기가 취소되었습니다: %1").arg(nameInText(zipPath)));
    }

    // Each unpacked file must pass the caller's check before anything is replaced.
    if (check) {
        // Every staged file is checked before any rename, so one refusal replaces nothing.
        for (const Staged& s : staged) {
            QString why;
            if (!check(s.temp, s.target, &why)) {
                removeStaged(staged);
                kind = Failure::Refused;
                return fail(QStringLiteral("%1: %2").arg(nameInText(QFileInfo(s.target).fileName()), why));
            }
        }
    }

    // Renames run in entry order. On a failure, the temporary files from this one on are removed.
    for (int i = 0; i < staged.size(); ++i) {
        const Staged& s = staged[i];
        if (std::rename(QFile::encodeName(s.temp).constData(), QFile::encodeName(s.target).constData()) != 0) {
            const int e = errno;
            removeStaged(staged.mid(i));
            kind = Failure::Write;
            return fail(QStringLiteral("파일을 바꿀 수 없습니다: %1\n(%2)").arg(s.target, SystemErrorText(e)));
        }
        if (written) written->append(s.target);
    }
    return true;
}

} // namespace kw::zip
