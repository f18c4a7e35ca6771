#pragma once
// The monthly pay ledger "급여대장": the pay records of one month with a column per allowance account
// the month uses, the statutory deductions, other deductions, deductions total and net pay.
#include <QWidget>
#include "reports/ui/ReportsUi.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class HCText;
namespace kw::spread {
class fpSpread;
}

class frmPaylist3 : public QWidget {
    Q_OBJECT
public:
    explicit frmPaylist3(QWidget* parent = nullptr);
    void RefreshPayLedger();
    // Steps the month (index 0 back, 1 on) and queries.
    void cmdMoveMon_Click(int index);
    void btnDate_Click();
    // A day picked in the calendar.
    void MonthView1_DateClick(const QDate& date);

    QString m_sDay;
    QPushButton* cmdMoveMon[2] = {};
    QPushButton* btnDate = nullptr;
    QCalendarWidget* MonthView1 = nullptr;
    QComboBox* cmbBusu = nullptr;
    QCheckBox* Check1[2] = {};
    HCText* htFind_0 = nullptr;
    QCheckBox* chkVat = nullptr;
    QCheckBox* chkOutStaff = nullptr;
    QComboBox* cmbTotZero = nullptr;
    QComboBox* cmbSort = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QFrame* pnlTop = nullptr;
    QFrame* pnlPaylist = nullptr;
    kw::spread::fpSpread* spList = nullptr;

    void spList_DblClick(int col, int row);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDesignedHeaders();
    kw::reports::FormGeometry m_geometry;
};
