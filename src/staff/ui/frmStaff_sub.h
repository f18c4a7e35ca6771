#pragma once
// frmStaff_sub: the staff record editor, a modal window in which the clerk registers one employee
// ("사원등록 - 『신규등록』") or changes one ("사원수정 - 『수정』"). Its boxes follow the staff table
// (htField_0 .. htField_33, hdDay_0 .. hdDay_5, lists, options and check boxes); while the clerk
// types it completes the employee number, asks about duplicate names and resident numbers, puts
// the dash into the resident number and takes the sex from it, works out the monthly base of an
// annual salary, the pension grade and base and the insurance and income-tax marks, the
// dependants' total and the length of service. F2 saves, F11 / F12 walk the staff list, Esc
// closes (asking first when typed entries would be lost).
#include "core/ui/RecordMapper.h"
#include "staff/StaffPayRules.h"
#include "staff/StaffRecord.h"
#include <QDialog>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class HCCombo;
class HCDate;
class HCText;
class cTTips;

namespace kw::staff { class StaffListHost; }

class frmStaff_sub : public QDialog {
    Q_OBJECT
public:
    explicit frmStaff_sub(QWidget* parent = nullptr);
    ~frmStaff_sub() override;

    // Mode 1 new record, 2 edit the employee iParam; Frm the calling window (kept when given).
    void SetFormMode(long Mode, QWidget* Frm = nullptr, long iParam = 0);
    long FormMode() const { return m_FormMode; }
    // The code of the employee saved last (0 before any save).
    long lastSavedCode() const { return m_lastSaved; }

    void InitStaffFormControls();
    void ClearStaffForm();
    void DispRec(long code);
    bool SaveStaffRec();
    // False, after naming the field, while a number field holds a value it can't (a damaged row).
    bool valuesHeld();
    // The save button and F2.
    void btnSave_Click();
    // Previous (index 0) and next (1) employee of the staff list.
    void btnVector_Click(int index);
    // The rule that runs when box `index` is left.
    void CalcStaffPayBasis(int index);
    // The record the boxes describe now, and the other way.
    kw::staff::StaffRecord recordFromControls() const;
    void controlsFromRecord(const kw::staff::StaffRecord& r);

    std::array<HCText*, 34> htField{};
    std::array<HCDate*, 6> hdDay{};
    std::array<QPushButton*, 3> btnOX{};
    HCCombo* cmbStyle = nullptr;
    HCCombo* cmbSex = nullptr;
    HCCombo* cmbBlood = nullptr;
    HCCombo* cmbMarry = nullptr;
    QComboBox* cmbGubun = nullptr;
    QComboBox* cmbStation = nullptr;
    QComboBox* cmbPromotion = nullptr;
    std::array<QRadioButton*, 3> optPay{};
    std::array<QRadioButton*, 2> optPopTax{};
    std::array<QRadioButton*, 2> optWife{};
    std::array<QCheckBox*, 3> chk4Bohum{};
    QCheckBox* chkAuto = nullptr;
    QCheckBox* chkQuitJob = nullptr;
    QCheckBox* chkInRetirePay = nullptr;
    QCheckBox* chkRegularpay = nullptr;
    QCheckBox* chkThismonthyn = nullptr;
    QCheckBox* chkGugChange = nullptr;
    QCheckBox* chkCun = nullptr;
    QCheckBox* chkClose = nullptr;
    std::array<QFrame*, 3> frPay{};
    QFrame* pnlMj = nullptr;
    QLabel* pnlLabel_15 = nullptr;
    QLabel* pnlLabel_17 = nullptr;
    QLineEdit* txtFamilySum = nullptr;
    QLabel* lblCsLength = nullptr;
    QLabel* imgPic = nullptr;
    QLabel* imgBase = nullptr;
    QPushButton* btnPic = nullptr;
    QPushButton* btnPicDel = nullptr;
    std::array<QPushButton*, 5> btnCharge{};   // 0 departments, 1 positions, 2 classes, 4 address
    QPushButton* btnSelect = nullptr;
    QPushButton* btnDetail = nullptr;
    std::array<QPushButton*, 2> btnVector{};
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* bntHelpmark = nullptr;
    QPushButton* btnNoTax = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    // Enter moves on to the next field: past every push button, which only a click, Space or its
    // own key presses.
    void enterMovesOn();
    bool holdsWidget(const QObject* o) const;
    void setScreenTabOrder();
    // The record as shown after loading, clearing or saving; Esc asks before dropping changes to it.
    void rememberShownRecord();
    bool holdsUnsavedEntries() const;
    // Esc and 닫기: with unsaved entries the clerk is asked first, No keeps the window.
    void CloseAsking();
    // Marks that the clerk typed, picked or clicked an entry of the record shown.
    void watchClerkEntries();
    void bindFields();
    void wireRules();
    void InitStaffFormTooltip();
    void setPhoto(const QString& path);
    void payTypeClicked(int index);
    void labelPayBox();
    void wifeClicked(int index);
    void refreshFamilySum();
    void refreshServiceLength();
    void toggleOX(int index);
    void setOX(int index, bool lunar);
    void afterAutoClicked();
    void btnPic_Click();
    void showHelp();
    void pickGrade();
    void openCodeRegister(int index);
    kw::staff::PayBasisFields payFields() const;
    void applyPayFields(const kw::staff::PayBasisFields& f);
    QString settingKey(const char* suffix) const;
    kw::staff::StaffListHost* listHost() const;

    long m_FormMode = 1;
    // The last key the clerk pressed in this window was Enter: a box that moves on by it hands the
    // focus on, and a push button it lands on passes it on to the next field.
    bool m_enterWalk = false;
    QWidget* m_ParentForm = nullptr;
    QString m_LoadedName;
    int m_Wife = 0;
    int m_Children = 0;
    int m_Family = 0;
    bool m_OneCompany = false;
    QString m_picPath;
    long m_lastSaved = 0;
    kw::staff::StaffRecord m_shownRecord;
    // The clerk changed an entry since the record was shown; values the window fills in by itself
    // (today's date on arrival in the entry date, numbers and grades its rules work out) do not count.
    bool m_clerkTyped = false;
    QButtonGroup* m_payGroup = nullptr;
    std::unique_ptr<cTTips> m_tips;
    // The record's fields and their boxes, in the order a record is loaded.
    kw::ui::RecordMapper<kw::staff::StaffRecord> m_fields{kw::staff::PlainNumber};
};
