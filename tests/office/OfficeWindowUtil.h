#pragma once
// Helpers of the office window tests: keys and typed text to whatever has the focus, letting queued
// work run, and acting on a modal window once it is open and ready.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

inline void pump(int rounds = 4)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

inline QWidget* focused(QWidget* fallback = nullptr)
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : fallback;
}

inline void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, QWidget* fallback = nullptr)
{
    QTest::keyClick(focused(fallback), k, m);
    pump();
}

// Types each character as a key with that text (Hangul too), to the focused widget.
inline void typeText(const QString& text, QWidget* fallback = nullptr)
{
    for (QChar c : text) {
        QWidget* w = focused(fallback);
        Qt::Key key = Qt::Key_unknown;
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') key = Qt::Key(u);
        else if (u >= 'a' && u <= 'z') key = Qt::Key(Qt::Key_A + (u - 'a'));
        else if (u == '-') key = Qt::Key_Minus;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        pump();
    }
}

// Runs `act` on the modal window of type T once `ready` holds for it (polled every few ms; thirty
// seconds only guard against a hang); the modal window's own loop runs it.
template <typename T>
void onModal(std::function<bool(T*)> ready, std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dlg && ready(dlg)) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            act(dlg);
            return;
        }
        if (clock->elapsed() > 30000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal window came up";
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        }
    });
    timer->start(5);
}
