#pragma once
// The program as it starts: every subsystem's install() (as the program's start-up calls them), a
// fresh program folder with both databases open, outside programs recorded instead of started, and
// helpers to find the windows that a menu item opened.
#include "ShellFixture.h"
#include "app/InstallAll.h"
#include "shell/frmMain.h"
#include "WidgetTestUtil.h"
#include <QAction>
#include <QTimer>

namespace kwe2e {

// The program's own list of installs, in the start-up's order.
using kw::app::installAll;

// A widget's class name without its namespace.
inline QString shortClassName(const QObject* o)
{
    const QString name = QString::fromLatin1(o->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The visible window (or MDI child) of that class, null when none is showing.
inline QWidget* visibleWindow(const QString& className)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && shortClassName(w) == className && (w->isWindow() || w->inherits("QMdiSubWindow") ||
                                                                 (w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow"))))
            return w;
    return nullptr;
}

// Watches for modal windows while a call runs: each one showing is recorded by its class name and
// handed to `act` (which must close it; the default closes it as the window's close box does).
class ModalWatcher {
public:
    using Act = std::function<void(QWidget*)>;
    explicit ModalWatcher(Act act = {}) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == m_last) return;
            m_last = w;
            m_seen << shortClassName(w);
            if (m_act) m_act(w);
            else w->close();
        });
        m_timer.start();
    }
    const QStringList& seen() const { return m_seen; }

private:
    Act m_act;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QStringList m_seen;
};

} // namespace kwe2e
