#pragma once
// The print preview window of a grid print job: a toolbar (next, previous, zoom, print, set-up,
// close, and the page count) over the preview of the job's pages. Opened modally by the print
// service; m_bPrintedOK tells it afterwards whether the job was printed.
#include <QDialog>
#include "grid/print/PrintJob.h"
#include "platform/spread/SpreadTypes.h"

class QLabel;
class QToolBar;
class QToolButton;
namespace kw::print { class SpreadPreviewView; }

class FrmSPPrint_Preview : public QDialog {
    Q_OBJECT
public:
    // Toolbar positions of the buttons (the columns of the classic toolbar grid).
    enum ButtonCol { ColNext = 2, ColPrevious = 4, ColZoom = 6, ColPrint = 8, ColSetup = 10, ColPageCount = 14, ColClose = 16 };

    // Shows the job; while open it is the job's preview (PrintJob::preview) for the dialogs.
    explicit FrmSPPrint_Preview(kw::grid::PrintJobPtr job, QWidget* parent = nullptr);
    ~FrmSPPrint_Preview() override;

    static FrmSPPrint_Preview* current();   // the open preview, or nullptr

    bool m_bPrintedOK = false;

    void ApplyPreviewZoom(int zoomIndex);
    void SetupToolbar();
    void DisableButton(int Col, short idx);
    void EnableButton(int Col, short idx);
    void UpdatePageCount();
    void UpdatePageButtons();

    // Binds the preview to the job's grid, numbers the pages in the page-number column when the
    // first column merges cells, and updates the page count. Runs when the window opens and again
    // whenever a dialog opened from it has closed.
    void Form_Activate();

    QToolButton* button(int col) const;
    bool buttonEnabled(int col) const;
    short buttonPicture(int col) const;
    kw::print::SpreadPreviewView* previewControl() const { return fpSpreadPreview1; }
    QLabel* pageCountLabel() const { return lblPageCount; }

    // Toolbar actions (the toolbar grid's button event).
    void fpSpread1_ButtonClicked(int Col, int Row);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Form_Unload();
    void setPicture(int col, short idx);

    kw::grid::PrintJobPtr m_job;
    QToolBar* fpSpread1 = nullptr;
    kw::print::SpreadPreviewView* fpSpreadPreview1 = nullptr;
    QLabel* lblPageCount = nullptr;
    kw::spread::MergeMode m_mergeBefore = kw::spread::MergeMode::None;
    bool m_activatedOnce = false;
    bool m_unloaded = false;
};
