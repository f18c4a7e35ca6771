#include "platform/ui/ModalReturn.h"
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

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
        QWidget* next = QApplication::activeModalWidget();
        if (!next) next = openedOver(w);
        if (next && next != w && next->isVisible() && !next->isMinimized()) next->activateWindow();
        return false;
    }

    void broughtForward(QWidget* window) { m_forward = window; }

private:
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
