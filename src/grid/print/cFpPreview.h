#pragma once
// The grid print service. One instance per program run (g_oPreview): the shell creates it at
// start-up, gives it the program title with SetAppName and releases it at exit. Every list window
// prints its grid through SpreadPreview, which applies the settings saved for the window's report
// key, builds the page header and footer codes and shows the print preview (or prints at once).
//
// The state of a print job is a PrintJob the service owns and hands to the preview window and its
// dialogs.
#include <QString>
#include "grid/print/PrintJob.h"
#include "platform/spread/SpreadSheet.h"

class cFpPreview;
extern cFpPreview*& g_oPreview;                    // the shared instance, set from start-up to exit

class cFpPreview {
public:
    cFpPreview();
    // Closes the header/footer editor, the page set-up, the print dialog and the preview, in that
    // order, when they are open.
    ~cFpPreview();

    void SetAppName(const QString& sName);

    // The print job: the program title from SetAppName and what the last SpreadPreview set.
    const kw::grid::PrintJob& job() const { return *m_job; }

    // Prepares the print job of a grid and shows the preview modally, or prints at once.
    // Returns true when the job was printed.
    bool SpreadPreview(kw::spread::SpreadSheet* obj, const QString& sRegKey, const QString& sTitle,
                       const QString& sHeadLeft, const QString& sHeadCenter, int printOT = 1, double fLeft = 0.25,
                       double fRight = 0.25, double fTop = 0.5, double fBottom = 0.5, bool bPrintFoot = true,
                       short iPrintScalingMethod = 1, const QString& sPrintFootText = QString(),
                       bool bSkipPreview = false, short sTitleFont = 16, bool bPageView = true,
                       bool bPageFootView = true);

    // Applies the saved settings of the job's report key to the grid and builds its header and footer.
    void ApplyPrintPageSetup(kw::spread::SpreadSheet* obj, const QString& sTitle, const QString& sHeadLeft,
                             const QString& sHeadCenter, int printOT, double fLeft, double fRight, double fTop,
                             double fBottom, bool bPrintFoot, const QString& sPrintFootText, short sTitleFont,
                             bool bPageView, bool bPageFootView);

private:
    kw::grid::PrintJobPtr m_job;
};

// The five font definitions every built header and footer begins with.
QString PrintFontDefinitions(short sTitleFont);
// Header and footer code strings as the service builds them.
QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter, short sTitleFont);
QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText, short sTitleFont, bool bPageView,
                         bool bPageFootView);
