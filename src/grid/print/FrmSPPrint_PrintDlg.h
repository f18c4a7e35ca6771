#pragma once
// The print dialog of a grid print job: print range (all, the selected cells, the current page,
// a range of pages), copies, and the print options, which are saved per report key at once.
// Prints on the default printer, or in the per-PC printer mode on the printer remembered for this
// PC (for this job only).
#include <QDialog>
#include "grid/print/PrintJob.h"
#include "platform/print/Printer.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmSPPrint_PrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_PrintDlg(kw::grid::PrintJobPtr job, QWidget* parent = nullptr);
    ~FrmSPPrint_PrintDlg() override;

    static FrmSPPrint_PrintDlg* current();

    // Makes a printer of the collection the program's default printer (for this run; the system's
    // default printer is left as it is).
    static void SetDefaultPrinter(const kw::print::PrinterInfo& ObjPrn);
    // Makes the named printer the program's default printer and returns the previous default's
    // name; a name that matches no printer exactly leaves the default unchanged.
    static QString SetPrinterByName(const QString& sDevName);
    // Prints the job's grid with the chosen range and copies and marks the job as printed. False
    // when the printer failed (a warning named the cause); a cancelled PDF file name is no failure.
    bool PrintSpread();

    QRadioButton* Option1[4] = {};
    QLineEdit* Text1[2] = {};
    QLineEdit* txtCopies = nullptr;
    QCheckBox* Check1[9] = {};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrinterSetup = nullptr;
    QPushButton* cmdPageSetup = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void Check1_Click(int index);
    void Option1_Click(int index);
    void cmdPrint_Click();
    void cmdPrinterSetup_Click();
    void cmdPageSetup_Click();
    bool perPcMode() const;

    kw::grid::PrintJobPtr m_job;
};
