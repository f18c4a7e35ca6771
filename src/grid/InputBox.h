#pragma once
// The text-input dialog of the grid kit (prompt, title, default text). Cancel gives an empty text.
// Tests replace the dialog with a handler that answers from a script.
#include <QString>
#include <functional>
#include <optional>

// An empty title means the program title.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// The same dialog, telling a cancel (no value) from a confirmed empty text. A test handler's answer
// is always a confirmation.
std::optional<QString> InputBoxAnswer(const QString& prompt, const QString& title = QString(),
                                      const QString& defaultText = QString());

namespace kw::grid {

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};
// Returns the typed text, "" for a cancel. Empty function: back to the real dialog.
using InputBoxHandler = std::function<QString(const InputBoxRequest&)>;
void setInputBoxHandler(InputBoxHandler handler);

} // namespace kw::grid
