#pragma once
// "환경설정": the company record, the login and administrator passwords, the pay options and the
// mail settings on four pages. Each page marks itself when one of its controls changes; 적용 saves
// the marked pages in page order. The password page opens only after the administrator password.
// Password boxes start empty and show a mask; a blank pair leaves the stored password unchanged,
// and a removal box takes the stored password away.
#include <QDialog>
#include <functional>

class HCCombo;
class HCText;
class QCheckBox;
class QLabel;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What raising 금액소수점수 to `decimals` would do to the data a part of the program keeps, in the
// clerk's words ("" when nothing): the options window asks before it stores more decimals than are in
// force while a check has words for it. Registered by the part's name; registering again replaces
// the check, an empty function takes it away.
using AmountDecimalsCheck = std::function<QString(int decimals)>;
void SetAmountDecimalsCheck(const QString& name, AmountDecimalsCheck check);

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);

    // The apply button's work; false when it stopped before saving everything that was marked.
    bool Apply();
    // The change mark of a page ("Y" or "").
    QString pageMark(int page) const;

    QTabWidget* stOptions = nullptr;
    QFrame* fraPage[4] = {};
    HCText* htUser[10] = {};
    QPushButton* btnCharge = nullptr;
    HCText* htPwd[4] = {};
    QCheckBox* chkPwdRemove[2] = {};   // remove the login / the administrator password
    HCText* htField[2] = {};
    HCCombo* hcmbPayDate = nullptr;
    QRadioButton* optUnit[4] = {};
    QCheckBox* chkGoAuto = nullptr;
    QCheckBox* chkGugminStdChange = nullptr;
    QCheckBox* chkSoduk = nullptr;
    QComboBox* cmbDecNum = nullptr;
    QRadioButton* optMailType[2] = {};
    QGroupBox* fraServer = nullptr;
    QLineEdit* txtSetup[5] = {};
    QCheckBox* chkMailPwdRemove = nullptr;   // remove the stored mail password
    QCheckBox* chkSSL = nullptr;
    QLabel* lblSecretStore = nullptr;   // shown when no secret store answers: where the password is kept
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    bool m_bPWDUnlocked = false;
    short m_iPayUnit = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPages();
    void LoadOptionForm();
    void LoadCompanyInfo();
    bool SaveCompanyInfo();
    bool savePasswords();
    bool savePayOptions();
    bool saveMail();
    void mark(int page);
    void pageChanged(int index);
    void formatBizNo();
    void zipEnter(short& key);
    bool m_loading = true;
    int m_lastPage = 0;
    bool m_shown = false;   // the window was shown once (the keys were placed)
};
