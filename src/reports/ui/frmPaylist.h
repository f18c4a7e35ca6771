#pragma once
// The pay record list window "급여내역": a period's pay records with subtotal and total rows; from
// here the clerk adds, edits and deletes records, ticks them for statement printing and e-mail,
// prints and exports the list, writes the plain-text statement of a record and, for the one company,
// exports the bank-transfer sheet.
#include <QWidget>
#include "reports/PaylistQuery.h"
#include "reports/ui/ReportsUi.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QFrame;
class HCText;
class HCCombo;
class HCTerm;
namespace kw::spread {
class fpSpread;
}

class frmPaylist : public QWidget {
    Q_OBJECT
public:
    explicit frmPaylist(QWidget* parent = nullptr);
    ~frmPaylist() override;

    // Called by the pay entry window after each save: re-runs the query; the arguments are not used.
    Q_INVOKABLE void UpdatePaylist(QWidget* frm, long eUpdateMode, long iPCode, long iCCode);
    void InitSearch();
    void InitPaylistSpread();
    // The query of the search strip into the grid, with totals and subtotals.
    void RefreshPaylist();
    // The pay record code of a row (-2: the active row); 0 for an empty grid or a total row.
    long GetRowPayCode(int row);
    void RecDelete();
    // Rows that are ticked and are records (neither subtotal nor total rows), in row order.
    QVector<int> TickedRecordRows();
    // The e-mail hand-off text of the ticked records: "<pay code>,<staff code>" joined by ";".
    QString TickedPayCodes();
    // Writes the plain-text statement of the record in the row and opens it.
    void WritePayStatementFile(int col, int row);
    // Enables the buttons whose outside windows are registered.
    void UpdateSeamButtons();

    // The grid column where each key column stands now (1..4).
    long m_lColDate = 1, m_lColDept = 2, m_lColPosition = 3, m_lColName = 4;

    // Controls, by the window's names.
    QFrame* pnlTop = nullptr;
    QFrame* pnlBottom = nullptr;
    QFrame* pnlButtons = nullptr;   // the commands, below the two search strips
    QFrame* pnlPaylist = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblCountRec = nullptr;
    QComboBox* cmbBusu = nullptr;
    QCheckBox* Check1[4] = {};
    QComboBox* cmbMenu = nullptr;
    HCText* htData = nullptr;
    HCCombo* hcmbUnit = nullptr;
    QPushButton* btnExcel_Pay = nullptr;
    QPushButton* btnEmail = nullptr;
    QPushButton* btnPayPrint = nullptr;
    QPushButton* btnWord = nullptr;
    QPushButton* btnTotalPay = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    QRadioButton* optSelect[4] = {};
    QCheckBox* chkHStaffShow = nullptr;
    QCheckBox* chkOutStaff = nullptr;
    QComboBox* cmbDate = nullptr;
    HCTerm* htDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnRecDel = nullptr;
    kw::spread::fpSpread* spList = nullptr;
    kw::spread::fpSpread* spExcel = nullptr;

    // Commands.
    void btnQuery_Click();
    void btnAdd_Click();
    void btnRecEdit_Click();
    void btnRecDel_Click();
    void btnPayPrint_Click();
    void btnEmail_Click();
    void btnPrint_Click();
    void btnExcel_Click();
    void btnExcel_Pay_Click();
    void btnTotalPay_Click();
    void btnWord_Click();
    void optSelect_Click(int index);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    // The grid as designed: its columns, headers and widths (the layout file may change the widths).
    void DesignGrid();
    void Form_Load();
    bool KeyPreview(int key);
    kw::reports::PaylistFilter currentFilter() const;
    void recountTicks();
    void spList_Click(int col, int row);
    void spList_KeyDown(int& key, int shift);
    void toggleTick(int row);
    void spList_BlockSelected(int col, int row, int col2, int row2);
    void spList_ButtonClicked(int col, int row, int down);
    void spList_MouseDown(int button, int shift, int x, int y);
    void spList_ColWidthChange(int col1, int col2);
    void cmbMenu_Click();
    void cmbBusu_Click();
    void chkOutStaff_Click();
    bool special() const;

    bool m_bLoaded = false;
    bool m_bRefreshing = false;
    int m_lastSortClick = -1;
    kw::reports::FormGeometry m_geometry;
};
