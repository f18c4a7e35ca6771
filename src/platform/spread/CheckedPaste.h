#pragma once
// Text pasted into a line edit without a key: by the Paste of its context menu (right click or the
// menu key) or, on the X desktop, the selection pasted by the middle button. The line edit runs
// such a paste by itself, around the key handling of its owner; this filter asks the owner first.
#include <QClipboard>
#include <QObject>
#include <functional>

class QLineEdit;

namespace kw::spread {

class CheckedPaste : public QObject {
public:
    // `takes(text)`: whether `edit` takes `text` pasted at its caret (over its selection); when it
    // doesn't, the paste is refused whole and `takes` beeps.
    using Takes = std::function<bool(const QString&)>;
    CheckedPaste(QLineEdit* edit, Takes takes);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool takes(QClipboard::Mode mode) const;
    QLineEdit* m_edit;
    Takes m_takes;
};

} // namespace kw::spread
