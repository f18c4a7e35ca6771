#pragma once
// The account editor "거래내용등록": adds one pay account or changes one. Called by the accounts
// register (add and change; a save calls the register's UpdateGejung) and by the pay entry window
// (add, when no account has the typed name; a save leaves the new account in g_TemCode, g_TemTxt
// and g_TemFree and closes the editor).
#include <QDialog>
#include <QString>

class HCCombo;
class HCText;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace kw::ui {
class SSPanel;
}

class frmGejung_sub : public QDialog {
    Q_OBJECT
public:
    explicit frmGejung_sub(QWidget* parent = nullptr);

    // Mode 1 new account, 2 change the account whose code is param. Frm, when given, is the caller
    // told after a save (by its window name "frmGejung" or "frmPay").
    void SetFormMode(long Mode, QWidget* Frm = nullptr, const QString& param = QString());
    // True when no account has exactly this name.
    bool NameOnly(const QString& sName);

    // Results for the pay entry window: the saved account's code, name and tax type. Code 0 and an
    // empty name when the editor closed without a save.
    long g_TemCode = 0;
    QString g_TemTxt;
    int g_TemFree = 0;

    // Presets for the callers: the section option (0 수당, 1 공제) and the name box.
    void SelectSection(int index);
    void SetName(const QString& name);

    // The save of the button and F2; false when nothing was saved.
    bool Save();
    // True when a close would drop typing: a field changed from what the editor showed when it
    // opened (or after its last save).
    bool holdsUnsavedEntries() const;
    // 닫기 and Esc: with unsaved typing the clerk is asked first; 아니요 keeps the editor.
    void CloseAsking();

    kw::ui::SSPanel* pnlLabel[10] = {};
    QRadioButton* optGejung[2] = {};
    HCCombo* hcmbFree = nullptr;
    QLabel* labPercent = nullptr;
    HCText* htPercent = nullptr;
    HCText* htField[2] = {};
    QPushButton* btnAnswer = nullptr;
    QCheckBox* chkSpecificationHiddin = nullptr;
    QCheckBox* chkCun = nullptr;
    QCheckBox* chkRegularpay = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

    long mode() const { return m_mode; }
    long code() const { return m_code; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The fields as a save would take them, in one text.
    QString fieldsText() const;
    void sectionChanged();
    void comboChosen();
    void nameLeft();
    void DispRec(const QString& param);
    bool SaveGejungRec();
    void btnAnswer_Click();

    long m_mode = 1;
    QWidget* m_caller = nullptr;
    long m_code = 0;
    QString m_loadedName;
    bool m_statutory = false;   // the loaded account is a statutory deduction
    bool m_loading = false;
    bool m_shown = false;
    QString m_shownFields;
};
