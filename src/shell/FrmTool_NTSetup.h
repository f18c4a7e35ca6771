#pragma once
// "네트워크 설정": this PC as the server (data in its own DBS folder, the program folder shared) or
// as a client (the server's shared program folder mapped to a drive letter, data in <drive>/DBS).
// The share search browses the Windows network (and the network file systems mounted here) for the
// server's share.
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmTool_NTSetup : public QDialog {
    Q_OBJECT
public:
    explicit FrmTool_NTSetup(QWidget* parent = nullptr);

    // "\\server\share" of the one share named shareName, or "" after a message.
    QString FindServerShare(const QString& shareName);
    void btnSave_Click();
    void btnAutoNTDrv_Click();

    QRadioButton* optCSType[2] = {};
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QCheckBox* chkAdven = nullptr;
    QLabel* lblStatus = nullptr;
    QFrame* FraSvrSetup = nullptr;
    QCheckBox* chkAutoFindSvr = nullptr;
    QLineEdit* txtInput[2] = {};
    QPushButton* btnPath = nullptr;
    QPushButton* btnAutoNTDrv = nullptr;

private:
    void applyChoice();
    bool m_loading = true;
};
