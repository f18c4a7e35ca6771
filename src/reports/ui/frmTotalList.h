#pragma once
// The pay totals "급여집계현황": the pay records of a period summed per month or year and within it per
// department, position or employee.
#include <QWidget>
#include "reports/ui/ReportsUi.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;
class HCCombo;
class HCText;
class HCTerm;
namespace kw::spread {
class fpSpread;
}

class frmTotalList : public QWidget {
    Q_OBJECT
public:
    explicit frmTotalList(QWidget* parent = nullptr);
    void RefreshTotals();

    HCTerm* htDate = nullptr;
    HCCombo* HcmbSelect = nullptr;
    HCText* HcStaff = nullptr;
    QRadioButton* optDate[2] = {};
    QRadioButton* optSelect[4] = {};
    QCheckBox* chkHStaffShow = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int breakdown() const;
    bool m_skip = false;
    kw::reports::FormGeometry m_geometry;
};
