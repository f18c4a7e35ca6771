#include "platform/ui/ModalReturn.h"
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QSet>
#include <QWidget>
#include <QWindow>

#ifdef KW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace kw::ui {
namespace {

class ModalReturn : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        const QEvent::Type type = ev->type();
        if (type == QEvent::WindowActivate && obj == m_forward) m_forward = nullptr;   // granted
        if ((type != QEvent::Show && type != QEvent::Hide) || ev->spontaneous() || !obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow() || !w->isModal()) return false;
        if (type == QEvent::Show) {
            if (!m_openedOver.contains(w))
                connect(w, &QObject::destroyed, this, [this, w] { m_openedOver.remove(w); });
            m_shown.removeAll(w);
            m_shown.append(w);
            watchClosing(w);
            // A window brought forward for it counts before the window system has made it active.
            QWidget* over = m_forward && m_forward->isVisible() && m_forward != w ? m_forward.data() : QApplication::activeWindow();
            m_forward = nullptr;
            m_openedOver.insert(w, over);
            return false;
        }
        // Hidden: the window system has been told, and the window has left the modal stack. The next
        // window is asked for even when it is still the active one: a window closed before the window
        // system made it active (a key came first on a busy machine) still gets the activation queued
        // as it showed, which would leave the program's keyboard with the closed window (or, once it
        // is deleted, with no window at all). The request for the next window comes round after it.
        if (QWidget* next = nextWindow(w)) next->activateWindow();
        return false;
    }

    void broughtForward(QWidget* window) { m_forward = window; }

private:
    // The window that gets the keyboard when the modal window `w` closes: the modal window still open
    // beneath it (the last one shown), or else the window it was opened over.
    QWidget* nextWindow(QWidget* w)
    {
        m_shown.removeAll(nullptr);
        QWidget* next = nullptr;
        for (qsizetype i = m_shown.size() - 1; i >= 0 && !next; --i)
            if (m_shown[i] != w && m_shown[i]->isVisible() && m_shown[i]->isModal()) next = m_shown[i];
        if (!next) next = openedOver(w);
        return next && next != w && next->isVisible() && !next->isMinimized() ? next : nullptr;
    }
    // On the X desktop the keyboard focus passes from the modal window `w` to the next window before
    // the window system is told to take `w` off the screen. Asked for after, as the activation is,
    // the focus first falls where `w`'s focus reverts to: for a window the program focused itself
    // (a picker given the keyboard back by a box that closed, and then closing in turn) that is the
    // window manager's frame round it, and the keys typed until the window manager has activated the
    // next window are lost there. Passed on first, every key typed after the key that closed `w`
    // reaches a window of the program. Only from a window that has the focus, to one on the screen.
    void watchClosing(QWidget* w)
    {
        QWindow* handle = w->windowHandle();
        if (!handle || m_watched.contains(handle)) return;
        m_watched.insert(handle);
        connect(handle, &QObject::destroyed, this, [this, handle] { m_watched.remove(handle); });
        // visibleChanged(false) comes before the window system is told.
        connect(handle, &QWindow::visibleChanged, this, [this, w](bool visible) {
            if (!visible && w->testAttribute(Qt::WA_WState_Visible)) passKeyboardOn(w);
        });
    }
    void passKeyboardOn(QWidget* w)
    {
#ifdef KW_HAVE_XCB
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        QWidget* next = c ? nextWindow(w) : nullptr;
        if (!next || !next->windowHandle() || !next->windowHandle()->handle()) return;
        const auto from = xcb_window_t(w->windowHandle()->winId());
        const auto to = xcb_window_t(next->windowHandle()->winId());
        xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool has = focus && focus->focus == from;
        std::free(focus);
        if (!has) return;
        // Only a window on the screen can take the focus (the X server refuses it otherwise).
        xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, to), nullptr);
        const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attrs);
        if (!viewable) return;
        // Not flushed here: it goes out together with the request that takes `w` off the screen.
        xcb_discard_reply(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME).sequence);
#else
        Q_UNUSED(w);
#endif
    }
    // The window `w` was opened over that is still on screen: the active window when `w` opened,
    // else its owner's window; a window that closed meanwhile passes on to where it was opened.
    QWidget* openedOver(QWidget* w) const
    {
        for (int depth = 0; w && depth < 32; ++depth) {
            QWidget* over = m_openedOver.value(w);
            if (!over || over == w) over = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            if (over && over->isVisible()) return over;
            w = over;
        }
        return nullptr;
    }

    QHash<const QWidget*, QPointer<QWidget>> m_openedOver;
    QPointer<QWidget> m_forward;   // brought forward, its activation not yet granted
    QList<QPointer<QWidget>> m_shown;   // the modal windows, in the order they last showed
    QSet<const QWindow*> m_watched;     // the windows of modal windows whose closing is watched
};

QPointer<ModalReturn> installed;

} // namespace

void installModalReturn()
{
    auto* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new ModalReturn(app);
    app->installEventFilter(installed);
}

} // namespace kw::ui

namespace kw::ui {

void bringForward(QWidget* window)
{
    if (!window) return;
    window = window->window();
    if (window->isMinimized()) window->showNormal();
    window->raise();
    if (installed && QApplication::activeWindow() != window) installed->broughtForward(window);
    window->activateWindow();
}

} // namespace kw::ui
