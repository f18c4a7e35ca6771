/*
 * Asks, before the program ends, whether to back the data up and how, and reports the answer
 * through Result(). The constructor builds a header, a row of four buttons and an explanation
 * label; each button's click stores its index and closes the dialog, so any other way of closing
 * leaves the cancel value 3. The dialog filters its own buttons' events to swap the label between
 * the server and the local explanation as the pointer moves. It also handles Enter itself, so the
 * focused button answers, or else the local backup button.
 */
#include "shell/frmMsgBackUp.h"
#include "core/ui/modmain.h"
#include "platform/os/ProgramFolder.h"
#include "shell/ShellText.h"
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using kw::shell::S;

namespace {
QString serverPage()
{
    return QStringLiteral("서버백업: 데이터를 압축하여 보관합니다.\n백업이 끝나면 프로그램을 다시 시작하세요.");
}
QString localPage()
{
    return QStringLiteral("하드백업: 데이터를 이 컴퓨터의 백업 폴더(") + kw::os::programDrive() + QStringLiteral("/백업)에 압축하여 보관합니다.");
}
} // namespace

frmMsgBackUp::frmMsgBackUp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMsgBackUp"));
    setWindowTitle(QStringLiteral("데이터 백업"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("frmMsgBackUp { background: white; }"));
    // Closing with the title-bar button or Escape never reaches a click handler, so the result
    // must already say cancel.
    m_result = 3;

    picHeader = new QLabel(this);
    picHeader->setObjectName(QStringLiteral("picHeader"));
    picHeader->setTextFormat(Qt::RichText);
    picHeader->setText(QStringLiteral("<div style='font-size:20pt; font-weight:bold; color:#1f4e9c'>DATA 백업</div>"
                         "<div>하드백업은 기본적으로 ") + kw::os::programDrive().toHtmlEscaped() +
                       QStringLiteral("/백업 폴더에 저장됩니다.</div>"));
    picHeader->setMinimumHeight(80);
    const char* captions[] = {"서버백업", "하드백업", "종 료", "취 소"};
    for (int i = 0; i < 4; ++i) {
        cmdResult[i] = new QPushButton(S(captions[i]), this);
        cmdResult[i]->setObjectName(QStringLiteral("cmdResult_%1").arg(i));
        cmdResult[i]->setMinimumSize(120, 48);
        cmdResult[i]->setAutoDefault(false);
        cmdResult[i]->installEventFilter(this);
        // The captured index is the button's place in cmdResult, not its column: 종 료 is index 2
        // though it sits last on the row.
        connect(cmdResult[i], &QPushButton::clicked, this, [this, i] {
            m_result = i;
            close();
        });
    }
    // The local backup is the default, matching the focus given in showEvent and the fallback of
    // Enter in keyPressEvent.
    cmdResult[1]->setDefault(true);
    // Tab follows the row on the screen.
    setTabOrder(cmdResult[0], cmdResult[1]);
    setTabOrder(cmdResult[1], cmdResult[3]);
    setTabOrder(cmdResult[3], cmdResult[2]);
    Web1 = new QLabel(this);
    Web1->setObjectName(QStringLiteral("Web1"));
    Web1->setWordWrap(true);
    Web1->setMinimumHeight(80);
    Web1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Web1->setText(serverPage());

    // Left to right: 서버백업, 하드백업, 취 소, 종 료.
    auto* row = new QGridLayout;
    row->addWidget(cmdResult[0], 0, 0);
    row->addWidget(cmdResult[1], 0, 1);
    row->addWidget(cmdResult[3], 0, 2);
    row->addWidget(cmdResult[2], 0, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picHeader);
    layout->addLayout(row);
    layout->addWidget(Web1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    InitFormStyle(this, false);
    // Matches the server text just put on Web1, so pointAt's first move to index 1 does switch the
    // page.
    m_bHdPage = false;
}

void frmMsgBackUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog opens on the default button, so Enter at once starts the local backup.
    cmdResult[1]->setFocus(Qt::OtherFocusReason);
}

void frmMsgBackUp::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus; the default button answers only when none has.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Looking at the focus first lets a clerk who tabbed to 취 소 cancel with Enter instead of
        // starting a backup.
        for (QPushButton* b : cmdResult)
            if (b == focusWidget()) {
                b->click();
                return;
            }
        cmdResult[1]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMsgBackUp::setPicture(const QPixmap& picture)
{
    // A null picture leaves the rich-text header in place; a real one replaces that text, since a
    // label shows either a pixmap or text.
    if (!picture.isNull()) picHeader->setPixmap(picture);
}

void frmMsgBackUp::pointAt(int index)
{
    // The explanation changes only when the pointer passes from one kind of button to the other.
    if (index == 1 && !m_bHdPage) {
        m_bHdPage = true;
        Web1->setText(localPage());
    } else if (index != 1 && m_bHdPage) {
        m_bHdPage = false;
        Web1->setText(serverPage());
    }
}

bool frmMsgBackUp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i)
            if (watched == cmdResult[i]) pointAt(i);
    }
    // The events are only observed, never eaten, so the buttons still hover and click as usual.
    return QDialog::eventFilter(watched, event);
}
