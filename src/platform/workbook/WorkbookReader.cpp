// Workbook reading: .xlsx through libzip and QXmlStreamReader, streamed; .xls through FreeXL.
#include "platform/workbook/WorkbookReader.h"
#include "platform/zip/ZipArchive.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

namespace kw::workbook {

namespace {

const QString kDamaged = QStringLiteral("엑셀파일을 읽을 수 없습니다. 파일이 손상되었거나 엑셀 통합문서가 아닙니다.");
const QString kPassword = QStringLiteral("암호가 걸린 엑셀파일은 읽을 수 없습니다. 암호를 해제한 뒤 다시 선택하세요.");
const QString kBeyondLimits =
    QStringLiteral("엑셀파일의 내용이 풀면 지나치게 커지는 형태여서 읽지 않았습니다. 파일이 손상되었거나 정상적인 엑셀 통합문서가 아닙니다.");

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
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(zip_file_t* file, quint64 size) : m_file(file), m_size(size) { open(QIODevice::ReadOnly); }
    ~ZipEntryDevice() override
    {
        close();
        zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }
    double done() const { return m_size == 0 ? 1.0 : double(m_read) / double(m_size); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const quint64 left = m_size - m_read;
        if (left == 0 || maxSize <= 0) return left == 0 && maxSize > 0 ? -1 : 0;
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(std::min<quint64>(quint64(maxSize), left)));
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        if (n == 0) return -1;
        m_read += quint64(n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
    quint64 m_size;
    quint64 m_read = 0;
    bool m_failed = false;
};

// An .xlsx archive with the unpacked bytes of the entries opened so far, against the limits.
class XlsxArchive {
public:
    bool open(const QString& path)
    {
        int zerr = 0;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr));
        return bool(m_zip);
    }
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
            *error = kDamaged;
            return nullptr;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            *error = kPassword;
            return nullptr;
        }
        const quint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        m_total += st.size;
        if (!kw::zip::WithinUnpackLimits(st.size, packed, m_total)) {
            *error = kBeyondLimits;
            return nullptr;
        }
        zip_file_t* f = zip_fopen(m_zip.get(), n.constData(), ZIP_FL_NOCASE);
        if (!f) {
            *error = kDamaged;
            return nullptr;
        }
        return std::make_unique<ZipEntryDevice>(f, st.size);
    }

private:
    ZipPtr m_zip;
    quint64 m_total = 0;
};

// The text of a shared-string item or inline string: every <t> below the element, joined
// (phonetic runs <rPh> left out).
void appendStringItem(QXmlStreamReader& x, QString* text)
{
    const QString end = x.name().toString();
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh") ++phonetic;
            else if (x.name() == u"t" && phonetic == 0) *text += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh") --phonetic;
            else if (x.name() == end) break;
        }
    }
}

// The shared strings in one buffer with their start offsets: a few bytes per string beyond its
// text, however many tiny strings the file holds.
struct SharedStrings {
    QString text;
    QVector<qsizetype> start{0};
    qsizetype size() const { return start.size() - 1; }
    QString at(qsizetype i) const { return text.mid(start[i], start[i + 1] - start[i]); }
};

bool readSharedStrings(XlsxArchive& zip, SharedStrings* strings, QString* error)
{
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml"))) return true;
    auto dev = zip.entry(QStringLiteral("xl/sharedStrings.xml"), error);
    if (!dev) return false;
    QXmlStreamReader x(dev.get());
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si") {
            appendStringItem(x, &strings->text);
            strings->start.push_back(strings->text.size());
        }
    }
    strings->text.squeeze();
    strings->start.squeeze();
    if (x.hasError() || dev->failed()) {
        *error = kDamaged;
        return false;
    }
    return true;
}

bool loadXlsxSheets(const QString& path, QVector<WorkbookReader::SheetRef>* sheets, QString* error)
{
    XlsxArchive zip;
    if (!zip.open(path)) {
        *error = kDamaged;
        return false;
    }
    // Relationship id -> part path.
    QHash<QString, QString> targets;
    {
        auto rels = zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels"), error);
        if (!rels) return false;
        QXmlStreamReader x(rels.get());
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship") {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                if (t.startsWith(u'/')) t = t.mid(1);
                else t = QStringLiteral("xl/") + t;
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(), t);
            }
        }
        if (x.hasError() || rels->failed()) {
            *error = kDamaged;
            return false;
        }
    }
    auto book = zip.entry(QStringLiteral("xl/workbook.xml"), error);
    if (!book) return false;
    QXmlStreamReader x(book.get());
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
            QString rid;
            for (const auto& a : x.attributes())
                if (a.name() == u"id") rid = a.value().toString();
            sheets->push_back({x.attributes().value(QLatin1String("name")).toString(), targets.value(rid), int(sheets->size())});
        }
    }
    if (x.hasError() || book->failed()) {
        *error = kDamaged;
        return false;
    }
    return true;
}

// One cell element <c> (the reader stands on its start): its value, or a formula without one.
WorkbookCell readCell(QXmlStreamReader& x, const SharedStrings& strings, bool* damaged)
{
    const QString t = x.attributes().value(QLatin1String("t")).toString();
    QString v, formula;
    bool hasValue = false, hasFormula = false, inlineText = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"v") {
            v = x.readElementText();
            hasValue = true;
        } else if (x.isStartElement() && x.name() == u"f") {
            formula = x.readElementText();
            hasFormula = true;
        } else if (x.isStartElement() && x.name() == u"is") {
            appendStringItem(x, &v);
            hasValue = inlineText = true;
        } else if (x.isEndElement() && x.name() == u"c") {
            break;
        }
    }
    WorkbookCell c;
    // A generator writes the formula alone (or with an empty value): the file holds no result.
    if (hasFormula && (!hasValue || v.isEmpty())) {
        c.type = WorkbookCell::Formula;
        c.text = QLatin1Char('=') + formula;
        return c;
    }
    if (!hasValue) return c;
    if (t == u"s") {
        bool ok = false;
        const qsizetype i = v.toLongLong(&ok);
        if (!ok || i < 0 || i >= strings.size()) {
            *damaged = true;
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

bool readXlsxRows(const QString& path, const QString& part, int lastCol, const WorkbookReader::RowHandler& onRow,
                  QString* error)
{
    XlsxArchive zip;
    if (!zip.open(path) || part.isEmpty()) {
        *error = kDamaged;
        return false;
    }
    SharedStrings strings;
    if (!readSharedStrings(zip, &strings, error)) return false;
    auto dev = zip.entry(part, error);
    if (!dev) return false;

    QXmlStreamReader x(dev.get());
    QVector<WorkbookCell> cells(lastCol);
    int row = 0, lastRow = 0, nextCol = 1;
    bool inRow = false, any = false, damaged = false;
    while (!x.atEnd() && !damaged) {
        const QXmlStreamReader::TokenType tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement && x.name() == u"row") {
            bool ok = false;
            const QStringView r = x.attributes().value(QLatin1String("r"));
            row = r.isEmpty() ? lastRow + 1 : r.toInt(&ok);
            if ((!r.isEmpty() && !ok) || row <= lastRow) {
                damaged = true;   // rows must come in ascending order
                break;
            }
            lastRow = row;
            cells.fill(WorkbookCell{});
            inRow = true;
            any = false;
            nextCol = 1;
        } else if (tok == QXmlStreamReader::StartElement && x.name() == u"c" && inRow) {
            int cellRow = row, col = nextCol;
            const QStringView ref = x.attributes().value(QLatin1String("r"));
            if (!ref.isEmpty() && (!parseRef(ref, &cellRow, &col) || cellRow != row)) {
                damaged = true;
                break;
            }
            nextCol = col + 1;
            WorkbookCell c = readCell(x, strings, &damaged);
            if (col <= lastCol && c.type != WorkbookCell::Empty) {
                cells[col - 1] = std::move(c);
                any = true;
            }
        } else if (tok == QXmlStreamReader::EndElement && x.name() == u"row") {
            inRow = false;
            if (any && !onRow(row, cells, dev->done())) return true;
        }
    }
    if (damaged || x.hasError() || dev->failed()) {
        *error = kDamaged;
        return false;
    }
    return true;
}

struct XlsCloser {
    void operator()(const void* h) const { freexl_close(h); }
};
using XlsPtr = std::unique_ptr<const void, XlsCloser>;

XlsPtr openXls(const QString& path, QString* error)
{
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        if (h) freexl_close(h);
        *error = kDamaged;
        return nullptr;
    }
    XlsPtr xls(h);
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *error = kPassword;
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
        *error = kDamaged;
        return false;
    }
    for (unsigned short s = 0; s < count; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h.get(), s, &name) != FREEXL_OK) {
            *error = kDamaged;
            return false;
        }
        sheets->push_back({QString::fromUtf8(name ? name : ""), QString(), int(s)});
    }
    return true;
}

bool readXlsRows(const QString& path, int sheet, int lastCol, const WorkbookReader::RowHandler& onRow, QString* error)
{
    XlsPtr h = openXls(path, error);
    if (!h) return false;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(h.get(), (unsigned short)sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(h.get(), &rows, &cols) != FREEXL_OK) {
        *error = kDamaged;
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
    case Number: return QString::number(number, 'g', 15);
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
            *error = QStringLiteral("엑셀파일을 찾을 수 없습니다.\n%1").arg(path);
            return nullptr;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("엑셀파일을 열 수 없습니다.\n%1").arg(path);
            return nullptr;
        }
        const QByteArray head = f.read(8);
        f.close();
        auto wb = std::unique_ptr<WorkbookReader>(new WorkbookReader);
        wb->m_path = path;
        bool ok = false;
        if (head.startsWith("PK\x03\x04")) {
            ok = loadXlsxSheets(path, &wb->m_sheets, error);
        } else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
            wb->m_xls = true;
            ok = loadXlsSheets(path, &wb->m_sheets, error);
            // An encrypted .xlsx is a compound file holding an "EncryptedPackage" stream.
            if (!ok && *error == kDamaged && fi.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
                *error = kPassword;
        } else {
            *error = kDamaged;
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
        *error = kDamaged;
        return false;
    }
    if (m_xls) return readXlsRows(m_path, m_sheets[sheet].index, lastCol, onRow, error);
    return readXlsxRows(m_path, m_sheets[sheet].part, lastCol, onRow, error);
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
