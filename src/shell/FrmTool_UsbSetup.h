#pragma once
// "DB경로 설정": where a stand-alone PC keeps its data: the default folder <program folder>/DBS or a
// folder the clerk names. The choice takes effect at the next start.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmTool_UsbSetup : public QDialog {
    Q_OBJECT
public:
    explicit FrmTool_UsbSetup(QWidget* parent = nullptr);
    void btnSave_Click();

    QRadioButton* optCSType[2] = {};
    QLineEdit* txtInput = nullptr;
    QPushButton* btnPath = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void applyChoice(int index);
};
