// Renders the print windows and a printed page of a Korean list to PNG files for people to look
// at (folder KW_SCREENSHOT_DIR, else the temporary folder). Checks only that the pictures exist.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include "PrintFixture.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"

using namespace printtest;

namespace {
// Uses KW_SCREENSHOT_DIR, or the temporary folder when it is unset, and creates the folder first
// so saving a picture never fails for a missing folder.
QString shotPath(const QString& name)
{
    QString dir = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QStringLiteral("/") + name;
}
} // namespace

TEST(GridPrintScreens, PreviewWindowsAndPrintedPage)
{
    TestEnv env;
    TestPrinters printers;
    PdfAnswers pdf;
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    fpSpread grid;
    buildPayList(grid, 60);

    // Each modal window blocks its caller, so the handler for the next window is registered before
    // the click that opens it: preview, then print dialog, page setup, and header and footer.
    whenShown<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* pv) {
        pv->resize(1100, 800);
        pv->grab().save(shotPath(QStringLiteral("print_preview.png")));
        pv->ApplyPreviewZoom(10);
        pv->grab().save(shotPath(QStringLiteral("print_preview_two_pages.png")));
        pv->ApplyPreviewZoom(2);
        pv->grab().save(shotPath(QStringLiteral("print_preview_100.png")));
        whenShown<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            d->grab().save(shotPath(QStringLiteral("print_dialog.png")));
            whenShown<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* s) {
                s->grab().save(shotPath(QStringLiteral("print_pagesetup.png")));
                whenShown<FrmSPPrint_HeaderFooter>([&](FrmSPPrint_HeaderFooter* h) {
                    h->grab().save(shotPath(QStringLiteral("print_headerfooter.png")));
                    h->cmdCancel->click();
                });
                // The editor's handler cancels it; page setup is then cancelled too, so nothing
                // changes before printing.
                s->cmdHeaderFooter->click();
                s->cmdCancel->click();
            });
            d->cmdPageSetup->click();
            // Print runs only after page setup has returned, sending the single PDF job.
            d->cmdPrint->click();
        });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    EXPECT_TRUE(svc.SpreadPreview(&grid, QStringLiteral("frmPayList"), QStringLiteral("급여대장"), QStringLiteral("키웬상사"),
                                  QStringLiteral("2026년 12월")));
    // Exactly one save-file request means exactly one PDF was written.
    ASSERT_EQ(pdf.requests.size(), 1);
    // Renders only page 1, at 110 dots per inch, to PNG files under the given prefix.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf.last(),
                                     shotPath(QStringLiteral("print_pdf_page"))});
    for (const char* f : {"print_preview.png", "print_preview_two_pages.png", "print_dialog.png", "print_pagesetup.png",
                          "print_headerfooter.png"})
        EXPECT_TRUE(QFileInfo::exists(shotPath(QString::fromLatin1(f)))) << f;
    // pdftoppm pads the page number in its file names with zeros depending on the PDF's page
    // count, so any of these three names counts.
    EXPECT_TRUE(QFileInfo::exists(shotPath(QStringLiteral("print_pdf_page-1.png"))) ||
                QFileInfo::exists(shotPath(QStringLiteral("print_pdf_page-01.png"))) ||
                QFileInfo::exists(shotPath(QStringLiteral("print_pdf_page-001.png"))));
}
