#pragma once
// The print job of the grid print service: the grid, the report key its settings are saved under,
// and what the service worked out for it. The print service (cFpPreview) owns the job of its run
// and hands it to the preview window, which hands it to the print, page set-up and header/footer
// dialogs; they read and change it. The job is shared, so a dialog still open while the service
// goes away (the program closing) never reads a freed job.
#include <QString>
#include <functional>
#include <memory>

namespace kw::spread {
class SpreadSheet;
}

namespace kw::grid {

struct PrintJob {
    QString appName;                           // program title given by SetAppName
    kw::spread::SpreadSheet* grid = nullptr;   // grid of the job
    QString regKey;                            // report key (settings section) of the job
    short scaling = 0;                         // 0: fit-to-page is not offered
    QString footer;                            // footer codes as built for the job
    short zoomType = 8;                        // preview zoom index 0..13

    // The preview window showing the job, while it is open; the dialogs opened from it reach it
    // through these. Empty when no preview is open.
    struct PreviewLink {
        std::function<int()> currentPage;          // the page it shows
        std::function<void(int)> applyZoom;        // shows the pages at a zoom index
        std::function<void()> markPrinted;         // the job was printed
        std::function<void()> close;               // closes it
    } preview;

    // Settings application of the print set-up: the program title followed by "_PritSetUp".
    QString setupApp() const;
    // The saved print option "CheckBox_<index>" of the report key (default "1", for 7 "0").
    QString optionSetting(int index) const;
};
using PrintJobPtr = std::shared_ptr<PrintJob>;

// Prints the job's grid once on a printer ("" = the default printer) with its current print
// settings; currentPage is the preview's page for the "current page" range. Returns false when
// nothing was printed (the user cancelled the PDF file, or the printer failed: then a warning shows).
bool PrintGridOnce(const PrintJob& job, const QString& printerName, int currentPage = 1, bool* cancelled = nullptr,
                   int copies = 1);

} // namespace kw::grid
