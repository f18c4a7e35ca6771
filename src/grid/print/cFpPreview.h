#pragma once
// The grid print service. One instance per program run (g_oPreview): the shell creates it at
// start-up, gives it the program title with SetAppName and releases it at exit. Every list window
// prints its grid through SpreadPreview, which applies the settings saved for the window's report
// key, builds the page header and footer codes and shows the print preview (or prints at once).
//
// The state of the current print job lives in the globals below; the preview, print, page set-up
// and header/footer windows read and change it.
#include <QString>
#include "platform/spread/SpreadSheet.h"

extern QString& g_sPrintAppName;                   // program title given by SetAppName
extern kw::spread::SpreadSheet*& g_oPrintSpread;   // grid of the current job
extern QString& g_sPrintRegKey;                    // report key (settings section) of the job
extern short& g_iPrintScaling;                     // 0: fit-to-page is not offered
extern QString& g_sPrintFooter;                    // footer codes as built for the job
extern short& g_iPrintZoomType;                    // preview zoom index 0..13

class cFpPreview;
extern cFpPreview*& g_oPreview;                    // the shared instance, set from start-up to exit

// Settings application of the print set-up: the program title followed by "_PritSetUp".
QString PrintSetupApp();
// The saved print option "CheckBox_<index>" of the job's report key (default "1", for 7 "0").
QString PrintOptionSetting(int index);

class cFpPreview {
public:
    cFpPreview();
    // Closes the header/footer editor, the page set-up, the print dialog and the preview, in that
    // order, when they are open.
    ~cFpPreview();

    void SetAppName(const QString& sName);

    // Prepares the print job of a grid and shows the preview modally, or prints at once.
    // Returns true when the job was printed.
    bool SpreadPreview(kw::spread::SpreadSheet* obj, const QString& sRegKey, const QString& sTitle,
                       const QString& sHeadLeft, const QString& sHeadCenter, int printOT = 1, double fLeft = 0.25,
                       double fRight = 0.25, double fTop = 0.5, double fBottom = 0.5, bool bPrintFoot = true,
                       short iPrintScalingMethod = 1, const QString& sPrintFootText = QString(),
                       bool bSkipPreview = false, short sTitleFont = 16, bool bPageView = true,
                       bool bPageFootView = true);

    // Applies the saved settings of g_sPrintRegKey to the grid and builds its header and footer.
    void ApplyPrintPageSetup(kw::spread::SpreadSheet* obj, const QString& sTitle, const QString& sHeadLeft,
                             const QString& sHeadCenter, int printOT, double fLeft, double fRight, double fTop,
                             double fBottom, bool bPrintFoot, const QString& sPrintFootText, short sTitleFont,
                             bool bPageView, bool bPageFootView);
};

// The five font definitions every built header and footer begins with.
QString PrintFontDefinitions(short sTitleFont);
// Header and footer code strings as the service builds them.
QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter, short sTitleFont);
QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText, short sTitleFont, bool bPageView,
                         bool bPageFootView);

// Prints the job's grid once on a printer ("" = the default printer) with its current print
// settings; currentPage is the preview's page for the "current page" range. Returns false when
// nothing was printed (the user cancelled the PDF file, or the printer failed: then a warning shows).
bool PrintGridOnce(kw::spread::SpreadSheet* grid, const QString& printerName, int currentPage = 1,
                   bool* cancelled = nullptr);
