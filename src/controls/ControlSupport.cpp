#include "controls/ControlSupport.h"
#include "platform/ui/MsgBox.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace kw::controls {

QColor toQColor(OleColor c)
{
    if (c & 0x80000000LL) {
        const QPalette pal = QApplication::palette();
        switch (int(c & 0xFF)) {
        case 5: return pal.color(QPalette::Base);         // window background
        case 8: return pal.color(QPalette::Text);         // window text
        case 15: return pal.color(QPalette::Button);      // button face
        case 18: return pal.color(QPalette::ButtonText);  // button text
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

OleColor fromRgb(int r, int g, int b) { return OleColor(r) + 256 * OleColor(g) + 65536 * OleColor(b); }

void setRoleColor(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, OleColor c)
{
    const QColor color = toQColor(c);
    QPalette p = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive})
        for (auto role : roles) p.setColor(g, role, color);
    w->setPalette(p);
}

short vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    const bool pad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return short(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return short(pad ? 96 + (k - Qt::Key_0) : k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return short(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Hangul: return 21;
    case Qt::Key_Hangul_Hanja: return 25;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return pad ? 106 : 56;
    case Qt::Key_Plus: return pad ? 107 : 187;
    case Qt::Key_Minus: return pad ? 109 : 189;
    case Qt::Key_Period: return pad ? 110 : 190;
    case Qt::Key_Slash: return pad ? 111 : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

short vbShift(const QKeyEvent* e)
{
    short s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= 1;
    if (e->modifiers() & Qt::ControlModifier) s |= 2;
    if (e->modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

int vbKeyAscii(const QKeyEvent* e)
{
    const int k = e->key();
    if (e->modifiers() & Qt::AltModifier) return 0;
    if (e->modifiers() & Qt::ControlModifier) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
        return 0;
    }
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0;   // Tab moves the focus and types nothing
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const QChar c = t.at(0);
    if (c.unicode() < 32 || c.unicode() == 127) return 0;
    return c.unicode();
}

namespace {
// The presences whose box the clerk is in, one per window at most.
QList<FocusPresence*>& presencesInside()
{
    static QList<FocusPresence*> inside;
    return inside;
}
} // namespace

FocusPresence::~FocusPresence() { presencesInside().removeOne(this); }

void FocusPresence::leaveBoxesBeside(QWidget* focus)
{
    // The box of this window the clerk was in has not been left: it is left now, by the focus
    // departure its own rules read.
    const QList<FocusPresence*> inside = presencesInside();
    for (FocusPresence* p : inside) {
        if (!presencesInside().contains(p) || !p->m_box || !focus) continue;
        if (p->m_box == focus || p->m_box->isAncestorOf(focus) || p->m_box->window() != focus->window()) continue;
        p->leaving();
    }
}

void FocusPresence::entry(QWidget* box)
{
    // The focus reaching any other widget of a box's window (a grid, a button) once the window is
    // active again leaves the box too.
    static QPointer<QObject> watched;
    if (qApp && watched != qApp) {
        watched = qApp;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { leaveBoxesBeside(now); });
    }
    m_box = box;
    m_inside = true;
    presencesInside().removeOne(this);
    leaveBoxesBeside(box);
    presencesInside().append(this);
}

void FocusPresence::leaving()
{
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(m_box, &out);
    // A box that takes no leaving now (a combo whose list is open) is left all the same.
    m_inside = false;
    presencesInside().removeOne(this);
}

bool FocusPresence::arrives(QWidget* box, const QFocusEvent* e)
{
    const bool windowOnly = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (windowOnly && m_inside) return false;
    entry(box);
    return true;
}

bool FocusPresence::enters(QWidget* box)
{
    if (m_inside) return false;
    entry(box);
    return true;
}

bool FocusPresence::departs(const QFocusEvent* e)
{
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return false;
    if (!m_inside) return false;
    m_inside = false;
    presencesInside().removeOne(this);
    return true;
}

void sendTabKey(bool forward)
{
    QTimer::singleShot(0, qApp, [forward] {
        QWidget* w = QApplication::focusWidget();
        if (!w) return;
        // A list that has just closed may still hold the focus: the key belongs to its control.
        if (w->window()->windowType() == Qt::Popup && !w->window()->isVisible() && w->window()->parentWidget())
            w = w->window()->parentWidget();
        QKeyEvent ev(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                     forward ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::sendEvent(w, &ev);
    });
}

void passKeyToWindow(QWidget* control, const QKeyEvent* e)
{
    // The shortcuts of the control and of the widgets that hold it, up to its window: those of
    // other windows (other child windows of the main window among them) are not this key's.
    const QKeySequence key(e->keyCombination());
    for (QWidget* owner = control; owner; owner = owner->isWindow() ? nullptr : owner->parentWidget()) {
        for (QShortcut* s : owner->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
            if (!s->isEnabled() || !s->keys().contains(key)) continue;
            if (s->context() == Qt::WidgetShortcut && owner != control) continue;
            emit s->activated();
            return;
        }
    }
    QKeyEvent copy(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
    QApplication::sendEvent(control, &copy);
}

void takeHighlightedRow(QComboBox* list)
{
    const QModelIndex current = list->view()->currentIndex();
    if (!current.isValid() || current.row() == list->currentIndex()) return;
    list->setCurrentIndex(current.row());
    emit list->activated(current.row());
    emit list->textActivated(list->currentText());
}

bool passWindowKeyFromOpenList(QComboBox* list, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    const int key = e->key();
    if (key < Qt::Key_F1 || key > Qt::Key_F35 || key == Qt::Key_F4 || !list->view()->isVisible()) return false;
    // A shortcut of the window (F5 of a window that searches) would act at once, over the open list
    // and on the row shown before: the list claims the key, which comes back as a key press.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    takeHighlightedRow(list);
    list->hidePopup();
    passKeyToWindow(list, e);
    return true;
}

namespace {
// Watches the open list of one plain combo box for the window's function keys.
class OpenListWindowKeys : public QObject {
public:
    explicit OpenListWindowKeys(QComboBox* list) : QObject(list), m_list(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list->view() && passWindowKeyFromOpenList(m_list, event)) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_list;
};
} // namespace

void passWindowKeysFromOpenList(QComboBox* list)
{
    list->view()->installEventFilter(new OpenListWindowKeys(list));
}

namespace {
int g_beeps = 0;
}

void beep()
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount() { return g_beeps; }

QDate dateFromText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool isDateText(const QString& text) { return dateFromText(text).isValid(); }

QString dateToText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

void showDateMessage()
{
    kw::ui::msgBox(QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다."),
                   kw::ui::Buttons::OK, kw::ui::Icon::Information, QStringLiteral("날짜입력 확인"));
}

} // namespace kw::controls
