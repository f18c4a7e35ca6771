#pragma once
// A desktop of its own for the window tests that need a real window manager: which window has the
// keyboard focus after a dialog closes is the window manager's business, and the offscreen platform
// has none. A VirtualDesktop starts Xvfb on a free display (it reports the display it took through
// -displayfd) and openbox on that display, waits until openbox manages the screen, and stops both
// again. The test program then runs Qt on the xcb platform with DISPLAY naming that display (see
// DesktopTestMain.cpp); DesktopScript (widgets/) sends real key presses through the X server, so they
// reach whichever window the window manager gave the focus, as a clerk's keys do.
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace kwtest {

class VirtualDesktop {
public:
    VirtualDesktop() = default;
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;
    ~VirtualDesktop() { stop(); }

    // Starts Xvfb with a screen of `size` ("1600x1000") and openbox; waits at most a minute for
    // each. False (with the reason in `error`) when either can't be started; nothing is left running then.
    bool start(QString* error, const QString& size = QStringLiteral("1600x1000"));
    // Stops openbox and Xvfb (the display's programs end with it). Safe to call twice.
    void stop();
    // ":<n>", the display the server took.
    QString display() const { return m_display; }
    // Holds the window manager of the desktop the tests run on (it acts on nothing the program asks
    // until let go), or lets it go again: a window manager that has not got round to a window yet,
    // as on a busy machine. False when there is none.
    static bool holdWindowManager(bool hold);

private:
    pid_t m_xvfb = -1;
    pid_t m_wm = -1;
    QString m_display;
    QString m_dir;   // openbox's settings and its ready mark
    static VirtualDesktop* s_running;   // the desktop started last and not stopped
};

} // namespace kwtest
