#pragma once
// The page set-up dialog of a grid print job: orientation, the four margins in inches, the
// preview zoom, and the header/footer editor. OK applies them to the job's grid and the preview
// and saves them under the job's report key.
#include <QDialog>
#include "grid/print/PrintJob.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmSPPrint_PageSetup : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_PageSetup(kw::grid::PrintJobPtr job, QWidget* parent = nullptr);
    ~FrmSPPrint_PageSetup() override;

    static FrmSPPrint_PageSetup* current();
    // The zoom texts of the preview, by zoom index.
    static QStringList ZoomTexts();

    QRadioButton* porientation[2] = {};
    QLineEdit* pagemargin[4] = {};   // left, right, top, bottom
    QPushButton* cmdHeaderFooter = nullptr;
    QComboBox* cboZoom = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The number of inches a margin box shows, each "_" read as "0".
    double marginValue(int index) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cmdOK_Click();
    void pagemargin_LostFocus(int index);

    kw::grid::PrintJobPtr m_job;
};
