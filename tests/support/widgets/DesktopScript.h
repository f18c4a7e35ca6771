#pragma once
// A clerk at the keyboard of the test's desktop (see desktop/VirtualDesktop.h): real key presses sent
// through the X server by xdotool, so they land wherever the window manager put the focus, and
// waits for the windows to get there. The steps run one after another from a timer of the event
// loop, so they go on while a modal window runs its own loop under the test.
//
//     kwtest::DesktopScript clerk;
//     clerk.waitFor("the cash book active", [&] { ... })
//          .type("사무용품").keys({"Return"})
//          .waitFor("the question", [&] { ... });
//     ASSERT_TRUE(clerk.run()) << clerk.failure();
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QProcess;
class QTimer;

namespace kwtest {

class DesktopScript : public QObject {
public:
    static constexpr int kHangGuardMs = 30000;

    DesktopScript();
    ~DesktopScript() override;

    // Waits until `state` holds; the script fails when it doesn't within `timeoutMs`. The wait ends
    // as soon as the state holds: the default is only a guard against a hang, long enough for the
    // slowest machine (a loaded one takes seconds to frame and focus a window).
    DesktopScript& waitFor(const QString& what, std::function<bool()> state, int timeoutMs = kHangGuardMs);
    // Real key presses (xdotool key names: "Return", "F2", "alt+c"), one after another.
    DesktopScript& keys(const QStringList& names);
    // Real key presses typed while the program reads none, as on a busy machine: the step blocks the
    // event loop until xdotool has typed them all, so the program reads them in one go afterwards.
    DesktopScript& keysUnread(const QStringList& names);
    // From here the window manager of the desktop (see VirtualDesktop) is held: it frames, maps and
    // activates no window until releaseTheWindowManager() (or the end of the script), as a busy
    // window manager that has not yet got round to what the program asked of it.
    DesktopScript& holdTheWindowManager();
    DesktopScript& releaseTheWindowManager();
    // Real typing, character by character.
    DesktopScript& type(const QString& text);
    // A real click of the left mouse button on the point of the screen `where` gives when the step
    // runs (global coordinates: the window may have moved since the script was written).
    DesktopScript& click(const QString& what, std::function<QPoint()> where);
    // The mouse moved, without a click, to the point of the screen `where` gives when the step runs.
    DesktopScript& pointAt(const QString& what, std::function<QPoint()> where);
    // Runs `act` in the event loop at this point of the script.
    DesktopScript& then(std::function<void()> act);

    // Runs the steps; true when every step ran. When a wait times out the script stops, closes the
    // modal windows still open (so the test can go on) and failure() tells which wait and what the
    // desktop showed then.
    bool run(int timeoutMs = 8 * kHangGuardMs);
    QString failure() const { return m_failure; }

    // What the application shows now: the active window, the focused control, the modal window.
    static QString describeFocus();
    // The window `window` has the keyboard: it is the active window, and the window manager has
    // handed it the X server's keyboard focus. Qt may make a window active before that (the window
    // over it has closed), and keys typed in between go elsewhere.
    static bool hasTheKeyboard(const QWidget* window);
    // The window manager has handed `window` the X server's keyboard focus, whatever the program has
    // made of it yet (the keys typed now are addressed to that window).
    static bool keyboardFocusOn(const QWidget* window);
    // The window manager shows `window` minimised (its WM_STATE is iconic). Qt counts a window
    // minimised as soon as it asks for it; the window manager may still be on its way there.
    static bool minimisedOnScreen(const QWidget* window);
    // The window manager has taken the window in and shows it (a request about a window it has not
    // taken in yet, a minimise say, is lost: the program can give a window the keyboard before that).
    static bool managedOnScreen(const QWidget* window);
    // The modal window of type W when it is on screen and has the keyboard, else null.
    template <class W>
    static W* activeModal()
    {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        return w && w->isVisible() && hasTheKeyboard(w) ? w : nullptr;
    }
    // Keys typed now reach `control`: its window has the keyboard, no modal window is open, and the
    // keyboard focus is on the control or inside it.
    static bool keysReach(const QWidget* control);
    // A message box on screen and active whose text holds `text`.
    static bool boxSays(const QString& text);

private:
    struct Step {
        QString what;
        std::function<bool()> state;   // a wait
        QStringList xdotool;           // keys or typing
        std::function<void()> act;
        int timeoutMs = 0;
        std::function<QStringList()> xdotoolAtRun;   // the mouse's move, placed when it runs (before xdotool)
    };
    void tick();
    void fail(const QString& why);
    void releaseWindowManager();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_done = false;
    bool m_stepStarted = false;
    QElapsedTimer m_stepClock;
    QProcess* m_xdotool = nullptr;
    bool m_windowManagerHeld = false;   // by holdTheWindowManager()
    QTimer* m_timer = nullptr;
    QString m_failure;
};

// Counts the windows of type W that show while it lives.
template <class W>
class ShownCount : public QObject {
public:
    ShownCount() { qApp->installEventFilter(this); }
    ~ShownCount() override { qApp->removeEventFilter(this); }
    int shown = 0;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<W*>(watched)) ++shown;
        return false;
    }
};

// Counts the times the window system takes `window` off the screen (minimised, or hidden with it) while
// it lives: the unmaps of the window that the X server reports. Qt reports no hide of a window mapped
// again at once (a modal window that comes straight back), so its events can't tell. The test asks
// the program to hide no such window meanwhile.
class OffScreenCount : public QAbstractNativeEventFilter {
public:
    explicit OffScreenCount(const QWidget* window);
    ~OffScreenCount() override;
    int count = 0;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    quint32 m_window = 0;   // the window's X id
};

} // namespace kwtest
