#pragma once
// The staff record editor's keyboard tests: letting the editor's queued work run, and the name of
// the control that holds the focus.
#include <QApplication>
#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace staffeditor {

inline void pump()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// How an option button is named: by itself ("optPay_2") or by its group ("optPay").
enum class Option { Button, Group };

// The editor's control holding the focus: a box's inner part is named by its box.
inline QString focusedControl(Option option)
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n == QLatin1String("txtBox") || n == QLatin1String("meDate") || n == QLatin1String("cmbMain"))
            continue;
        if (option == Option::Group && qobject_cast<QRadioButton*>(w)) return n.section(QLatin1Char('_'), 0, 0);
        return n;
    }
    return QString();
}

} // namespace staffeditor
