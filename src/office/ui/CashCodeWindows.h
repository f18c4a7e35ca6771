#pragma once
// The common frame of the cash book's two pickers (account titles, settlement types) and their
// editors. A picker lists the codes filtered by section and search word, hands the chosen row back
// in Result and unloads itself; F2, F3 and F4 add, edit and delete in place through its editor,
// which refreshes the picker's grid through LinkUpdateRecord after each save.
//
// Use of a picker: create it, optionally set findWord, show it modally (exec), read Result (and for
// titles Section), delete it.
#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace kw::spread { class fpSpread; }
namespace kw::ui { class SSPanel; }

namespace kw::office {

// A window an editor refreshes after a save.
class CodeLinkTarget {
public:
    virtual ~CodeLinkTarget() = default;
    virtual void LinkUpdateRecord(long code, const QString& name, long section, bool add = true) = 0;
};

class CashCodePicker : public QDialog, public CodeLinkTarget {
    Q_OBJECT
public:
    void setFindWord(const QString& sFindWord) { m_findWord = sFindWord; }
    QString findWord() const { return m_findWord; }
    QString Result() const { return m_result; }
    // True once the first listing ran (the window lists on its first activation).
    bool listed() const { return m_listed; }

    virtual void ActionAdd() = 0;
    virtual void ActionEdit() = 0;
    virtual void ActionDelete() = 0;
    virtual void FillList() = 0;
    // Picks a row (0 or less: the header row).
    virtual void PickRow(long row) = 0;

    kw::spread::fpSpread* spList = nullptr;
    kw::ui::SSPanel* SSPanel1 = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSelect = nullptr;
    QVector<QRadioButton*> optGubun;

protected:
    CashCodePicker(QWidget* parent, const QString& name, const QString& caption, const QStringList& options,
                   int gridWidthPx);
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The option chosen, by index.
    int chosenOption() const;
    // The number in a column of the active row, or -1 without rows.
    long selectedCode(int codeCol) const;
    void finish() { done(QDialog::Accepted); }

    QString m_result;
    QString m_findWord;
    bool m_firstActivate = true;
    bool m_listed = false;
};

class CashCodeEditor : public QDialog {
    Q_OBJECT
public:
    // 1 new, 2 edit; sets the caption of the mode (other values leave it).
    void setMode(int eMode);
    int Mode() const { return m_mode; }
    // Edit mode: loads the code's row (see loadCode).
    void setCCode(long lCCode);
    long CCode() const { return m_code; }
    void setCallForm(CodeLinkTarget* ctlCallForm) { m_callForm = ctlCallForm; }

    // Saves as the save button and F2 do; true when saved.
    bool btnSave_Click();
    // True when a close would drop typing: the section or the name changed from what the editor
    // showed when it opened (or after its last save).
    bool holdsUnsavedEntries() const;
    // 닫기 and Esc: with unsaved typing the clerk is asked first; 아니요 keeps the editor.
    void CloseAsking();

    kw::ui::SSPanel* lblGubun = nullptr;
    kw::ui::SSPanel* lblName = nullptr;
    QComboBox* cmbGubun = nullptr;
    QLineEdit* htField = nullptr;
    QCheckBox* ChkContinueAdd = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    struct Texts {
        QString name, captionNew, captionEdit, sectionCaption, nameCaption, nameRequired, continueText, badCode;
        QStringList sections;
        int sectionBase;   // section of combo index 0
    };
    CashCodeEditor(QWidget* parent, const Texts& texts);
    // Reads one row; false when there is none.
    virtual bool readRow(long code, QString* name, int* section) = 0;
    virtual long insertRow(const QString& name, int section) = 0;
    virtual long updateRow(long code, const QString& name, int section) = 0;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void rememberShownFields();

    Texts m_texts;
    int m_mode = 0;
    long m_code = -1;
    CodeLinkTarget* m_callForm = nullptr;
    bool m_shown = false;
    int m_shownSection = 0;
    QString m_shownName;
};

} // namespace kw::office
