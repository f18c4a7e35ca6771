#pragma once
// Pay workbooks for the import's tests, written with libxlsxwriter (or as a legacy .xls, byte by
// byte): sheets given cell by cell, and the month sheet of the company's pay workbook with its two
// heading rows and one row per employee.
// Header only, so that only the tests that write workbooks link libxlsxwriter (and libzip, the tests
// that change a written workbook).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <variant>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace PayWorkbook {

// A cell to write: a number, a text, or nothing; a Formula writes "=1+1" with the given stored result.
struct Formula {
    double result;
};
using Value = std::variant<std::monostate, double, const char*, Formula>;
struct SheetSpec {
    const char* name;
    std::vector<std::vector<Value>> rows;   // from row 1, column A
};

inline void writeXlsx(const QString& path, const std::vector<SheetSpec>& sheets)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    for (const SheetSpec& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name);
        for (size_t r = 0; r < s.rows.size(); ++r)
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                const Value& v = s.rows[r][c];
                if (auto d = std::get_if<double>(&v)) worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *d, nullptr);
                else if (auto t = std::get_if<const char*>(&v)) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), *t, nullptr);
                else if (auto f = std::get_if<Formula>(&v))
                    worksheet_write_formula_num(ws, lxw_row_t(r), lxw_col_t(c), "=1+1", nullptr, f->result);
            }
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Replaces the text `from` by `to` in one entry of a written workbook (as other generators write
// what libxlsxwriter does not); false when the entry does not hold it.
inline bool patchEntry(const QString& path, const char* entry, const QByteArray& from, const QByteArray& to)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z) return false;
    zip_stat_t st;
    zip_file_t* f = zip_stat(z, entry, 0, &st) == 0 ? zip_fopen(z, entry, 0) : nullptr;
    if (!f) {
        zip_discard(z);
        return false;
    }
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (!data.contains(from)) {
        zip_discard(z);
        return false;
    }
    data.replace(from, to);
    // libzip reads the buffer at zip_close: it must live until then.
    zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    const bool ok = src && zip_file_add(z, entry, src, ZIP_FL_OVERWRITE) >= 0 && zip_close(z) == 0;
    if (!ok) zip_discard(z);
    return ok;
}

// Writes the workbook with every number and formula result stored at its full binary value, as a
// spreadsheet stores them (726627.20000000007 for 13,973.6 x 52): libxlsxwriter writes 16 digits,
// which drop the last bits of such a product (2050232.2 for 10,734.2 x 191).
inline void writeXlsxFullValues(const QString& path, const std::vector<SheetSpec>& sheets)
{
    writeXlsx(path, sheets);
    for (size_t s = 0; s < sheets.size(); ++s) {
        const QByteArray entry = "xl/worksheets/sheet" + QByteArray::number(qulonglong(s + 1)) + ".xml";
        for (size_t r = 0; r < sheets[s].rows.size(); ++r)
            for (size_t c = 0; c < sheets[s].rows[r].size(); ++c) {
                const Value& v = sheets[s].rows[r][c];
                double d = 0;
                if (auto n = std::get_if<double>(&v)) d = *n;
                else if (auto f = std::get_if<Formula>(&v)) d = f->result;
                else continue;
                char written[64], full[64], ref[32];
                snprintf(written, sizeof written, "%.16G", d);
                if (strtod(written, nullptr) == d) continue;
                snprintf(full, sizeof full, "%.17G", d);
                lxw_rowcol_to_cell(ref, lxw_row_t(r), lxw_col_t(c));
                const QByteArray cell = QByteArray("<c r=\"") + ref + "\">" + (std::holds_alternative<Formula>(v) ? "<f>1+1</f>" : "");
                ASSERT_TRUE(patchEntry(path, entry.constData(), cell + "<v>" + written + "</v>", cell + "<v>" + full + "</v>")) << ref;
            }
    }
}

// A legacy .xls written byte by byte: a BIFF8 workbook stream (numbers and texts; formulas are left
// out) in a compound file of 512-byte sectors.
namespace Xls {

constexpr quint32 kEndOfChain = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
// Where the compound file puts things: the FAT in sector 0, the directory in sector 1 and, laid out
// in sectors, the workbook stream from sector 2 on, each sector pointing to the next. Laid out in
// the mini stream, sector 2 holds the mini FAT and the mini stream follows from sector 3.
constexpr quint32 kStreamSector = 2, kMiniFatSector = 2, kMiniStreamSector = 3;
enum class Layout { Sectors, MiniStream };

template <typename T> void put(QByteArray& b, T v)
{
    char le[sizeof(T)];
    qToLittleEndian(v, le);
    b.append(le, sizeof(T));
}
// Writes v over the bytes at `offset` of b.
template <typename T> void putAt(QByteArray& b, qsizetype offset, T v)
{
    char le[sizeof(T)];
    qToLittleEndian(v, le);
    b.replace(offset, sizeof(T), le, sizeof(T));
}
inline void putRecord(QByteArray& b, quint16 type, const QByteArray& data)
{
    put<quint16>(b, type);
    put<quint16>(b, quint16(data.size()));
    b += data;
}
inline QByteArray bof(quint16 kind)   // 0x0005 the workbook, 0x0010 a worksheet
{
    QByteArray d;
    for (const quint16 v : {quint16(0x0600), kind, quint16(0x0DBB), quint16(0x07CC)}) put(d, v);
    put<quint32>(d, 0);
    put<quint32>(d, 6);
    return d;
}
inline QByteArray utf16(const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }

// The workbook stream: the workbook's records (BOF, code page, one BOUNDSHEET a sheet, EOF), then
// each sheet (BOF, DIMENSIONS, a LABEL or NUMBER a cell, EOF).
inline QByteArray biffStream(const std::vector<SheetSpec>& sheets)
{
    std::vector<QByteArray> bodies;
    for (const SheetSpec& s : sheets) {
        QByteArray b, cells;
        size_t cols = 0;
        for (size_t r = 0; r < s.rows.size(); ++r) {
            cols = std::max(cols, s.rows[r].size());
            for (size_t c = 0; c < s.rows[r].size(); ++c) {
                QByteArray d;
                put<quint16>(d, quint16(r));
                put<quint16>(d, quint16(c));
                put<quint16>(d, 15);
                if (auto n = std::get_if<double>(&s.rows[r][c])) {
                    put<double>(d, *n);
                    putRecord(cells, 0x0203, d);
                } else if (auto t = std::get_if<const char*>(&s.rows[r][c])) {
                    const QString text = QString::fromUtf8(*t);
                    put<quint16>(d, quint16(text.size()));
                    d += char(1);
                    putRecord(cells, 0x0204, d + utf16(text));
                }
            }
        }
        putRecord(b, 0x0809, bof(0x0010));
        QByteArray dim;
        put<quint32>(dim, 0);
        put<quint32>(dim, quint32(s.rows.size()));
        put<quint16>(dim, 0);
        put<quint16>(dim, quint16(cols));
        put<quint16>(dim, 0);
        putRecord(b, 0x0200, dim);
        b += cells;
        putRecord(b, 0x000A, {});
        bodies.push_back(b);
    }
    const auto globals = [&sheets, &bodies](quint32 first) {
        QByteArray g;
        putRecord(g, 0x0809, bof(0x0005));
        QByteArray cp;
        put<quint16>(cp, 0x04B0);
        putRecord(g, 0x0042, cp);
        quint32 at = first;
        for (size_t i = 0; i < sheets.size(); ++i) {
            const QString name = QString::fromUtf8(sheets[i].name);
            QByteArray d;
            put<quint32>(d, at);
            d += QByteArray("\0\0", 2) + char(name.size()) + char(1) + utf16(name);
            putRecord(g, 0x0085, d);
            at += quint32(bodies[i].size());
        }
        putRecord(g, 0x000A, {});
        return g;
    };
    QByteArray stream = globals(quint32(globals(0).size()));
    for (const QByteArray& b : bodies) stream += b;
    return stream;
}

inline QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint64 size)
{
    QByteArray e = name.isEmpty() ? QByteArray() : utf16(name) + QByteArray(2, '\0');
    const quint16 nameBytes = quint16(e.size());
    e = e.leftJustified(64, '\0');
    put<quint16>(e, nameBytes);
    e += char(type);
    e += char(1);
    for (const quint32 v : {kFree, kFree, child}) put(e, v);
    e += QByteArray(36, '\0');
    put<quint32>(e, start);
    put<quint64>(e, size);
    return e;
}

// The compound file holding `stream` (up to 62 KB) under `name`. Laid out in sectors, a stream below
// 4,096 bytes is padded to that size (below it a stream belongs in the mini stream).
inline QByteArray compoundFile(QByteArray stream, const char* name = "Workbook", Layout layout = Layout::Sectors)
{
    const bool mini = layout == Layout::MiniStream;
    const quint64 size = mini ? quint64(stream.size()) : quint64(std::max<qsizetype>(stream.size(), 4096));
    const quint32 miniSectors = quint32((stream.size() + 63) / 64);
    stream = stream.leftJustified(mini ? miniSectors * 64 : qsizetype(size), '\0');
    const quint32 sectors = quint32((stream.size() + 511) / 512);
    stream = stream.leftJustified(sectors * 512, '\0');
    const quint32 first = mini ? kMiniStreamSector : kStreamSector;

    QByteArray file("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file += QByteArray(16, '\0');
    for (const quint16 v : {quint16(0x3E), quint16(3), quint16(0xFFFE), quint16(9), quint16(6)}) put(file, v);
    file += QByteArray(6, '\0');
    for (const quint32 v : {0u, 1u, 1u, 0u, 4096u, mini ? kMiniFatSector : kEndOfChain, mini ? 1u : 0u, kEndOfChain, 0u}) put(file, v);
    put<quint32>(file, 0);
    for (int i = 1; i < 109; ++i) put(file, kFree);

    QVector<quint32> fat(128, kFree);
    fat[0] = 0xFFFFFFFD;
    fat[1] = kEndOfChain;
    if (mini) fat[kMiniFatSector] = kEndOfChain;
    for (quint32 s = 0; s < sectors; ++s) fat[first + s] = s + 1 < sectors ? first + s + 1 : kEndOfChain;
    for (const quint32 v : fat) put(file, v);

    file += directoryEntry(QStringLiteral("Root Entry"), 5, 1, mini ? first : kEndOfChain, mini ? miniSectors * 64 : 0);
    file += directoryEntry(QString::fromUtf8(name), 2, kFree, mini ? 0 : first, size);
    file += directoryEntry({}, 0, kFree, 0, 0) + directoryEntry({}, 0, kFree, 0, 0);
    if (mini) {
        QVector<quint32> miniFat(128, kFree);
        for (quint32 s = 0; s < miniSectors; ++s) miniFat[s] = s + 1 < miniSectors ? s + 1 : kEndOfChain;
        for (const quint32 v : miniFat) put(file, v);
    }
    return file + stream;
}

// Where the chain of a sector goes on: its entry of the FAT (of the mini FAT with `mini`).
inline void setNext(QByteArray& file, quint32 sector, quint32 next, bool mini = false)
{
    putAt(file, qsizetype(512 * (1 + (mini ? kMiniFatSector : 0)) + 4 * sector), next);
}

// The compound file grown to 200 sectors, room for two FAT sectors, its header listing its one FAT
// sector (sector 0) as both: the second one would describe sectors 128 to 255 with the first one's
// entries.
inline QByteArray withFatListedTwice(const QByteArray& file)
{
    QByteArray grown = file.leftJustified(512 * 201, '\0');
    putAt<quint32>(grown, 44, 2);
    putAt<quint32>(grown, 80, 0);
    return grown;
}

} // namespace Xls

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline void writeXls(const QString& path, const std::vector<SheetSpec>& sheets, Xls::Layout layout = Xls::Layout::Sectors)
{
    writeFile(path, Xls::compoundFile(Xls::biffStream(sheets), "Workbook", layout));
}

// Headings as a clerk's workbook has them: row 4 carries 장기요양보험 above an empty row-5 cell,
// names written over two lines or with blanks, a longer heading (기본급여) for 기본급.
inline std::vector<Value> row4()
{
    return {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "장기요양보험"};
}
inline std::vector<Value> row5()
{
    return {"번호",   "성\n명",   "기 본 급여", "자가운전\n보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계",
            "고용보험", "건강보험", {},           "국민연금",          "근로소득세", "지방소득세", "공제계", "실지급액"};
}
// One employee row: name, base, car, child care, performance, bonus, gross, employment, health,
// care, pension, income tax, local tax, deductions, net.
inline std::vector<Value> payRow(const char* name, std::vector<Value> amounts)
{
    std::vector<Value> r{1.0, name};
    r.insert(r.end(), amounts.begin(), amounts.end());
    return r;
}

// The March sheet: a title, the heading rows and the given employee rows from row 6.
inline SheetSpec march(std::vector<std::vector<Value>> data)
{
    SheetSpec s{"3월", {{"급여대장"}, {}, {}, row4(), row5()}};
    for (auto& r : data) s.rows.push_back(std::move(r));
    return s;
}

} // namespace PayWorkbook
