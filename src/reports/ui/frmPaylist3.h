#pragma once
// The monthly pay ledger "급여대장": the pay records of one month with a column per allowance account
// the month uses, the statutory deductions, other deductions, deductions total and net pay.
#include "reports/ui/PayRecordWindow.h"

class QCalendarWidget;
class QCheckBox;

class frmPaylist3 : public PayRecordWindow {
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
    QCheckBox* Check1[2] = {};

    void spList_DblClick(int col, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDesignedHeaders();
    // Widens the window (in its normal state, within the screen) until every column shows.
    void widenToColumns();
};
