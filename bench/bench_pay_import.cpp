// The month's pay of 100,000 employees imported from one workbook sheet: the sheet streamed, every
// employee written with its lines in one transaction. Prints the time and the peak memory of the
// import (the process's resident high-water mark, reset after the set-up) beside the targets:
// within 30 s and 300 MB.
//
// Then two workbooks that pass the packing-ratio limit but unpack to a gigabyte of text: shared
// strings of 1 GiB in a file of about 9 MB, and one cell of 1 GiB in a file of about 10 MB. Each
// must be refused within 5 s and 100 MB above the memory before it. `--texts` runs only these.
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/PayExcelImport.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/workbook/WorkbookReader.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

constexpr int kEmployees = 100000;
constexpr double kTargetSeconds = 30, kTargetMiB = 300;

double peakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Lowers the resident high-water mark to the current resident set, so that the next peak is the import's.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The month sheet's headings, on row 5 from column B on.
void writeHeadings(lxw_worksheet* ws)
{
    const char* const headings[] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계", "고용보험",
                                    "건강보험", "장기요양보험", "국민연금", "근로소득세", "지방소득세", "공제계", "실지급액"};
    for (int c = 0; c < 15; ++c) worksheet_write_string(ws, 4, lxw_col_t(c + 1), headings[c], nullptr);
}

// Employee i (사원i, staff number Bi, a monthly wage) written to the staff table; its name and code.
kw::pay::PayImportStaff addEmployee(int i)
{
    const QString name = QStringLiteral("사원%1").arg(i);
    ExecuteBoundSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon) VALUES (?, ?, 1, '월급', 2000000)"),
                    {QStringLiteral("B%1").arg(i), name});
    return {name, GetIdentity()};
}

// One import of a workbook's March 2024 sheet, its time and the resident memory before and at its peak.
struct TimedImport {
    kw::pay::PayImportResult result;
    double seconds = 0, before = 0, peak = 0;   // before and peak in MiB
};
TimedImport importTimed(const QString& path, const QVector<kw::pay::PayImportStaff>& staff)
{
    TimedImport out;
    resetPeak();
    out.before = peakMiB();
    QElapsedTimer t;
    t.start();
    QString error;
    auto reader = kw::workbook::WorkbookReader::open(path, &error);
    if (reader) out.result = kw::pay::ImportPayFromWorkbook(*reader, QStringLiteral("2024"), QStringLiteral("03"), staff);
    out.seconds = t.elapsed() / 1000.0;
    out.peak = peakMiB();
    return out;
}

// An archive entry written as it is read: head, then `units` times (unitHead, `textBytes` bytes of
// text, unitTail), then tail. The text is 'x' with a random letter every 400 bytes, so that it
// packs about 130 : 1 (below the ratio limit) rather than 1,000 : 1.
struct StreamedEntry {
    QByteArray head, unitHead, unitTail, tail;
    qint64 units = 0, textBytes = 0;
    qint64 pos = 0;
    quint32 seed = 1;
    zip_error_t error;

    qint64 unitSize() const { return unitHead.size() + textBytes + unitTail.size(); }
    qint64 size() const { return head.size() + units * unitSize() + tail.size(); }
    static constexpr qint64 kEvery = 400;
    // Writes the bytes from position p on into out, n of them.
    void fill(char* out, qint64 p, qint64 n)
    {
        const auto copy = [&](const char* from, qint64 avail) {
            const qint64 k = std::min(n, avail);
            std::memcpy(out, from, size_t(k));
            out += k, p += k, n -= k;
        };
        while (n > 0) {
            if (p < head.size()) {
                copy(head.constData() + p, head.size() - p);
                continue;
            }
            const qint64 q = p - head.size();
            if (q >= units * unitSize()) {
                copy(tail.constData() + (q - units * unitSize()), tail.size() - (q - units * unitSize()));
                continue;
            }
            qint64 u = q % unitSize();
            if (u < unitHead.size()) {
                copy(unitHead.constData() + u, unitHead.size() - u);
                continue;
            }
            u -= unitHead.size();
            if (u >= textBytes) {
                copy(unitTail.constData() + (u - textBytes), unitTail.size() - (u - textBytes));
                continue;
            }
            const qint64 k = std::min(n, textBytes - u);
            std::memset(out, 'x', size_t(k));
            for (qint64 i = kEvery - 1 - u % kEvery; i < k; i += kEvery)
                out[i] = char('a' + ((seed = seed * 1103515245u + 12345u) >> 24) % 26);
            out += k, p += k, n -= k;
        }
    }
    static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* e = static_cast<StreamedEntry*>(user);
        switch (cmd) {
        case ZIP_SOURCE_OPEN: e->pos = 0; return 0;
        case ZIP_SOURCE_READ: {
            const qint64 n = std::min<qint64>(qint64(len), e->size() - e->pos);
            e->fill(static_cast<char*>(data), e->pos, n);
            e->pos += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = zip_uint64_t(e->size());
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&e->error, data, len);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, -1);
        default: return -1;
        }
    }
};

QByteArray readEntry(zip_t* z, const char* name)
{
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return {};
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    return data;
}

// Replaces one entry of the archive by the streamed one; false when it could not.
bool replaceEntry(const QString& path, const char* name, StreamedEntry* e)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z) return false;
    zip_error_init(&e->error);
    zip_source_t* src = zip_source_function(z, &StreamedEntry::callback, e);
    const zip_int64_t i = src ? zip_file_add(z, name, src, ZIP_FL_OVERWRITE) : -1;
    if (i < 0 || zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1) != 0 || zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

// The two workbooks of a gigabyte of text, each refused in time and memory. False when one is not.
bool textBombs(const QString& folder, const QVector<kw::pay::PayImportStaff>& staff)
{
    constexpr double kBombSeconds = 5, kBombMiB = 100;
    constexpr qint64 kGiB = qint64(1) << 30;
    // A small month sheet: headings and two employees, the second one's base pay 777777.
    const QString base = folder + QStringLiteral("/small.xlsx");
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(base).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
        writeHeadings(ws);
        for (int r = 0; r < 2; ++r) {
            worksheet_write_string(ws, lxw_row_t(5 + r), 1, staff[r].name.toUtf8().constData(), nullptr);
            for (int c = 0; c < 14; ++c) worksheet_write_number(ws, lxw_row_t(5 + r), lxw_col_t(c + 2), r == 1 && c == 0 ? 777777 : 1000, nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR) return false;
    }
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(base).constData(), ZIP_RDONLY, &err);
    if (!z) return false;
    const QByteArray strings = readEntry(z, "xl/sharedStrings.xml");
    const QByteArray sheet = readEntry(z, "xl/worksheets/sheet1.xml");
    zip_discard(z);

    struct Bomb {
        const char* what;
        const char* entry;
        StreamedEntry e;
    } bombs[2];
    // 1 GiB of shared strings of 16,000 characters each before the sheet's own strings, whose
    // numbers then lie past the limit of all strings.
    bombs[0].what = "shared strings of 1 GiB";
    bombs[0].entry = "xl/sharedStrings.xml";
    {
        const qsizetype open = strings.indexOf("<si>");
        StreamedEntry& e = bombs[0].e;
        e.head = strings.left(open);
        e.unitHead = "<si><t>";
        e.unitTail = "</t></si>";
        e.textBytes = 16000;
        e.units = kGiB / e.unitSize();
        e.tail = strings.mid(open);
        // The sheet's string numbers move up by the strings put before them.
        QByteArray shifted = sheet;
        for (int i = 40; i >= 0; --i)
            shifted.replace("t=\"s\"><v>" + QByteArray::number(i) + "</v>", "t=\"s\"><v>" + QByteArray::number(i + e.units) + "</v>");
        const QString copy = folder + QStringLiteral("/strings.xlsx");
        QFile::remove(copy);
        QFile::copy(base, copy);
        StreamedEntry plainSheet;
        plainSheet.head = shifted;
        if (!replaceEntry(copy, "xl/worksheets/sheet1.xml", &plainSheet)) return false;
    }
    // One cell of 1 GiB: the second employee's base pay written as an inline text.
    bombs[1].what = "one cell of 1 GiB";
    bombs[1].entry = "xl/worksheets/sheet1.xml";
    {
        const QByteArray cell = "<c r=\"C7\"><v>777777</v></c>";
        const qsizetype at = sheet.indexOf(cell);
        if (at < 0) return false;
        StreamedEntry& e = bombs[1].e;
        e.head = sheet.left(at);
        e.unitHead = "<c r=\"C7\" t=\"inlineStr\"><is><t>";
        e.unitTail = "</t></is></c>";
        e.textBytes = kGiB;
        e.units = 1;
        e.tail = sheet.mid(at + cell.size());
    }

    bool ok = true;
    for (int b = 0; b < 2; ++b) {
        const QString path = folder + (b == 0 ? QStringLiteral("/strings.xlsx") : QStringLiteral("/cell.xlsx"));
        if (b == 1) {
            QFile::remove(path);
            QFile::copy(base, path);
        }
        if (!replaceEntry(path, bombs[b].entry, &bombs[b].e)) return false;
        const TimedImport run = importTimed(path, staff);
        const kw::pay::PayImportResult& r = run.result;
        const double seconds = run.seconds;
        const double grown = run.peak - run.before;
        const bool refused = r.outcome == kw::pay::PayImportResult::Stopped && r.imported == 0;
        ok = ok && refused && seconds <= kBombSeconds && grown <= kBombMiB;
        std::printf("%s (file %.1f MB, unpacked %.2f GiB)\n", bombs[b].what, QFileInfo(path).size() / 1e6,
                    double(bombs[b].e.size()) / double(kGiB));
        std::printf("  %s\n", refused ? "refused" : "NOT REFUSED");
        std::printf("  time       %8.2f s     target <= %.0f s    %s\n", seconds, kBombSeconds, seconds <= kBombSeconds ? "ok" : "OVER");
        std::printf("  peak RSS   +%7.1f MiB   target <= +%.0f MiB  %s\n", grown, kBombMiB, grown <= kBombMiB ? "ok" : "OVER");
        std::printf("  message    %s\n", r.message.section(QStringLiteral("\r\n"), 0, 1).toUtf8().constData());
        QFile::remove(path);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("DBS"));
    for (const char* f : {"dbMain.mdb", "dbTaxList.mdb"})
        QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/") + QLatin1String(f), dir.filePath(QStringLiteral("DBS/")) + QLatin1String(f));
    kw::os::setProgramFolder(dir.path());
    kw::settings::setRegistryFolder(dir.filePath(QStringLiteral("reg")));
    if (!DBConnect(dir.filePath(QStringLiteral("DBS/dbMain.mdb")), QString(), false, 0, QString())) return 1;
    for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a)));
    // The look-up of an employee's month needs the index of the schema's upgrade; a database that
    // predates it gets it here, as the upgrade would give it.
    const bool indexed = GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'paylist'"
                                                    " AND sql LIKE '%scode%sdate%'"))
                             .toInt() > 0;
    if (!indexed) ExecuteSQL(QStringLiteral("CREATE INDEX bench_paylist_scode_sdate ON paylist (scode, sdate)"));

    if (argc > 1 && std::strcmp(argv[1], "--texts") == 0) {
        QVector<kw::pay::PayImportStaff> two;
        for (int i = 0; i < 2; ++i) two.push_back(addEmployee(i));
        const bool ok = textBombs(dir.path(), two);
        DBTerminate();
        return ok ? 0 : 1;
    }

    // The workbook, written row by row (libxlsxwriter's constant-memory mode writes names inline).
    const QString book = dir.filePath(QStringLiteral("pay.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(book).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
    writeHeadings(ws);
    QVector<kw::pay::PayImportStaff> staff;
    staff.reserve(kEmployees);
    BeginTrans();
    for (int i = 0; i < kEmployees; ++i) {
        staff.push_back(addEmployee(i));
        const lxw_row_t r = lxw_row_t(5 + i);
        worksheet_write_string(ws, r, 1, staff.last().name.toUtf8().constData(), nullptr);
        // Each row's totals are the sums of its amounts, as the office's workbook computes them.
        const double amounts[] = {2000000.0 + i, 200000, 100000, 50000, 300000, 2650000.0 + i, 18000, 70000, 9000, 90000, 40000, 4000,
                                  231000, 2419000.0 + i};
        for (int c = 0; c < 14; ++c) worksheet_write_number(ws, r, lxw_col_t(c + 2), amounts[c], nullptr);
    }
    CommitTrans();
    if (workbook_close(wb) != LXW_NO_ERROR) return 1;

    const TimedImport run = importTimed(book, staff);
    const kw::pay::PayImportResult& r = run.result;
    const double seconds = run.seconds, peak = run.peak, before = run.before;

    std::printf("pay import of %d rows (%s)\n", kEmployees, indexed ? "schema's index" : "index added for the run");
    std::printf("  imported   %d rows%s\n", r.imported, r.imported == kEmployees ? "" : "  << NOT ALL ROWS");
    std::printf("  time       %8.2f s     target <= %.0f s    %s\n", seconds, kTargetSeconds, seconds <= kTargetSeconds ? "ok" : "OVER");
    std::printf("  peak RSS   %8.1f MiB   target <= %.0f MiB  %s   (resident before the import %.1f MiB)\n", peak, kTargetMiB,
                peak <= kTargetMiB ? "ok" : "OVER", before);
    // The import's records go, so that the text workbooks' own rows start from an empty month.
    ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
    ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
    const bool bombsOk = textBombs(dir.path(), staff);
    DBTerminate();
    return r.imported == kEmployees && bombsOk ? 0 : 1;
}
