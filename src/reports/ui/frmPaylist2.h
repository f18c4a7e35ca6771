#pragma once
// The per-employee and per-month pay detail "급여상세(직원별/월별 급여 내역)": every pay record of a
// period in fixed columns with the six statutory deductions, grouped by employee or by month with
// "[계]" rows and a "[합 계]" row.
#include "reports/ui/PayRecordWindow.h"

class QCheckBox;
class HCTerm;

class frmPaylist2 : public PayRecordWindow {
    Q_OBJECT
public:
    explicit frmPaylist2(QWidget* parent = nullptr);
    void RefreshPayDetail();
    void InitPayDetailGrid();

    HCTerm* htDate = nullptr;
    QCheckBox* Check1[5] = {};

    void spList_DblClick(int col, int row);

private:
    bool special() const;
    // The grid as designed: columns, header rows and widths, before the layout file is read.
    void DesignGrid();
};
