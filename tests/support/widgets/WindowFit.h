#pragma once
// What a clerk sees of a window at its size: every shown control lies inside the visible part of its
// window (the screen for a top-level window, the main window's client area for a child window) and
// inside the controls that hold it, and no caption or shown text is cut where font metrics can tell.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

namespace kwtest {

// A control's name for a report: its object name, else its class and text.
inline QString controlName(const QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.trimmed());
}

// The part of the window that can be seen, in the window's own coordinates.
inline QRect visiblePartOf(const QWidget* window)
{
    QRect part = window->rect();
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QWidget* vp = area->viewport();
            part &= QRect(window->mapFrom(vp, QPoint(0, 0)), vp->size());
        }
        // Inside the child window's frame: below its title bar, within its borders.
        if (QLayout* frame = sub->layout()) part &= frame->contentsRect().translated(-window->pos());
    } else if (QScreen* screen = window->screen()) {
        const QRect avail = screen->availableGeometry();
        part &= QRect(window->mapFromGlobal(avail.topLeft()), avail.size());
    }
    return part;
}

// True when w lies inside scrolled content (a scroll area's viewport): its place is the scroll's.
inline bool isScrolledContent(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// The inner parts of composite controls (the line edit of a combo or spin box, a tab bar's scroll
// buttons) are the control's own business.
inline bool isInnerPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->inherits("QComboBox") || p->inherits("QAbstractSpinBox") || p->inherits("QTabBar") ||
            p->inherits("QToolBar") || p->inherits("QMenuBar") || p->inherits("QStatusBar"))
            return true;
    return false;
}

// Pixels the text of a control needs and has, when that can be told; false when it can't.
inline bool textRoom(const QWidget* w, int* needed, int* room)
{
    const QFontMetrics fm = w->fontMetrics();
    auto plain = [](QString t) { return t.remove(QLatin1Char('&')).trimmed(); };
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString t = plain(b->text());
        if (t.isEmpty()) return false;
        *needed = fm.horizontalAdvance(t);
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const QStyle::PixelMetric indicator =
                qobject_cast<const QCheckBox*>(w) ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth;
            *needed += w->style()->pixelMetric(indicator, nullptr, w) +
                       w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            *room = w->width();
        } else {
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            *room = w->width() - 4 - icon;   // the frame of the button
        }
        return true;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || l->text().contains(QLatin1Char('<')) || l->text().contains(QLatin1Char('\n')))
            return false;
        // A label with a buddy shows its mnemonic "&" as an underline, not as a character.
        QString shown = l->text();
        if (l->buddy()) shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        *needed = fm.horizontalAdvance(shown);
        *room = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
        return true;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal) return false;
        *needed = fm.horizontalAdvance(e->displayText());
        const QMargins m = e->textMargins();
        *room = e->width() - m.left() - m.right() - (e->hasFrame() ? 6 : 2);   // frame and the text's side margin
        return true;
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->currentText().isEmpty() || c->isEditable()) return false;
        *needed = fm.horizontalAdvance(c->currentText());
        *room = c->width() - 20;   // the arrow and the frame
        return true;
    }
    return false;
}

// The faults of one window: controls outside what can be seen of it, or outside the control that
// holds them, and texts cut. One line per fault.
inline QStringList windowFitFaults(QWidget* window)
{
    QStringList faults;
    const QRect visible = visiblePartOf(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisible() || isScrolledContent(w, window)) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (r.isEmpty()) continue;
        if (!isInnerPart(w, window)) {
            QRect clip = visible;
            for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
                clip &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if ((r & clip) != r)
                faults << QStringLiteral("%1: at %2,%3 %4x%5, visible only %6,%7 %8x%9")
                              .arg(controlName(w))
                              .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                              .arg(clip.x()).arg(clip.y()).arg(clip.width()).arg(clip.height());
        }
        int needed = 0, room = 0;
        if (!w->inherits("QMdiSubWindow") && textRoom(w, &needed, &room) && needed > room)
            faults << QStringLiteral("%1: text needs %2 px, has %3").arg(controlName(w)).arg(needed).arg(room);
    }
    return faults;
}

} // namespace kwtest
