#pragma once
// The administrator password dialog: up to three tries, letter case ignored.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class frmPWDInput : public QDialog {
    Q_OBJECT
public:
    explicit frmPWDInput(QWidget* parent = nullptr);

    void setConfirmCount(short count) { m_iConfirmCount = count; }
    // The stored password record of the administrator password.
    void setCorrectPWD(const QString& record) { m_sCorrectPWD = record; }
    bool Success() const { return m_bSuccess; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();

    QLineEdit* txtPWD = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    short m_iConfirmCount = 3;
    QString m_sCorrectPWD;
    bool m_bSuccess = false;
};
