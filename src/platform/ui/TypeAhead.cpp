#include "platform/ui/TypeAhead.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>

#ifdef KW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define KW_TYPE_AHEAD_X 1
#endif

namespace kw::ui {

#ifdef KW_TYPE_AHEAD_X
namespace {

// How long keys wait for a window the window manager doesn't hand the focus to, and how long keys
// given back may take to come round.
constexpr int kFocusWaitMs = 3000;
constexpr int kReturnWaitMs = 1000;

// The X key events typed from the moment a window that takes the focus shows until it has the focus
// are kept back; once it has the focus they are sent again to the application's own window, where
// they arrive for the window that has the focus now, in the order they were typed. Keys typed while
// the held ones are on their way are sent after them, so none overtakes another.
class TypeAhead : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TypeAhead(xcb_connection_t* connection) : QObject(qApp), m_connection(connection)
    {
        m_focusWait.setSingleShot(true);
        m_focusWait.setInterval(kFocusWaitMs);
        connect(&m_focusWait, &QTimer::timeout, this, [this] { giveBack(); });
        m_returnWait.setSingleShot(true);
        m_returnWait.setInterval(kReturnWaitMs);
        connect(&m_returnWait, &QTimer::timeout, this, [this] { m_onTheWay = 0; });
        // The focus has come to a window that was not on the screen when the hold began: the window,
        // or a window it opened in turn. The windows that were there (the main window the focus goes
        // back to as the menu that opened the window closes) don't end the hold.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (w && m_opening && !m_before.contains(w)) giveBack();
        });
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~TypeAhead() override { qApp->removeNativeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (takesFocus(w) && !w->isActiveWindow()) {
                if (!m_opening) {
                    m_before.clear();
                    for (QWindow* shown : QGuiApplication::topLevelWindows())
                        if (shown->isVisible() && shown != w->windowHandle()) m_before.insert(shown);
                }
                m_opening = w;
                m_focusWait.start();
            }
        } else if (e->type() == QEvent::Hide && watched == m_opening) {
            giveBack();   // closed before it had the focus
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        if (!m_opening && m_onTheWay == 0) return false;
        if (event->response_type & 0x80) {
            // One of the keys given back: it goes on to the window that has the focus.
            if (m_onTheWay > 0 && --m_onTheWay == 0) m_returnWait.stop();
            return false;
        }
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (type == XCB_KEY_RELEASE && !m_pressed.contains(key->detail))
            return false;   // the release of a key pressed before the hold (the key that opened the window)
        if (type == XCB_KEY_PRESS) m_pressed.insert(key->detail);
        m_held.emplace_back(reinterpret_cast<const char*>(key), int(sizeof(xcb_key_press_event_t)));
        if (!m_opening) send();   // keys given back are still on their way: this one follows them
        return true;
    }

private:
    // A window of the application's own that the window manager hands the focus to when it shows.
    static bool takesFocus(const QWidget* w)
    {
        if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating)) return false;
        const Qt::WindowFlags flags = w->windowFlags();
        if (flags & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)) return false;
        const Qt::WindowType type = w->windowType();
        return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
    }
    // The keys held go to the application: to the window that has the focus now.
    void giveBack()
    {
        const QPointer<QWidget> opening = m_opening;
        m_opening = nullptr;
        m_before.clear();
        m_focusWait.stop();
        m_pressed.clear();
        send(opening ? opening->windowHandle() : nullptr);
    }
    // `fallback`: the window that was opening, for keys given back while no window has the focus.
    void send(QWindow* fallback = nullptr)
    {
        if (m_held.empty()) return;
        QWindow* target = QGuiApplication::focusWindow();
        if (!target && fallback && fallback->isVisible() && fallback->handle()) target = fallback;
        if (!target)
            for (QWindow* w : QGuiApplication::topLevelWindows())
                if (w->isVisible() && w->handle() && (w->type() == Qt::Window || w->type() == Qt::Dialog)) target = w;
        if (!target) {
            m_held.clear();
            return;
        }
        const xcb_window_t window = xcb_window_t(target->winId());
        for (QByteArray& bytes : m_held) {
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(bytes.data());
            key->event = window;
            key->child = XCB_NONE;
            key->same_screen = 1;
            xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                           bytes.constData());
            ++m_onTheWay;
        }
        m_held.clear();
        xcb_flush(m_connection);
        m_returnWait.start();
    }

    xcb_connection_t* m_connection;
    QPointer<QWidget> m_opening;     // the window shown that has not had the focus yet
    QSet<QWindow*> m_before;         // the windows on the screen when the hold began (compared only)
    std::deque<QByteArray> m_held;   // the key events kept back, in the order typed
    QSet<uint8_t> m_pressed;         // the keys whose press is held: their release waits with them
    int m_onTheWay = 0;              // keys given back that have not come round yet
    QTimer m_focusWait, m_returnWait;
};

} // namespace
#endif

void installTypeAhead()
{
#ifdef KW_TYPE_AHEAD_X
    static bool installed = false;
    if (installed || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    installed = true;
    new TypeAhead(x11->connection());
#endif
}

} // namespace kw::ui
