#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace kw::ui {
namespace {

// More than any box needs to say; text past it is never laid out.
constexpr int kMaxBoxChars = 8000;
constexpr int kMaxBoxLines = 200;
const QString kCutMark = QStringLiteral("…");

// The caller's lines as the box shows them: plain text with "\n" between lines, whatever ended them
// (\r\n, a lone \r, \v, \f, NEL, the Unicode line and paragraph separators), and no other control
// characters. A text longer than any box needs is cut, with a mark.
QString lineText(const QString& text)
{
    QString out;
    out.reserve(qMin(text.size(), kMaxBoxChars + 2));
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (out.size() >= kMaxBoxChars || lines > kMaxBoxLines) {
            if (out.endsWith(u'\n')) out.chop(1);
            return out + u'\n' + kCutMark;
        }
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029) {
            out += u'\n';
            ++lines;
        } else if (u == u'\t' || c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

// Each line of a box reads from the left, as the program's own words do, whatever outside text it
// holds (a name that came from a file, an archive, another program). A name the caller isolated
// (nameInText: LRI ... PDI) stays one left-to-right piece; the directional controls no caller puts
// in a message (embeddings, overrides, the right-to-left and first-strong isolates, a PDI that ends
// no isolate) show as U+FFFD instead of turning the rest of their line around; an isolate still
// open at a line's end is closed there; a line whose first letter is a right-to-left one (an
// outside name at its start) is led by a left-to-right mark, so the line keeps its direction.
QString leftToRightLines(const QString& text)
{
    constexpr char16_t kLri = 0x2066, kPdi = 0x2069, kLrm = 0x200E;
    QString out;
    out.reserve(text.size() + 16);
    qsizetype lineStart = 0;
    int open = 0;
    bool strongSeen = false, rightToLeftFirst = false;
    const auto endLine = [&] {
        out += QString(open, QChar(kPdi));
        if (rightToLeftFirst) out.insert(lineStart, QChar(kLrm));
        open = 0;
        strongSeen = rightToLeftFirst = false;
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            endLine();
            out += c;
            lineStart = out.size();
            continue;
        }
        if ((u >= 0x202A && u <= 0x202E) || u == 0x2067 || u == 0x2068 || (u == kPdi && open == 0)) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (u == kLri) ++open;
        else if (u == kPdi) --open;
        if (!strongSeen) {
            const QChar::Direction d = c.direction();
            strongSeen = d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL;
            rightToLeftFirst = d == QChar::DirR || d == QChar::DirAL;
        }
        out += c;
    }
    endLine();
    return out;
}

// A box's text as the box shows it: the caller's lines (lineText), each read from the left
// (leftToRightLines).
QString boxText(const QString& text) { return leftToRightLines(lineText(text)); }

} // namespace

QString breakLongRuns(const QString& text, const QFontMetrics& fm, int width)
{
    QString out;
    out.reserve(text.size());
    QString run;
    const auto flush = [&] {
        if (fm.horizontalAdvance(run) > width) {
            QString piece;
            for (const QChar c : run) {
                if (!piece.isEmpty() && fm.horizontalAdvance(piece + c) > width / 2) {
                    out += piece + QChar(0x200B);
                    piece.clear();
                }
                piece += c;
            }
            out += piece;
        } else {
            out += run;
        }
        run.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace() || c == QChar(0x200B)) {   // a break put in before counts as one
            flush();
            out += c;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

namespace {

// A message box that always fits the screen it opens on, its buttons included: a run of text wider
// than the screen wraps within it, and a box whose text would make it taller than the screen shows
// as much of the text as fits, cut at a line where it can be, with a mark.
class FittedBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void setFittedText(const QString& text)
    {
        m_text = text;
        setText(text);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Before the box sizes itself, no run of its text is wider than half the room its screen gives:
        // on a screen of 1024 pixels or less the box grows as wide as the screen for a wider run, its
        // frame past the screen's edge, and the sizes read after the first sizing are not to be trusted
        // while the box is still being laid out (the label's width then is not yet its own).
        if (!event->spontaneous()) breakRunsWiderThan(room().width() / 2);
        QMessageBox::showEvent(event);   // sizes the box to its text and places it
        if (event->spontaneous()) return;
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            // On a screen wider than 1024 pixels the box keeps itself well narrower than the screen, and
            // its label wraps only between words: a run wider than the label (a long name, a path) would
            // be cut off at the box's edge. Such a run is broken to the label's width; the box then sizes
            // itself anew, and its label is never narrower than the widest piece.
            for (int round = 0; round < 3; ++round) {
                const QString broken = breakLongRuns(m_text, label->fontMetrics(), label->contentsRect().width());
                if (broken == m_text) break;
                m_text = broken;
                setText(m_text);
                placeAgain();
            }
        }
        if (fitsScreen()) return;
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QString broken = breakLongRuns(m_text, label->fontMetrics(), room().width() * 3 / 5);
            if (broken != m_text) {
                m_text = broken;
                if (tryText(m_text)) return placeAgain();
            }
        }
        // The longest start of the text that still fits; a screen too small for any box keeps all.
        if (!tryText(cut(0))) {
            setText(m_text);
            return placeAgain();
        }
        qsizetype fits = 0, tooLong = m_text.size();
        while (tooLong - fits > 1) {
            const qsizetype middle = (fits + tooLong) / 2;
            if (tryText(cut(middle))) fits = middle;
            else tooLong = middle;
        }
        const qsizetype lineEnd = m_text.lastIndexOf(u'\n', fits);
        if (lineEnd > fits / 2) fits = lineEnd;
        tryText(cut(fits));
        placeAgain();
    }

private:
    void breakRunsWiderThan(int width)
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label) return;
        const QString broken = breakLongRuns(m_text, label->fontMetrics(), width);
        if (broken == m_text) return;
        m_text = broken;
        setText(m_text);
    }

    QString cut(qsizetype length) const { return m_text.left(length) + u'\n' + kCutMark; }

    // Centred again over its window (or the screen) at its new size.
    void placeAgain()
    {
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
    }

    // The room the box has on its screen, less its window frame (the title bar and borders a window
    // manager adds: before the box is first drawn Qt does not know them yet).
    QSize room() const
    {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize frame = frameGeometry().size() - size();
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const QSize margins(qMax(frame.width(), 16), qMax(frame.height(), titleBar + 16));
        return s->availableGeometry().size() - margins;
    }

    // Sizes the box to `text` (the message box sizes itself on each new text); true when it fits.
    bool tryText(const QString& text)
    {
        setText(text);
        return fitsScreen();
    }

    bool fitsScreen() const
    {
        const QSize r = room();
        return width() <= r.width() && height() <= r.height();
    }

    QString m_text;
};

int showReal(const MsgBoxRequest& r)
{
    FittedBox box(r.parent ? r.parent : QApplication::activeWindow());
    box.setWindowTitle(r.title.isEmpty() ? defaultTitle() : r.title);
    // The text is the caller's words, never markup: a tag in it shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.setFittedText(boxText(r.text));
    switch (r.icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton std; int answer; QString caption; };
    QList<B> buttons;
    switch (r.buttons) {
    case Buttons::OK: buttons = {{QMessageBox::Ok, vbOK, QStringLiteral("확인")}}; break;
    case Buttons::OKCancel:
        buttons = {{QMessageBox::Ok, vbOK, QStringLiteral("확인")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("취소")}};
        break;
    case Buttons::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort, QStringLiteral("중단")}, {QMessageBox::Retry, vbRetry, QStringLiteral("다시 시도")},
                   {QMessageBox::Ignore, vbIgnore, QStringLiteral("무시")}};
        break;
    case Buttons::YesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes, QStringLiteral("예")}, {QMessageBox::No, vbNo, QStringLiteral("아니요")},
                   {QMessageBox::Cancel, vbCancel, QStringLiteral("취소")}};
        break;
    case Buttons::YesNo:
        buttons = {{QMessageBox::Yes, vbYes, QStringLiteral("예")}, {QMessageBox::No, vbNo, QStringLiteral("아니요")}};
        break;
    case Buttons::RetryCancel:
        buttons = {{QMessageBox::Retry, vbRetry, QStringLiteral("다시 시도")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("취소")}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons) set |= b.std;
    box.setStandardButtons(set);
    for (const B& b : buttons) box.button(b.std)->setText(b.caption);
    const int def = qBound(1, r.defaultButton, int(buttons.size())) - 1;
    box.setDefaultButton(buttons[def].std);
    // Esc: Cancel when present, else the only/negative button.
    if (set.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
    else if (set.testFlag(QMessageBox::No)) box.setEscapeButton(QMessageBox::No);
    else box.setEscapeButton(buttons.last().std);
    const int res = box.exec();
    for (const B& b : buttons)
        if (res == b.std) return b.answer;
    if (set.testFlag(QMessageBox::Cancel)) return vbCancel;
    return buttons.last().answer;
}
} // namespace

void installMessageBoxes()
{
    setMsgBoxPresenter(showReal);
    setFocusKeeper([]() -> std::function<void()> {
        QPointer<QWidget> focused = QApplication::focusWidget();
        return [focused] {
            if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
        };
    });
}

} // namespace kw::ui
