#pragma once
// The read-only help-text window "도움말": the caller creates it, sets the text of txtAnswer and
// shows it modally; nothing comes back.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmAnswer : public QDialog {
    Q_OBJECT
public:
    explicit frmAnswer(QWidget* parent = nullptr);

    QPlainTextEdit* txtAnswer = nullptr;
    QPushButton* btnClose = nullptr;
};
