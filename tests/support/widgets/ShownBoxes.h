// Real message boxes read as the clerk sees them: where each box stands against the screen's free area,
// the format its text is drawn in, the text it shows, and which of its buttons are off the screen.
#pragma once
#include "platform/msg/MsgBox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace kwtest {

struct SeenBox {
    QRect frame, screen;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QStringList buttonsOffScreen;
};

// Runs `show` with the real dialogs; every box it opens is read, then answered by clicking its button
// captioned `answer` (its first button when `answer` is empty).
inline QList<SeenBox> whileShown(const std::function<void()>& show, const QString& answer = {})
{
    kw::ui::setMsgBoxHandler({});
    QList<SeenBox> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        SeenBox s;
        s.frame = box->frameGeometry();
        s.screen = box->screen()->availableGeometry();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            s.format = label->textFormat();
            // What the clerk reads: the zero-width breaks a run wider than the screen gets show nothing.
            s.text = label->text().remove(QChar(0x200B));
        }
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            if (!b->isVisible() || !s.screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) s.buttonsOffScreen << b->text();
            if (!chosen && (answer.isEmpty() || b->text() == answer)) chosen = b;
        }
        seen << s;
        if (chosen) chosen->click();
        else box->done(QMessageBox::Cancel);
    });
    poll.start();
    show();
    poll.stop();
    return seen;
}

} // namespace kwtest
