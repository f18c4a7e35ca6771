// Workbook reading: .xlsx through libzip and QXmlStreamReader, .xls through FreeXL.
#include "platform/workbook/WorkbookReader.h"
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

namespace kw::workbook {

namespace {

quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

const QString kDamaged = QStringLiteral("엑셀파일을 읽을 수 없습니다. 파일이 손상되었거나 엑셀 통합문서가 아닙니다.");
const QString kPassword = QStringLiteral("암호가 걸린 엑셀파일은 읽을 수 없습니다. 암호를 해제한 뒤 다시 선택하세요.");

// "B12" -> row 12, column 2. False for anything else.
bool parseRef(QStringView ref, int* row, int* col)
{
    int c = 0, i = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z') c = c * 26 + (ref[i++].unicode() - 'A' + 1);
    if (c == 0 || i == ref.size()) return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1) return false;
    *row = r;
    *col = c;
    return true;
}

// Reads one entry of an open zip archive whole; false when it is missing or unreadable.
bool readEntry(zip_t* z, const char* name, QByteArray* out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name, ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
    if (st.encryption_method != ZIP_EM_NONE) return false;
    zip_file_t* f = zip_fopen(z, name, ZIP_FL_NOCASE);
    if (!f) return false;
    out->resize(qsizetype(st.size));
    const zip_int64_t n = zip_fread(f, out->data(), st.size);
    zip_fclose(f);
    return n == zip_int64_t(st.size);
}

// The text of a shared-string item or inline string: every <t> below the element, joined
// (phonetic runs <rPh> left out).
QString readStringItem(QXmlStreamReader& x)
{
    QString text;
    const QString end = x.name().toString();
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh") ++phonetic;
            else if (x.name() == u"t" && phonetic == 0) text += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh") --phonetic;
            else if (x.name() == end) break;
        }
    }
    return text;
}

bool loadXlsx(const QString& path, QVector<WorkbookReader::Sheet>* sheets, QString* error)
{
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (!z) {
        *error = kDamaged;
        return false;
    }
    struct Closer { zip_t* z; ~Closer() { zip_discard(z); } } closer{z};

    QByteArray workbook, rels, shared;
    if (!readEntry(z, "xl/workbook.xml", &workbook) || !readEntry(z, "xl/_rels/workbook.xml.rels", &rels)) {
        *error = kDamaged;
        return false;
    }
    // Relationship id -> part path below xl/.
    QHash<QString, QString> targets;
    for (QXmlStreamReader x(rels); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship") {
            QString t = x.attributes().value(QLatin1String("Target")).toString();
            if (t.startsWith(u'/')) t = t.mid(1);
            else t = QStringLiteral("xl/") + t;
            targets.insert(x.attributes().value(QLatin1String("Id")).toString(), t);
        }
    }
    QVector<std::pair<QString, QString>> order;   // sheet name, part
    {
        QXmlStreamReader x(workbook);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
                QString rid;
                for (const auto& a : x.attributes())
                    if (a.name() == u"id") rid = a.value().toString();
                order.push_back({x.attributes().value(QLatin1String("name")).toString(), targets.value(rid)});
            }
        }
        if (x.hasError()) {
            *error = kDamaged;
            return false;
        }
    }
    QStringList strings;
    if (readEntry(z, "xl/sharedStrings.xml", &shared)) {
        QXmlStreamReader x(shared);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si") strings << readStringItem(x);
        if (x.hasError()) {
            *error = kDamaged;
            return false;
        }
    }
    for (const auto& [name, part] : order) {
        WorkbookReader::Sheet sheet;
        sheet.name = name;
        QByteArray data;
        if (part.isEmpty() || !readEntry(z, part.toUtf8().constData(), &data)) {
            *error = kDamaged;
            return false;
        }
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"c") continue;
            int row = 0, col = 0;
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            const QString t = x.attributes().value(QLatin1String("t")).toString();
            QString v;
            bool hasValue = false, inlineText = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") {
                    v = x.readElementText();
                    hasValue = true;
                } else if (x.isStartElement() && x.name() == u"is") {
                    v = readStringItem(x);
                    hasValue = inlineText = true;
                } else if (x.isEndElement() && x.name() == u"c") break;
            }
            if (!parseRef(ref, &row, &col) || !hasValue) continue;
            WorkbookCell c;
            if (t == u"s") {
                bool ok = false;
                const int i = v.toInt(&ok);
                if (!ok || i < 0 || i >= strings.size()) {
                    *error = kDamaged;
                    return false;
                }
                c.type = WorkbookCell::Text;
                c.text = strings[i];
            } else if (t == u"str" || t == u"inlineStr" || inlineText) {
                c.type = WorkbookCell::Text;
                c.text = v;
            } else if (t == u"e") {
                c.type = WorkbookCell::Error;
                c.text = v;
            } else {   // n, b, d or no type: a number (a date cell written as text stays text)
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
            sheet.put(row, col, c);
        }
        if (x.hasError()) {
            *error = kDamaged;
            return false;
        }
        sheets->push_back(std::move(sheet));
    }
    return true;
}

bool loadXls(const QString& path, QVector<WorkbookReader::Sheet>* sheets, QString* error)
{
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    if (rc != FREEXL_OK) {
        if (h) freexl_close(h);
        *error = kDamaged;
        return false;
    }
    struct Closer { const void* h; ~Closer() { freexl_close(h); } } closer{h};
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *error = kPassword;
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = kDamaged;
        return false;
    }
    for (unsigned short s = 0; s < count; ++s) {
        WorkbookReader::Sheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, s, &name) != FREEXL_OK || freexl_select_active_worksheet(h, s) != FREEXL_OK) {
            *error = kDamaged;
            return false;
        }
        sheet.name = QString::fromUtf8(name ? name : "");
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) {
            *error = kDamaged;
            return false;
        }
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
                WorkbookCell cell;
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
                sheet.put(int(r) + 1, int(c) + 1, cell);
            }
        }
        sheets->push_back(std::move(sheet));
    }
    return true;
}

} // namespace

QString WorkbookCell::displayText() const
{
    switch (type) {
    case Number: return QString::number(number, 'g', 15);
    case Text:
    case Error: return text;
    default: return {};
    }
}

void WorkbookReader::Sheet::put(int row, int col, WorkbookCell c)
{
    cells.insert(key(row, col), std::move(c));
    lastRow = std::max(lastRow, row);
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
        bool ok = false;
        if (head.startsWith("PK\x03\x04")) {
            ok = loadXlsx(path, &wb->m_sheets, error);
        } else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
            ok = loadXls(path, &wb->m_sheets, error);
            // An encrypted .xlsx is a compound file holding an "EncryptedPackage" stream.
            if (!ok && *error == kDamaged && fi.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
                *error = kPassword;
        } else {
            *error = kDamaged;
        }
        return ok ? std::move(wb) : nullptr;
    }
};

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

WorkbookCell WorkbookReader::cell(int sheet, int row, int col) const
{
    if (sheet < 0 || sheet >= m_sheets.size()) return {};
    return m_sheets[sheet].cells.value(key(row, col));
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
