// The print preview window, the print dialog with the printer choice, and the page set-up dialog.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include "PrintFixture.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/print/SpreadPreviewView.h"
#include "platform/print/SpreadPrint.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadModel.h"

using namespace printtest;
using kw::settings::GetSetting;
using kw::settings::SaveSetting;

namespace {

// Registry key under which every setting of these print jobs is saved; it is handed to
// SpreadPreview and used again by the GetSetting and SaveSetting checks.
const QString kKey = QStringLiteral("frmPayList");
// Settings application name that the print windows read and write: the program title with a fixed
// suffix. Tests seed and check settings through it, except the per-PC printer switch, which lives
// under the bare program title.
QString app() { return g_sAppTitle + QStringLiteral("_PritSetUp"); }

// One print job per test. env is declared first, so it is constructed before svc and grid and
// destroyed after them.
struct PrintJob {
    TestEnv env;
    cFpPreview svc;
    fpSpread grid;
    explicit PrintJob(int rows)
    {
        // The service needs the application name before the preview opens, because the preview
        // reads the saved settings when it starts.
        svc.SetAppName(g_sAppTitle);
        buildPayList(grid, rows);
    }
    // Opens the preview and runs fn in it; fn closes it (directly or by printing).
    bool preview(std::function<void(FrmSPPrint_Preview*)> fn, short scaling = 1)
    {
        // SpreadPreview returns only once the window has closed, so the hook that runs fn has to
        // be registered before the call.
        whenShown<FrmSPPrint_Preview>(fn);
        // Returns whether the job was printed. The last argument is the scaling: passing 0 gives a
        // job whose fit-to-page box is unchecked and disabled.
        return svc.SpreadPreview(&grid, kKey, QStringLiteral("급여대장"), QStringLiteral("키웬상사"), QString(), 1, 0.25, 0.25,
                                 0.5, 0.5, true, scaling);
    }
    // Opens the print dialog from the preview and runs fn in it.
    bool printDialog(std::function<void(FrmSPPrint_PrintDlg*)> fn, short scaling = 1)
    {
        // Composes with preview(): fn runs inside the print dialog, which is opened from the
        // preview's Print button.
        return preview(
            [fn](FrmSPPrint_Preview* pv) {
                // Registered before the click for the same reason as in preview(): the dialog only
                // returns once it is closed.
                whenShown<FrmSPPrint_PrintDlg>(fn);
                pv->button(FrmSPPrint_Preview::ColPrint)->click();
                // When the dialog was closed without printing, the preview is still open.
                // Rejecting it lets SpreadPreview return, and it then returns false.
                if (pv->isVisible())
                    pv->reject();
            },
            scaling);
    }
};

} // namespace

// A one-page job: both paging buttons are disabled and the count reads "Page 1 of 1". Closing
// through the Close button clears current().
TEST(GridPrintPreview, OnePageJobCannotPage)
{
    PrintJob job(5);
    job.preview([](FrmSPPrint_Preview* pv) {
        EXPECT_EQ(pv->windowTitle(), QStringLiteral("스프레드 인쇄 미리보기"));
        EXPECT_FALSE(pv->buttonEnabled(FrmSPPrint_Preview::ColNext));
        EXPECT_FALSE(pv->buttonEnabled(FrmSPPrint_Preview::ColPrevious));
        EXPECT_EQ(pv->buttonPicture(FrmSPPrint_Preview::ColNext), 8);
        EXPECT_EQ(pv->buttonPicture(FrmSPPrint_Preview::ColPrevious), 4);
        EXPECT_EQ(pv->pageCountLabel()->text(), QStringLiteral("Page 1 of 1"));
        pv->button(FrmSPPrint_Preview::ColClose)->click();
    });
    EXPECT_EQ(FrmSPPrint_Preview::current(), nullptr);
}

// The page count is recomputed on activation. Once the grid grows to 200 rows while the preview is
// open, Form_Activate enables Next and leaves Previous off on page 1.
TEST(GridPrintPreview, PagingFollowsAGrownPageCount)
{
    PrintJob job(5);
    job.preview([&job](FrmSPPrint_Preview* pv) {
        EXPECT_FALSE(pv->buttonEnabled(FrmSPPrint_Preview::ColNext));
        buildPayList(job.grid, 200);   // the job grows to several pages while the preview is open
        pv->Form_Activate();
        EXPECT_TRUE(pv->buttonEnabled(FrmSPPrint_Preview::ColNext));
        EXPECT_FALSE(pv->buttonEnabled(FrmSPPrint_Preview::ColPrevious));
        pv->button(FrmSPPrint_Preview::ColClose)->click();
    });
}

// Releasing a print service while all three windows are stacked closes every one of them, and the
// preview reports nothing printed.
TEST(GridPrintPreview, ReleasingThePrintServiceClosesTheOpenWindows)
{
    PrintJob job(5);
    const bool printed = job.preview([](FrmSPPrint_Preview* pv) {
        whenShown<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg*) {
            // Constructing and deleting a second service from inside the page set-up is enough to
            // bring down the page set-up, the print dialog and the preview.
            whenShown<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup*) { delete new cFpPreview; });
            FrmSPPrint_PrintDlg::current()->cmdPageSetup->click();
        });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    EXPECT_FALSE(printed);
    EXPECT_EQ(FrmSPPrint_PageSetup::current(), nullptr);
    EXPECT_EQ(FrmSPPrint_PrintDlg::current(), nullptr);
    EXPECT_EQ(FrmSPPrint_Preview::current(), nullptr);
}

// With two pages shown side by side, Next and Previous move by the number of pages shown, not by
// one.
TEST(GridPrintPreview, SeveralPagesViewMovesByThePagesShown)
{
    PrintJob job(330);
    // Saved before the preview opens, because the zoom type is read when the window starts.
    SaveSetting(app(), kKey, QStringLiteral("PrintZoomType"), QStringLiteral("10"));   // two pages across
    job.preview([](FrmSPPrint_Preview* pv) {
        kw::print::SpreadPreviewView* view = pv->previewControl();
        ASSERT_EQ(view->pageCount(), 7);
        EXPECT_EQ(view->pagesShown(), 2);
        QStringList seen;
        while (pv->buttonEnabled(FrmSPPrint_Preview::ColNext)) {
            pv->button(FrmSPPrint_Preview::ColNext)->click();
            seen << pv->pageCountLabel()->text();
        }
        // Worked trace: starting on page 1 with 2 pages shown, each Next adds 2, giving 3, 5 and
        // 7. At page 7 of 7 Next turns off, which ends the loop.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Page 3 of 7"), QStringLiteral("Page 5 of 7"), QStringLiteral("Page 7 of 7")}));
        EXPECT_TRUE(pv->buttonEnabled(FrmSPPrint_Preview::ColPrevious));
        while (pv->buttonEnabled(FrmSPPrint_Preview::ColPrevious))
            pv->button(FrmSPPrint_Preview::ColPrevious)->click();
        EXPECT_EQ(view->pageCurrent(), 1);
        EXPECT_TRUE(pv->buttonEnabled(FrmSPPrint_Preview::ColNext));
        // A page change made in the preview itself shows in the count too.
        view->setPageCurrent(4);
        EXPECT_EQ(pv->pageCountLabel()->text(), QStringLiteral("Page 4 of 7"));
        // Zoom switches the view to state 1, which shows a single page.
        pv->button(FrmSPPrint_Preview::ColZoom)->click();
        EXPECT_EQ(view->zoomState(), 1);
        EXPECT_EQ(view->pagesShown(), 1);
        pv->button(FrmSPPrint_Preview::ColClose)->click();
    });
}

// With the first column merged, the preview inserts a hidden MERGE_COL column in front of it
// holding each row's page index. Merging then restarts on each page, and everything is undone once
// the job ends.
TEST(GridPrintPreview, MergedFirstColumnRestartsItsGroupsOnEveryPage)
{
    PrintJob job(120);
    PdfAnswers pdf;
    TestPrinters printers;
    job.grid.setCol(1);
    job.grid.setColMerge(MergeMode::Always);
    const int cols = job.grid.maxCols();
    job.preview([&](FrmSPPrint_Preview* pv) {
        fpSpread& g = job.grid;
        // The grid is one column wider while the preview is open, and the original first column is
        // now column 2, changed from Always to Restricted merge.
        EXPECT_EQ(g.maxCols(), cols + 1);
        EXPECT_EQ(g.colIDAt(1), QStringLiteral("MERGE_COL"));
        EXPECT_TRUE(g.isColHidden(1));
        g.setCol(2);
        EXPECT_EQ(g.colMerge(), MergeMode::Restricted);
        // The first page break row is the first row of page 2. Rows before it are numbered "0" and
        // rows from it onward "1".
        const int second = pv->previewControl()->engine()->pageBreakRows().first();
        EXPECT_EQ(g.cellText(1, 1), QStringLiteral("0"));
        EXPECT_EQ(g.cellText(1, second - 1), QStringLiteral("0"));
        EXPECT_EQ(g.cellText(1, second), QStringLiteral("1"));
        // Coming back from the page set-up numbers the pages again without a second column.
        whenShown<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup* s) { s->cmdOK->click(); });
        pv->button(FrmSPPrint_Preview::ColSetup)->click();
        EXPECT_EQ(g.maxCols(), cols + 1);
        EXPECT_NE(g.colIDAt(2), QStringLiteral("MERGE_COL"));
        whenShown<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) { d->cmdPrint->click(); });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    // After printing, the extra column is gone, column 1 has no ID again, and its Always merge and
    // original text are back.
    EXPECT_EQ(job.grid.maxCols(), cols);
    EXPECT_TRUE(job.grid.colIDAt(1).isEmpty());
    job.grid.setCol(1);
    EXPECT_EQ(job.grid.colMerge(), MergeMode::Always);
    EXPECT_EQ(job.grid.cellText(1, 1), QStringLiteral("관리부"));
    EXPECT_EQ(job.grid.gridColor(), rgb(192, 192, 192));
    // Each page names the department of its rows once, at the group's first row on the page.
    ASSERT_EQ(pdfPages(pdf.last()), 3);
    EXPECT_EQ(pdfText(pdf.last(), 2).count(QStringLiteral("생산부")), 1);
    EXPECT_EQ(pdfText(pdf.last(), 2).count(QStringLiteral("관리부")), 0);
    EXPECT_EQ(pdfText(pdf.last(), 2).count(QStringLiteral("영업부")), 1);
    EXPECT_EQ(pdfText(pdf.last(), 3).count(QStringLiteral("영업부")), 1);
}

// Without a merged column, no page-number column is added. The grid colour while the preview is
// open is checked as rgb(70, 70, 70).
TEST(GridPrintPreview, GridWithoutMergeGetsNoPageNumberColumn)
{
    PrintJob job(120);
    const int cols = job.grid.maxCols();
    job.preview([&](FrmSPPrint_Preview* pv) {
        EXPECT_EQ(job.grid.maxCols(), cols);
        EXPECT_EQ(job.grid.gridColor(), rgb(70, 70, 70));
        pv->reject();
    });
    EXPECT_EQ(job.grid.maxCols(), cols);
    EXPECT_EQ(job.grid.cellText(1, 1), QStringLiteral("관리부"));
}

// Four separate jobs in their own scopes, each with its own PdfAnswers, so each set of PDF
// requests is counted on its own.
TEST(GridPrintDialog, RangesCopiesAndTheJobCountsAsPrinted)
{
    TestPrinters printers;
    {   // Pages 2 to 3, once.
        PrintJob job(120);
        PdfAnswers pdf;
        EXPECT_TRUE(job.printDialog([](FrmSPPrint_PrintDlg* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Print"));
            // "All pages" is preselected and the page-range boxes stay disabled until Option1[3]
            // is chosen.
            EXPECT_TRUE(d->Option1[0]->isChecked());
            EXPECT_FALSE(d->Text1[0]->isEnabled());
            d->Option1[3]->click();
            EXPECT_TRUE(d->Text1[0]->isEnabled());
            d->Text1[0]->setText(QStringLiteral("2"));
            d->Text1[1]->setText(QStringLiteral("3"));
            d->cmdPrint->click();
        }));
        ASSERT_EQ(pdf.requests.size(), 1);
        ASSERT_EQ(pdfPages(pdf.last()), 2);
        // The footers still count the whole job: pages 2 and 3 of a three-page job print "Page:
        // 2/3" and "Page: 3/3".
        EXPECT_TRUE(pdfText(pdf.last(), 1).contains(QStringLiteral("Page: 2/3")));
        EXPECT_TRUE(pdfText(pdf.last(), 2).contains(QStringLiteral("Page: 3/3")));
    }
    {   // Three copies on the PDF printer: one file asked for, holding the three copies; copies
        // typed as text become "1" and are saved.
        PrintJob job(5);
        PdfAnswers pdf;
        EXPECT_TRUE(job.printDialog([](FrmSPPrint_PrintDlg* d) {
            // The copies box refuses non-digits. Typing "x" leaves "1", and the select-all before
            // "3" replaces that "1" instead of appending to it.
            QTest::keyClicks(d->txtCopies, QStringLiteral("x"));
            EXPECT_EQ(d->txtCopies->text(), QStringLiteral("1"));
            d->txtCopies->selectAll();
            QTest::keyClicks(d->txtCopies, QStringLiteral("3"));
            QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        }));
        ASSERT_EQ(pdf.requests.size(), 1);
        // A five-row job is one page, so three copies give three pages in the single requested
        // file, and no second file is written.
        EXPECT_EQ(pdfPages(pdf.last()), 3);
        EXPECT_FALSE(QFile::exists(pdf.path(2)));
        // The copy count is saved and offered again by the next dialog for this key.
        EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("인쇄시여러장인쇄")), QStringLiteral("3"));
        // The next PDF, and the first after a new start (the settings read afresh), are offered the
        // folder used last.
        EXPECT_TRUE(job.printDialog([](FrmSPPrint_PrintDlg* d) { QTest::mouseClick(d->cmdPrint, Qt::LeftButton); }));
        ASSERT_EQ(pdf.requests.size(), 2);
        EXPECT_EQ(QDir(pdf.requests[1].folder), QDir(pdf.dir.path()));
        // Setting the registry folder to itself makes the settings be read afresh, as after a new
        // start. The last PDF folder must survive that.
        kw::settings::setRegistryFolder(kw::settings::registryFolder());
        EXPECT_TRUE(job.printDialog([](FrmSPPrint_PrintDlg* d) { QTest::mouseClick(d->cmdPrint, Qt::LeftButton); }));
        ASSERT_EQ(pdf.requests.size(), 3);
        EXPECT_EQ(QDir(pdf.requests[2].folder), QDir(pdf.dir.path()));
    }
    {   // No copies: nothing printed, and still the job counts as printed.
        PrintJob job(5);
        PdfAnswers pdf;
        // A saved count of 0 is shown as is. Print then still returns true but asks for no PDF
        // file.
        SaveSetting(app(), kKey, QStringLiteral("인쇄시여러장인쇄"), QStringLiteral("0"));
        EXPECT_TRUE(job.printDialog([](FrmSPPrint_PrintDlg* d) {
            EXPECT_EQ(d->txtCopies->text(), QStringLiteral("0"));
            d->cmdPrint->click();
        }));
        EXPECT_EQ(pdf.requests.size(), 0);
    }
    {   // Closing the dialog and the preview prints nothing.
        PrintJob job(5);
        PdfAnswers pdf;
        // Close in the dialog, then the preview rejected by printDialog, makes the job return
        // false.
        EXPECT_FALSE(job.printDialog([](FrmSPPrint_PrintDlg* d) { d->cmdClose->click(); }));
        EXPECT_EQ(pdf.requests.size(), 0);
    }
}

// Each option box is written to the settings and applied to the grid's print settings as soon as
// it is clicked, not when printing.
TEST(GridPrintDialog, OptionBoxesAreSavedAndAppliedAtOnce)
{
    TestPrinters printers;
    PrintJob job(5);
    // A saved "0" for CheckBox_3 opens the dialog with Check1[3] unchecked.
    SaveSetting(app(), kKey, QStringLiteral("CheckBox_3"), QStringLiteral("0"));
    job.printDialog([&](FrmSPPrint_PrintDlg* d) {
        PrintSettings& ps = job.grid.printSettings();
        EXPECT_FALSE(d->Check1[3]->isChecked());
        EXPECT_FALSE(d->Check1[4]->isVisible());
        EXPECT_TRUE(d->Check1[7]->isEnabled());
        d->Check1[0]->click();
        EXPECT_FALSE(ps.colHeaders);
        // Turning column headers off stores "0" under CheckBox_0 at once.
        EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("CheckBox_0")), QStringLiteral("0"));
        d->Check1[7]->click();
        EXPECT_EQ(ps.scalingMethod, 1);
        // The footer box takes the footer away and brings back the one built for the job.
        const QString built = job.svc.job().footer;
        d->Check1[8]->click();
        EXPECT_TRUE(ps.footer.isEmpty());
        // A footer edited while the box is off is discarded when the box is turned back on.
        ps.footer = QStringLiteral("/cedited");
        d->Check1[8]->click();
        EXPECT_EQ(ps.footer, built);
        d->cmdClose->click();
    });
    // A job without fit-to-page: the box is off and cannot be changed.
    job.printDialog(
        [](FrmSPPrint_PrintDlg* d) {
            EXPECT_FALSE(d->Check1[7]->isChecked());
            EXPECT_FALSE(d->Check1[7]->isEnabled());
            d->cmdClose->click();
        },
        0);
}

// In per-PC mode the job prints on the printer saved for this PC, while the program's default
// printer stays as it was.
TEST(GridPrintDialog, PerPcPrinterServesTheJobAndTheDefaultStays)
{
    TestPrinters printers({QStringLiteral("프린터A"), QStringLiteral("프린터B")});
    PrintJob job(5);
    auto print = [&] { job.printDialog([](FrmSPPrint_PrintDlg* d) { d->cmdPrint->click(); }); };

    // Normal mode: the default printer.
    print();
    EXPECT_EQ(printers.jobs.last(), QStringLiteral("프린터A"));

    // The per-PC switch is read from the program title's Config section. The printer name is saved
    // under app() instead.
    SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("PC별프린터사용"), QStringLiteral("1"));
    print();   // no printer saved for this PC yet
    EXPECT_EQ(printers.jobs.last(), QStringLiteral("프린터A"));

    // The printer set-up saves a printer other than the default, and keeps the default.
    QString offered;
    // Stands in for the printer choice: it records the printer offered as current and answers with
    // a name.
    kw::print::setPrinterDialogHandler([&](QWidget*, const QString& current) {
        offered = current;
        return QStringLiteral("프린터A");
    });
    job.printDialog([](FrmSPPrint_PrintDlg* d) {
        d->cmdPrinterSetup->click();
        d->cmdClose->click();
    });
    EXPECT_EQ(offered, QStringLiteral("프린터A"));
    // Choosing the default printer in per-PC mode saves nothing.
    EXPECT_FALSE(kw::settings::SettingExists(app(), QStringLiteral("Config"), QStringLiteral("PC별프린터기기")));
    kw::print::setPrinterDialogHandler([](QWidget*, const QString&) { return QStringLiteral("프린터B"); });
    job.printDialog([](FrmSPPrint_PrintDlg* d) {
        d->cmdPrinterSetup->click();
        d->cmdClose->click();
    });
    EXPECT_EQ(GetSetting(app(), QStringLiteral("Config"), QStringLiteral("PC별프린터기기")), QStringLiteral("프린터B"));
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("프린터A"));

    print();
    EXPECT_EQ(printers.jobs.last(), QStringLiteral("프린터B"));
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("프린터A"));

    // A saved name that matches no printer prints on the default printer.
    SaveSetting(app(), QStringLiteral("Config"), QStringLiteral("PC별프린터기기"), QStringLiteral("프린터b"));
    print();
    EXPECT_EQ(printers.jobs.last(), QStringLiteral("프린터A"));

    // Without the per-PC mode the printer set-up changes the program's default printer.
    SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("PC별프린터사용"), QStringLiteral("0"));
    job.printDialog([](FrmSPPrint_PrintDlg* d) {
        d->cmdPrinterSetup->click();
        d->cmdClose->click();
    });
    // Outside per-PC mode the same printer choice replaces the program's default printer.
    EXPECT_EQ(kw::print::defaultPrinterName(), QStringLiteral("프린터B"));
    // Cleared so that later tests get the normal printer choice.
    kw::print::setPrinterDialogHandler({});
}

// Margins are shown in inches and stored in twips (1440 per inch). Indices 0 to 3 are left, right,
// top and bottom, as the saved keys below show.
TEST(GridPageSetup, LoadsFromTheGridAndSavesOnOk)
{
    TestPrinters printers;
    PrintJob job(120);
    SaveSetting(app(), kKey, QStringLiteral("PrintMarginLeft"), QStringLiteral("0.25"));
    job.preview([&](FrmSPPrint_Preview* pv) {
        whenShown<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup* s) {
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Setup"));
            // Left comes from the seeded setting (0.25). The others come from the job, such as top
            // 0.50, which is saved back as "0.5".
            EXPECT_EQ(s->pagemargin[0]->text(), QStringLiteral("0.25"));
            EXPECT_EQ(s->pagemargin[2]->text(), QStringLiteral("0.50"));
            EXPECT_TRUE(s->porientation[0]->isChecked());
            EXPECT_EQ(s->cboZoom->currentText(), QStringLiteral("Page Height"));
            EXPECT_EQ(s->cboZoom->count(), 14);
            // An emptied box counts as 0: marginBottom 0 and saved "0".
            s->pagemargin[3]->clear();                   // emptied: zero margin
            // "1" is shown as 1.00, stored as 1 × 1440 = 1440 twips, and saved as "1".
            s->pagemargin[1]->setText(QStringLiteral("1"));   // first digit only: 1.00
            s->porientation[1]->setChecked(true);
            s->cboZoom->setCurrentIndex(13);
            s->cmdOK->click();
        });
        pv->button(FrmSPPrint_Preview::ColSetup)->click();
        // Zoom entry 13 of the 14 lays pages out 3 across and 2 down, 6 at once. It is saved as
        // PrintZoomType "13".
        EXPECT_EQ(pv->previewControl()->pageViewsAcross(), 3);
        EXPECT_EQ(pv->previewControl()->pageViewsDown(), 2);
        EXPECT_EQ(pv->previewControl()->pagesShown(), 6);
        pv->reject();
    });
    const PrintSettings& ps = job.grid.printSettings();
    EXPECT_EQ(ps.marginBottom, 0);
    EXPECT_EQ(ps.marginRight, 1440);
    EXPECT_EQ(ps.orientation, 2);
    EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintMarginLeft")), QStringLiteral("0.25"));
    EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintMarginTop")), QStringLiteral("0.5"));
    EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintMarginBottom")), QStringLiteral("0"));
    EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintMarginRight")), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintOrientation")), QStringLiteral("2"));
    EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintZoomType")), QStringLiteral("13"));
}

// Fit-to-page disables orientation and margins. Cancel leaves the grid unchanged and writes no
// setting.
TEST(GridPageSetup, FitToPageLocksLayoutAndCancelChangesNothing)
{
    TestEnv env;
    kw::spread::SpreadModel grid;
    auto job = std::make_shared<kw::grid::PrintJob>();
    job->appName = g_sAppTitle;
    job->regKey = kKey;
    job->grid = &grid;
    PrintSettings& ps = grid.printSettings();
    ps.marginLeft = 720;
    ps.orientation = 1;
    ps.scalingMethod = 1;
    {
        // The dialog is built straight from a job over a bare SpreadModel, without a preview.
        FrmSPPrint_PageSetup s(job);
        EXPECT_FALSE(s.porientation[1]->isEnabled());
        EXPECT_FALSE(s.pagemargin[0]->isEnabled());
        s.cmdOK->click();
        // OK saves margins even when they are locked: 720 twips / 1440 = 0.5.
        EXPECT_EQ(GetSetting(app(), kKey, QStringLiteral("PrintMarginLeft")), QStringLiteral("0.5"));
    }
    ps.scalingMethod = 0;
    // Cleared first, so the empty check at the end shows that Cancel wrote nothing.
    kw::settings::DeleteSetting(app(), kKey);
    {
        FrmSPPrint_PageSetup s(job);
        s.porientation[1]->setChecked(true);
        s.pagemargin[0]->setText(QStringLiteral("2.00"));
        s.cmdCancel->click();
    }
    EXPECT_EQ(ps.orientation, 1);
    EXPECT_EQ(ps.marginLeft, 720);
    EXPECT_TRUE(kw::settings::GetAllSettings(app(), kKey).isEmpty());
}
