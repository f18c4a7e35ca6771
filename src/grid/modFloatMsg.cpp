#include "grid/modFloatMsg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

QPointer<QLabel> g_floatMsg;

// Where the message goes: the middle of the active window, or of the primary screen without one.
QRect targetArea()
{
    if (QWidget* w = QApplication::activeWindow()) return w->frameGeometry();
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 800, 600);
}

} // namespace

void ShowFloatMsg(const QString& text, short ms, int /*style*/, long /*color*/)
{
    if (g_floatMsg) g_floatMsg->close();

    // A tool-tip-like top-level window: no frame, no task-bar entry, shown without activation and
    // transparent to the mouse, so the window the user works in keeps the focus and the clicks.
    auto* label = new QLabel(text, nullptr,
                             Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                 Qt::WindowDoesNotAcceptFocus);
    label->setObjectName(QStringLiteral("FloatMsg"));
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral(
        "QLabel#FloatMsg { background: #FFFFE0; color: #000000; border: 1px solid #6A8CAF;"
        " padding: 14px 28px; font-size: 11pt; }"));
    label->adjustSize();
    const QRect area = targetArea();
    label->move(area.center() - QPoint(label->width() / 2, label->height() / 2));

    auto* timer = new QTimer(label);
    timer->setObjectName(QStringLiteral("floatMsgTimer"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QWidget::close);
    timer->start(ms > 0 ? ms : 0);

    g_floatMsg = label;
    label->show();
}

QWidget* CurrentFloatMsg() { return g_floatMsg.data(); }
