#pragma once
// Helpers of the control tests: a shown, active host window, typing texts (Hangul too) and letting
// the queued work (focus moves, messages) run.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline void pump()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs `act` on the modal popup of type T once it is open (the popup's own loop runs it).
template <typename T>
void onModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(dlg);
    });
}

// A window that holds the controls under test in a column, shown and active.
struct Host : QWidget {
    QVBoxLayout* lay;
    Host() : lay(new QVBoxLayout(this)) { resize(360, 300); }
    // Work the controls queued (messages, focus moves) ends with the window.
    ~Host() override
    {
        hide();
        pump();
    }
    template <typename T>
    T* add(T* w)
    {
        lay->addWidget(w);
        return w;
    }
    void open()
    {
        show();
        QApplication::setActiveWindow(this);
        activateWindow();
        pump();
    }
};

// Types each character as a key with that text, as a keyboard (or a committed syllable) would.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z') key = Qt::Key(Qt::Key_A + (u - 'a'));
        else if (u >= 'A' && u <= 'Z') key = Qt::Key(u);
        else if (u >= '0' && u <= '9') key = Qt::Key(u);
        else if (u == '-') key = Qt::Key_Minus;
        else if (u == '.') key = Qt::Key_Period;
        else if (u == ' ') key = Qt::Key_Space;
        else if (u == ':') key = Qt::Key_Colon;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}

inline void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
