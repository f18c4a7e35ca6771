#pragma once
// A clerk in front of the screen while a window shows its boxes as real dialogs (not the test's
// script). Each box that opens is read for a moment (long enough for anything that would come up
// over it to do so), then answered by the rule whose text it starts with (Enter when none), with a
// key or a click that reaches it the way the window system delivers it (a window under a modal
// window gets neither).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include "platform/msg/MsgBox.h"

namespace kwtest {

class Clerk {
public:
    enum How { Enter, Escape, ClickYes, ClickNo, ClickOk, ClickCancel };
    struct Rule {
        QString startsWith;
        How how = Enter;
        std::function<void()> beforeAnswer;   // what happens elsewhere while the box is read
        bool thenCancel = false;              // the clerk clicks a progress box's 취소 right after answering
    };

    explicit Clerk(QList<Rule> rules) : m_rules(std::move(rules))
    {
        // The boxes are real dialogs for this clerk, not the test's script.
        kw::ui::setMsgBoxHandler({});
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { tick(); });
        m_poll.start();
    }
    ~Clerk() { m_poll.stop(); }

    QStringList seen;         // the texts of the boxes, in the order they opened
    QStringList notInFront;   // boxes another modal window lay over when the clerk answered
    QStringList notReached;   // boxes the clerk's answer did not reach (closed by the test to go on)
    QStringList buttons;      // the captions of each box's buttons, joined by "/", in the order seen

    // Where in `seen` the first box starting with the text is (-1: never shown).
    int shownAt(const QString& start) const
    {
        for (int i = 0; i < seen.size(); ++i)
            if (seen[i].startsWith(start)) return i;
        return -1;
    }
    // Waits until the clerk has answered every box that came up and none is showing (the time is
    // only a guard against a hang).
    void waitUntilAnswered(int timeoutMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        do {
            QTest::qWait(20);
        } while ((m_box || anyBox()) && t.elapsed() < timeoutMs);
        QTest::qWait(20);
    }

private:
    static constexpr int kReadMs = 400;

    static QMessageBox* anyBox()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
        return nullptr;
    }

    void tick()
    {
        if (m_box && m_box->isVisible()) {
            if (!m_answered && m_since.elapsed() >= kReadMs) answer();
            else if (m_answered && m_since.elapsed() >= kReadMs) {
                // The answer did not reach the box: noted, and the box is closed so the run ends.
                notReached << m_box->text();
                m_since.restart();
                if (QAbstractButton* b = m_box->defaultButton()) b->click();
            }
            return;
        }
        m_box = anyBox();
        if (!m_box) return;
        m_answered = false;
        m_since.start();
        seen << m_box->text();
        QStringList captions;
        for (QAbstractButton* b : m_box->buttons()) captions << b->text();
        buttons << captions.join(QLatin1Char('/'));
    }

    // A click on a button of a window, as the mouse gives it. Where it lands is worked out before the
    // click: the click may close the window (and what it runs may delete it).
    static void click(QWidget* window, QAbstractButton* button)
    {
        if (!window || !button || !window->windowHandle()) return;
        QWindow* handle = window->windowHandle();
        const QPoint at = button->mapTo(window, button->rect().center());
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The visible progress box whose 취소 the clerk can click (none: null).
    static QProgressDialog* visibleProgress()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) return progress;
        return nullptr;
    }

    // Answers the box in m_box. A key or click hands the events over and lets them run (QTest does),
    // so any window may close or go while it runs: nothing found before it is used after it unless
    // it is still there, and no list of windows taken before it is walked after it.
    void answer()
    {
        const QPointer<QMessageBox> box = m_box;
        const QString text = box->text();
        if (QApplication::activeModalWidget() != box) notInFront << text;
        Rule rule;
        for (const Rule& r : m_rules)
            if (text.startsWith(r.startsWith)) {
                rule = r;
                break;
            }
        if (rule.beforeAnswer) rule.beforeAnswer();
        m_answered = true;
        m_since.restart();
        if (!box || !box->isVisible()) return;
        const auto button = [&box](const char* caption) -> QAbstractButton* {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(caption)) return b;
            return nullptr;
        };
        switch (rule.how) {
        case Enter: QTest::keyClick(box->windowHandle(), Qt::Key_Return); break;
        case Escape: QTest::keyClick(box->windowHandle(), Qt::Key_Escape); break;
        case ClickYes: click(box, button("예")); break;
        case ClickNo: click(box, button("아니요")); break;
        case ClickOk: click(box, button("확인")); break;
        case ClickCancel: click(box, button("취소")); break;
        }
        if (rule.thenCancel) {
            // Looked for after the answer, in the windows there are now.
            const QPointer<QProgressDialog> progress = visibleProgress();
            if (progress) click(progress, progress->findChild<QPushButton*>());
        }
    }

    QList<Rule> m_rules;
    QTimer m_poll;
    QPointer<QMessageBox> m_box;
    bool m_answered = false;
    QElapsedTimer m_since;
};

} // namespace kwtest
