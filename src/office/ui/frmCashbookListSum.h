#pragma once
// "현금출납 집계현황": the cash book's income, expense and balance of each month of one year, with
// the year's total. Nothing is carried over from month to month.
#include <QDialog>

class QComboBox;
class QPushButton;
namespace kw::spread { class fpSpread; }

class frmCashbookListSum : public QDialog {
    Q_OBJECT
public:
    explicit frmCashbookListSum(QWidget* parent = nullptr);

    enum Col { colMonth = 1, colIncome, colOutlay, colBalance, colKey, colCount = colKey };

    void RefreshSheet();
    void btnPrint_Click();
    void btnExcel_Click();

    QComboBox* CmbChooseYear = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillYears();
};
