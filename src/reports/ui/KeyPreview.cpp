#include "reports/ui/KeyPreview.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kw::reports {

KeyPreview::KeyPreview(QWidget* form, Handler handler) : QObject(form), m_form(form), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != m_form && !m_form->isAncestorOf(w))) return false;
    // A key a control leaves passes on to its parents and arrives here again; the handler answers
    // the same each time, so a key is used once.
    auto* ke = static_cast<QKeyEvent*>(event);
    return m_handler(ke->key(), ke->modifiers());
}

} // namespace kw::reports
