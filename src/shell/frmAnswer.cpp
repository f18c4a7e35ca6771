/*
 * Builds the fixed-size help text dialog: a read-only, unwrapped 640 x 420 text box above a close
 * button pushed to the right. The SetFixedSize constraint makes the dialog take the layout's size,
 * so it cannot be resized. The caller fills txtAnswer after construction.
 */
#include "shell/frmAnswer.h"
#include "core/ui/modmain.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>


frmAnswer::frmAnswer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnswer"));
    setWindowTitle(QStringLiteral("도움말"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    txtAnswer = new QPlainTextEdit(this);
    txtAnswer->setObjectName(QStringLiteral("txtAnswer"));
    txtAnswer->setReadOnly(true);
    txtAnswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAnswer->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtAnswer->setFont(QFont(QStringLiteral("굴림체"), 10));
    txtAnswer->setFixedSize(640, 420);

    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With autoDefault off, the button never becomes the default button that Enter presses.
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });

    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnswer, 1);
    layout->addLayout(strip);
    // The box has a fixed size, so this constraint fixes the whole dialog at the box plus the
    // button row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InitFormStyle(this, true);
    txtAnswer->clear();
}
