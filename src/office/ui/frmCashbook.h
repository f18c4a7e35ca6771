#pragma once
#include <QPoint>
// "현금 출납장": the cash book. A child window of the main window listing the entries of a period
// (optionally one settlement section or type) in an entry grid: the balance brought forward first,
// one row per entry with its running balance, and a blank entry row last, prefilled with the last
// date and the type "현금". Cells are saved as their edit ends: the first account title typed into
// the blank row inserts the entry, later edits write one column of a saved entry.
#include "office/CashBook.h"
#include <QVariant>
#include <QWidget>

class HCDate;
class QComboBox;
class QFrame;
class QPushButton;
class QToolButton;
namespace kw::spread { class fpSpread; }

class frmCashbook : public QWidget {
    Q_OBJECT
public:
    explicit frmCashbook(QWidget* parent = nullptr);
    ~frmCashbook() override;

    // Grid columns.
    enum Col {
        colCode = 1, colDate, colType, colSection, colTypeName, colAcnt, colDetail, colIncome, colOutlay, colBalance,
        colSumIncome, colSumOutlay, colCount = colSumOutlay
    };

    void RefreshSheet();
    // 조회 and F5: ends what is being typed in a period box (a wrong date is refused there), then
    // refreshes.
    void btnView_Click();
    // Writes one column of one entry by its column id (SDATE, ctype, ACNTNAME, DETAIL, INCOME,
    // OUTLAY), with the month-end correction; shows the messages of a failure.
    bool RecordEditCol(long code, const QString& sColName, const QVariant& vNewValue);
    // F4: deletes the active row's entry after the question.
    void ActionDelete();
    // F6: the account picker for the active row.
    void AccountPick();
    // "잔액정리": rebuilds the month-end balances after the question.
    void mnuTool_ReBaln_Click();
    // The running balance from a row down to the last entry row.
    void CalcBalance(int firstRow);
    void btnPrint_Click();
    void btnExcel_Click();
    void cmdAdvn_Click();
    void btnSel_Click();
    void btnSelSum_Click();

    QString m_sTitle;
    QString m_sLastDate;

    HCDate* DTPicker[2] = {};
    QToolButton* cmdAdvn = nullptr;
    QComboBox* cmbStlSec = nullptr;
    QComboBox* cmbStlDtl = nullptr;
    QPushButton* btnAccount = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnSelSum = nullptr;
    QPushButton* btnRecCal = nullptr;
    QFrame* pnlTop = nullptr;
    kw::spread::fpSpread* spList = nullptr;
    kw::spread::fpSpread* spTotal = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void InitSheet();
    void installKeys();
    void AddNewEntryRow();
    void SetTotalFormulas();
    // The totals grid stands column for column under the entries.
    void KeepTotalsInLine();
    void MarkDuplicateAmounts();
    bool DeleteEntry(long code);
    bool InsertEntry(const QString& date, const QString& title, long ctype, long& code);
    void spList_EditMode(int col, int row, int mode, bool changeMade);
    void endEdit(int col, int row, bool changeMade);
    void spList_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void restoreOld(int col, int row);
    // The first cell from (col, row) on, in the order Tab walks (dir 1) or back (-1), that is shown
    // and not locked; (col, row) itself when there is none that way.
    QPoint typeableCell(int col, int row, int dir) const;
    void lockBroughtForward();
    bool isSpecialCompany() const;
    // The amount columns of both grids take 금액소수점수 as it is now.
    void applyAmountDecimals();

    bool m_bFirstActivate = true;
    bool m_bFindAccount = false;
    bool m_bEnterKey = false;
    // The move of the key being handled: 1 Enter or Tab, -1 Shift+Tab, 0 any other key or none.
    int m_typingMove = 0;
    bool m_bInEndEdit = false;
    // The decimals the amount columns show: the window's balances and its saves count each amount
    // rounded to these, as the rows show it.
    int m_amountDecimals = 0;
    QString m_sOldText;
    QRect m_loadedGeometry;
};
