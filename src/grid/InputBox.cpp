/*
 * Text-input dialog of the grid kit. InputBoxAnswer does the work, and InputBox turns a cancel
 * into an empty text. While a handler is installed, it answers in place of the dialog.
 */
#include "grid/InputBox.h"
#include "core/modGlobal.h"

#include <QApplication>
#include <QInputDialog>

namespace {
// Empty until setInputBoxHandler installs one; setting an empty function brings back the real
// dialog.
kw::grid::InputBoxHandler g_handler;
}

namespace kw::grid {
void setInputBoxHandler(InputBoxHandler handler) { g_handler = std::move(handler); }
} // namespace kw::grid

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return InputBoxAnswer(prompt, title, defaultText).value_or(QString());
}

std::optional<QString> InputBoxAnswer(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString caption = title.isEmpty() ? g_sAppTitle : title;
    // The handler returns a plain QString, which is wrapped as a value, so a handler never
    // produces a cancel.
    if (g_handler) return g_handler({prompt, caption, defaultText});
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("InputBox"));
    dlg.setWindowTitle(caption);
    // CR-LF pairs in the prompt become single newlines for the label.
    dlg.setLabelText(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dlg.setOkButtonText(QStringLiteral("확인"));
    dlg.setCancelButtonText(QStringLiteral("취소"));
    dlg.setTextValue(defaultText);
    dlg.setInputMode(QInputDialog::TextInput);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}
