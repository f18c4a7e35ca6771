#pragma once
// Mails the pay statements of the records ticked in the pay record list, one plain-text mail per
// employee, through the mail server of the mail settings, and marks every record whose mail went out.
#include "online/PayStatementMailer.h"
#include <QDialog>

class QLabel;
class QPushButton;

class frmEmailLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmEmailLogin(QWidget* parent = nullptr);

    // Items "paylist.code,staff.code" joined by ";".
    void setPay_Code(const QString& text);
    // True as soon as one mail of this window went out.
    bool mailOK() const { return m_mailer.m_bMailOK; }
    void btnSend_Click();
    kw::online::PayStatementMailer& mailer() { return m_mailer; }

private:
    void btnSetting_Click();
    // The number of records and the mail server the settings choose.
    void showInfo();

    QLabel* lblInfo = nullptr;
    QLabel* SSPanel = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnSetting = nullptr;
    QPushButton* btnCancle = nullptr;
    kw::online::PayStatementMailer m_mailer;
};
