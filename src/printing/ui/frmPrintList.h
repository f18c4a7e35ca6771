#pragma once
// "급여명세서 인쇄": the pay records ticked in the pay record list, printed as pay statements (classic
// or current layout) or as the month's withholding return. The list hands the records in with
// GetPayList, calls Refresh_Sheet and shows the window modally; the grid is what gets printed.
#include "printing/PayStatements.h"
#include <QDialog>
#include <QRect>
#include <QVector>

class HCCombo;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kw::spread {
class fpSpread;
}

class frmPrintList : public QDialog {
    Q_OBJECT
public:
    // listRowCount: the row count of the pay record list's grid (sizes the lists of codes).
    explicit frmPrintList(QWidget* parent = nullptr, int listRowCount = 0);
    ~frmPrintList() override;

    // One ticked record: the list's row number, staff.code and paylist.code.
    void GetPayList(int iCount, long scode, long pCode);
    // Fills the grid from the records handed in (for the withholding return: of its month only).
    void Refresh_Sheet();
    // Prints the grid's rows with the chosen layout (the print button and F7).
    void PrintPayStatements();
    // A text of several lines, one layout row apart (see the printing functions).
    void PrintMulty(double yPos, double xPos, const QString& sText, int maxRow);
    // Deletes the active grid row after asking (the delete button and F4); the database keeps it.
    void RecDelete();

    // The options of a print run as the controls stand.
    kw::printing::StatementOptions printOptions() const;
    // The grid's rows as the layouts read them.
    QList<kw::printing::StatementRow> gridRows();
    const QVector<long>& payCodes() const { return m_codes.payCodes; }
    const QVector<long>& staffCodes() const { return m_lStaffCodes; }
    bool codesGiven() const { return m_codes.given; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    void buildControls();
    void InitPrintOptions();
    void InitSheet();
    void hcmbPrint_Click();
    void saveSetting(const QString& key, const QString& value);
    void saveBounds();

    QFrame* pnlTop = nullptr;
    QPushButton* btnPrnterSetup = nullptr;
    QLabel* lblStart = nullptr;
    QComboBox* cmbStartPos = nullptr;
    QLabel* lblMargin = nullptr;
    QLineEdit* txtTopMG = nullptr;
    QLineEdit* txtLeftMG = nullptr;
    QCheckBox* Check1[4] = {};
    HCCombo* hcmbPrint = nullptr;
    HCCombo* hcmbDate[2] = {};
    QCheckBox* chkStartMonth = nullptr;
    QPushButton* btnLabelSet = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnWords = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlGrid = nullptr;
    kw::spread::fpSpread* spList = nullptr;

    kw::printing::HandedCodes m_codes;
    QVector<long> m_lStaffCodes;
    QRect m_loadedBounds;
    bool m_boundsSaved = false;
};
