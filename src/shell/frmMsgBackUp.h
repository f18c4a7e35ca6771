#pragma once
// "데이터 백업": the question at the end of the program, whether to back the data up first.
// Result: 0 server backup, 1 local backup, 2 quit without backup, 3 cancel (also when the dialog
// is closed otherwise).
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

class frmMsgBackUp : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBackUp(QWidget* parent = nullptr);

    int Result() const { return m_result; }
    void setPicture(const QPixmap& picture);

    QPushButton* cmdResult[4] = {};
    QLabel* picHeader = nullptr;
    QLabel* Web1 = nullptr;   // what the pointed button does
    bool showingLocalPage() const { return m_bHdPage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pointAt(int index);
    int m_result = 3;
    bool m_bHdPage = false;
};
