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
        if ((type != QEvent::Show && type != QEvent::Hide) || ev->spontaneous() || !obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow() || !w->isModal()) return false;
        if (type == QEvent::Show) {
            if (!m_openedOver.contains(w))
                connect(w, &QObject::destroyed, this, [this, w] { m_openedOver.remove(w); });
            m_openedOver.insert(w, QApplication::activeWindow());
            return false;
        }
        // Hidden: the window system has been told, and the window has left the modal stack.
        QWidget* next = QApplication::activeModalWidget();
        if (!next) next = openedOver(w);
        if (next && next != w && next->isVisible() && !next->isMinimized() && QApplication::activeWindow() != next)
            next->activateWindow();
        return false;
    }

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
};

} // namespace

void installModalReturn()
{
    static QPointer<ModalReturn> installed;
    auto* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new ModalReturn(app);
    app->installEventFilter(installed);
}

} // namespace kw::ui
