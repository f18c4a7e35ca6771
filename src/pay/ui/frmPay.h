#pragma once
// The pay entry window "사원급여자료": one employee's pay for one month, entered, computed and saved.
// The window is a view of the pay record model (pay/PayRecord.h): each control maps to a field,
// line or shown value of the model, and every event calls the model's step in the order the
// clerk expects (a field left recomputes, a line edited re-sums its grid and recomputes, ...).
//
// Callers: SetFormMode(1, caller) for a new month, SetFormMode(2, caller, paylist code) for a
// saved record (put the employee's name into htField_0 first: the picker lists the employees the
// name finds, with the record's own employee chosen). After a save, the pay record list that opened
// the window re-runs its query.
#include "pay/PayRecord.h"
#include "pay/ui/AccountsPayLink.h"
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class HCText;
class HCCombo;
class HCDate;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QLabel;
namespace kw::ui {
class SSPanel;
}
namespace kw::spread {
class fpSpread;
}

class frmPay : public QDialog, public kw::pay::PayAccountHost {
    Q_OBJECT
public:
    explicit frmPay(QWidget* parent = nullptr);
    ~frmPay() override;

    // Mode 1 new record, 2 the saved record iParam; Frm is told after each save.
    void SetFormMode(long Mode, QWidget* Frm = nullptr, long iParam = 0);
    void DispRec(long code);
    void SearchStaffList();
    void SetDefaultWorkdayAndPayDate(const QString& year, const QString& month, bool recompute);
    // The recalculation leaving field Index runs.
    void CalcPayFields(int Index);

    // The buttons' work, callable directly.
    bool SaveButton();                // false when nothing was saved
    // What F2 writes, from the window's inputs to the commit: the cell or field being typed taken
    // first, the base pay required, the inputs saved as the record. No result when the save stopped
    // before writing (the box was shown); the caller shows the result's message.
    std::optional<kw::pay::SaveResult> SaveEntries();
    void DeleteLine(int grid);        // 삭제F4 under a grid
    void ResetGridButton(int grid);   // 초기화 under a grid
    void ResetPayButton();            // 급여초기화
    void CopyPrevMonthButton();       // 전달급여가져오기
    void BulkCopyButton();            // 전달급여로일괄변경
    void BonusMemoButton();           // 메모
    void ImportPayFromExcel();        // 엑셀 가져오기: the month's pay of the whole staff from a workbook
    // The staff picker's row pick (a click on a row of spList_2).
    void PickStaffRow(int row);
    // The account of a typed name (0 allowance, 1 deduction): "" when none results; the account's
    // code and tax type are left in m_lPickCode and m_iPickFree.
    QString PickAccount(int section, const QString& name, int gridIndex);

    kw::pay::PayRecord& record() { return m_rec; }
    // True while the window holds entries the clerk typed (or lines, marks and copies the clerk
    // made) that are not saved. Values the window fills in by itself do not count.
    // A cell of a line grid still being typed counts as well.
    bool HoldsUnsavedEntries() const;
    // Asked before the program quits: true when the window may go, after the clerk agreed to drop
    // what is typed and not saved (the question Esc asks).
    Q_INVOKABLE bool QueryUnload();
    // Esc and 닫기: the window closes, after the clerk agreed to drop what is typed and not saved.
    void CloseAsking();

    // The account picker protocol of the accounts register.
    int m_PassCheck = 0;
    int m_PayCallForm = 0;
    int payCallForm() const override { return m_PayCallForm; }
    int passCheck() const override { return m_PassCheck; }
    void setPassCheck(int value) override { m_PassCheck = value; }
    long m_lPickCode = 0;
    int m_iPickFree = 0;

    // Controls, named as the window names them (objectName htField_N, spList_N, ...).
    HCText* htField[18] = {};
    kw::ui::SSPanel* pnlName[21] = {};
    kw::ui::SSPanel* pnlLabel[60] = {};
    HCCombo* hcmbDay[2] = {};
    HCCombo* hcmbSearch = nullptr;
    HCDate* hPayDate = nullptr;
    kw::spread::fpSpread* spList[3] = {};
    QCheckBox* chkClose = nullptr;
    QCheckBox* chkGoManualCalYn = nullptr;
    QCheckBox* chkPerCh = nullptr;
    QCheckBox* chkPayCheck = nullptr;
    QCheckBox* chkSuNotGoCal = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDefalt = nullptr;
    QPushButton* btnFrePay = nullptr;
    QPushButton* btnFrePaybach = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnSaBigo = nullptr;
    QPushButton* btnRecDel[2] = {};
    QPushButton* btnGeDel[2] = {};
    // Shown while the month's figures are half made (a calculation stopped by an error): such a
    // month is not saved.
    QLabel* lblNotCalculated = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setupTabOrder();
    void SetupPayGrids();
    void SetupPayFields();
    void ClearPayFields();
    void showRecord();
    // Runs a step that loads or calculates the record. A step stopped by an error leaves the record
    // marked as half made, which no save stores; the clerk is told why (in the whole-staff copy
    // the run's closing box does). False when the step stopped.
    bool calculates(const std::function<void()>& step);
    // The previous month's copy as calculates runs it; a copy stopped by an error leaves the
    // record in the month the window shows (marked), not in the month before.
    bool copyPrevMonth(kw::pay::CopyOutcome* outcome);
    void showGrid(int g);
    void showPanels();
    void fitFigures();
    // The least width of a number box or figure panel, widened to the text it shows.
    void fitShown(QWidget* w);
    QHash<QWidget*, int> m_leastWidth;
    void takeInputs();
    void MarkBonusMemo();
    void fieldLeft(int index);
    void monthClicked();
    void loadChosenMonth();
    void setCombos(const QString& year, const QString& month);
    void gridEditMode(int g, int col, int row, int mode, bool changed);
    // The rules of an ended line edit; `old` is the text the cell held when that edit began.
    void finishEdit(int g, int col, int row, QString text, const QString& old);
    void finishNameEdit(int g, int row, QString text, const QString& old);
    void recalcAfterEdit(int g, int row);
    void focusGridBack(int g);
    void PromptAccountNameFirst(int g, int row);
    void perChClicked(bool on);
    bool isLastRow(int g, int row) const;
    // A row of the staff picker chosen by the clerk (click, arrow key): asks before unsaved entries
    // are dropped; No keeps the employee shown and puts the picker's cursor back on them.
    void clerkPicksRow(int row);
    // True when nothing typed would be lost, or the clerk agrees to drop it (No preselected).
    bool mayDropEntries(const QString& question);
    // The month shown was loaded or saved: nothing typed since.
    void entriesShown();
    void entryTyped() { if (!m_quiet) m_typed = true; }
    // A line grid's cell holds typed text that its edit has not taken yet.
    bool cellBeingTyped() const;
    // Ends the open edits of the line grids without taking what they hold (the clerk agreed to
    // drop it, or the grids are about to show another month).
    void dropCellEdits();
    int pickerRowOf(long staffCode) const;
    // The employee's settings and the month of the combos loaded, as a pick of their row does.
    void loadEmployee(long staffCode);
    // Fills the staff picker from the search text and field: the number of employees listed (0
    // none, -1 the query failed).
    long fillStaffPicker();
    // A saved record's own employee, shown and chosen in the picker as the record opens.
    void showEmployeeOfRecord(const kw::pay::PayRecord::RecordEmployee& own);

    kw::pay::PayRecord m_rec;
    QPointer<QWidget> m_ParentForm;
    QString m_sOldCellText;
    bool m_bEnterKey = false;
    bool m_bStaffPress = false;      // the left button is down on the staff picker
    int m_pressPickRow = 0;          // staff row loaded by the move of that press
    bool m_bGridKeepsFocus = true;   // the edit being finished ended with the focus in its grid
    int m_editsToFinish = 0;         // ended cell edits whose rules (a look-up, ...) have not finished
    int m_pickAfterEdit = 0;         // staff row picked while they had not: loaded once they have
    int m_FocusGrid = 0;
    bool m_typed = false;     // the clerk changed the month shown and did not save it
    QString m_shownYear, m_shownMonth;   // the pay month the fields belong to
    bool m_quiet = false;     // the window itself is setting controls: their events do nothing
    bool m_bulk = false;      // the bulk previous-month copy is running
    bool m_afterRun = false;  // the window shows the last employee of the run that just ended
    bool m_loadingMonth = false;   // the window loads the chosen month of the employee picked
    // The answers given in the bulk copy's run: by employee and question (its last paragraph, which
    // the two wordings of one question share), with the words that were asked.
    struct RunAnswer {
        QString text;
        bool yes = false;
    };
    QHash<QString, RunAnswer> m_runAnswers;
    bool askYesNo(const QString& text, const QString& title, bool yesDefault);
    QString m_shownText[18];  // each typed field's text as the window last showed it
    bool m_typedInto[18] = {};   // the clerk typed into the field since the window showed it
};
