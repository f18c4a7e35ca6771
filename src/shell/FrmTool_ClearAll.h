#pragma once
// "작업전표 삭제": deletes every pay record and every allowance and deduction line in one
// transaction, guarded by the administrator password. Staff, accounts and options stay.
#include <QDialog>

class HCText;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kw::db {
class Connection;
}

namespace kw::shell {
// Deletes all rows of gejunglist and then of paylist in one transaction; throws DbException (and
// leaves both tables as they were) when either delete fails.
void ClearAllPayData(kw::db::Connection& cn);
} // namespace kw::shell

class FrmTool_ClearAll : public QDialog {
    Q_OBJECT
public:
    explicit FrmTool_ClearAll(QWidget* parent = nullptr);

    void btnDelete_Click();

    QPlainTextEdit* txtLog = nullptr;
    HCText* htPwd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    int wrongPasswords() const { return m_iWrong; }

private:
    int m_iWrong = 0;
};
