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

bool CheckedPaste::paste(QClipboard::Mode mode) const
{
    const QString text = QApplication::clipboard()->text(mode);
    if (text.isEmpty()) return false;
    const QString taken = m_takes(text);
    if (taken == text) return false;
    if (!taken.isNull()) m_edit->insert(taken);
    return true;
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
                if (!this->paste(QClipboard::Clipboard)) edit->paste();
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
        return paste(QClipboard::Selection);
    }
    return false;
}

QString PastedNumberText(const QString& text, int decimals)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Format) continue;   // LRM, RLM, embeddings, isolates, BOM
        if (u >= 0xFF10 && u <= 0xFF19) t += QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0C) t += QLatin1Char(',');
        else if (u == 0xFF0E) t += QLatin1Char('.');
        else if (u == 0xFF0D || u == 0x2212) t += QLatin1Char('-');
        else t += c;
    }
    t = t.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    QString out;
    if (i < n && t[i] == QLatin1Char('-')) out += t[i++];
    // The whole part: digits, with a separator only where a group of three follows it.
    int group = 0;          // digits since the last separator
    bool separated = false;
    bool whole = false;
    for (; i < n && (isDigit(t[i]) || t[i] == QLatin1Char(',')); ++i) {
        if (t[i] == QLatin1Char(',')) {
            if (group == 0 || (separated ? group != 3 : group > 3)) return QString();
            separated = true;
            group = 0;
        } else {
            ++group;
            whole = true;
        }
        out += t[i];
    }
    if (separated && group != 3) return QString();
    QString fraction;
    if (i < n && t[i] == QLatin1Char('.'))
        for (++i; i < n && isDigit(t[i]); ++i) fraction += t[i];
    if (i != n || (!whole && fraction.isEmpty())) return QString();
    const int places = decimals > 0 ? decimals : 0;
    while (fraction.size() > places && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    if (fraction.size() > places) return QString();
    if (!whole) out += QLatin1Char('0');
    if (!fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    return out;
}

} // namespace kw::spread
