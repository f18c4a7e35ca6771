/*
 * Drives a test's desktop from a script of steps: each builder call appends a Step (a wait,
 * xdotool arguments, or an act), and run() replays them from a 10 ms timer while QTest::qWaitFor
 * spins the event loop. Each tick passes the waits that hold, then either posts one act or starts
 * one xdotool process, and later ticks return until that process ends. A wait that times out or an
 * xdotool run that fails records a message with describeFocus(), and the ticks after it close
 * modal windows one at a time. A window manager hold taken by a step is released at the end, on
 * failure and on destruction. The static helpers ask the X server through xcb about keyboard focus
 * and WM_STATE, falling back on Qt's own view without X, and OffScreenCount counts the X unmap
 * events of one window.
 */
#include "DesktopScript.h"
#include "desktop/VirtualDesktop.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>

namespace kwtest {
namespace {

// xdotool's arguments that move the mouse to the point `where` gives when the step runs.
std::function<QStringList()> mouseTo(std::function<QPoint()> where, bool sync)
{
    // The point is read when the step runs, not when it is built, so a window moved in between is
    // still hit.
    return [where = std::move(where), sync] {
        const QPoint p = where();
        QStringList args{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
        // With sync, (120, 45) gives "mousemove --sync 120 45".
        if (sync) args.insert(1, QStringLiteral("--sync"));
        return args;
    };
}

QString describe(const QWidget* w)
{
    // Class name, then object name and, for a titled top-level window, its quoted title; a QDialog
    // named "ask" titled "Save" gives: QDialog ask "Save".
    if (!w) return QStringLiteral("none");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) text += QLatin1Char(' ') + w->objectName();
    if (w->isWindow() && !w->windowTitle().isEmpty()) text += QStringLiteral(" \"%1\"").arg(w->windowTitle());
    return text;
}

} // namespace

DesktopScript::DesktopScript()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &DesktopScript::tick);
}

DesktopScript::~DesktopScript()
{
    // Released first, so a script destroyed mid-run does not leave the desktop's window manager
    // held.
    releaseWindowManager();
    if (m_xdotool && m_xdotool->state() != QProcess::NotRunning) {
        // A running xdotool is killed and given up to one second to end.
        m_xdotool->kill();
        m_xdotool->waitForFinished(1000);
    }
}

DesktopScript& DesktopScript::waitFor(const QString& what, std::function<bool()> state, int timeoutMs)
{
    // Only `state` and the timeout are set; tick() treats a step with a state as a wait.
    m_steps.push_back({what, std::move(state), {}, {}, timeoutMs});
    return *this;
}

DesktopScript& DesktopScript::keys(const QStringList& names)
{
    m_steps.push_back({names.join(u' '), {}, QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + names, {}, 0});
    return *this;
}

DesktopScript& DesktopScript::keysUnread(const QStringList& names)
{
    const QString what = names.join(u' ');
    return then([this, what, names] {
        // QProcess::execute blocks this event loop until xdotool has typed every key, so the
        // program reads them only afterwards; a nonzero code fails the script.
        const int rc = QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + names);
        if (rc != 0) fail(QStringLiteral("xdotool key %1 failed (is xdotool installed?)").arg(what));
    });
}

DesktopScript& DesktopScript::holdTheWindowManager()
{
    return then([this] {
        if (!VirtualDesktop::holdWindowManager(true)) return fail(QStringLiteral("no window manager to hold"));
        // Set only on success, so releaseWindowManager() never releases a hold this script did not
        // take.
        m_windowManagerHeld = true;
    });
}

DesktopScript& DesktopScript::releaseTheWindowManager()
{
    return then([this] { releaseWindowManager(); });
}

DesktopScript& DesktopScript::type(const QString& text)
{
    m_steps.push_back({text, {}, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text}, {}, 0});
    return *this;
}

DesktopScript& DesktopScript::click(const QString& what, std::function<QPoint()> where)
{
    // tick() puts the move's arguments first, giving one xdotool run of "mousemove --sync x y
    // click 1" as chained commands.
    m_steps.push_back({what, {}, {QStringLiteral("click"), QStringLiteral("1")}, {}, 0, mouseTo(std::move(where), true)});
    return *this;
}

DesktopScript& DesktopScript::pointAt(const QString& what, std::function<QPoint()> where)
{
    // Without --sync, which waits for a move that never comes when the mouse is there already.
    m_steps.push_back({what, {}, {}, {}, 0, mouseTo(std::move(where), false)});
    return *this;
}

DesktopScript& DesktopScript::then(std::function<void()> act)
{
    // An act has no name and no timeout; the tick posts it to the event loop.
    m_steps.push_back({QString(), {}, {}, std::move(act), 0});
    return *this;
}

bool DesktopScript::run(int timeoutMs)
{
    // Resetting the position and flags lets run() replay the steps from the first.
    m_next = 0;
    m_done = false;
    m_stepStarted = false;
    m_failure.clear();
    m_timer->start();
    // Default limit is 8 × 30000 = 240000 ms; an earlier failure keeps its own message instead of
    // "took too long".
    if (!QTest::qWaitFor([this] { return m_done; }, timeoutMs) && m_failure.isEmpty()) fail(QStringLiteral("the script took too long"));
    m_timer->stop();
    return m_failure.isEmpty();
}

void DesktopScript::tick()
{
    // Checked before m_done, since fail() sets both; while an act's modal loop still runs, these
    // ticks come from that loop.
    if (!m_failure.isEmpty()) {
        // Close what is still open over the test, innermost first and one a tick (a closing window
        // may open a box of its own), until the test's own code comes back.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            else modal->close();
        }
        return;
    }
    if (m_done) return;
    // Keys go out one xdotool run after another; the next step waits for the last one to end.
    if (m_xdotool && m_xdotool->state() != QProcess::NotRunning) return;
    // A finished run is read and freed before the next step, so the next tick does not examine it
    // again.
    if (m_xdotool) {
        const bool ok = m_xdotool->exitStatus() == QProcess::NormalExit && m_xdotool->exitCode() == 0;
        // The arguments are taken before deleteLater so the failure message can name them.
        const QString args = m_xdotool->arguments().join(u' ');
        m_xdotool->deleteLater();
        m_xdotool = nullptr;
        if (!ok) return fail(QStringLiteral("xdotool %1 failed (is xdotool installed?)").arg(args));
    }
    // Waits that already hold are passed within one tick; an act or an xdotool run ends the tick.
    while (m_next < m_steps.size()) {
        Step& s = m_steps[m_next];
        if (s.state) {
            // The clock starts when the wait is first checked, not when run() began, so a 30000 ms
            // wait gets 30 s of its own.
            if (!m_stepStarted) {
                m_stepStarted = true;
                m_stepClock.start();
            }
            if (!s.state()) {
                if (m_stepClock.elapsed() > s.timeoutMs) fail(QStringLiteral("waited in vain for %1").arg(s.what));
                return;
            }
            // Cleared so the next wait starts its own clock.
            m_stepStarted = false;
            ++m_next;
            continue;
        }
        // Advanced before the act is posted, so ticks running inside a modal loop the act opens go
        // on to the next step instead of repeating it.
        ++m_next;
        if (s.act) {
            // Apart from this tick: the act may open a modal window, whose loop then runs the next ticks.
            QTimer::singleShot(0, this, s.act);
            return;
        }
        m_xdotool = new QProcess(this);
        // xdotool's output goes to the test's own output.
        m_xdotool->setProcessChannelMode(QProcess::ForwardedChannels);
        // start() does not block; the next ticks return early until the process has ended.
        m_xdotool->start(QStringLiteral("xdotool"), s.xdotoolAtRun ? s.xdotoolAtRun() + s.xdotool : s.xdotool);
        return;
    }
    // Released before m_done so the test's code gets the desktop back unheld.
    releaseWindowManager();
    m_done = true;
}

void DesktopScript::releaseWindowManager()
{
    // The flag is cleared first, so a second call does nothing.
    if (std::exchange(m_windowManagerHeld, false)) VirtualDesktop::holdWindowManager(false);
}

void DesktopScript::fail(const QString& why)
{
    releaseWindowManager();
    // Taken when the failure happens, before the next ticks close any modal window.
    m_failure = why + QStringLiteral("; the desktop showed: ") + describeFocus();
    m_done = true;
}

bool DesktopScript::hasTheKeyboard(const QWidget* window)
{
    return window && QApplication::activeWindow() == window->window() && keyboardFocusOn(window);
}

bool DesktopScript::keyboardFocusOn(const QWidget* window)
{
    if (!window) return false;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return QApplication::activeWindow() == window->window();   // no X server: the active window has it
    const QWindow* handle = window->window()->windowHandle();
    if (!handle) return false;
    // A synchronous round trip to the X server; an error leaves the reply null and counts as no
    // focus.
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool has = reply && reply->focus == xcb_window_t(handle->winId());
    // xcb replies are malloc'd, so free() releases them.
    std::free(reply);
    return has;
}

// The state the window manager gives a window in its WM_STATE property: 0 before it manages it,
// 1 on the screen, 3 minimised.
static uint32_t windowManagerState(const QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    const QWindow* handle = window ? window->window()->windowHandle() : nullptr;
    // Off X or before a native window exists this gives 0, as for a window not yet managed.
    if (!c || !handle) return 0;
    static const char name[] = "WM_STATE";
    // sizeof name - 1 leaves out the terminating null.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom) return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(handle->winId()), atom->atom, atom->atom, 0, 2), nullptr);
    std::free(atom);
    // The value length is in bytes, so 4 is one 32-bit state.
    const uint32_t state = reply && xcb_get_property_value_length(reply) >= 4
                               ? *static_cast<const uint32_t*>(xcb_get_property_value(reply))
                               : 0;
    std::free(reply);
    return state;
}

bool DesktopScript::minimisedOnScreen(const QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without X or a native window, Qt's own minimised flag answers; a null window gives false.
    if (!x11 || !window || !window->window()->windowHandle()) return window && window->isMinimized();
    constexpr uint32_t iconicState = 3;
    return windowManagerState(window) == iconicState;
}

bool DesktopScript::managedOnScreen(const QWidget* window)
{
    constexpr uint32_t normalState = 1;
    // Off X windowManagerState gives 0, so this is false there.
    return windowManagerState(window) == normalState;
}

bool DesktopScript::keysReach(const QWidget* control)
{
    const QWidget* f = QApplication::focusWidget();
    // Any open modal window makes this false, and the focus must be the control or one of its
    // descendants.
    return control && f && hasTheKeyboard(control) && !QApplication::activeModalWidget() && (f == control || control->isAncestorOf(f));
}

bool DesktopScript::boxSays(const QString& text)
{
    auto* box = activeModal<QMessageBox>();
    return box && box->text().contains(text);
}

OffScreenCount::OffScreenCount(const QWidget* window)
{
    // Checking windowHandle() first keeps winId() from creating a native window; otherwise
    // m_window stays 0.
    if (window && window->window()->windowHandle()) m_window = quint32(window->window()->winId());
    qApp->installNativeEventFilter(this);
}

OffScreenCount::~OffScreenCount() { qApp->removeNativeEventFilter(this); }

bool OffScreenCount::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Returns false in every case, so Qt still handles each event.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking 0x7f drops the bit X sets on events sent by SendEvent, so those unmaps count too.
    if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY && reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == m_window)
        ++count;
    return false;
}

QString DesktopScript::describeFocus()
{
    QString text = QStringLiteral("active window %1, focus on %2").arg(describe(QApplication::activeWindow()), describe(QApplication::focusWidget()));
    if (QWidget* modal = QApplication::activeModalWidget()) {
        text += QStringLiteral(", modal window %1").arg(describe(modal));
        // For a message box the message text is added.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text += QStringLiteral(" saying \"%1\"").arg(box->text());
    }
    return text;
}

} // namespace kwtest
