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
    // `text` itself, the number it plainly is (see PastedNumberText), the date it names (see
    // PastedDate), or a null text when the paste is refused whole (`takes` beeps then). A text
    // dropped goes in at the point it is dropped on, over no selection: `edit` takes the focus first,
    // and `takes` is asked with the caret there.
    using Takes = std::function<QString(const QString&)>;
    // Where what `takes` gives goes in: at the caret (at the point of a drop), or in place of the
    // edit's whole text wherever it is pasted or dropped (a box holding one date).
    enum class Places { AtCaret, WholeText };
    CheckedPaste(QLineEdit* edit, Takes takes, Places places = Places::AtCaret);

    // `entered` runs when a drop makes `edit` the focus of a window that is not active (a drag from
    // another program): the drop is the clerk's entry into the box, so the box's arrival work runs
    // then, before the dropped text goes in, and not over that text when the window is activated
    // and hands the box the keyboard. A drop refused whole runs nothing.
    void setEnteredByDrop(std::function<void()> entered) { m_enteredByDrop = std::move(entered); }

    // Pastes the text of the clipboard `mode` as `takes` has it (a box that reads its paste keys
    // itself calls it for them); false when it leaves the paste to the line edit (the text taken as
    // it is, where it goes in at the caret).
    bool paste(QClipboard::Mode mode) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Drops the text `e` carries as `takes` has it; false when it leaves the drop to the line edit.
    bool drop(QDropEvent* e) const;
    // Puts `taken` in as `m_places` says.
    void put(const QString& taken) const;
    QLineEdit* m_edit;
    Takes m_takes;
    Places m_places;
    std::function<void()> m_enteredByDrop;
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

// The date a text pasted or dropped on a date box or a date cell names, as "YYYY-MM-DD": a whole
// date of a real calendar day, written year, month, day with one kind of separator ("2024-05-01",
// "2024/5/1", "2024.05.01", "2024. 5. 1.") or as eight digits ("20240501"), marks of direction and
// other invisible format characters dropped, blanks around it cut, full-width digits and signs read
// as theirs. A null text for anything else, which the box refuses whole: a part of a date ("05"),
// a day that does not exist ("2023-02-29"), a date with a time, digits of other scripts.
QString PastedDate(const QString& text);

} // namespace kw::spread
