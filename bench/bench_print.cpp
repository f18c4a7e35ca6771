// Grid printing and Excel export against their floors, in one process, interleaved:
//  - a 5,000-row list paginated and printed to PDF by the grid's print engine, beside a bare
//    QPdfWriter loop that draws the same pages (title and header line, column headers, row numbers,
//    shaded rows, cells, grid lines, border, footer);
//  - a 10,000 x 20 grid exported to .xlsx, beside libxlsxwriter alone writing the same cells with one
//    format per column.
// Run: ./build/bench/bench_print [--rounds N]
#include "BenchRatio.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/print/Printer.h"
#include "platform/print/SpreadPrint.h"
#include "platform/spread/SpreadModel.h"
#include "platform/ui/Fonts.h"
#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace kw::spread;

namespace {

QString deptOf(int r) { return QStringLiteral("부서%1").arg(r % 12); }
QString nameOf(int r) { return QStringLiteral("홍길동%1").arg(r); }
double amountOf(int r, int c) { return double(r * 1000 + c * 7); }

void buildList(SpreadSheet& g, int rows, int cols)
{
    g.setColHeaderRows(2);
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    CommonSpreadDesign(g, true, false, false, true, true);
    for (int c = 1; c <= cols; ++c) {
        g.setText(c, headerRow(0), QStringLiteral("항목%1").arg(c));
        g.setText(c, headerRow(1), QStringLiteral("세부%1").arg(c));
        if (c > 2) SetCellTypeNumber(g, c, 0, true, -1, true, false);
    }
    g.addCellSpan(1, headerRow(0), 1, 2);
    for (int r = 1; r <= rows; ++r) {
        g.setText(1, r, deptOf(r));
        g.setText(2, r, nameOf(r));
        for (int c = 3; c <= cols; ++c) g.setText(c, r, amountOf(r, c));
    }
}

// The floor of the print: the same pages drawn straight onto a QPdfWriter, with what the engine
// draws on them: the title, the header line (company, month), two column-header rows (the first
// column's header spanning both), a row-header column of row numbers, every other row shaded, the
// amounts with thousands separators, grid lines, the border and the footer (page and print date).
void barePrint(const QString& file, int rows, int cols, int pages)
{
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(600);
    QPainter p(&pdf);
    QFont font(QStringLiteral("굴림체"));
    font.setPointSizeF(9);
    QFont title = font;
    title.setPointSizeF(16);
    title.setBold(true);
    p.setFont(font);
    const QRect page = p.viewport();
    const int left = page.width() / 24, top = page.height() / 16;
    const int rowH = int(p.fontMetrics().height() * 1.4), hdrW = rowH * 2;
    const int colW = (page.width() - 2 * left - hdrW) / cols;
    const int perPage = std::max(1, (rows + pages - 1) / pages);
    const QLocale en(QLocale::English);
    const QColor headerFill(204, 226, 244), evenFill(243, 249, 251);
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const int width = page.width() - 2 * left;
    int r = 1;
    for (int pg = 1; pg <= pages; ++pg) {
        if (pg > 1) pdf.newPage();
        p.setFont(title);
        p.drawText(QRect(left, top - 4 * rowH, width, 2 * rowH), Qt::AlignCenter, QStringLiteral("급여대장"));
        p.setFont(font);
        p.drawText(QRect(left, top - 2 * rowH, width, rowH), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("키웬상사"));
        p.drawText(QRect(left, top - 2 * rowH, width, rowH), Qt::AlignCenter, QStringLiteral("12월"));
        const int n = std::min(perPage, rows - r + 1);
        const int bodyTop = top + 2 * rowH;
        // Shading first (every other row and the headers), then texts, then the lines.
        p.setPen(Qt::NoPen);
        p.setBrush(headerFill);
        p.drawRect(QRect(left, top, hdrW + cols * colW, 2 * rowH));
        p.drawRect(QRect(left, bodyTop, hdrW, n * rowH));
        p.setBrush(evenFill);
        for (int i = 0; i < n; ++i)
            if ((r + i) % 2 == 0) p.drawRect(QRect(left + hdrW, bodyTop + i * rowH, cols * colW, rowH));
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        int y = top;
        for (int h = 0; h < 2; ++h, y += rowH)
            for (int col = h == 0 ? 1 : 2; col <= cols; ++col) {
                const QRect cell(left + hdrW + (col - 1) * colW, y, colW, col == 1 ? 2 * rowH : rowH);
                p.drawText(cell, Qt::AlignCenter, QStringLiteral("%1%2").arg(h ? QStringLiteral("세부") : QStringLiteral("항목")).arg(col));
                p.drawRect(cell);
            }
        for (int i = 0; i < n; ++i, ++r, y += rowH) {
            const QRect rh(left, y, hdrW, rowH);
            p.drawText(rh, Qt::AlignCenter, QString::number(r));
            p.drawRect(rh);
            for (int col = 1; col <= cols; ++col) {
                const QRect cell(left + hdrW + (col - 1) * colW, y, colW, rowH);
                const QString t = col == 1 ? deptOf(r) : col == 2 ? nameOf(r) : en.toString(qlonglong(amountOf(r, col)));
                p.drawText(cell.adjusted(rowH / 5, 0, -rowH / 5, 0), (col > 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t);
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
                p.drawLine(cell.topRight(), cell.bottomRight());
            }
        }
        p.drawRect(QRect(left, top, hdrW + cols * colW, y - top));
        p.drawText(QRect(left, page.height() - top, width, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Page: %1/%2").arg(pg).arg(pages));
        p.drawText(QRect(left, page.height() - top, width, rowH), Qt::AlignCenter, QStringLiteral("출력일:") + date);
    }
}

// The floor of the export: the same cells through libxlsxwriter, one format per kind of column.
void bareExport(const QString& file, int rows, int cols)
{
    lxw_workbook* wb = workbook_new(file.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* text = workbook_add_format(wb);
    format_set_align(text, LXW_ALIGN_LEFT);
    format_set_align(text, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* number = workbook_add_format(wb);
    format_set_align(number, LXW_ALIGN_RIGHT);
    format_set_align(number, LXW_ALIGN_VERTICAL_CENTER);
    format_set_num_format(number, "#,##0");
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_string(ws, lxw_row_t(r - 1), 0, deptOf(r).toUtf8().constData(), text);
        worksheet_write_string(ws, lxw_row_t(r - 1), 1, nameOf(r).toUtf8().constData(), text);
        for (int c = 3; c <= cols; ++c) worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), amountOf(r, c), number);
    }
    workbook_close(wb);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    const int rounds = kwbench::roundsFromArgs(argc, argv);
    QTemporaryDir dir;
    // KW_BENCH_KEEP=1 keeps the written files for a look (the folder is printed).
    if (qEnvironmentVariableIsSet("KW_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(dir.path()));
    }
    kwbench::printHeader();

    {
        constexpr int kRows = 5000, kCols = 8;
        SpreadModel grid;
        buildList(grid, kRows, kCols);
        grid.printSettings().header = BuildPrintHeader(QStringLiteral("급여대장"), QStringLiteral("키웬상사"), QStringLiteral("12월"), 16);
        grid.printSettings().footer = BuildPrintFooter(true, QString(), 16, true, true);
        grid.printSettings().marginTop = grid.printSettings().marginBottom = 720;
        grid.printSettings().marginLeft = grid.printSettings().marginRight = 360;
        int pages = 0;
        const auto pair = kwbench::comparePair(
            rounds,
            [&] {
                kw::print::Printer printer(kw::print::pdfPrinterName());
                printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
                kw::print::SpreadPrint engine(grid, kw::print::paperSizeTwips(printer.deviceName()));
                pages = engine.pageCount();
                engine.print(printer);
            },
            [&] { barePrint(dir.filePath(QStringLiteral("bare.pdf")), kRows, kCols, std::max(pages, 1)); });
        kwbench::printPair(QStringLiteral("print 5,000 rows to PDF (%1 p.)").arg(pages).toStdString(), pair, 1.5);
    }
    {
        constexpr int kRows = 10000, kCols = 20;
        SpreadModel grid;
        buildList(grid, kRows, kCols);
        const auto pair = kwbench::comparePair(
            rounds,
            [&] {
                ExportToExcelFile(grid, QStringLiteral("Sheet1"), true, true, false, false, true, false,
                                  QStringLiteral("bench"), dir.path());
            },
            [&] { bareExport(dir.filePath(QStringLiteral("bare.xlsx")), kRows, kCols); });
        kwbench::printPair("xlsx export 10,000 x 20 / libxlsxwriter", pair, 1.3);
    }
    return 0;
}
