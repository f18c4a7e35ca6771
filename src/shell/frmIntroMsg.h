#pragma once
// The start-up notice: a picture shown once per start after the login, until it is turned off.
#include <QDialog>

class QCheckBox;
class QPushButton;

class frmIntroMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmIntroMsg(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QCheckBox* Check1 = nullptr;
    QPushButton* btnClose = nullptr;
};
