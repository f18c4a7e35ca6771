/*
 * Builds the grid's print header and footer code strings and runs a print job. SpreadPreview fills
 * the shared PrintJob. ApplyPrintPageSetup then reads the settings saved under the job's report
 * key into the grid's print settings. Finally the job is either printed at once on the default
 * printer or handed to a modal preview window. The destructor closes the four print windows, if
 * they are open, before the job's owner goes away.
 */
#include "grid/print/cFpPreview.h"
#include "core/AppState.h"
#include <QApplication>
#include <QCursor>
#include <QRegularExpression>
#include <cmath>
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "core/ui/WaitCursor.h"
#include "platform/os/Clock.h"
#include "platform/print/Printer.h"
#include "platform/print/SpreadPrint.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"

using kw::settings::GetSetting;
using kw::spread::SpreadSheet;

using kw::grid::PrintJob;

// A reference to the app state's slot, so assigning to g_oPreview writes that slot directly.
cFpPreview*& g_oPreview = kw::detail::theAppState.preview;

namespace {

// The leading number of a saved text ("0.5", "2", " 8 "); false when it starts with none.
bool leadingNumber(const QString& text, double* out)
{
    // Compiled once. It accepts forms such as "2.", ".5" and "+3" and ignores what follows the
    // number, so " 8 pages" reads as 8.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *out = m.captured(1).toDouble();
    return true;
}

double settingNumber(const PrintJob& job, const QString& key, double def)
{
    double v = 0;
    // The default goes in as text, so a missing setting gives def. Saved text that does not start
    // with a number also falls back to def.
    return leadingNumber(GetSetting(job.setupApp(), job.regKey, key, QString::number(def)), &v) ? v : def;
}

bool optionOn(const PrintJob& job, int index)
{
    double v = 0;
    // Text that is not a number counts as off: "0" is off, while "0.5" and "1" are on.
    return leadingNumber(job.optionSetting(index), &v) && v != 0;
}

} // namespace

QString PrintFontDefinitions(short sTitleFont)
{
    struct Def {
        int size;
        bool bold;
    };
    // Definitions 1 to 5 in order: the title size bold, then 10 bold, 10 plain, 10 bold and 9
    // plain. Each is emitted with its index i + 1 as the font number.
    const Def defs[5] = {{sTitleFont, true}, {10, true}, {10, false}, {10, true}, {9, false}};
    QString s;
    for (int i = 0; i < 5; ++i)
        s += QStringLiteral("/fn\"굴림체\"/fz\"%1\"/fb%2/fu0/fs%3").arg(defs[i].size).arg(defs[i].bold ? 1 : 0).arg(i + 1);
    return s;
}

QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter, short sTitleFont)
{
    QString title = sTitle;
    // Every slash in the title is doubled, so a title slash is not read as the start of a code.
    title.replace(QStringLiteral("/"), QStringLiteral("//"));
    return PrintFontDefinitions(sTitleFont) + QStringLiteral("/c/f1") + title + QStringLiteral("/n/n/f2/l") + sHeadLeft +
           QStringLiteral("/f4/c") + sHeadCenter + QStringLiteral("/n");
}

QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText, short sTitleFont, bool bPageView,
                         bool bPageFootView)
{
    QString text;
    // An empty footer text adds nothing. Line breaks in the text become "/n" codes.
    if (!sPrintFootText.isEmpty()) {
        QString foot = sPrintFootText;
        foot.replace(QStringLiteral("\r\n"), QStringLiteral("/n"));
        text = PrintFontDefinitions(sTitleFont) + QStringLiteral("/n/n/f2/l") + foot;
    }
    QString page;
    if (bPrintFoot) {
        page = PrintFontDefinitions(sTitleFont);
        // With bPageView the page number code is added after the font definitions, otherwise only
        // a line break.
        page += bPageView ? QStringLiteral("/n/f3/lPage: /p///pc/") : QStringLiteral("/n/");
        page += bPageFootView
                    ? QStringLiteral("f5/c출력일:") + kw::os::today().toString(QStringLiteral("yyyy-MM-dd"))
                    : QStringLiteral("f5/c");
    }
    // With bPrintFoot false and an empty text, the footer is the empty string.
    return text + page;
}

cFpPreview::cFpPreview() : m_job(std::make_shared<PrintJob>()) {}

cFpPreview::~cFpPreview()
{
    if (auto* w = FrmSPPrint_HeaderFooter::current())
        w->reject();
    if (auto* w = FrmSPPrint_PageSetup::current())
        w->reject();
    if (auto* w = FrmSPPrint_PrintDlg::current())
        w->reject();
    if (auto* w = FrmSPPrint_Preview::current())
        w->reject();
    // The global is cleared only if it still points here, so a newer instance is not lost.
    if (g_oPreview == this)
        g_oPreview = nullptr;
}

void cFpPreview::SetAppName(const QString& sName) { m_job->appName = sName; }

bool cFpPreview::SpreadPreview(SpreadSheet* obj, const QString& sRegKey, const QString& sTitle,
                               const QString& sHeadLeft, const QString& sHeadCenter, int printOT, double fLeft,
                               double fRight, double fTop, double fBottom, bool bPrintFoot,
                               short iPrintScalingMethod, const QString& sPrintFootText, bool bSkipPreview,
                               short sTitleFont, bool bPageView, bool bPageFootView)
{
    PrintJob& job = *m_job;
    job.grid = obj;
    job.scaling = iPrintScalingMethod;
    // Set on the grid first. ApplyPrintPageSetup overrides it from option 7 only when the method
    // is nonzero.
    obj->printSettings().scalingMethod = iPrintScalingMethod;
    // A missing program title only warns. The job still goes ahead with its settings under
    // "_PritSetUp".
    if (job.appName.isEmpty())
        kw::ui::msgBox(QStringLiteral("사용 프로그램이 설정되지 않았습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None,
                       kw::ui::defaultTitle());
    job.regKey = sRegKey;
    ApplyPrintPageSetup(obj, sTitle, sHeadLeft, sHeadCenter, printOT, fLeft, fRight, fTop, fBottom, bPrintFoot,
                        sPrintFootText, sTitleFont, bPageView, bPageFootView);
    // The saved zoom index is rounded to the nearest whole number, and defaults to 8.
    job.zoomType = short(std::lround(settingNumber(job, QStringLiteral("PrintZoomType"), 8)));

    if (bSkipPreview) {
        obj->printSettings().printType = 0;
        kw::ui::WaitCursor wait;
        // Printing without a preview always uses page 1 for the current-page range and one copy.
        // The wait cursor lasts only while printing.
        return PrintGridOnce(job, kw::print::defaultPrinterName());
    }
    FrmSPPrint_Preview preview(m_job, QApplication::activeWindow());
    preview.exec();
    // The preview shares the job, so changes made in its dialogs stay in m_job after it closes.
    return preview.m_bPrintedOK;
}

void cFpPreview::ApplyPrintPageSetup(SpreadSheet* obj, const QString& sTitle, const QString& sHeadLeft,
                                     const QString& sHeadCenter, int printOT, double fLeft, double fRight,
                                     double fTop, double fBottom, bool bPrintFoot, const QString& sPrintFootText,
                                     short sTitleFont, bool bPageView, bool bPageFootView)
{
    const PrintJob& job = *m_job;
    kw::spread::PrintSettings& ps = obj->printSettings();
    // A saved margin, or the passed one, is multiplied by 1440 and rounded; for example, 0.5 gives
    // 720.
    ps.marginTop = int(std::lround(settingNumber(job, QStringLiteral("PrintMarginTop"), fTop) * 1440));
    ps.marginBottom = int(std::lround(settingNumber(job, QStringLiteral("PrintMarginBottom"), fBottom) * 1440));
    ps.marginLeft = int(std::lround(settingNumber(job, QStringLiteral("PrintMarginLeft"), fLeft) * 1440));
    ps.marginRight = int(std::lround(settingNumber(job, QStringLiteral("PrintMarginRight"), fRight) * 1440));
    ps.orientation = int(std::lround(settingNumber(job, QStringLiteral("PrintOrientation"), printOT)));
    ps.header = BuildPrintHeader(sTitle, sHeadLeft, sHeadCenter, sTitleFont);
    ps.footer = BuildPrintFooter(bPrintFoot, sPrintFootText, sTitleFont, bPageView, bPageFootView);
    // The job keeps the full built footer even when option 8 clears the grid's copy below.
    m_job->footer = ps.footer;
    // Without a title the report key names the print job.
    ps.jobName = sTitle.isEmpty() ? job.regKey : sTitle;

    // Fit-to-page is off unless option 7 has been saved on, because its default is "0".
    if (job.scaling != 0)
        ps.scalingMethod = optionOn(job, 7) ? 1 : 0;
    ps.printType = 0;
    ps.colHeaders = optionOn(job, 0);
    ps.rowHeaders = optionOn(job, 1);
    ps.border = optionOn(job, 3);
    ps.color = optionOn(job, 5);
    ps.gridLines = optionOn(job, 2);
    ps.shadows = optionOn(job, 6);
    ps.useDataMax = false;
    // Option 8 off prints no footer at all, so the page number and the footer text are both
    // dropped.
    if (!optionOn(job, 8))
        ps.footer.clear();
}
