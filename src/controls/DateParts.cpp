#include "controls/DateParts.h"
#include "controls/ControlSupport.h"
#include "controls/FrmCalendar.h"
#include "core/ui/Units.h"
#include "platform/spread/CheckedPaste.h"
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace kw::controls {

DateMaskBox::DateMaskBox(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("0000-00-00;_"));
    setMaxLength(10);
    setInputMethodHints(Qt::ImhDigitsOnly);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A paste or drop without a key (context menu, middle button, a drop) is read as one by keys:
    // a whole date replaces the box's date wherever it lands.
    m_paste = new kw::spread::CheckedPaste(this, [](const QString& text) { return pastedDate(text); },
                                           kw::spread::CheckedPaste::Places::WholeText);
    m_paste->setEnteredByDrop([this] {
        if (m_focus.enters(this)) emit entered();
    });
}

QString DateMaskBox::pastedDate(const QString& pasted)
{
    const QString date = kw::spread::PastedDate(pasted);
    if (date.isNull()) beep();
    return date;
}

void DateMaskBox::pasteDate()
{
    if (!isReadOnly()) m_paste->paste(QClipboard::Clipboard);
}

QSize DateMaskBox::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    int digit = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) digit = qMax(digit, fm.horizontalAdvance(QChar(d)));
    const int date = qMax(8 * digit + 2 * fm.horizontalAdvance(u'-'), fm.horizontalAdvance(QLatin1String(kEmptyDateMask)));
    // The line edit's own room around its text: its frame, the text's side margins and the cursor.
    const QMargins margins = textMargins() + contentsMargins();
    const int frame = hasFrame() ? 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const int width = date + margins.left() + margins.right() + frame + 2 * 2 + 2;
    return {width, QLineEdit::minimumSizeHint().height()};
}

bool DateMaskBox::isEmptyMask() const { return displayText() == QLatin1String(kEmptyDateMask); }

bool DateMaskBox::holdsDate() const { return isDateText(displayText()); }

void DateMaskBox::writeBox(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String(kEmptyDateMask)) setText(QString());
    else setText(text);
    // A write leaves the caret behind the last digit, where the mask takes no more: in the box that
    // has its window's keys (today put in place of a date refused, the calendar's pick) the text
    // written is selected, so the digits the clerk types next replace it.
    if (window()->focusWidget() == this) selectAll();
}

void DateMaskBox::refuseDate()
{
    showDateMessage();
    selectAll();
}

void DateMaskBox::stepDays(int days)
{
    if (!holdsDate()) return;
    writeBox(dateToText(dateFromText(boxText()).addDays(days)));
}

void DateMaskBox::keyPressEvent(QKeyEvent* e)
{
    const short original = vbKeyCode(e);
    short code = original;
    short shift = vbShift(e);
    emit KeyDown(code, shift);
    if (autoTab && code == 40) {
        code = 0;
        sendTabKey(true);
    } else if (autoTab && code == 38) {
        code = 0;
        sendTabKey(false);
    }
    const int ascii = vbKeyAscii(e);
    if (ascii == 0 || ascii == 27) {
        if (ascii == 27) {
            short k = 27;
            emit KeyPress(k);
        }
        if (code == 0 && original != 0) return;   // dropped by the host or by an automatic move
        if (e->matches(QKeySequence::Paste)) pasteDate();   // Shift+Insert
        else QLineEdit::keyPressEvent(e);
        return;
    }
    short k = short(ascii);
    emit KeyPress(k);
    if (k == 13 && autoTab) {
        sendTabKey(true);
        return;
    }
    if (k == 0) return;
    if (ushort(k) == 22 && ascii == 22) {
        pasteDate();
        return;
    }
    // A digit replaces the one under the caret instead of pushing the rest along: the mask types
    // over what stands at the caret.
    if (ushort(k) == ascii) {
        QLineEdit::keyPressEvent(e);
    } else if (ushort(k) >= 32 && !isReadOnly()) {
        insert(QString(QChar(ushort(k))));
    } else if (k == 8) {
        QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&bs);
    }
}

void DateMaskBox::keyReleaseEvent(QKeyEvent* e)
{
    short code = vbKeyCode(e);
    short shift = vbShift(e);
    emit KeyUp(code, shift);
    QLineEdit::keyReleaseEvent(e);
}

void DateMaskBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!m_focus.arrives(this, e)) return;
    const Qt::FocusReason r = e->reason();
    m_clickIntoEmpty = r == Qt::MouseFocusReason && isEmptyMask();
    emit entered();
    // Entering the box selects its date (also the one just filled in), so the digits typed next
    // replace it instead of landing behind its last digit, where the mask takes none: by Tab,
    // Shift+Tab or Enter, as the first focus of a window that opens, and wherever the program puts
    // the focus into the box (back after the date message, after a save refused the date). Only a
    // click into a box holding a date leaves the caret where the clerk clicked; a click into an
    // empty box selects it, wherever it lands, as the caret would stand past the blanks.
    if (r != Qt::MouseFocusReason || m_clickIntoEmpty) selectAll();
}

void DateMaskBox::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (m_clickIntoEmpty) selectAll();
}

void DateMaskBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (!m_clickIntoEmpty) return;
    m_clickIntoEmpty = false;
    selectAll();
}

void DateMaskBox::focusOutEvent(QFocusEvent* e)
{
    m_clickIntoEmpty = false;
    QLineEdit::focusOutEvent(e);
    if (!m_focus.departs(e)) return;
    if (!window()->isVisible()) return;   // the window is closing
    emit left();
}

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setIconSize(QSize(6, 6));
    }
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &UpDown::UpClick);
    connect(m_down, &QToolButton::clicked, this, &UpDown::DownClick);
}

void UpDown::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int h1 = height() / 2;
    m_up->setGeometry(0, 0, width(), h1);
    m_down->setGeometry(0, h1, width(), height() - h1);
}

QToolButton* makeCalendarButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 11, 10);
        p.fillRect(2, 3, 10, 3, QColor(200, 40, 40));
        p.setPen(QColor(90, 90, 90));
        for (int y = 7; y <= 10; y += 3)
            for (int x = 3; x <= 10; x += 3) p.drawPoint(x, y);
    }
    b->setIcon(QIcon(pm));
    b->setIconSize(QSize(14, 14));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

bool pickCalendarDate(DateMaskBox* box, const QToolButton* button)
{
    FrmCalendar cal(box->window());
    cal.setText(box->boxText());
    const QPoint p = box->mapToGlobal(QPoint(0, 0));
    cal.move(p.x(), p.y() + button->height());
    cal.exec();
    const bool differs = cal.Text() != box->boxText();
    box->writeBox(cal.Text());
    box->setFocus(Qt::OtherFocusReason);
    return differs;
}

QFrame* makeDateStripFrame(QWidget* parent)
{
    auto* rect = new QFrame(parent);
    rect->setFrameShape(QFrame::Box);
    rect->setFrameShadow(QFrame::Plain);
    QPalette p = rect->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    rect->setPalette(p);
    return rect;
}

void placeDateStrip(const QRect& frame, DateMaskBox* box, UpDown* stepper, QToolButton* calendar)
{
    using kw::ui::twipsToPx;
    const int in = twipsToPx(30);
    const int udW = twipsToPx(240);
    const int calW = twipsToPx(285);
    const int boxW = qMax(0, frame.width() - udW - calW - twipsToPx(120));
    const int h = qMax(0, frame.height() - 2 * in);
    const int x = frame.left() + in;
    const int y = frame.top() + in;
    box->setGeometry(x, y, boxW, h);
    stepper->setGeometry(x + boxW + in, y, udW, h);
    calendar->setGeometry(x + boxW + in + udW + in, y, calW, h);
}

} // namespace kw::controls
