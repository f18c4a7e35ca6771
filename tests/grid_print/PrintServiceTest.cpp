// The print service (settings, header and footer codes, print at once) and the print engine
// (pages, page breaks, ranges, scaling), with the printout read back from the PDF.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QToolButton>
#include <QLabel>
#include "DrawnText.h"
#include "PrintFixture.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/print/HeaderFooter.h"
#include "platform/print/SpreadPreviewView.h"
#include "platform/print/SpreadPrint.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadModel.h"

using namespace printtest;
using kw::settings::SaveSetting;

namespace {
// What each line of a footer/header prints, parts joined by "|".
QStringList printedLines(const QString& codes, int page, int count)
{
    // Renders each line's left, centre and right parts for the given page and page count; the
    // header checked in HeaderAndFooterCodes gives "|급여/대장|" for its first line.
    QStringList out;
    for (const kw::print::HFLine& l : kw::print::parseHeaderFooter(codes, kw::print::twipsFont(QStringLiteral("굴림"), 10)))
        out << kw::print::partText(l.parts[0], page, count) + QLatin1Char('|') + kw::print::partText(l.parts[1], page, count) +
                   QLatin1Char('|') + kw::print::partText(l.parts[2], page, count);
    return out;
}
} // namespace

TEST(GridPrintService, ThreePageListPrintsHeaderFooterAndHeaderRowsOnEveryPage)
{
    TestEnv env;
    TestPrinters printers;
    PdfAnswers pdf;
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    fpSpread grid;
    // 120 data rows plus a total row, which this layout spreads over three pages.
    buildPayList(grid, 120);

    int previewPages = -1;
    QString label;
    // The preview is modal, so its handler is registered first; it records the page count and
    // label, then prints through the print dialog.
    whenShown<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* pv) {
        previewPages = pv->previewControl()->pageCount();
        label = pv->pageCountLabel()->text();
        whenShown<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) { d->cmdPrint->click(); });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    const bool printed = svc.SpreadPreview(&grid, QStringLiteral("frmPayList"), QStringLiteral("급여대장 2026/12"),
                                           QStringLiteral("키웬상사"), QStringLiteral("2026년 12월"));
    EXPECT_TRUE(printed);
    EXPECT_EQ(previewPages, 3);
    EXPECT_EQ(label, QStringLiteral("Page 1 of 3"));
    ASSERT_EQ(pdf.requests.size(), 1);
    EXPECT_EQ(pdf.requests[0].kind, kw::ui::DialogKind::SaveFile);
    ASSERT_EQ(pdfPages(pdf.last()), 3);
    for (int p = 1; p <= 3; ++p) {
        const QString text = pdfText(pdf.last(), p);
        SCOPED_TRACE(text.toStdString());
        // The header texts, the two column header rows and the footer's print date must repeat on
        // every page.
        for (const char* expected : {"급여대장 2026/12", "키웬상사", "2026년 12월", "출력일:2026-12-14", "성명", "지급내역",
                                     "기본급", "차인지급액"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " on page " << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Page: %1/3").arg(p)));
        // The trailing space matters: rows 15, 113 and 120 reuse row 1's name with numbers
        // beginning with 1, so only "이영희1 " picks out row 1.
        EXPECT_EQ(text.contains(QStringLiteral("이영희1 ")), p == 1);
        // The total row is the sheet's last row, so only page 3 holds it.
        EXPECT_EQ(text.contains(QStringLiteral("[합 계]")), p == 3);
    }
    // The grid's print settings stay; the preview gave the grid lines back their light colour.
    EXPECT_EQ(grid.gridColor(), rgb(192, 192, 192));
}

TEST(GridPrintService, UnsavedReportKeyTakesTheCallersLayoutAndSavedSettingsWin)
{
    TestEnv env;
    TestPrinters printers;
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    kw::spread::SpreadModel grid;
    buildPayList(grid, 5);
    // Settings are read under the program title plus "_PritSetUp", with the report key as section.
    const QString app = g_sAppTitle + QStringLiteral("_PritSetUp");

    // Opens report "frmStaff" with orientation 2, margins of 0.3, 0.4, 0.6 and 0.7 inches and the
    // given scaling argument, closes the preview at once and returns what SpreadPreview reports,
    // false when nothing printed.
    auto openAndClose = [&](short scaling, int* viewType = nullptr) {
        whenShown<FrmSPPrint_Preview>([viewType](FrmSPPrint_Preview* pv) {
            if (viewType)
                *viewType = pv->previewControl()->viewType();
            pv->button(FrmSPPrint_Preview::ColClose)->click();
        });
        return svc.SpreadPreview(&grid, QStringLiteral("frmStaff"), QStringLiteral("사원명부"), QStringLiteral("회사"),
                                 QString(), 2, 0.3, 0.4, 0.6, 0.7, true, scaling);
    };

    int viewType = -1;
    EXPECT_FALSE(openAndClose(1, &viewType));
    const PrintSettings& ps = grid.printSettings();
    // Inches become twips at 1440 per inch: 0.3 gives 432 left, 0.4 gives 576 right, 0.6 gives 864
    // top, 0.7 gives 1008 bottom.
    EXPECT_EQ(ps.marginLeft, 432);
    EXPECT_EQ(ps.marginRight, 576);
    EXPECT_EQ(ps.marginTop, 864);
    EXPECT_EQ(ps.marginBottom, 1008);
    EXPECT_EQ(ps.orientation, 2);
    EXPECT_TRUE(ps.colHeaders && ps.rowHeaders && ps.gridLines && ps.border && ps.color && ps.shadows);
    EXPECT_FALSE(ps.useDataMax);
    // Nothing is saved yet, so scaling stays normal even though the caller offers fit to page, and
    // the zoom type is 8, shown one page height at a time.
    EXPECT_EQ(ps.scalingMethod, 0);
    EXPECT_EQ(svc.job().zoomType, 8);
    EXPECT_EQ(viewType, kw::print::SpreadPreviewView::PageHeight);
    EXPECT_FALSE(ps.footer.isEmpty());
    EXPECT_EQ(ps.footer, svc.job().footer);

    // Saved values beat the caller's: top margin 0, left margin 1.25 inches (1800 twips),
    // orientation 1 and zoom type 12; the three check-box keys together are expected to hide grid
    // lines, turn on fit to page and drop the printed footer.
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("PrintMarginTop"), QStringLiteral("0"));
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("PrintMarginLeft"), QStringLiteral("1.25"));
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("PrintOrientation"), QStringLiteral("1"));
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("PrintZoomType"), QStringLiteral("12"));
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("CheckBox_2"), QStringLiteral("0"));
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("CheckBox_7"), QStringLiteral("1"));
    SaveSetting(app, QStringLiteral("frmStaff"), QStringLiteral("CheckBox_8"), QStringLiteral("0"));
    EXPECT_FALSE(openAndClose(1, &viewType));
    EXPECT_EQ(ps.marginTop, 0);
    EXPECT_EQ(ps.marginLeft, 1800);
    EXPECT_EQ(ps.orientation, 1);
    EXPECT_EQ(svc.job().zoomType, 12);
    EXPECT_EQ(viewType, kw::print::SpreadPreviewView::MultiplePages);
    EXPECT_FALSE(ps.gridLines);
    EXPECT_EQ(ps.scalingMethod, 1);
    EXPECT_TRUE(ps.footer.isEmpty());
    // The job keeps its footer even though the sheet's settings now print none.
    EXPECT_FALSE(svc.job().footer.isEmpty());   // kept for the print dialog's footer box

    // A job that offers no fit-to-page prints at normal size whatever was saved.
    EXPECT_FALSE(openAndClose(0));
    EXPECT_EQ(ps.scalingMethod, 0);
}

TEST(GridPrintService, HeaderAndFooterCodes)
{
    TestEnv env;
    // The argument sets the size of the first font entry: 20 makes it 20 points, while 16 still
    // yields a bold 10-point entry among the definitions.
    EXPECT_TRUE(PrintFontDefinitions(16).contains(QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs2")));
    EXPECT_TRUE(PrintFontDefinitions(20).startsWith(QStringLiteral("/fn\"굴림체\"/fz\"20\"/fb1/fu0/fs1/fn")));

    // Only the title is escaped: it prints one slash, the same way each time it is built.
    const QString header = BuildPrintHeader(QStringLiteral("급여/대장"), QStringLiteral("회사"), QStringLiteral("12월"), 16);
    EXPECT_EQ(header, PrintFontDefinitions(16) + QStringLiteral("/c/f1급여//대장/n/n/f2/l회사/f4/c12월/n"));
    EXPECT_EQ(printedLines(header, 1, 1), (QStringList{QStringLiteral("|급여/대장|"), QStringLiteral("||"),
                                                       QStringLiteral("회사|12월|")}));
    // The company is not escaped, so its "/n" breaks the line and the header grows from three
    // printed lines to four.
    EXPECT_EQ(printedLines(BuildPrintHeader(QStringLiteral("A"), QStringLiteral("x/ny"), QString(), 16), 1, 1).size(), 4);

    struct Case {
        bool foot;
        const char* text;
        bool pageView, dateView;
        QStringList lines;
    };
    // A page-foot footer always starts with two empty lines; note lines split on CRLF follow, then
    // one line with page on the left and date in the centre when asked. Without the foot flag the
    // text follows two empty lines with no page or date, and with no text the footer is empty.
    const Case cases[] = {
        {false, "", true, true, {}},
        {true, "", false, false, {QStringLiteral("||"), QStringLiteral("||")}},
        {true, "", true, true, {QStringLiteral("||"), QStringLiteral("Page: 2/5|출력일:2026-12-14|")}},
        {true, "", false, true, {QStringLiteral("||"), QStringLiteral("|출력일:2026-12-14|")}},
        {true, "비고\r\n둘째", true, false,
         {QStringLiteral("||"), QStringLiteral("||"), QStringLiteral("비고||"), QStringLiteral("둘째||"),
          QStringLiteral("Page: 2/5||")}},
        {false, "비고", true, true, {QStringLiteral("||"), QStringLiteral("||"), QStringLiteral("비고||")}},
    };
    for (const Case& c : cases) {
        const QString footer = BuildPrintFooter(c.foot, QString::fromUtf8(c.text), 16, c.pageView, c.dateView);
        SCOPED_TRACE(footer.toStdString());
        // An empty footer has no lines to compare, so only its emptiness is checked.
        EXPECT_EQ(footer.isEmpty(), c.lines.isEmpty());
        if (!footer.isEmpty())
            EXPECT_EQ(printedLines(footer, 2, 5), c.lines);
    }
}

TEST(GridPrintService, MissingProgramTitleWarnsAndUsesTheBareSettingsName)
{
    TestEnv env;
    TestPrinters printers;
    cFpPreview svc;   // SetAppName never called
    kw::spread::SpreadModel grid;
    buildPayList(grid, 3);
    // The setting is saved under the bare name; reading orientation 2 back shows the lookup used
    // it.
    SaveSetting(QStringLiteral("_PritSetUp"), QStringLiteral("frmX"), QStringLiteral("PrintOrientation"), QStringLiteral("2"));
    // Rejecting the preview closes it without printing, so SpreadPreview returns false.
    whenShown<FrmSPPrint_Preview>([](FrmSPPrint_Preview* pv) { pv->reject(); });
    EXPECT_FALSE(svc.SpreadPreview(&grid, QStringLiteral("frmX"), QStringLiteral("T"), QString(), QString()));
    ASSERT_GE(env.boxes().count(), 1);
    // The first message box warns about the missing program, titled with the application title.
    EXPECT_EQ(env.boxes().shown()[0].text, QStringLiteral("사용 프로그램이 설정되지 않았습니다."));
    EXPECT_EQ(env.boxes().shown()[0].title, g_sAppTitle);
    EXPECT_EQ(grid.printSettings().orientation, 2);
}

TEST(GridPrintService, PrintAtOnceUsesTheDefaultPrinterOnceWhateverIsSaved)
{
    TestEnv env;
    TestPrinters printers({QStringLiteral("프린터A"), QStringLiteral("프린터B")});
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    const QString app = g_sAppTitle + QStringLiteral("_PritSetUp");
    // A saved per-PC printer naming the second printer and a saved count of 3; printing at once is
    // expected to use neither.
    SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("PC별프린터사용"), QStringLiteral("1"));
    SaveSetting(app, QStringLiteral("Config"), QStringLiteral("PC별프린터기기"), QStringLiteral("프린터B"));
    SaveSetting(app, QStringLiteral("frmX"), QStringLiteral("인쇄시여러장인쇄"), QStringLiteral("3"));
    kw::spread::SpreadModel grid;
    buildPayList(grid, 3);
    // The last argument prints without showing the preview.
    EXPECT_TRUE(svc.SpreadPreview(&grid, QStringLiteral("frmX"), QStringLiteral("T"), QString(), QString(), 1, 0.25, 0.25,
                                  0.5, 0.5, true, 1, QString(), true));
    // One job of one page, sent to the first printer in the list.
    EXPECT_EQ(printers.jobs, QStringList{QStringLiteral("프린터A")});
    EXPECT_EQ(pdfPages(printers.dir.filePath(QStringLiteral("프린터A-1.pdf"))), 1);
}

TEST(GridPrintService, CancelledPdfFileIsNotReportedAsPrinted)
{
    TestEnv env;
    TestPrinters printers;
    PdfAnswers pdf;
    // Every save-file dialog is cancelled.
    pdf.cancel = true;
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    kw::spread::SpreadModel grid;
    buildPayList(grid, 3);
    EXPECT_FALSE(svc.SpreadPreview(&grid, QStringLiteral("frmX"), QStringLiteral("T"), QString(), QString(), 1, 0.25,
                                   0.25, 0.5, 0.5, true, 1, QString(), true));
    // The file dialog was asked once; the cancel shows no message box and is not reported as
    // printed.
    EXPECT_EQ(pdf.requests.size(), 1);
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(GridPrintEngine, PagesFollowBreaksHiddenRowsRangesAndScaling)
{
    TestEnv env;
    kw::spread::SpreadModel g;
    buildPayList(g, 120);
    PrintSettings& ps = g.printSettings();
    // Margins are twips: half an inch top and bottom, a quarter inch at the sides; the paper is A4
    // in twips.
    ps.marginTop = ps.marginBottom = 720;
    ps.marginLeft = ps.marginRight = 360;
    const QSizeF a4(11906, 16838);

    kw::print::SpreadPrint base(g, a4);
    // Rows on page 1 set how many fit; 120 data rows plus the total row then need ceil(121 /
    // perPage) pages, so 40 per page would give 4.
    const int perPage = base.pages()[0].rows.size();
    ASSERT_GT(perPage, 10);
    EXPECT_EQ(base.pageCount(), (121 + perPage - 1) / perPage);
    // The first break row is page 2's first row, and the list ends with -1.
    EXPECT_EQ(base.pageBreakRows().first(), perPage + 1);
    EXPECT_EQ(base.pageBreakRows().last(), -1);

    // Fit to page puts the whole sheet on one page, smaller.
    ps.scalingMethod = 1;
    kw::print::SpreadPrint fitted(g, a4);
    EXPECT_EQ(fitted.pageCount(), 1);
    EXPECT_LT(fitted.scale(), 1.0);
    ps.scalingMethod = 0;

    // An explicit break starts a page; hidden rows are not printed.
    g.setRow(10);
    // setRow picks the row the next row call changes: row 10 starts a page and row 3 is hidden, so
    // page 1 holds rows 1, 2 and 4 to 9.
    g.setRowPageBreak(true);
    g.setRow(3);
    g.setRowHidden(true);
    kw::print::SpreadPrint broken(g, a4);
    EXPECT_EQ(broken.pages()[0].rows, (QVector<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(broken.pageBreakRows().first(), 10);

    // Print ranges: a block of cells, the current page, a range of pages.
    ps.printType = 1;
    ps.colStart = 2;
    ps.colEnd = 3;
    ps.rowStart = 5;
    ps.rowEnd = 8;
    kw::print::SpreadPrint block(g, a4);
    ASSERT_EQ(block.pageCount(), 1);
    EXPECT_EQ(block.pages()[0].rows, (QVector<int>{5, 6, 7, 8}));
    EXPECT_EQ(block.pages()[0].cols, (QVector<int>{2, 3}));
    // printType 2 prints only the current page, given as the argument.
    ps.printType = 2;
    kw::print::SpreadPrint current(g, a4);
    EXPECT_EQ(current.pagesToPrint(2), QVector<int>{2});
    // printType 3 prints pages pageStart through pageEnd.
    ps.printType = 3;
    ps.pageStart = 2;
    ps.pageEnd = 3;
    kw::print::SpreadPrint range(g, a4);
    EXPECT_EQ(range.pagesToPrint(), (QVector<int>{2, 3}));
    ps.printType = 0;

    // Landscape turns the paper; columns too wide for one page go on further pages, down first.
    ps.orientation = 2;
    // Column -1 sets every column's width, so the sheet no longer fits across; pages run down the
    // rows first, so pages 1 and 2 share columns and the last page holds others.
    g.setColWidth(-1, 40);
    kw::print::SpreadPrint wide(g, a4);
    EXPECT_GT(wide.paperSize().width(), wide.paperSize().height());
    ASSERT_GT(wide.pageCount(), 2);
    EXPECT_EQ(wide.pages()[0].cols, wide.pages()[1].cols);
    EXPECT_NE(wide.pages()[0].rows, wide.pages()[1].rows);
    EXPECT_NE(wide.pages().last().cols, wide.pages()[0].cols);
}

// A number too wide for the width set on its column prints whole: never cut to its last digits
// (",595,131,210" would read as another amount), never marked with "#" in its place.
TEST(GridPrintEngine, ANumberTooWideForItsColumnWidthPrintsWhole)
{
    TestEnv env;
    TestPrinters printers;
    PdfAnswers pdf;
    kw::spread::SpreadModel g;
    buildPayList(g, 3);
    // The same amount goes into a 6-character column and into a 13-character one.
    g.setText(5, 1, 3'595'131'210.0);   // 소득세, a column of 6 characters
    g.setColWidth(5, 6);
    g.setText(3, 1, 3'595'131'210.0);   // 기본급, 13 characters
    ASSERT_TRUE(kw::print::printSheet(g, QString()));
    const QString text = pdfText(pdf.last(), 1);
    EXPECT_EQ(text.count(QStringLiteral("3,595,131,210")), 2) << text.toStdString();
    // Exactly two matches of the tail means neither cell printed a cut copy beside a whole one.
    EXPECT_EQ(text.count(QStringLiteral("595,131,210")), 2);   // no cut one beside the whole
    EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
}

// The printed row-number column holds the last row's number whole, inside its own column and clear
// of the first column's text, at 9, 99,999 and 100,000 rows.
TEST(GridPrintEngine, TheRowNumberColumnPrintsTheLastRowNumberWhole)
{
    TestEnv env;
    // The text inset of a printed cell on each side, in the page's twips.
    constexpr double kInset = 30;   // a printed cell's text inset, either side
    // Last row numbers of one, five and six digits.
    for (const int rows : {9, 99'999, 100'000}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        kw::spread::SpreadModel g;
        g.setMaxCols(1);
        g.setMaxRows(rows);
        g.setText(1, rows, QStringLiteral("X"));
        PrintSettings& ps = g.printSettings();
        // Printing column 1 of the last row alone puts one row number and one cell on the page.
        ps.printType = 1;   // the last row alone
        ps.colStart = ps.colEnd = 1;
        ps.rowStart = ps.rowEnd = rows;
        kw::print::SpreadPrint sheet(g, QSizeF(11906, 16838));
        ASSERT_EQ(sheet.pageCount(), 1);
        // Page 1 is painted into a device that records each drawn text with its rectangle.
        kwtest::drawn_detail::Device paper(QSize(11906, 16838));
        QPainter p(&paper);
        sheet.paintPage(&p, 1);
        p.end();
        QRectF number, cell;
        for (const kwtest::DrawnText& t : paper.texts()) {
            if (t.text == QString::number(rows)) number = t.rect;
            if (t.text == QStringLiteral("X")) cell = t.rect;
        }
        ASSERT_FALSE(number.isNull());
        ASSERT_FALSE(cell.isNull());
        // Centred in its column: whole when it ends an inset before the first column starts.
        EXPECT_LE(number.right() + kInset, cell.left() - kInset);
    }
}
