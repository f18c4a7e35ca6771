#pragma once
// The per-employee and per-month pay detail "급여상세(직원별/월별 급여 내역)": every pay record of a
// period in fixed columns with the six statutory deductions, grouped by employee or by month with
// "[계]" rows and a "[합 계]" row.
#include <QWidget>
#include "reports/ui/ReportsUi.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class HCText;
class HCTerm;
namespace kw::spread {
class fpSpread;
}

class frmPaylist2 : public QWidget {
    Q_OBJECT
public:
    explicit frmPaylist2(QWidget* parent = nullptr);
    void RefreshPayDetail();
    void InitPayDetailGrid();

    HCTerm* htDate = nullptr;
    QComboBox* cmbBusu = nullptr;
    QCheckBox* Check1[5] = {};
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

private:
    bool special() const;
    // The grid as designed: columns, header rows and widths, before the layout file is read.
    void DesignGrid();
    kw::reports::FormGeometry m_geometry;
};
