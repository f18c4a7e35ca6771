#pragma once
// A window's own key (F2 save, F4 delete) works wherever its focus is: pressed in each control a
// clerk can put the focus in, it must reach the window's action.
#include "WidgetTestUtil.h"
#include "WindowFit.h"
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>

namespace kwtest {

// Puts the focus in each shown, enabled control of `window` that takes it (the inner parts of
// combo and spin boxes are their box's) and presses `key` there (in the list a box drops down as
// the focus arrives, where that one has the keys); `acted` tells whether the press
// reached the window's action (and readies the next press). The names of the controls that kept
// the key; empty when every one passed it on. The window must be the active window.
inline QStringList controlsKeepingKey(QWidget* window, Qt::Key key, const std::function<bool()>& acted)
{
    QStringList kept;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || isInnerPart(w, window)) continue;
        // The control's own part that takes the keys (a grid's view), as a click there would give it;
        // a list that drops down as the focus arrives has them in its popup.
        w->setFocus(Qt::MouseFocusReason);
        pump();
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = QApplication::activePopupWidget();
        if (target && target->focusWidget()) target = target->focusWidget();
        if (!target && focus && (focus == w || w->isAncestorOf(focus))) target = focus;
        if (target) {
            QTest::keyClick(target, key);
            pump();
            if (!acted()) kept << controlName(w);
        }
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            pump();
        }
    }
    return kept;
}

} // namespace kwtest
