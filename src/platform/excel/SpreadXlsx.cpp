/*
 * Writes a sheet's cells into an .xlsx workbook through libxlsxwriter, into a temporary file that
 * AtomicFile puts under the real name only after the workbook closed without error. Column widths
 * and hidden columns come first, then the cells row by row: a cell without settings of its own
 * takes its column's look, worked out once, while a cell with settings gets its own style; finite
 * numbers in number cells are written as numbers, everything else as text. Spans are then merged
 * over what was written. Formats are shared through a cache keyed by the style's fields. The style
 * reads move the sheet's cursor, which is put back before the close; every exit after the start
 * writes the log.
 */
#include "platform/excel/SpreadXlsx.h"
#include <QFile>
#include <QHash>
#include <xlsxwriter.h>
#include <cerrno>
#include <cmath>
#include <vector>
#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"

using namespace kw::spread;

namespace kw::excel {
namespace {

QString safeSheetName(const QString& name)
{
    QString s = name;
    for (QChar& c : s)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    // The trim comes after the cut to 31, so a name of only blanks becomes empty and falls back to
    // Sheet1.
    s = s.left(31).trimmed();
    if (s.startsWith(QLatin1Char('\'')) || s.endsWith(QLatin1Char('\'')))
        s.replace(QLatin1Char('\''), QLatin1Char('_'));
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

QString numFormat(const CellStyle& st)
{
    // For example, 2 decimals with separators give "#,##0.00", and 0 decimals without them give
    // "0".
    const int dec = std::clamp(st.decPlaces, 0, 15);
    QString f = st.showSep ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (dec > 0)
        f += QLatin1Char('.') + QString(dec, QLatin1Char('0'));
    return f;
}

class Formats {
public:
    explicit Formats(lxw_workbook* wb) : m_wb(wb) {}
    lxw_format* get(const CellStyle& st, bool number)
    {
        const int dec = number ? std::clamp(st.decPlaces, 0, 15) : 0;
        // Each field gets its own bits: the font flags and wrapping in bits 0 to 3, horizontal
        // alignment from bit 4, vertical from bit 8, number and separator at 12 and 13, decimals
        // (at most 15) from 16. Separators and decimals count only for numbers, so a text style
        // with decPlaces 3 shares the format of one with 0.
        const quint32 key = quint32(st.fontBold) | quint32(st.fontItalic) << 1 | quint32(st.fontUnderline) << 2 |
                            quint32(st.wordWrap) << 3 | quint32(st.hAlign) << 4 | quint32(st.vAlign) << 8 |
                            quint32(number) << 12 | quint32(number && st.showSep) << 13 | quint32(dec) << 16;
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return it.value();
        const QString nf = number ? numFormat(st) : QString();
        // The format belongs to the workbook and is freed with it at close; the cache keeps only
        // the pointer, so equal styles share one format.
        lxw_format* f = workbook_add_format(m_wb);
        if (st.fontBold)
            format_set_bold(f);
        if (st.fontItalic)
            format_set_italic(f);
        if (st.fontUnderline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        switch (st.hAlign) {
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        // Any value other than Center or Right, Default included, aligns left.
        default: format_set_align(f, LXW_ALIGN_LEFT); break;
        }
        switch (st.vAlign) {
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
        default: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        }
        if (st.wordWrap)
            format_set_text_wrap(f);
        if (!nf.isEmpty())
            format_set_num_format(f, nf.toUtf8().constData());
        m_cache.insert(key, f);
        return f;
    }

private:
    lxw_workbook* m_wb;
    QHash<quint32, lxw_format*> m_cache;
};

// The settings of one cell the workbook needs, read through the property cursor: fewer look-ups
// than the cell's whole resolved look.
CellStyle exportStyle(SpreadSheet& s, int c, int r, const QString& plain)
{
    CellStyle st;
    s.setCursor(c, r);
    st.type = s.cellType();
    const bool number = isNumberType(st.type);
    if (number) {
        // Integer cells always show 0 decimals, whatever the type's setting.
        st.decPlaces = st.type == CellType::Integer ? 0 : s.typeNumberDecPlaces();
        st.showSep = s.typeNumberShowSep();
    }
    st.fontBold = s.fontBold();
    st.fontItalic = s.fontItalic();
    st.fontUnderline = s.fontUnderline();
    const HAlign h = s.typeHAlign();
    // An alignment left at Default becomes what the sheet shows: right for numbers, centred for
    // check boxes and buttons, left for the rest.
    st.hAlign = h != HAlign::Default ? h
                : number ? HAlign::Right
                : (st.type == CellType::CheckBox || st.type == CellType::Button) ? HAlign::Center
                                                                                   : HAlign::Left;
    const VAlign v = s.typeVAlign();
    st.vAlign = v == VAlign::Default ? VAlign::Center : v;
    // A text holding a line break wraps even when its type does not, so each of its lines shows in
    // Excel.
    st.wordWrap = s.typeEditMultiLine() || plain.contains(QLatin1Char('\n'));
    return st;
}

// The log is written whole or not at all; a log that can't be written is left out and changes
// nothing of the export's result.
void writeLog(const QString& logFile, const QStringList& lines)
{
    if (logFile.isEmpty())
        return;
    kw::os::writeWholeFile(logFile, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace

bool exportSheetXlsx(SpreadSheet& sheet, const QString& file, const QString& sheetName, const QString& logFile,
                     QString* error, XlsxExportStats* statsOut)
{
    XlsxExportStats stats;
    QStringList log;
    log << QStringLiteral("Export started %1").arg(kw::os::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    log << QStringLiteral("File: %1").arg(file);
    const QString name = safeSheetName(sheetName);
    log << QStringLiteral("Sheet: %1").arg(name);

    // Every failure passes through here, so the caller's error text and the log's last line agree.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        log << QStringLiteral("Result: failed (%1)").arg(why);
        writeLog(logFile, log);
        return false;
    };

    // The workbook is written under a temporary name beside its own and named only once all of it
    // reached the disk: a failed write leaves no part of a workbook under the name.
    kw::os::AtomicFile out(file);
    if (!out.open())
        return fail(out.errorText());
    const QByteArray path = QFile::encodeName(out.tempPath());
    // The writer gets only the temporary path; nothing touches the real name until commit.
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb)
        return fail(QStringLiteral("the workbook could not be created"));
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.toUtf8().constData());
    if (!ws) {
        // The close frees the workbook; out is never committed on this path, so nothing takes the
        // workbook's name.
        workbook_close(wb);
        return fail(QStringLiteral("the sheet could not be added"));
    }
    Formats formats(wb);
    // exportStyle moves the sheet's cursor; the position is saved here and restored before the
    // close.
    const int saveCol = sheet.col(), saveRow = sheet.row();

    const int maxRows = sheet.maxRows(), maxCols = sheet.maxCols();
    stats.rows = maxRows;
    stats.cols = maxCols;
    const double defaultHeight = SpreadSheet::defaultRowHeight();

    for (int c = 1; c <= maxCols; ++c) {
        lxw_row_col_options opt{};
        opt.hidden = sheet.isColHidden(c) ? 1 : 0;
        // libxlsxwriter counts rows and columns from 0 and the sheet from 1, hence the -1 on every
        // index.
        worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), sheet.colWidth(c), nullptr, &opt);
    }

    // Cells without settings of their own look like their column: the column's look and formats are
    // worked out once, on its first such cell, and reused down the column.
    struct ColumnLook {
        bool ready = false;
        CellStyle style;
        lxw_format* number = nullptr;
        lxw_format* text = nullptr;
        lxw_format* wrapped = nullptr;
    };
    // Indexed by column number from 1; slot 0 stays unused.
    std::vector<ColumnLook> looks(size_t(maxCols) + 1);
    auto writeText = [&](int r, int c, const CellStyle& st, const QString& plain, lxw_format* f) {
        // Number and edit cells write their stored text; other types write their shown text,
        // falling back to the stored text when that shows nothing.
        QString text = (isNumberType(st.type) || st.type == CellType::Edit) ? plain : sheet.displayText(c, r);
        if (text.isEmpty())
            text = plain;
        // An Excel cell holds at most 32767 characters.
        text.truncate(32767);
        worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), text.toUtf8().constData(), f);
        ++stats.texts;
    };

    for (int r = 1; r <= maxRows; ++r) {
        const bool hidden = sheet.isRowHidden(r);
        const double h = sheet.rowHeight(r);
        // Only rows that are hidden, or whose height differs from the default by more than 0.01,
        // get a row record.
        if (hidden || std::abs(h - defaultHeight) > 0.01) {
            lxw_row_col_options opt{};
            opt.hidden = hidden ? 1 : 0;
            worksheet_set_row_opt(ws, lxw_row_t(r - 1), h, nullptr, &opt);
        }
        for (int c = 1; c <= maxCols; ++c) {
            if (!sheet.cellHasOwnSettings(c, r)) {
                ColumnLook& look = looks[size_t(c)];
                if (!look.ready) {
                    // The look is read with an empty text, so its wrapping comes from the type
                    // alone; texts with line breaks get the wrapped format below.
                    look.style = exportStyle(sheet, c, r, QString());
                    look.ready = true;
                }
                double v = 0;
                // A value that is not a finite number, or can't be read, falls through and is
                // written as its text.
                if (isNumberType(look.style.type) && sheet.cellNumber(c, r, &v) && std::isfinite(v)) {
                    if (!look.number)
                        look.number = formats.get(look.style, true);
                    worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v, look.number);
                    ++stats.numbers;
                    continue;
                }
                const QString plain = sheet.cellText(c, r);
                if (plain.isEmpty())
                    continue;
                // Each column keeps two text formats: the plain one, and a wrapping one for texts
                // with a line break in a column that does not wrap already. The reference fills
                // that slot the first time.
                lxw_format*& f = plain.contains(QLatin1Char('\n')) && !look.style.wordWrap ? look.wrapped : look.text;
                if (!f) {
                    CellStyle st = look.style;
                    st.wordWrap = st.wordWrap || plain.contains(QLatin1Char('\n'));
                    f = formats.get(st, false);
                }
                writeText(r, c, look.style, plain, f);
                continue;
            }
            const QString plain = sheet.cellText(c, r);
            if (plain.isEmpty())
                continue;
            const CellStyle st = exportStyle(sheet, c, r, plain);
            double v = 0;
            // A cell with its own settings is parsed from its text; a text that is not a finite
            // number, such as "abc" in a number cell, is written as a string.
            if (isNumberType(st.type) && parseNumber(plain, &v) && std::isfinite(v)) {
                worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v, formats.get(st, true));
                ++stats.numbers;
            } else {
                writeText(r, c, st, plain, formats.get(st, false));
            }
        }
    }

    // Spans become merged ranges; the anchor's value written above stays in the first cell.
    for (const CellSpan& s : sheet.cellSpans()) {
        // Spans of one cell, or whose anchor lies outside the exported grid, are skipped. The far
        // end is clipped to the grid: a 3-column span at column 9 of 10 gives c2 = min(10, 11) =
        // 10.
        if (s.cols * s.rows <= 1 || s.col < 1 || s.row < 1 || s.col > maxCols || s.row > maxRows)
            continue;
        const int c2 = std::min(maxCols, s.col + s.cols - 1), r2 = std::min(maxRows, s.row + s.rows - 1);
        // A span clipped down to its anchor alone needs no merge.
        if (c2 == s.col && r2 == s.row)
            continue;
        // The merge takes the anchor's whole resolved style, not the lighter exportStyle.
        const CellStyle st = sheet.cellStyle(s.col, s.row);
        const QString plain = sheet.cellText(s.col, s.row);
        double v = 0;
        const bool number = isNumberType(st.type) && parseNumber(plain, &v);
        lxw_format* f = formats.get(st, number);
        // A range the writer refuses is skipped and is not counted.
        if (worksheet_merge_range(ws, lxw_row_t(s.row - 1), lxw_col_t(s.col - 1), lxw_row_t(r2 - 1), lxw_col_t(c2 - 1),
                                  "", f) != LXW_NO_ERROR)
            continue;
        // The merge wrote an empty string into the anchor; the anchor's value is written over it
        // with the same format.
        if (number)
            worksheet_write_number(ws, lxw_row_t(s.row - 1), lxw_col_t(s.col - 1), v, f);
        else if (!plain.isEmpty())
            worksheet_write_string(ws, lxw_row_t(s.row - 1), lxw_col_t(s.col - 1),
                                   sheet.displayText(s.col, s.row).left(32767).toUtf8().constData(), f);
        ++stats.merges;
    }

    sheet.setCursor(saveCol, saveRow);
    // The writer's file errors leave the system's error number in errno, as it reports them itself.
    errno = 0;
    const lxw_error err = workbook_close(wb);
    const int closeErrno = errno;
    log << QStringLiteral("Rows: %1, Columns: %2").arg(stats.rows).arg(stats.cols);
    log << QStringLiteral("Numbers: %1, Texts: %2, Merged ranges: %3").arg(stats.numbers).arg(stats.texts).arg(stats.merges);
    if (err != LXW_NO_ERROR) {
        // Only these codes come from file or zip operations; for them the errno of the close is
        // kept, and any other code records EIO.
        const bool fileError = err == LXW_ERROR_CREATING_XLSX_FILE || err == LXW_ERROR_CREATING_TMPFILE ||
                               err == LXW_ERROR_ZIP_FILE_OPERATION || err == LXW_ERROR_ZIP_FILE_ADD ||
                               err == LXW_ERROR_ZIP_CLOSE;
        out.fail(fileError ? closeErrno : EIO);
        out.discard();
        // A file error with an errno gets the system's text naming the file; otherwise the
        // writer's own text for the code is used.
        return fail(fileError && closeErrno ? kw::os::writeErrorText(closeErrno, file)
                                            : QString::fromUtf8(lxw_strerror(err)));
    }
    // commit puts the temporary file under the workbook's name; a failure there is reported like
    // any other.
    if (!out.commit())
        return fail(out.errorText());
    log << QStringLiteral("Result: written");
    writeLog(logFile, log);
    // The counts reach the caller only on success.
    if (statsOut)
        *statsOut = stats;
    return true;
}

} // namespace kw::excel
