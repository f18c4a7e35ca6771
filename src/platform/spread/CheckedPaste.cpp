#include "platform/spread/CheckedPaste.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace kw::spread {

CheckedPaste::CheckedPaste(QLineEdit* edit, Takes takes) : QObject(edit), m_edit(edit), m_takes(std::move(takes))
{
    edit->installEventFilter(this);
}

bool CheckedPaste::takes(QClipboard::Mode mode) const
{
    const QString text = QApplication::clipboard()->text(mode);
    return text.isEmpty() || m_takes(text);
}

bool CheckedPaste::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_edit) return false;
    if (e->type() == QEvent::ContextMenu && m_edit->contextMenuPolicy() == Qt::DefaultContextMenu) {
        // The line edit's own menu, with its Paste asking first.
        QMenu* menu = m_edit->createStandardContextMenu();
        // Its Paste: named so by newer Qt, else known by the shortcut it shows.
        const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* paste : menu->actions()) {
            if (paste->objectName() != QLatin1String("edit-paste") && !paste->text().endsWith(pasteKey)) continue;
            QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
            QLineEdit* edit = m_edit;
            connect(paste, &QAction::triggered, edit, [this, edit] {
                if (takes(QClipboard::Clipboard)) edit->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton &&
        QApplication::clipboard()->supportsSelection() && !m_edit->isReadOnly()) {
        // The line edit drops its selection and pastes the X selection at the caret.
        m_edit->deselect();
        if (!takes(QClipboard::Selection)) return true;
    }
    return false;
}

} // namespace kw::spread
