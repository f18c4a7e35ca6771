#pragma once
// "바코드 인쇄 설정": the label sheet for bar-code labels (a ready-made sheet or the user's own
// measurements), the print offsets, the texts of the note lines around the bar code, the larger-text
// mode, the standard-size switch and the label printer. The settings live in the registry that the
// program shares with the maker's other programs ("키웬공통" / "바코드프린터"); this dialog only reads
// and writes them.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmBarCodePrintSet : public QDialog {
    Q_OBJECT
public:
    explicit frmBarCodePrintSet(QWidget* parent = nullptr);

    // The ready-made sheets: item 1..4 of the sheet list with their measurements (mm).
    struct Sheet {
        const char* name;
        double width, length, hGap, vGap, across, perSheet;
    };
    static const Sheet* sheet(int item);   // null for item 0 (the user's own) or out of range

    void btnSave_Click();

private:
    void applySheet();                   // the sheet list's rule for the chosen entry
    void loadSettings();
    void showPrinter();
    void noteChosen(int index);
    void clearRightLists();
    void setRowEnabled(int row, bool on);
    bool isBlank(int list) const;
    bool rowBlank(int row) const;
    bool rowUsed(int row) const;

    QComboBox* cmbPaperList = nullptr;
    QLineEdit* txtField[8] = {};
    QLabel* lblInfo = nullptr;
    QCheckBox* chkNormSkip = nullptr;
    QComboBox* cmbNote[8] = {};
    QPushButton* btnPrnterSetup = nullptr;
    QLabel* lblPrinter = nullptr;
    QCheckBox* chkFontZoom = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};
