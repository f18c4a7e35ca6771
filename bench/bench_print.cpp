// Grid printing and Excel export: paginating and printing a 5,000-row list to PDF, and exporting a
// 10,000 x 20 grid to an .xlsx workbook. Run by hand: ./build/bench/bench_print
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/print/Printer.h"
#include "platform/print/SpreadPrint.h"
#include "platform/spread/SpreadModel.h"
#include "platform/ui/Fonts.h"

using namespace kw::spread;

namespace {

void buildList(SpreadSheet& g, int rows, int cols)
{
    g.setColHeaderRows(2);
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    CommonSpreadDesign(g, true, false, false, true, true);
    for (int c = 1; c <= cols; ++c) {
        g.setText(c, headerRow(0), QStringLiteral("항목%1").arg(c));
        g.setText(c, headerRow(1), QStringLiteral("세부%1").arg(c));
        if (c > 2)
            SetCellTypeNumber(g, c, 0, true, -1, true, false);
    }
    g.addCellSpan(1, headerRow(0), 1, 2);
    for (int r = 1; r <= rows; ++r) {
        g.setText(1, r, QStringLiteral("부서%1").arg(r % 12));
        g.setText(2, r, QStringLiteral("홍길동%1").arg(r));
        for (int c = 3; c <= cols; ++c)
            g.setText(c, r, double(r * 1000 + c * 7));
    }
}

void BM_PrintListToPdf(benchmark::State& state)
{
    SpreadModel grid;
    buildList(grid, int(state.range(0)), 8);
    grid.printSettings().header = BuildPrintHeader(QStringLiteral("급여대장"), QStringLiteral("키웬상사"), QStringLiteral("12월"), 16);
    grid.printSettings().footer = BuildPrintFooter(true, QString(), 16, true, true);
    grid.printSettings().marginTop = grid.printSettings().marginBottom = 720;
    grid.printSettings().marginLeft = grid.printSettings().marginRight = 360;
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        kw::print::Printer printer(kw::print::pdfPrinterName());
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        kw::print::SpreadPrint engine(grid, kw::print::paperSizeTwips(printer.deviceName()));
        pages = engine.pageCount();
        if (!engine.print(printer))
            state.SkipWithError("print failed");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintListToPdf)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportXlsx(benchmark::State& state)
{
    SpreadModel grid;
    buildList(grid, int(state.range(0)), 20);
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString path = ExportToExcelFile(grid, QStringLiteral("Sheet1"), true, true, false, false, true, false,
                                               QStringLiteral("bench"), dir.path());
        if (path.isEmpty())
            state.SkipWithError("export failed");
    }
    state.counters["cells"] = double(state.range(0)) * 20;
}
BENCHMARK(BM_ExportXlsx)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
