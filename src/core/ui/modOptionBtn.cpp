/*
 * Collects a window's option buttons named <array>_<n> into a list ordered by n. It reports the
 * index of the first checked one, showing an error box and giving 0 when the list has a gap.
 */
#include "core/ui/modOptionBtn.h"
#include "core/ui/modMsgBox.h"
#include "platform/ui/MsgBox.h"
#include <QAbstractButton>
#include <QMap>
#include <QRegularExpression>

namespace kw::ui {

QList<QAbstractButton*> OptionArray(QWidget* form, const QString& arrayName)
{
    // The QMap keeps the buttons sorted by index; a second button with the same index replaces the
    // first.
    QMap<int, QAbstractButton*> found;
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(arrayName) +
                                QStringLiteral("_(\\d+)$"));
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        const QRegularExpressionMatch m = re.match(b->objectName());
        if (m.hasMatch()) found.insert(m.captured(1).toInt(), b);
    }
    // As many elements as the array holds, by index: an index left out stays null.
    QList<QAbstractButton*> out(found.size(), nullptr);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.key() < out.size()) out[it.key()] = it.value();
    return out;
}

} // namespace kw::ui

short GetSelOptionIdx(const QList<QAbstractButton*>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) {
            SetErr(340, QStringLiteral("Control array element '%1' doesn't exist").arg(i));
            kw::ui::msgBox(QStringLiteral("Error %1 (%2) in procedure GetSelOptionIdx of Module modOptionBtn")
                               .arg(Err().number)
                               .arg(Err().description),
                           kw::ui::Buttons::OK, kw::ui::Icon::None);
            return 0;
        }
        if (buttons[i]->isChecked()) return short(i);
    }
    return 0;
}

short GetSelOptionIdx(QWidget* form, const QString& arrayName)
{
    return GetSelOptionIdx(kw::ui::OptionArray(form, arrayName));
}
