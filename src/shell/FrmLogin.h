#pragma once
// The login window, the last step of the start-up. The id is the loginid of the company record,
// the password the option 로그인암호; three wrong attempts end the program. Its closing either
// opens the main window (after the company record and the start-up notice) or ends the program.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* parent = nullptr);

    // The hint the password box shows while no login password is set.
    static QString hintText();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;                 // Esc: asks whether to end the program
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoLogin();
    bool IsLoginPWD(const QString& text);
    bool CheckLogin(const QString& id, const QString& password);
    void UpgradeLoginRecord(const QString& typed);
    void onUserEdited(const QString& text);
    void onUserChanged();
    void onPassChanged();
    void onSaveClicked();
    void finish();

    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPass = nullptr;
    QCheckBox* chkSavePwd = nullptr;
    QPushButton* btnLogin = nullptr;

    short m_iTryCount = 0;
    bool m_bLoginOK = false;
    bool m_bIDChanged = false;
    bool m_bPWDChanged = false;
    QString m_sUserOnFocus;
    // The password saved on this computer is a token, not the password: while the password box
    // still holds what the load put there, the attempt checks the token.
    QString m_sSavedToken;
    bool m_bPassFromSaved = false;
    bool m_bFinished = false;
};
