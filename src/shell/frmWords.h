#pragma once
// The notice text of the company record (local_user.words), which the statements print.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmWords : public QDialog {
    Q_OBJECT
public:
    explicit frmWords(QWidget* parent = nullptr);

    // Longest notice in code-page bytes (a Hangul syllable and a line break take two).
    static constexpr int kMaxBytes = 111;

protected:
    void showEvent(QShowEvent* event) override;   // centred on the screen

private:
    void LoadWords();
    void btnRecAdd_Click();
    void limitText();

    QPlainTextEdit* txtWords = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnClose = nullptr;
    QString m_sLastText;
    bool m_bLimiting = false;
};
