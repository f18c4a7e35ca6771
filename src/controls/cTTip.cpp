/*
 * Shows a custom tip for one control. CreateToolTip makes a frameless label owned by the control,
 * installs this object as the control's event filter and sets up two single-shot timers. Moving
 * inside the control starts the initial timer; when it fires, the tip appears 20 pixels below the
 * cursor and the auto-hide timer starts. Leaving, clicking or hiding the control hides the tip.
 * Until CreateToolTip has made the tip, the colour, delay, margin and width setters do nothing and
 * their getters return 0.
 */
#include "controls/cTTip.h"
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {
// A colour travels as one integer with red in the low byte, green in the next byte and blue in the
// third: 0x0000FF is pure red.
QColor rgbToColor(qint64 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
qint64 colorToRgb(const QColor& c) { return qint64(c.red()) + 256 * qint64(c.green()) + 65536 * qint64(c.blue()); }
} // namespace

cTTip::cTTip()
{
    // The default delays follow the system double-click interval: at 500 ms the tip waits 500 ms,
    // stays 5000 ms and reshows after 100 ms.
    const int dbl = QApplication::doubleClickInterval();
    m_initial = dbl;
    m_autopop = dbl * 10;
    m_reshow = dbl / 5;
    m_back = QToolTip::palette().color(QPalette::ToolTipBase);
    m_text = QToolTip::palette().color(QPalette::ToolTipText);
}

cTTip::~cTTip()
{
    if (m_bound) m_bound->removeEventFilter(this);
    delete m_tip.data();
}

void cTTip::CreateToolTip(const QString& strCaption, QWidget* hWndCtrl, qint32 ttPosition)
{
    // A null control keeps the one from an earlier call.
    if (hWndCtrl) m_ctrl = hWndCtrl;
    m_position = ttPosition;
    m_caption = strCaption;
    if (!m_ctrl) return;   // nothing to bind to: no tip window
    // The tip belongs to the control: it goes when the control goes.
    m_tip = new QLabel(m_ctrl, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    m_tip->setObjectName(QStringLiteral("tooltips_class32"));
    m_tip->setTextFormat(Qt::PlainText);   // an ampersand shows as it is
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setAutoFillBackground(true);
    m_initialTimer = new QTimer(this);
    m_initialTimer->setSingleShot(true);
    m_popTimer = new QTimer(this);
    m_popTimer->setSingleShot(true);
    connect(m_initialTimer, &QTimer::timeout, this, [this] { showTip(QCursor::pos()); });
    connect(m_popTimer, &QTimer::timeout, this, &cTTip::hideTip);
    // The hover area is the control's rectangle at this moment. Call ResizeToolTip after the
    // control is resized, or the tip will react only inside the old area.
    m_toolRect = m_ctrl->rect();
    // The tip stays with this control also when hWndCtrl is set to another one later.
    m_bound = m_ctrl;
    m_bound->installEventFilter(this);
    m_bound->setMouseTracking(true);
    applyLook();
}

void cTTip::ResizeToolTip()
{
    if (!m_tip || !m_ctrl) return;
    m_toolRect = m_ctrl->rect();
}

void cTTip::setCaption(const QString& text)
{
    m_caption = text;
    if (!m_tip) return;
    applyLook();
}

void cTTip::setPosition(qint32 v)
{
    m_position = v;
    ResizeToolTip();
}

int cTTip::DelayTime(int dttype) const
{
    if (!m_tip) return 0;
    switch (dttype) {
    case TTDT_RESHOW: return m_reshow;
    case TTDT_AUTOPOP: return m_autopop;
    default: return m_initial;
    }
}

void cTTip::setDelayTime(int dttype, int ms)
{
    if (!m_tip) return;
    switch (dttype) {
    case TTDT_AUTOMATIC:
        // One value sets all three in the usual proportions.
        m_initial = ms;
        m_autopop = ms * 10;
        m_reshow = ms / 5;
        break;
    case TTDT_RESHOW: m_reshow = ms; break;
    case TTDT_AUTOPOP: m_autopop = ms; break;
    case TTDT_INITIAL: m_initial = ms; break;
    default: break;
    }
}

qint64 cTTip::BackColor() const { return m_tip ? colorToRgb(m_back) : 0; }

void cTTip::setBackColor(qint64 rgb)
{
    if (!m_tip) return;
    m_back = rgbToColor(rgb);
    applyLook();
}

qint64 cTTip::TextColor() const { return m_tip ? colorToRgb(m_text) : 0; }

void cTTip::setTextColor(qint64 rgb)
{
    if (!m_tip) return;
    m_text = rgbToColor(rgb);
    applyLook();
}

void cTTip::SetMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    if (!m_tip) return;
    m_margins = QMargins(nLeft, nTop, nRight, nBottom);
    applyLook();
}

void cTTip::Refresh()
{
    if (!m_tip) return;
    applyLook();
    if (m_tip->isVisible()) m_tip->update();
}

int cTTip::MaxTipWidth() const { return m_tip ? m_maxWidth : 0; }

void cTTip::setMaxTipWidth(int px)
{
    if (!m_tip) return;
    m_maxWidth = px;
    applyLook();
}

void cTTip::applyLook()
{
    if (!m_tip) return;
    m_tip->ensurePolished();   // the tip's own font first, then the sizes
    QPalette p = m_tip->palette();
    p.setColor(QPalette::Window, m_back);
    p.setColor(QPalette::WindowText, m_text);
    m_tip->setPalette(p);
    m_tip->setContentsMargins(m_margins);
    m_tip->setText(m_caption);
    if (m_maxWidth > 0) {
        m_tip->setWordWrap(true);
        // With a maximum width the label wraps. The width is the caption's advance plus 2, capped
        // at the maximum, and the height is the wrapped text's height at that width; margins and
        // both frame sides are then added and the size is fixed. For example, a 350-pixel caption
        // with a maximum of 200 gets a text width of 200 and two or more lines.
        const int textW = qMin(m_maxWidth, m_tip->fontMetrics().horizontalAdvance(m_caption) + 2);
        const int textH = m_tip->fontMetrics()
                              .boundingRect(QRect(0, 0, textW, 100000), Qt::TextWordWrap, m_caption)
                              .height();
        const int frame = 2 * m_tip->frameWidth();
        m_tip->setFixedSize(textW + m_margins.left() + m_margins.right() + frame,
                            textH + m_margins.top() + m_margins.bottom() + frame);
    } else {
        // Without a maximum width, any size fixed earlier is lifted before adjustSize; otherwise
        // the label would keep its old size.
        m_tip->setWordWrap(false);
        m_tip->setMinimumSize(0, 0);
        m_tip->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_tip->adjustSize();
    }
}

void cTTip::showTip(const QPoint& globalPos)
{
    if (!m_tip || !m_bound || m_caption.isEmpty()) return;
    applyLook();
    m_tip->move(globalPos + QPoint(0, 20));
    m_tip->show();
    m_tip->raise();
    // With an auto-pop delay of zero or less, the tip stays until the cursor leaves or clicks.
    if (m_autopop > 0) m_popTimer->start(m_autopop);
}

void cTTip::hideTip()
{
    if (m_popTimer) m_popTimer->stop();
    if (m_initialTimer) m_initialTimer->stop();
    if (m_tip) m_tip->hide();
}

bool cTTip::eventFilter(QObject* watched, QEvent* event)
{
    // Only events of the bound control are handled, and the only event kept from the control is
    // its own tooltip event.
    if (watched != m_bound || !m_tip) return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        // A move while the tip is shown does nothing, so the tip stays where it is. While it is
        // hidden, each move restarts the timer, so the tip appears only after the cursor rests for
        // the full delay.
        if (!m_tip->isVisible() && m_toolRect.contains(m_bound->mapFromGlobal(QCursor::pos())))
            m_initialTimer->start(m_tip->isVisible() ? m_reshow : m_initial);
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        hideTip();
        break;
    case QEvent::ToolTip:
        return true;   // the control's own tooltip stays quiet while this one is bound
    default:
        break;
    }
    return false;
}
