// Workbook reading: .xlsx through libzip and QXmlStreamReader, streamed; .xls through FreeXL, once
// the sector chains of its compound file were walked here.
#include "platform/workbook/WorkbookReader.h"
#include "platform/msg/MsgBox.h"
#include "platform/zip/ZipArchive.h"
#include "platform/os/NumberDigits.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <freexl.h>
#include <vector>
#include <zip.h>

namespace kw::workbook {

namespace {

const QString kDamaged = QStringLiteral("엑셀파일을 읽을 수 없습니다. 파일이 손상되었거나 엑셀 통합문서가 아닙니다.");
const QString kPassword = QStringLiteral("암호가 걸린 엑셀파일은 읽을 수 없습니다. 암호를 해제한 뒤 다시 선택하세요.");
const QString kBeyondLimits =
    QStringLiteral("엑셀파일의 내용이 풀면 지나치게 커지는 형태여서 읽지 않았습니다. 파일이 손상되었거나 정상적인 엑셀 통합문서가 아닙니다.");
const QString kCRLF = QStringLiteral("\r\n");

// A workbook refused as a whole: the reason, and the file on a line of its own, as the refusal of a
// missing file names it.
QString refused(const QString& reason, const QString& path)
{
    return reason + QLatin1Char('\n') + kw::ui::nameInText(path);
}

TextLimits g_limits;

QString cellTooLong(const QString& where, const QString& preview)
{
    return QStringLiteral("엑셀파일 %1의 글자가 너무 깁니다. 한 셀에는 %L2자까지 읽습니다.").arg(where).arg(g_limits.cellChars) + kCRLF +
           QStringLiteral("셀의 앞부분: 「") + preview + QStringLiteral("」") + kCRLF +
           QStringLiteral("엑셀파일을 읽지 않았습니다. 그 셀을 고치거나 지운 뒤 다시 가져오세요.");
}

// "B12" -> row 12, column 2. False for anything else.
bool parseRef(QStringView ref, int* row, int* col)
{
    int c = 0, i = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z') {
        c = c * 26 + (ref[i++].unicode() - 'A' + 1);
        if (c > 16384) return false;
    }
    if (c == 0 || i == ref.size()) return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1) return false;
    *row = r;
    *col = c;
    return true;
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// One entry of an archive as a sequential device that yields at most the entry's declared size.
// The XML reader buffers a whole text or tag before it hands it over, so each of its steps may take
// in only so many bytes (startStep begins a step): a text of a gigabyte stops the reading after a
// megabyte instead of filling the memory. The first bytes of the text being read are kept for the
// message that names it.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(zip_file_t* file, quint64 size) : m_file(file), m_size(size), m_stepBytes(g_limits.stepBytes)
    {
        open(QIODevice::ReadOnly);
    }
    ~ZipEntryDevice() override
    {
        close();
        zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }
    bool overStep() const { return m_overStep; }
    double done() const { return m_size == 0 ? 1.0 : double(m_read) / double(m_size); }
    void startStep() { m_step = 0; }
    // The beginning of the text (after the last tag) the data stood in when the reading stopped.
    QString textPreview() const
    {
        QString t = QString::fromUtf8(m_text);
        t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
        t.replace(QLatin1String("&amp;"), QLatin1String("&"));
        return CellPreview(t);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_failed || m_overStep) return -1;
        const quint64 left = m_size - m_read;
        if (left == 0 || maxSize <= 0) return left == 0 && maxSize > 0 ? -1 : 0;
        if (m_step >= m_stepBytes) {
            m_overStep = true;
            return -1;
        }
        const quint64 want = std::min<quint64>({quint64(maxSize), left, quint64(m_stepBytes - m_step)});
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(want));
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        if (n == 0) return -1;
        m_read += quint64(n);
        m_step += n;
        keepText(QByteArrayView(data, n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qsizetype kKeep = 256;
    void keepText(QByteArrayView d)
    {
        const qsizetype gt = d.lastIndexOf('>'), lt = d.lastIndexOf('<');
        if (lt > gt) {
            m_text.clear();
            m_keeping = false;
        } else if (gt >= 0) {
            m_text = d.sliced(gt + 1, std::min(kKeep, d.size() - gt - 1)).toByteArray();
            m_keeping = m_text.size() < kKeep;
        } else if (m_keeping) {
            m_text += d.first(std::min(kKeep - m_text.size(), d.size()));
            m_keeping = m_text.size() < kKeep;
        }
    }
    zip_file_t* m_file;
    quint64 m_size;
    quint64 m_read = 0;
    qint64 m_stepBytes;
    qint64 m_step = 0;
    QByteArray m_text;
    bool m_keeping = false;
    bool m_failed = false;
    bool m_overStep = false;
};

// The XML of one entry, read step by step within the device's step budget.
class EntryXml {
public:
    explicit EntryXml(std::unique_ptr<ZipEntryDevice> dev) : m_dev(std::move(dev)), x(m_dev.get()) {}
    QXmlStreamReader::TokenType next()
    {
        m_dev->startStep();
        return x.readNext();
    }
    bool atEnd() const { return x.atEnd(); }
    bool broken() const { return x.hasError() || m_dev->failed() || m_dev->overStep(); }
    bool overStep() const { return m_dev->overStep(); }
    QString preview() const { return m_dev->textPreview(); }
    double done() const { return m_dev->done(); }

private:
    std::unique_ptr<ZipEntryDevice> m_dev;

public:
    QXmlStreamReader x;
};

// How reading a text went: whole, longer than the limit (the text then holds its beginning), or
// the XML broke off (damaged, or a step beyond its budget).
enum class TextRead { Whole, TooLong, Broken };

// The text of the element the reader stands on (its start), up to its end; at most `limit`
// characters are kept.
TextRead readText(EntryXml& r, QString* out, qsizetype limit)
{
    while (!r.atEnd()) {
        switch (r.next()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (out->size() + r.x.text().size() > limit) {
                *out += r.x.text().left(limit + 1 - out->size());
                return TextRead::TooLong;
            }
            *out += r.x.text();
            break;
        case QXmlStreamReader::EndElement: return TextRead::Whole;
        case QXmlStreamReader::StartElement: return TextRead::Broken;   // a value holds no elements
        default: break;
        }
    }
    return TextRead::Broken;
}

// An .xlsx archive with the unpacked bytes of the entries opened so far, against the limits.
class XlsxArchive {
public:
    bool open(const QString& path)
    {
        int zerr = 0;
        m_path = path;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr));
        return bool(m_zip);
    }
    const QString& path() const { return m_path; }
    bool has(const QString& name) const
    {
        return zip_name_locate(m_zip.get(), name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }
    // The entry as a device; null with *error when it is missing, encrypted or beyond the limits.
    std::unique_ptr<ZipEntryDevice> entry(const QString& name, QString* error)
    {
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray n = name.toUtf8();
        if (zip_stat(m_zip.get(), n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            *error = refused(kDamaged, m_path);
            return nullptr;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            *error = refused(kPassword, m_path);
            return nullptr;
        }
        const quint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        m_total += st.size;
        if (!kw::zip::WithinUnpackLimits(st.size, packed, m_total)) {
            *error = refused(kBeyondLimits, m_path);
            return nullptr;
        }
        zip_file_t* f = zip_fopen(m_zip.get(), n.constData(), ZIP_FL_NOCASE);
        if (!f) {
            *error = refused(kDamaged, m_path);
            return nullptr;
        }
        return std::make_unique<ZipEntryDevice>(f, st.size);
    }

private:
    QString m_path;
    ZipPtr m_zip;
    quint64 m_total = 0;
};

// The text of a shared-string item or inline string: every <t> below the element, joined
// (phonetic runs <rPh> left out), at most `limit` characters kept.
TextRead readStringItem(EntryXml& r, QString* text, qsizetype limit)
{
    const QString end = r.x.name().toString();
    int phonetic = 0;
    while (!r.atEnd()) {
        r.next();
        if (r.x.isStartElement()) {
            if (r.x.name() == u"rPh") ++phonetic;
            else if (r.x.name() == u"t" && phonetic == 0) {
                const TextRead t = readText(r, text, limit);
                if (t != TextRead::Whole) return t;
            }
        } else if (r.x.isEndElement()) {
            if (r.x.name() == u"rPh") --phonetic;
            else if (r.x.name() == end) return TextRead::Whole;
        }
    }
    return TextRead::Broken;
}

// The shared strings in one buffer with their start offsets: a few bytes per string beyond its
// text, however many tiny strings the file holds. Reading stops at a string beyond the cell limit
// or where the strings together pass their limit: the strings from `readTo` on are then unread.
struct SharedStrings {
    QString text;
    QVector<qsizetype> start{0};
    qsizetype readTo = -1;        // -1: every string was read
    bool tooLong = false;         // the string at readTo is beyond the cell limit...
    QString preview;              // ...and begins so
    qsizetype size() const { return start.size() - 1; }
    QString at(qsizetype i) const { return text.mid(start[i], start[i + 1] - start[i]); }
};

bool readSharedStrings(XlsxArchive& zip, SharedStrings* strings, QString* error)
{
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml"))) return true;
    auto dev = zip.entry(QStringLiteral("xl/sharedStrings.xml"), error);
    if (!dev) return false;
    EntryXml r(std::move(dev));
    const auto stop = [strings](bool tooLong, const QString& preview) {
        strings->readTo = strings->size();
        strings->tooLong = tooLong;
        strings->preview = preview;
    };
    while (!r.atEnd()) {
        if (r.next() == QXmlStreamReader::StartElement && r.x.name() == u"si") {
            QString item;
            const TextRead t = readStringItem(r, &item, g_limits.cellChars);
            if (t == TextRead::TooLong || (t == TextRead::Broken && r.overStep())) {
                stop(true, t == TextRead::TooLong ? CellPreview(item) : r.preview());
                break;
            }
            if (t == TextRead::Broken) break;
            // Each string costs its characters and 4 more (8 bytes) for its start offset.
            if (strings->text.size() + item.size() + 4 * (strings->size() + 1) > g_limits.sharedChars) {
                stop(false, QString());
                break;
            }
            strings->text += item;
            strings->start.push_back(strings->text.size());
        }
    }
    // A step beyond its budget between the strings: what follows is not read.
    if (strings->readTo < 0 && r.overStep()) stop(false, QString());
    strings->text.squeeze();
    strings->start.squeeze();
    if (strings->readTo < 0 && r.broken()) {
        *error = refused(kDamaged, zip.path());
        return false;
    }
    return true;
}

bool loadXlsxSheets(const QString& path, QVector<WorkbookReader::SheetRef>* sheets, QString* error)
{
    XlsxArchive zip;
    if (!zip.open(path)) {
        *error = refused(kDamaged, path);
        return false;
    }
    const auto broken = [error, &path](const EntryXml& r) {
        *error = refused(r.overStep() ? kBeyondLimits : kDamaged, path);
        return false;
    };
    // Relationship id -> part path.
    QHash<QString, QString> targets;
    {
        auto rels = zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels"), error);
        if (!rels) return false;
        EntryXml r(std::move(rels));
        while (!r.atEnd()) {
            if (r.next() == QXmlStreamReader::StartElement && r.x.name() == u"Relationship") {
                QString t = r.x.attributes().value(QLatin1String("Target")).toString();
                if (t.startsWith(u'/')) t = t.mid(1);
                else t = QStringLiteral("xl/") + t;
                targets.insert(r.x.attributes().value(QLatin1String("Id")).toString(), t);
            }
        }
        if (r.broken()) return broken(r);
    }
    auto book = zip.entry(QStringLiteral("xl/workbook.xml"), error);
    if (!book) return false;
    EntryXml r(std::move(book));
    while (!r.atEnd()) {
        if (r.next() == QXmlStreamReader::StartElement && r.x.name() == u"sheet") {
            QString rid;
            for (const auto& a : r.x.attributes())
                if (a.name() == u"id") rid = a.value().toString();
            sheets->push_back({r.x.attributes().value(QLatin1String("name")).toString(), targets.value(rid), int(sheets->size())});
        }
    }
    if (r.broken()) return broken(r);
    return true;
}

// How reading one cell went.
struct CellRead {
    enum Status {
        Read,
        Damaged,
        TooLong,          // its text is beyond the cell limit; preview holds its beginning
        AfterTooLong,     // it uses a shared string after one beyond the cell limit (preview: that one)
        BeyondStrings,    // it uses a shared string past the limit of all strings
    } status = Read;
    QString preview;
};

// One cell element <c> (the reader stands on its start): its value, or a formula without one. A
// cell that is not wanted (beyond the columns read) is only read past: its shared string is not
// looked up.
WorkbookCell readCell(EntryXml& r, const SharedStrings& strings, bool wanted, CellRead* read)
{
    const QString t = r.x.attributes().value(QLatin1String("t")).toString();
    QString v, formula;
    bool hasValue = false, hasFormula = false, inlineText = false;
    WorkbookCell c;
    const auto textRead = [&r, read](TextRead how, const QString& text) {
        if (how == TextRead::Whole) return true;
        if (how == TextRead::TooLong || r.overStep()) {
            read->status = CellRead::TooLong;
            read->preview = how == TextRead::TooLong ? CellPreview(text) : r.preview();
        } else {
            read->status = CellRead::Damaged;
        }
        return false;
    };
    while (!r.atEnd()) {
        r.next();
        if (r.x.isStartElement() && r.x.name() == u"v") {
            if (!textRead(readText(r, &v, g_limits.cellChars), v)) return c;
            hasValue = true;
        } else if (r.x.isStartElement() && r.x.name() == u"f") {
            if (!textRead(readText(r, &formula, g_limits.cellChars), formula)) return c;
            hasFormula = true;
        } else if (r.x.isStartElement() && r.x.name() == u"is") {
            if (!textRead(readStringItem(r, &v, g_limits.cellChars), v)) return c;
            hasValue = inlineText = true;
        } else if (r.x.isEndElement() && r.x.name() == u"c") {
            break;
        }
    }
    if (r.broken()) {
        textRead(TextRead::Broken, QString());
        return c;
    }
    // A generator writes the formula alone (or with an empty value): the file holds no result.
    if (hasFormula && (!hasValue || v.isEmpty())) {
        c.type = WorkbookCell::Formula;
        c.text = QLatin1Char('=') + formula;
        return c;
    }
    if (!hasValue || !wanted) return c;
    if (t == u"s") {
        bool ok = false;
        const qsizetype i = v.toLongLong(&ok);
        if (ok && strings.readTo >= 0 && i >= strings.readTo) {
            read->status = !strings.tooLong ? CellRead::BeyondStrings : i == strings.readTo ? CellRead::TooLong : CellRead::AfterTooLong;
            read->preview = strings.preview;
            return c;
        }
        if (!ok || i < 0 || i >= strings.size()) {
            read->status = CellRead::Damaged;
            return c;
        }
        c.type = WorkbookCell::Text;
        c.text = strings.at(i);
    } else if (t == u"str" || t == u"inlineStr" || inlineText) {
        c.type = WorkbookCell::Text;
        c.text = v;
    } else if (t == u"e") {
        c.type = WorkbookCell::Error;
        c.text = v;
    } else if (t == u"b") {
        c.type = WorkbookCell::Boolean;
        c.text = v.trimmed() == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    } else {   // n, d or no type: a number (a date cell written as text stays text)
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) {
            c.type = WorkbookCell::Number;
            c.number = d;
        } else {
            c.type = WorkbookCell::Text;
            c.text = v;
        }
    }
    return c;
}

// The message of a cell that could not be read for its text.
QString cellRefusal(const CellRead& read, const QString& where, const QString& path)
{
    switch (read.status) {
    case CellRead::TooLong: return cellTooLong(where, read.preview);
    case CellRead::AfterTooLong:
        return QStringLiteral("엑셀파일 %1의 글자를 읽지 않았습니다. 이 엑셀파일에는 한 셀에 %L2자를 넘는 글자가 있어 그 뒤의 글자는 읽지 않습니다.")
                   .arg(where)
                   .arg(g_limits.cellChars) +
               kCRLF + QStringLiteral("그 글자의 앞부분: 「") + read.preview + QStringLiteral("」") + kCRLF +
               QStringLiteral("그 셀을 고치거나 지운 뒤 다시 가져오세요.");
    case CellRead::BeyondStrings:
        return QStringLiteral("엑셀파일 %1의 글자를 읽지 않았습니다. 이 엑셀파일의 글자는 모두 합쳐 %L2자를 넘어 그 뒤의 글자는 읽지 않습니다.")
                   .arg(where)
                   .arg(g_limits.sharedChars) +
               kCRLF + QStringLiteral("필요 없는 시트나 글자를 지운 파일로 다시 가져오세요.");
    default: return refused(kDamaged, path);
    }
}

bool readXlsxRows(const QString& path, const QString& part, const QString& sheetName, int lastCol,
                  const WorkbookReader::RowHandler& onRow, QString* error)
{
    XlsxArchive zip;
    if (!zip.open(path) || part.isEmpty()) {
        *error = refused(kDamaged, path);
        return false;
    }
    SharedStrings strings;
    if (!readSharedStrings(zip, &strings, error)) return false;
    auto dev = zip.entry(part, error);
    if (!dev) return false;

    EntryXml r(std::move(dev));
    QVector<WorkbookCell> cells(lastCol);
    int row = 0, lastRow = 0, nextCol = 1;
    bool inRow = false, any = false, damaged = false;
    while (!r.atEnd() && !damaged) {
        const QXmlStreamReader::TokenType tok = r.next();
        if (tok == QXmlStreamReader::StartElement && r.x.name() == u"row") {
            bool ok = false;
            const QStringView rv = r.x.attributes().value(QLatin1String("r"));
            row = rv.isEmpty() ? lastRow + 1 : rv.toInt(&ok);
            if ((!rv.isEmpty() && !ok) || row <= lastRow) {
                damaged = true;   // rows must come in ascending order
                break;
            }
            lastRow = row;
            cells.fill(WorkbookCell{});
            inRow = true;
            any = false;
            nextCol = 1;
        } else if (tok == QXmlStreamReader::StartElement && r.x.name() == u"c" && inRow) {
            int cellRow = row, col = nextCol;
            const QStringView ref = r.x.attributes().value(QLatin1String("r"));
            if (!ref.isEmpty() && (!parseRef(ref, &cellRow, &col) || cellRow != row)) {
                damaged = true;
                break;
            }
            nextCol = col + 1;
            CellRead read;
            WorkbookCell c = readCell(r, strings, col <= lastCol, &read);
            if (read.status != CellRead::Read) {
                *error = cellRefusal(read, CellPlace(sheetName, row, col), path);
                return false;
            }
            if (col <= lastCol && c.type != WorkbookCell::Empty) {
                cells[col - 1] = std::move(c);
                any = true;
            }
        } else if (tok == QXmlStreamReader::EndElement && r.x.name() == u"row") {
            inRow = false;
            if (any && !onRow(row, cells, r.done())) return true;
        }
    }
    if (r.overStep()) {
        *error = refused(QStringLiteral("엑셀파일 [%1] 시트 %2행 부근의 내용이 지나치게 커서 읽지 않았습니다.").arg(sheetName).arg(std::max(row, 1)) +
                             kCRLF + QStringLiteral("파일이 손상되었거나 정상적인 엑셀 통합문서가 아닙니다."),
                         path);
        return false;
    }
    if (damaged || r.broken()) {
        *error = refused(kDamaged, path);
        return false;
    }
    return true;
}

// The compound file (OLE2) that holds a legacy workbook, checked before FreeXL reads it. FreeXL
// follows the file's sector chains as they stand: a chain that runs back into itself is read round
// again, so that the workbook ends early with rows left out, or FreeXL gives up and still reports
// success, without a handle. Here each chain FreeXL reads is walked first, each sector at most once,
// so that no chain can hold the reading up: the FAT's own sectors, the directory, the mini FAT, the
// mini stream and the workbook stream. A chain that runs back, points past its table or the file's
// end, or ends before its stream does, refuses the file.
//
// No count the file gives is trusted before it was held against the file's size: the FAT takes one
// entry for each sector of the file, so a header that lists more FAT sectors than that needs, or one
// sector twice, refuses the file before anything is read by it; the directory and the mini FAT are
// read sector by sector as they are walked, never whole. What is kept is the FAT (4 bytes for every
// sector of the file) and one bit per sector to mark the sectors passed.
//
// FreeXL sets up every cell of each sheet's dimensions (its DIMENSIONS record) when it opens the
// workbook, about 16 bytes a cell, however few cells the sheet holds: a file of a few kilobytes that
// claims 12 sheets of 65,536 rows by 256 columns takes 3 GB. The workbook stream's records are read
// here for those claims first, and a workbook that claims more cells than one full worksheet holds
// (65,536 by 256), all its sheets together, is refused as one beyond the limits.
class CompoundFile {
public:
    enum Content { Workbook, Encrypted, Damaged, BeyondLimits };
    explicit CompoundFile(const QString& path) : m_file(path) {}

    Content check()
    {
        char h[512];
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || m_file.read(h, sizeof h) != qint64(sizeof h)) return Damaged;
        const quint16 shift = le16(h + 30);
        if (std::memcmp(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0 || le16(h + 28) != 0xFFFE || (shift != 9 && shift != 12) ||
            le16(h + 32) != 6 || le32(h + 56) != kMiniCutoff)
            return Damaged;
        m_sectorSize = 1 << shift;
        // The whole sectors after the header (which takes the first sector's room).
        const qint64 sectors = m_file.size() / m_sectorSize - 1;
        if (sectors <= 0) return Damaged;
        m_sectors = quint32(std::min<qint64>(sectors, kMaxSector));
        if (!readFat(h)) return Damaged;

        // The directory, 128 bytes an entry, the root entry first.
        std::vector<quint32> chain;
        if (!walk(fatNext(), le32(h + 48), m_sectors, &chain) || chain.empty()) return Damaged;
        char root[kEntrySize];
        qsizetype index = 0;
        bool workbook = false, encrypted = false;
        std::vector<StreamRef> workbooks;
        const bool read = forEachSector(chain, [&](const char* sector) {
            for (const char* e = sector; e < sector + m_sectorSize; e += kEntrySize, ++index) {
                if (index == 0) {
                    if (e[66] != kRootEntry) return false;
                    std::memcpy(root, e, kEntrySize);
                    continue;
                }
                if (e[66] != kStream) continue;
                const QString name = entryName(e);
                encrypted = encrypted || name == u"EncryptedPackage";
                if (name.compare(u"Workbook", Qt::CaseInsensitive) != 0 && name.compare(u"Book", Qt::CaseInsensitive) != 0) continue;
                workbook = true;
                workbooks.emplace_back();
                if (!streamSound(e, h, root, &workbooks.back())) return false;
            }
            return true;
        });
        if (!read) return Damaged;
        for (const StreamRef& w : workbooks)
            if (!cellsWithinLimit(w)) return BeyondLimits;
        return workbook ? Workbook : encrypted ? Encrypted : Damaged;
    }

private:
    static constexpr quint32 kEndOfChain = 0xFFFFFFFE, kMaxSector = 0xFFFFFFFA, kMiniCutoff = 4096, kMiniSectorSize = 64;
    static constexpr qsizetype kEntrySize = 128;
    static constexpr char kStream = 2, kRootEntry = 5;
    static constexpr quint64 kMaxCells = 65536 * 256;

    // A stream: its sectors (mini sectors when it lies in the mini stream) and its size.
    struct StreamRef {
        std::vector<quint32> chain;
        quint64 size = 0;
        bool mini = false;
    };

    static quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
    static quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }

    // The entries of a table (the FAT or the mini FAT) for walk: false where the table has none.
    using Next = std::function<bool(quint32 sector, quint32* next)>;
    Next fatNext() const
    {
        return [this](quint32 s, quint32* next) {
            if (s >= m_fat.size()) return false;
            *next = m_fat[s];
            return true;
        };
    }

    // The sectors of the chain from `start` through the table `next`, in order; false when the chain
    // comes back to a sector it passed, points past the table or the `count` sectors there are, or
    // stops at a mark other than its end (a free or reserved sector).
    static bool walk(const Next& next, quint32 start, quint32 count, std::vector<quint32>* chain)
    {
        chain->clear();
        std::vector<bool> passed(count);
        for (quint32 s = start; s != kEndOfChain;) {
            if (s >= count || passed[s]) return false;
            passed[s] = true;
            chain->push_back(s);
            if (!next(s, &s)) return false;
        }
        return true;
    }
    bool readSector(quint32 sector, char* to)
    {
        return m_file.seek((qint64(sector) + 1) * m_sectorSize) && m_file.read(to, m_sectorSize) == m_sectorSize;
    }
    // Hands the sectors of the chain to `each` in order, reading adjacent sectors together; false
    // when a sector can't be read or `each` says so.
    bool forEachSector(const std::vector<quint32>& chain, const std::function<bool(const char* sector)>& each)
    {
        constexpr size_t kRun = 64;
        QByteArray run(qsizetype(kRun) * m_sectorSize, Qt::Uninitialized);
        for (size_t i = 0; i < chain.size();) {
            size_t n = 1;
            while (n < kRun && i + n < chain.size() && chain[i + n] == chain[i] + n) ++n;
            const qint64 bytes = qint64(n) * m_sectorSize;
            if (!m_file.seek((qint64(chain[i]) + 1) * m_sectorSize) || m_file.read(run.data(), bytes) != bytes) return false;
            for (size_t k = 0; k < n; ++k)
                if (!each(run.constData() + qsizetype(k) * m_sectorSize)) return false;
            i += n;
        }
        return true;
    }
    // The FAT: its sectors are the first 109 the header lists and then those the DIFAT's sectors list,
    // each all its entries but the last, which names the next DIFAT sector. A sound file needs one FAT
    // sector for each 128 sectors of the file (1,024 with 4,096-byte sectors; the last sector may be
    // cut short), and none of its FAT and DIFAT sectors is listed twice.
    bool readFat(const char* h)
    {
        const quint32 count = le32(h + 44);
        const quint32 perSector = quint32(m_sectorSize / 4);
        const quint64 fileSectors = quint64(m_file.size() - 1) / quint64(m_sectorSize);
        if (count == 0 || count > (fileSectors + perSector - 1) / perSector) return false;
        std::vector<bool> taken(m_sectors);
        const auto take = [this, &taken](quint32 s) {
            if (s >= m_sectors || taken[s]) return false;
            taken[s] = true;
            return true;
        };
        std::vector<quint32> fatSectors;
        fatSectors.reserve(count);
        const auto list = [&](const char* at, quint32 entries) {
            for (quint32 i = 0; i < entries && fatSectors.size() < count; ++i) {
                const quint32 s = le32(at + 4 * i);
                if (!take(s)) return false;
                fatSectors.push_back(s);
            }
            return true;
        };
        if (!list(h + 76, 109)) return false;
        QByteArray sector(m_sectorSize, Qt::Uninitialized);
        for (quint32 d = le32(h + 68); fatSectors.size() < count; d = le32(sector.constData() + 4 * (perSector - 1)))
            if (!take(d) || !readSector(d, sector.data()) || !list(sector.constData(), perSector - 1)) return false;
        m_fat.reserve(size_t(count) * perSector);
        return forEachSector(fatSectors, [this](const char* s) {
            appendEntries(s, m_sectorSize, &m_fat);
            return true;
        });
    }
    static void appendEntries(const char* bytes, qsizetype size, std::vector<quint32>* table)
    {
        for (qsizetype i = 0; i + 4 <= size; i += 4) table->push_back(le32(bytes + i));
    }
    static QString entryName(const char* e)
    {
        const int bytes = le16(e + 64);
        QString name;
        for (int i = 0; i + 2 < std::min(bytes, 64); i += 2) name += QChar(le16(e + i));
        return name;
    }
    quint64 streamSize(const char* e) const
    {
        // A file of 512-byte sectors keeps a stream's size in the low 32 bits alone.
        return m_sectorSize == 512 ? le32(e + 120) : qFromLittleEndian<quint64>(e + 120);
    }
    // The stream of a directory entry: below the cutoff in the mini stream (the root entry's stream,
    // in 64-byte sectors chained through the mini FAT), else in sectors of the file; its chain must
    // be sound and hold its size, and no stream is larger than the file.
    bool streamSound(const char* e, const char* h, const char* root, StreamRef* stream)
    {
        const quint64 size = streamSize(e);
        const quint64 room = quint64(m_sectors) * quint64(m_sectorSize);
        std::vector<quint32>& chain = stream->chain;
        stream->size = size;
        stream->mini = size < kMiniCutoff;
        if (size >= kMiniCutoff)
            return size <= room && walk(fatNext(), le32(e + 116), m_sectors, &chain) && chain.size() * quint64(m_sectorSize) >= size;
        if (!m_miniRead) {
            m_miniRead = true;
            const quint64 rootSize = streamSize(root);
            if (rootSize > room || !walk(fatNext(), le32(h + 60), m_sectors, &m_miniFatSectors)) return false;
            if (!walk(fatNext(), le32(root + 116), m_sectors, &m_rootChain) || m_rootChain.size() * quint64(m_sectorSize) < rootSize)
                return false;
            // A mini sector beyond those the mini FAT's sectors describe has no entry.
            const quint64 described = quint64(m_miniFatSectors.size()) * quint64(m_sectorSize / 4);
            m_miniSectors = quint32(std::min<quint64>({(rootSize + kMiniSectorSize - 1) / kMiniSectorSize, described, kMaxSector}));
            m_miniSound = true;
        }
        return m_miniSound && size <= quint64(m_miniSectors) * kMiniSectorSize && walk(miniFatNext(), le32(e + 116), m_miniSectors, &chain) &&
               chain.size() * quint64(kMiniSectorSize) >= size;
    }
    // The mini FAT's entries, each read from its sector when the walk comes to it.
    Next miniFatNext()
    {
        return [this](quint32 s, quint32* next) {
            const quint32 perSector = quint32(m_sectorSize / 4);
            const size_t k = s / perSector;
            if (k >= m_miniFatSectors.size()) return false;
            if (m_miniFatSector.isEmpty() || m_miniFatAt != k) {
                m_miniFatSector.resize(m_sectorSize);
                if (!readSector(m_miniFatSectors[k], m_miniFatSector.data())) {
                    m_miniFatSector.clear();
                    return false;
                }
                m_miniFatAt = k;
            }
            *next = le32(m_miniFatSector.constData() + 4 * (s % perSector));
            return true;
        };
    }

    // The bytes of a stream from `pos` on; false past its end or where a sector can't be read.
    bool readStream(const StreamRef& st, quint64 pos, char* to, qsizetype n)
    {
        if (pos > st.size || quint64(n) > st.size - pos) return false;
        const quint64 unit = st.mini ? kMiniSectorSize : quint64(m_sectorSize);
        while (n > 0) {
            const quint64 idx = pos / unit, off = pos % unit;
            if (idx >= st.chain.size()) return false;
            quint32 sector = st.chain[idx];
            quint64 in = off;
            if (st.mini) {   // a mini sector lies in the sectors of the root entry's stream
                const quint64 at = quint64(sector) * kMiniSectorSize + off;
                if (at / quint64(m_sectorSize) >= m_rootChain.size()) return false;
                sector = m_rootChain[at / quint64(m_sectorSize)];
                in = at % quint64(m_sectorSize);
            }
            const qsizetype piece = qsizetype(std::min<quint64>(quint64(n), unit - off));
            if (m_cachedAt != sector || m_cached.isEmpty()) {
                m_cached.resize(m_sectorSize);
                if (!readSector(sector, m_cached.data())) {
                    m_cached.clear();
                    return false;
                }
                m_cachedAt = sector;
            }
            std::memcpy(to, m_cached.constData() + in, size_t(piece));
            to += piece;
            pos += quint64(piece);
            n -= piece;
        }
        return true;
    }
    // The cells FreeXL sets up for a workbook stream, record by record as FreeXL reads them: the rows
    // by the columns of each DIMENSIONS record from the stream's start to its first EOF (a workbook of
    // one sheet) and, for each sheet the workbook lists (BOUNDSHEET), from the sheet's place to the
    // next EOF. False once they pass kMaxCells.
    bool cellsWithinLimit(const StreamRef& st)
    {
        constexpr quint16 kEof = 0x000A, kDimensions = 0x0200, kDimensions2 = 0x0000, kBoundSheet = 0x0085;
        quint64 total = 0;
        std::vector<quint32> sheets;
        QHash<quint32, quint64> counted;   // the cells of the sheet at a place, counted once
        // The cells of the records from `from` to the next EOF; the places of the sheets listed there
        // into `listed` when given. Stops once `total` with them passes the limit.
        const auto cellsFrom = [&](quint64 from, std::vector<quint32>* listed) {
            quint64 cells = 0;
            char r[14];
            for (quint64 pos = from; total + cells <= kMaxCells && readStream(st, pos, r, 4);) {
                const quint16 type = le16(r), length = le16(r + 2);
                pos += 4;
                if (type == kEof) break;
                if (((type == kDimensions && length >= 8) || (type == kDimensions2 && length == 8)) &&
                    readStream(st, pos, r, std::min<qsizetype>(length, 14))) {
                    // BIFF8 counts rows in 32 bits (14 bytes), the older versions in 16 (8 or 10 bytes,
                    // BIFF2 under its own record number); the last row and column are counted one past.
                    const quint64 rows = length >= 14 ? le32(r + 4) : le16(r + 2);
                    const quint64 cols = length >= 14 ? le16(r + 10) : le16(r + 6);
                    cells += rows * cols;
                } else if (listed && type == kBoundSheet && length >= 4 && readStream(st, pos, r, 4)) {
                    listed->push_back(le32(r));
                }
                pos += length;
            }
            return cells;
        };
        total = cellsFrom(0, &sheets);
        for (const quint32 at : sheets) {
            if (total > kMaxCells) break;
            auto c = counted.constFind(at);
            if (c == counted.cend()) c = counted.insert(at, cellsFrom(at, nullptr));
            total += *c;
        }
        return total <= kMaxCells;
    }

    QFile m_file;
    qint64 m_sectorSize = 512;
    quint32 m_sectors = 0;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFatSectors;   // the mini FAT's chain of sectors
    std::vector<quint32> m_rootChain;        // the mini stream's sectors
    QByteArray m_cached;                     // the sector of a stream read last...
    quint32 m_cachedAt = 0;                  // ...and its number
    QByteArray m_miniFatSector;              // the one of them read last...
    size_t m_miniFatAt = 0;                  // ...and its place in the chain
    quint32 m_miniSectors = 0;
    bool m_miniRead = false, m_miniSound = false;
};

struct XlsCloser {
    void operator()(const void* h) const { freexl_close(h); }
};
using XlsPtr = std::unique_ptr<const void, XlsCloser>;

XlsPtr openXls(const QString& path, QString* error)
{
    switch (CompoundFile(path).check()) {
    case CompoundFile::Workbook: break;
    // An encrypted .xlsx is a compound file holding an "EncryptedPackage" stream.
    case CompoundFile::Encrypted: *error = refused(kPassword, path); return nullptr;
    case CompoundFile::Damaged: *error = refused(kDamaged, path); return nullptr;
    case CompoundFile::BeyondLimits: *error = refused(kBeyondLimits, path); return nullptr;
    }
    const void* h = nullptr;
    // A workbook stream that does not begin with a workbook's first record: FreeXL reports success
    // and hands back no handle.
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK || !h) {
        if (h) freexl_close(h);
        *error = refused(kDamaged, path);
        return nullptr;
    }
    XlsPtr xls(h);
    unsigned int info = 0;
    // Any other stream that is no workbook: FreeXL opens it and knows no BIFF version.
    if (freexl_get_info(h, FREEXL_BIFF_VERSION, &info) != FREEXL_OK || info == FREEXL_UNKNOWN) {
        *error = refused(kDamaged, path);
        return nullptr;
    }
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *error = refused(kPassword, path);
        return nullptr;
    }
    return xls;
}

bool loadXlsSheets(const QString& path, QVector<WorkbookReader::SheetRef>* sheets, QString* error)
{
    XlsPtr h = openXls(path, error);
    if (!h) return false;
    unsigned int count = 0;
    if (freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = refused(kDamaged, path);
        return false;
    }
    for (unsigned short s = 0; s < count; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h.get(), s, &name) != FREEXL_OK) {
            *error = refused(kDamaged, path);
            return false;
        }
        sheets->push_back({QString::fromUtf8(name ? name : ""), QString(), int(s)});
    }
    return true;
}

bool readXlsRows(const QString& path, int sheet, const QString& sheetName, int lastCol, const WorkbookReader::RowHandler& onRow,
                 QString* error)
{
    XlsPtr h = openXls(path, error);
    if (!h) return false;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(h.get(), (unsigned short)sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(h.get(), &rows, &cols) != FREEXL_OK) {
        *error = refused(kDamaged, path);
        return false;
    }
    const int width = std::min<int>(cols, lastCol);
    QVector<WorkbookCell> cells(lastCol);
    for (unsigned int r = 0; r < rows; ++r) {
        cells.fill(WorkbookCell{});
        bool any = false;
        for (int c = 0; c < width; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h.get(), r, (unsigned short)c, &v) != FREEXL_OK) continue;
            WorkbookCell& cell = cells[c];
            switch (v.type) {
            case FREEXL_CELL_INT: cell.type = WorkbookCell::Number; cell.number = v.value.int_value; break;
            case FREEXL_CELL_DOUBLE: cell.type = WorkbookCell::Number; cell.number = v.value.double_value; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.type = WorkbookCell::Text;
                cell.text = QString::fromUtf8(v.value.text_value);
                if (cell.text.size() > g_limits.cellChars) {
                    *error = cellTooLong(CellPlace(sheetName, int(r) + 1, c + 1), CellPreview(cell.text));
                    return false;
                }
                break;
            default: continue;
            }
            any = true;
        }
        if (any && !onRow(int(r) + 1, cells, rows ? double(r + 1) / rows : 1.0)) return true;
    }
    return true;
}

} // namespace

QString WorkbookCell::displayText() const
{
    switch (type) {
    case Number: return std::isfinite(number) ? kw::os::PlainDigits(number) : QString::number(number, 'g', 15);
    case Text:
    case Error:
    case Boolean: return text;
    default: return {};
    }
}

class WorkbookLoader {
public:
    static std::unique_ptr<WorkbookReader> load(const QString& path, QString* error)
    {
        QString dummy;
        if (!error) error = &dummy;
        const QFileInfo fi(path);
        if (!fi.isFile()) {
            *error = refused(QStringLiteral("엑셀파일을 찾을 수 없습니다."), path);
            return nullptr;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = refused(QStringLiteral("엑셀파일을 열 수 없습니다."), path);
            return nullptr;
        }
        const QByteArray head = f.read(8);
        f.close();
        auto wb = std::unique_ptr<WorkbookReader>(new WorkbookReader);
        wb->m_path = path;
        bool ok = false;
        // A workbook whose reading runs out of memory or fails otherwise is refused as one that
        // can't be read, never with the failure's own text.
        try {
            if (head.startsWith("PK\x03\x04")) {
                ok = loadXlsxSheets(path, &wb->m_sheets, error);
            } else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
                wb->m_xls = true;
                ok = loadXlsSheets(path, &wb->m_sheets, error);
            } else {
                *error = refused(kDamaged, path);
            }
        } catch (...) {
            *error = refused(kDamaged, path);
            ok = false;
        }
        // A workbook holds at least one sheet.
        if (ok && wb->m_sheets.isEmpty()) {
            *error = refused(kDamaged, path);
            ok = false;
        }
        return ok ? std::move(wb) : nullptr;
    }
};

WorkbookReader::~WorkbookReader() = default;

std::unique_ptr<WorkbookReader> WorkbookReader::open(const QString& path, QString* error)
{
    return WorkbookLoader::load(path, error);
}

int WorkbookReader::sheetIndex(const QString& name) const
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].name == name) return i;
    return -1;
}

bool WorkbookReader::readRows(int sheet, int lastCol, const RowHandler& onRow, QString* error) const
{
    QString dummy;
    if (!error) error = &dummy;
    if (sheet < 0 || sheet >= m_sheets.size() || lastCol < 1) {
        *error = refused(kDamaged, m_path);
        return false;
    }
    // What the handler throws is the caller's and passes on as it is; a failure of the reading
    // itself (out of memory among others) refuses the workbook as one that can't be read.
    std::exception_ptr handlerFault;
    const RowHandler guarded = [&onRow, &handlerFault](int row, const QVector<WorkbookCell>& cells, double done) {
        try {
            return onRow(row, cells, done);
        } catch (...) {
            handlerFault = std::current_exception();
            return false;
        }
    };
    bool ok = false;
    try {
        ok = m_xls ? readXlsRows(m_path, m_sheets[sheet].index, m_sheets[sheet].name, lastCol, guarded, error)
                   : readXlsxRows(m_path, m_sheets[sheet].part, m_sheets[sheet].name, lastCol, guarded, error);
    } catch (...) {
        *error = refused(kDamaged, m_path);
        ok = false;
    }
    if (handlerFault) std::rethrow_exception(handlerFault);
    return ok;
}

TextLimits textLimits() { return g_limits; }

void setTextLimits(const TextLimits& limits) { g_limits = limits; }

QString CellPreview(const QString& text)
{
    constexpr qsizetype kShown = 40;
    QString s = text.left(kShown + 1);
    for (QChar& ch : s)
        if (ch.unicode() < 0x20) ch = u' ';
    if (s.size() > kShown) {
        s.truncate(s.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown);
        s += QChar(0x2026);
    }
    return s;
}

QString CellPlace(const QString& sheet, int row, int col)
{
    return QStringLiteral("[%1] 시트 %2행 %3열").arg(sheet).arg(row).arg(ColumnLetters(col));
}

QString ColumnLetters(int n)
{
    QString s;
    while (n > 0) {
        const int d = (n - 1) % 26;
        s.prepend(QChar(u'A' + d));
        n = (n - d - 1) / 26;
    }
    return s;
}

} // namespace kw::workbook
