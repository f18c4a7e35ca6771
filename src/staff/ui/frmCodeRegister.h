#pragma once
// The registers of the staff register's code tables: departments (frmStation "부서관리"), positions
// (frmPromotion "직위관리") and staff classes (frmGubun "사원구분"). One design for the three: a
// grid of names and memos typed in place, one empty entry row at the bottom for a new row, each
// finished cell written at once, a row deleted with "삭제 F4" unless an employee still uses it.
// Esc and Alt+C close (an Esc while a cell holds typed text first ends that edit); a plain C typed
// into the grid is a letter.
//
// Opened from the staff editor (OpenCodeRegister with the editor's list), closing refills that
// list keeping the entry it showed; opened from the main menu it touches no other window.
#include "staff/CodeTables.h"
#include <QDialog>

class QComboBox;
class QPushButton;
namespace kw::spread { class fpSpread; }

namespace kw::staff {

// The texts that differ between the three registers.
struct CodeRegisterTexts {
    QString formName;       // "frmStation"
    QString caption;        // "부서관리"
    QString nameHeader;     // "부서명"
    QString nameWord;       // word of the messages: "부서명", "직급명", "사원구분"
    QString notFoundStart;  // "분류코드[", "직급코드[", "사원구분코드["
};

class frmCodeRegister : public QDialog {
    Q_OBJECT
public:
    frmCodeRegister(const CodeTableDef& def, const CodeRegisterTexts& texts, QWidget* parent = nullptr);

    // True when no other row has the name (rowCode: the row being renamed, 0 for a new row).
    bool NameOnly(const QString& name, long rowCode = 0);
    // Reloads the grid from the table.
    void RefreshSheet();
    bool InsertCodeRow(const QString& name);
    bool UpdateCodeRow(long code, const QString& name);
    bool DeleteCodeRow(long code);
    void AddEntryRow();
    // The delete button and F4: asks, then deletes the active row's code.
    void RecDelete();

    // The staff editor's list to refill when the register closes (null: none).
    void setEditorList(QComboBox* list) { m_editorList = list; }

    kw::spread::fpSpread* spList = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

    const CodeTableDef& table() const { return m_def; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onEditMode(int col, int row, int mode, bool changed);
    void onKeyDown(int& keyCode, int shift);
    void onKeyPress(int& keyAscii);
    // The open cell editor holds text the clerk typed that its cell does not hold yet.
    bool typingInCell() const;
    long rowCode(int row) const;
    // A name another row has: the clerk is told, the name cell is emptied and stays the active cell.
    void rejectName(int row, const QString& name);
    int codeCol() const { return 3; }

    CodeTableDef m_def;
    CodeRegisterTexts m_texts;
    QString m_sOldName;
    bool m_bEnter = false;
    QComboBox* m_editorList = nullptr;
};

class frmStation : public frmCodeRegister {
    Q_OBJECT
public:
    explicit frmStation(QWidget* parent = nullptr);
};

class frmPromotion : public frmCodeRegister {
    Q_OBJECT
public:
    explicit frmPromotion(QWidget* parent = nullptr);
};

class frmGubun : public frmCodeRegister {
    Q_OBJECT
public:
    explicit frmGubun(QWidget* parent = nullptr);
};

// Shows a register modally. With editorList (the staff editor's department, position or class
// list) g_bFromStaffEditor is set and the list is refilled on closing; without it the flag is
// cleared, as the main menu does.
void OpenCodeRegister(frmCodeRegister* form, QWidget* caller, QComboBox* editorList = nullptr);

} // namespace kw::staff
