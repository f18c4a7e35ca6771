#pragma once
// Text pasted into a line edit without a key: by the Paste of its context menu (right click or the
// menu key), on the X desktop the selection pasted by the middle button, or dragged in (from another
// program too) and dropped on it. The line edit runs such a paste by itself, around the key handling
// of its owner; this filter asks the owner first.
#include <QClipboard>
#include <QObject>
#include <functional>

class QDropEvent;
class QLineEdit;

namespace kw::spread {

class CheckedPaste : public QObject {
public:
    // `takes(text)`: the text `edit` puts in at its caret (over its selection) for `text` pasted:
    // `text` itself, the number it plainly is (see PastedNumberText), or a null text when the paste
    // is refused whole (`takes` beeps then). A text dropped goes in at the point it is dropped on,
    // over no selection: `edit` takes the focus first, and `takes` is asked with the caret there.
    using Takes = std::function<QString(const QString&)>;
    CheckedPaste(QLineEdit* edit, Takes takes);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Pastes the text of the clipboard `mode` as `takes` has it; false when it leaves the paste to
    // the line edit (the text taken as it is).
    bool paste(QClipboard::Mode mode) const;
    // Drops the text `e` carries as `takes` has it; false when it leaves the drop to the line edit.
    bool drop(QDropEvent* e) const;
    QLineEdit* m_edit;
    Takes m_takes;
};

// The number a text pasted into a number box or cell plainly is, written as its keys type it:
// ASCII digits, a minus in front, the thousands separators as they stand, a point and at most
// `decimals` decimals (zeros beyond those are dropped: "1,234.00" is 1,234 in a box of whole won).
// Marks of direction and other invisible format characters are dropped, blanks around the number
// cut, full-width digits, separators, point and minus read as theirs. A null text for anything else,
// which the box refuses whole: letters or an exponent ("12a", "1e20"), brackets, blanks or control
// characters inside the number, a separator that does not close a group of three ("1,23"), more
// decimals than those in force, digits of other scripts (their separators are not ours).
QString PastedNumberText(const QString& text, int decimals);

// The text a date pasted into a date box is, for the box's mask to place: marks of direction and
// other invisible format characters dropped, blanks around it cut, full-width digits and signs read
// as theirs. A null text when it holds digits of other scripts, which the box refuses whole (its
// mask would take them for digits of a date that is none).
QString PastedDateText(const QString& text);

} // namespace kw::spread
