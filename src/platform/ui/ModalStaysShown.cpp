#include "platform/ui/ModalStaysShown.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#ifdef KW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace kw::ui {
namespace {

// Maps a window the window manager took off the screen back onto it: the window manager takes a map
// request of a minimised window as the request to restore it. Qt's own record of the window's state
// may still say it is on screen (the window manager reports a minimise in several steps), so the
// request goes to the window system itself where there is one.
void restoreOnScreen(QWidget* w)
{
#ifdef KW_HAVE_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr; c && w->windowHandle()) {
        xcb_map_window(c, xcb_window_t(w->windowHandle()->winId()));
        xcb_flush(c);
    }
#endif
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

class ModalStaysShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        const QEvent::Type type = ev->type();
        if ((type != QEvent::WindowStateChange && type != QEvent::Show && type != QEvent::Hide) || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow()) return false;
        // The windows the window system took off the screen (a hide the program did not ask for).
        if (type == QEvent::Hide && ev->spontaneous()) {
            if (!m_offScreen.contains(w)) connect(w, &QObject::destroyed, this, [this, w] { m_offScreen.remove(w); });
            m_offScreen.insert(w);
        } else if (type != QEvent::WindowStateChange) {
            m_offScreen.remove(w);
        }
        // A modal window minimised: its state says so, or the window system took it off the screen.
        const bool minimised = type == QEvent::WindowStateChange ? w->isMinimized() : type == QEvent::Hide && ev->spontaneous();
        if (!minimised || !w->isModal() || !w->isVisible()) return false;
        // Looked at once the window system has reported the whole minimise: the program minimised as a
        // whole (its main window's button takes the modal window along) stays so.
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(w)] {
            if (w && w->isVisible() && w->isModal() && othersOnScreen(w)) restoreOnScreen(w);
        });
        return false;
    }

private:
    // Another of the program's windows is on screen.
    bool othersOnScreen(const QWidget* modal) const
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType t = w->windowType();
            if (w != modal && w->isVisible() && (t == Qt::Window || t == Qt::Dialog) && !w->isMinimized() &&
                !m_offScreen.contains(w))
                return true;
        }
        return false;
    }

    QSet<const QWidget*> m_offScreen;
};

QPointer<ModalStaysShown> installed;

} // namespace

void installModalStaysShown()
{
    auto* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new ModalStaysShown(app);
    app->installEventFilter(installed);
}

} // namespace kw::ui
