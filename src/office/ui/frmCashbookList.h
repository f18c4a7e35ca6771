#pragma once
// "현금출납 조회": the cash book's entries of a period by account title, with a subtotal under
// each title that has more than one entry and the total last. Filters: part of the title, a word of
// the description, the income or expense side, the settlement section or type.
#include <QDialog>
#include <QRect>

class HCDate;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace kw::spread { class fpSpread; }

class frmCashbookList : public QDialog {
    Q_OBJECT
public:
    explicit frmCashbookList(QWidget* parent = nullptr);

    enum Col { colAcnt = 1, colDate, colType, colDetail, colIncome, colOutlay, colCount = colOutlay };

    void RefreshSheet();
    // 조회 and F5: ends what is being typed in a period box (a wrong date is refused there), then
    // refreshes.
    void btnView_Click();
    void btnPrint_Click();
    void btnExcel_Click();
    void cmdAdvn_Click();

    HCDate* DTPicker[2] = {};
    QToolButton* cmdAdvn = nullptr;
    QComboBox* cmbAcnt = nullptr;
    QLineEdit* htfield = nullptr;
    QRadioButton* optGubun[3] = {};
    QComboBox* cmbStlSec = nullptr;
    QComboBox* cmbStlDtl = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void fillAccounts();
    QRect m_loaded;
};
