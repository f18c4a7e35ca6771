#pragma once
// What the pay detail view and the pay ledger share: the filter strip beside their own period controls
// (the department and the employee name, each with its "제외", "미공제제외", "퇴사자 제외", the
// deductions-total choice and the order), the command buttons, the grid panel and the wiring of them.
#include <QWidget>
#include <functional>
#include "reports/ui/ReportsUi.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class HCText;
namespace kw::spread {
class fpSpread;
}
namespace kw::reports {
struct PayRecordConditions;
}

class PayRecordWindow : public QWidget {
    Q_OBJECT
public:
    QComboBox* cmbBusu = nullptr;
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

protected:
    explicit PayRecordWindow(QWidget* parent);

    // The window is built in this order, the window's own controls in between: beginStrip (the top
    // panel with two rows, the first opened with "기간:"), the period controls, addDeptFilter ("부서:"
    // and the department drop-down), the "제외" boxes, addNameAndOptions (the department's "제외", the
    // name box with its "제외", and the options row), the buttons, endStrip (buttons beside the rows,
    // the grid under them).
    void beginStrip();
    void addDeptFilter();
    void addNameAndOptions(QCheckBox* deptExclude, QCheckBox* nameExclude);
    void endStrip();
    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_row1 = nullptr;
    QHBoxLayout* m_row2 = nullptr;

    // The strip's commands and filters: a change of department, order or deductions choice, a click on
    // one of the boxes or Enter in the name box refills the grid (a change only once the window shows);
    // "퇴사자 제외" is remembered; a right click on the grid opens its menu.
    void wireStrip(QCheckBox* const* boxes, int count, const std::function<void()>& refresh,
                   const std::function<QString()>& printTitle);
    // The department list headed by "부서전체", the first choices and the remembered "퇴사자 제외".
    void loadFilters();
    // The strip's conditions for the record query.
    void readConditions(kw::reports::PayRecordConditions& c) const;

    void closeEvent(QCloseEvent* e) override;
    kw::reports::FormGeometry m_geometry;

private:
    QVBoxLayout* m_root = nullptr;
    QCheckBox* m_deptExclude = nullptr;
    QCheckBox* m_nameExclude = nullptr;
};
