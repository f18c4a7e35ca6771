#include "platform/spread/CheckedPaste.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QDropEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>

namespace kw::spread {

CheckedPaste::CheckedPaste(QLineEdit* edit, Takes takes, Places places)
    : QObject(edit), m_edit(edit), m_takes(std::move(takes)), m_places(places)
{
    edit->installEventFilter(this);
}

void CheckedPaste::put(const QString& taken) const
{
    if (m_places == Places::WholeText) m_edit->selectAll();
    m_edit->insert(taken);
}

bool CheckedPaste::paste(QClipboard::Mode mode) const
{
    const QString text = QApplication::clipboard()->text(mode);
    if (text.isEmpty()) return false;
    const QString taken = m_takes(text);
    if (taken == text && m_places == Places::AtCaret) return false;
    if (!taken.isNull()) put(taken);
    return true;
}

bool CheckedPaste::drop(QDropEvent* e) const
{
    const QString text = e->mimeData()->text();
    if (text.isEmpty() || m_edit->isReadOnly()) return false;
    // The line edit puts a dropped text in at the point under the mouse, over no selection (the
    // drag moving over it has put the caret there already).
    const int at = m_edit->cursorPositionAt(e->position().toPoint());
    m_edit->setCursorPosition(at);
    QString taken = m_takes(text);
    if (!taken.isNull() && !m_edit->hasFocus()) {
        // A drop is an entry into the box, as a click into it and a paste are: the box takes the
        // focus, so the rules of the box it leaves (which may rewrite this one) and of its own
        // arrival run before the text goes in, and its leaving rules after. A box whose window is
        // not active (a drag from another program) gets it when the window is activated.
        m_edit->setFocus(Qt::OtherFocusReason);
        if (m_edit->isActiveWindow() && !m_edit->hasFocus()) {
            e->ignore();   // the box left kept the focus
            return true;
        }
        if (!m_edit->isActiveWindow() && m_enteredByDrop) m_enteredByDrop();
        m_edit->setCursorPosition(at);
        taken = m_takes(text);
    }
    if (taken == text && m_places == Places::AtCaret) return false;
    if (taken.isNull()) {
        // Refused whole: the box keeps its text.
        e->ignore();
        return true;
    }
    put(taken);
    e->acceptProposedAction();
    return true;
}

bool CheckedPaste::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_edit) return false;
    if (e->type() == QEvent::Drop) return drop(static_cast<QDropEvent*>(e));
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

namespace {

// `text` without its marks of direction and other invisible format characters, the full-width
// forms of the ASCII characters and the minus sign read as those characters, blanks around it cut.
QString plainCharacters(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Format) continue;   // LRM, RLM, embeddings, isolates, BOM
        if (u >= 0xFF01 && u <= 0xFF5E) t += QChar(char16_t(u - 0xFEE0));
        else if (u == 0x2212) t += QLatin1Char('-');
        else t += c;
    }
    return t.trimmed();
}

} // namespace

QString PastedDate(const QString& text)
{
    // \d would take digits of other scripts too.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4}) *([-/.]) *([0-9]{1,2}) *\\2 *([0-9]{1,2})(?: *\\.)?$"));
    static const QRegularExpression compact(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    const QString t = plainCharacters(text);
    QRegularExpressionMatch m = separated.match(t);
    const bool dotted = m.hasMatch() && m.captured(2) == QLatin1String(".");
    // A closing point belongs to dates written with points only ("2024. 5. 1.").
    if (m.hasMatch() && !dotted && t.endsWith(QLatin1Char('.'))) return QString();
    QDate d;
    if (m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    } else if ((m = compact.match(t)).hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString PastedNumberText(const QString& text, int decimals)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const QString t = plainCharacters(text);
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
