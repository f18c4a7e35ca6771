/*
 * Asks for the administrator password and checks the typed text against the stored record given
 * through setCorrectPWD. The caller sets the record, and optionally the try count, before showing
 * the dialog. Success() turns true only when a try matches, and the dialog then closes accepted.
 * Each wrong try shows a message, and the last allowed try closes the dialog rejected.
 */
#include "shell/frmPWDInput.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modMsgBox.h"
#include "shell/modPassword.h"
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


// With no parent given, the active window becomes the parent, so the dialog belongs to whichever
// window asked for the password.
frmPWDInput::frmPWDInput(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("frmPWDInput"));
    setWindowTitle(QStringLiteral("관리자 암호확인"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* note = new QLabel(QStringLiteral("※영문 대,소문자를 구분하지 않습니다."), this);
    auto* caption = new QLabel(QStringLiteral("암호"), this);
    caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption->setAlignment(Qt::AlignCenter);
    caption->setMinimumWidth(60);
    caption->setStyleSheet(QStringLiteral("QLabel { background: rgb(204, 226, 244); padding: 3px; }"));
    txtPWD = new QLineEdit(this);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    QFont pwdFont(QStringLiteral("굴림"));
    pwdFont.setPointSizeF(9.75);
    txtPWD->setFont(pwdFont);
    txtPWD->setMinimumWidth(170);
    caption->setBuddy(txtPWD);
    cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, Enter in the password box runs the check.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("취소(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(txtPWD, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });   // Esc presses it too
    txtPWD->installEventFilter(this);
}

void frmPWDInput::cmdOK_Click()
{
    if (PasswordMatches(m_sCorrectPWD, txtPWD->text(), true)) {
        m_bSuccess = true;
        accept();
        return;
    }
    // Tries count down from m_iConfirmCount. With 3, wrong tries at 3 and 2 leave the dialog open
    // and count down, and the wrong try at 1 ends it, so there are three tries in all. A count of
    // 1 or less ends the dialog on the first wrong try.
    if (m_iConfirmCount > 1) {
        ShowInfo(QStringLiteral("암호가 정확하지 않습니다.") + QStringLiteral("\r\n") + QStringLiteral("다시 입력하세요."));
        --m_iConfirmCount;
        txtPWD->setFocus();
        return;
    }
    ShowInfo(QStringLiteral("암호가 정확하지 않습니다.") + QStringLiteral("\r\n") + QStringLiteral("암호입력횟수를 초과 했습니다."));
    reject();
}

bool frmPWDInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPWD) {
        if (event->type() == QEvent::FocusIn) {
            // The selection is deferred until after the focus event is handled, so the line edit's
            // own focus handling does not undo it.
            QTimer::singleShot(0, txtPWD, [this] { txtPWD->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                // Up and Down are handed to EnterToTab and consumed, so the line edit does nothing
                // more with them.
                EnterToTab(key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
