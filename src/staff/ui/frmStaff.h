#pragma once
// frmStaff ("사원관리"): the staff register's list, a child window of the main window. A search
// strip (field and word, hidden / former employee switches, a date field with its period, the
// one company's department filter) over a grid of one line per employee and a "[합 계]" row.
// Adds and edits go through the staff editor (frmStaff_sub), the personnel detail sheet opens
// from "상세설정"; hide, restore and delete act on the active row; F7 prints, F8 exports.
#include "staff/StaffSearch.h"
#include "staff/ui/StaffListHost.h"
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class HCText;
class HCTerm;
namespace kw::spread { class fpSpread; }

class frmStaff : public QWidget, public kw::staff::StaffListHost {
    Q_OBJECT
public:
    explicit frmStaff(QWidget* parent = nullptr);
    ~frmStaff() override;

    // Grid columns.
    enum Col {
        ColDept = 1, ColPos, ColNo, ColName, ColPayType, ColDiv, ColPay, ColNotax1, ColNotax2, ColNotax3, ColNotax4,
        ColSum, ColThisMonth, ColIn, ColEmail, ColStyle, ColHp, ColId, ColOut, ColIns, ColTax, ColMemo, ColCode,
        ColStationCode, ColPromotionCode, ColGubun, ColThisMonthYn, ColCount = ColThisMonthYn
    };

    void InitSearch();
    // Runs the query and fills the list; keeps the active cell where it was.
    void SearchStaff();
    // StaffListHost
    void UpdateStaff(QWidget* editor, int mode, long code) override;
    long CodeFind(int row) override;
    kw::spread::fpSpread* staffGrid() override { return spList; }

    // The code of the active row's employee, 0 for none (empty list, total row).
    long GetSelectedStaffCode() const;
    void RecAdd();
    void RecEdit();
    void RecDetail();
    void RecHide();
    void RecShow();
    void RecDelete();
    void PrintList();
    void ExportList();
    // The search the strip describes now.
    kw::staff::StaffSearch currentSearch() const;
    bool companyFeatures() const { return m_bCompanyFeatures; }

    QWidget* pnlTop = nullptr;
    QComboBox* cmbMenu = nullptr;
    HCText* htData = nullptr;
    QCheckBox* chkHStaffShow = nullptr;
    QCheckBox* chkOutStaff = nullptr;
    QPushButton* btnDetail = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* pnlTop1 = nullptr;
    QComboBox* cmbDate = nullptr;
    HCTerm* htDate = nullptr;
    QLabel* lblBusu = nullptr;
    QComboBox* cmbBusu = nullptr;
    QCheckBox* Check1_0 = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnHide = nullptr;
    QPushButton* btnRecDel = nullptr;
    QWidget* pnlStaff = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void InitStaffListSpread();
    void onEditMode(int col, int row, int mode, bool changed);
    bool SaveThisMonthTotal(long code, double amount);
    void paintThisMonth(int row);

    bool m_bCompanyFeatures = false;
    QString m_sCellBeforeEdit;
    bool m_bEnterPressed = false;
    double m_geometry[4] = {0, 0, 0, 0};
    bool m_loading = true;
};
