#include "platform/ui/TypeAhead.h"
#include <QAbstractButton>
#include <QAction>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>
#include <utility>

#ifdef KW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define KW_TYPE_AHEAD_X 1
#endif

namespace kw::ui {

#ifdef KW_TYPE_AHEAD_X
namespace {

// How long keys wait for a window the window manager doesn't hand the focus to, and how long keys
// given back may take to come round.
constexpr int kFocusWaitMs = 3000;
constexpr int kReturnWaitMs = 1000;
// The mark of a key given back, in its modifier state: a bit that no modifier, button or keyboard
// group of the X protocol uses (Qt reads the modifiers and the group from the others).
constexpr uint16_t kGivenBack = 0x8000;

// The X key events typed from the moment a window that takes the focus shows until it has the focus
// are kept back; once it has the focus they are sent again to the application's own window, where
// they arrive for the window that has the focus now, in the order they were typed. So are the keys
// typed as the window with the focus closes, until the focus has come to another window: typed while
// the closing window still had the keyboard, they would reach it after it closed and be lost. They
// go one at a time, the next once the program has handled the one before: a key given back may open
// a window in turn (F2 of a save that refuses with a box), and the keys after it then wait for that
// window instead of reaching the window under it, which takes no keys. Keys typed while held ones
// are still to go are sent after them, so none overtakes another.
//
// A window that a modal window blocks is never held for, even when it shows without the focus (the
// main window that the window manager brings back from the taskbar while a modal window is open
// over it): the window system hands its activation to the modal window, so it never has the focus,
// and keys held for it would wait until the hold ran out and then act all at once. The window
// manager may put the focus on such a window for a moment on its way to the modal window (the main
// window brought back, a modal window minimised and brought back by the program): the program
// would drop a key addressed there, so that key and those typed after it wait until the modal
// window has the focus. A window the window system takes off the screen with the focus (minimised,
// not closed by the program) holds the keys as a closing one does; when it comes back it is the
// window they are for. In both the program's own focus window never leaves the modal window, so
// these holds end when the window system hands it the focus.
//
// The program reads the keys waiting at the window system in one go, then hands them to its windows
// one by one. When one of them opens a window, those read with it and not handed on yet are still
// addressed to the window it was opened from: a window under a modal one takes no keys then, and a
// window under one of its own would take them into its list. They are kept back for the new window
// as the keys typed after it showed. So are those read with a key that closes a window (Enter on a
// box, read in one go with the keys typed after it): still addressed to the closed window, they are
// kept back for the window that gets the keyboard next. The window they were read for does not take
// them on their way (a box would be answered again); a key given back carries a mark in its modifier
// state that tells it from the one read. Given back, they no longer go to the window that has the
// focus when a modal window blocks it (the window manager has not handed the focus to the modal one
// yet): they go to the modal window. A window may wait, as it opens, in a loop of its own that
// leaves the clerk's keys for later (환경설정 asks the desktop's secret store): the keys read before
// that loop are still on their way when it waits, and are kept for the window all the same.
//
// Qt matches a key against the shortcuts of the active window even when the window it is addressed
// to is blocked by a modal window and takes the key no more: a function key read in one go with the
// key that opens a modal window, kept back for that window, would also work the window under it,
// still the active one until the window manager hands the new one the focus (the staff list's F2
// opened a second editor over the first). A shortcut of a window that a modal window blocks does
// not act.
//
// A window may queue a step of a key's handling for later (the pay window ends a grid edit once the
// grid is done with it, and its refusal of a rate comes then): the keys typed after that key, read
// with it or typed since, wait until the step has run or a window it opens has the keyboard, as
// they would on an idle machine, where that step runs before the next key is read.
//
// A button's access key presses the button and clicks it a moment later. The keys typed after the
// access key are held until the click has run, as they would follow a click at once: a window the
// button closes would take them with it, and one it opens gets them.
class TypeAhead : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TypeAhead(xcb_connection_t* connection) : QObject(qApp), m_connection(connection)
    {
        m_focusWait.setSingleShot(true);
        m_focusWait.setInterval(kFocusWaitMs);
        connect(&m_focusWait, &QTimer::timeout, this, [this] { giveBack(); });
        m_clickWait.setSingleShot(true);
        m_clickWait.setInterval(kFocusWaitMs);
        connect(&m_clickWait, &QTimer::timeout, this, [this] { clicked(); });
        m_returnWait.setSingleShot(true);
        m_returnWait.setInterval(kReturnWaitMs);
        connect(&m_returnWait, &QTimer::timeout, this, [this] {
            m_onTheWay = 0;
            sendNext();
        });
        // The focus has come to a window that was not on the screen when the hold began: the window,
        // or a window it opened in turn. The windows that were there (the main window the focus goes
        // back to as the menu that opened the window closes) don't end the hold, nor does a window
        // that a modal window keeps the keys from (they would be dropped there).
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (!w) return;
            m_focused = w;
            if (modalOver(w)) return;
            if (m_opening ? !m_before.contains(w) : m_closing && w != m_closed) giveBack();
        });
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        // A loop waits for the window system: every key it read has been handed to its window (or
        // dropped there). The keys an outer loop read may still wait: a loop run while a key of
        // theirs is being handed on (a window that asks the desktop's secret store as it opens)
        // can leave the clerk's keys for later, and they go on once that key is done.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                const int level = loopLevel();
                const auto done = [level](const Read& read) { return read.level >= level; };
                std::erase_if(m_passed, done);
                std::erase_if(m_kept, done);
            });
    }
    ~TypeAhead() override { qApp->removeNativeEventFilter(this); }

    void setFocusWait(int ms) { m_focusWait.setInterval(ms > 0 ? ms : kFocusWaitMs); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(e);
            findClick();
            if (!m_passed.empty()) handedOn(key);
            if (!m_kept.empty() && keptBack(key)) {
                // Kept for the window that gets the keyboard next: the window it was read for takes
                // it no more (a box's key would answer it again, a letter would land in the list
                // under the window it opened), nor does a shortcut.
                e->accept();
                return true;
            }
        }
        if (e->type() == QEvent::Shortcut) {
            if (blockedByModal(watched)) return true;
            if (watched->isWidgetType()) m_shortcutIn = static_cast<QWidget*>(watched)->window();
        } else if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (takesFocus(w) && !w->isActiveWindow() && !blockedByModalWindow(w)) {
                if (!m_opening) {
                    m_before.clear();
                    for (QWindow* shown : QGuiApplication::topLevelWindows())
                        if (shown->isVisible() && shown != w->windowHandle()) m_before.insert(shown);
                }
                m_opening = w;
                m_focusWait.start();
                // The keys read with the key that opened it, not handed on yet, are still addressed
                // to the window it was opened from: they were typed for this one and wait for it,
                // ahead of the keys typed after it showed.
                if (!m_passed.empty()) keepForOpening(w);
            }
            if (takesFocus(w) && w->isModal() && !m_passed.empty()) {
                keepForModal(w);
                sendNext();   // the window has the focus already: they go to it now
            }
        } else if (e->type() == QEvent::Hide && watched == m_opening && !e->spontaneous()) {
            giveBack();   // closed before it had the focus
        } else if (e->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            // The window with the keyboard closes: the keys wait for the window that gets it next,
            // with those read already and still addressed to it (read in one go with the key that
            // closed it).
            QWindow* closing = static_cast<QWidget*>(watched)->windowHandle();
            if (closing && closing == m_focused) {
                m_closing = true;
                m_closed = closing;
                m_focusWait.start();
            }
            // A window without the focus had only keys given back addressed to it: the window with
            // the focus takes them at once.
            if (closing && keepFromClosing(closing)) sendNext();
        }
        return false;
    }

    // A step of a key's handling queued for later, to `context` (which may run it earlier, with the
    // calls queued to it): the keys typed after that key wait until it has run, or `context` is gone.
    void queueStep(QObject* context, std::function<void()> step)
    {
        ++m_steps;
        if (!m_passed.empty()) keepBack([](const QWindow* target) { return target != nullptr; });
        struct Pending {
            bool told = false;
            QMetaObject::Connection gone;
        };
        auto pending = std::make_shared<Pending>();
        const auto done = [this, pending] {
            if (std::exchange(pending->told, true)) return;
            QObject::disconnect(pending->gone);
            stepDone();
        };
        pending->gone = connect(context, &QObject::destroyed, this, done);
        QMetaObject::invokeMethod(context, [step = std::move(step), done] {
            step();
            done();
        }, Qt::QueuedConnection);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_FOCUS_IN) {
            focusCameTo(reinterpret_cast<const xcb_focus_in_event_t*>(event));
            return false;
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        findClick();
        if (!holding() && m_onTheWay == 0 && m_held.empty() &&
            (type != XCB_KEY_PRESS || !holdForModalOver(reinterpret_cast<xcb_key_press_event_t*>(event)->event))) {
            m_passed.push_back(read(message));
            return false;
        }
        if (event->response_type & 0x80) {
            // One of the keys given back: it goes on to the window it was sent to; the next follows
            // once the program has handled this one (by then it may have opened another window).
            if (m_onTheWay > 0) --m_onTheWay;
            m_returnWait.stop();
            if (holding()) {
                // A window began to open or close since it was sent: it waits for the window that
                // gets the focus, ahead of the keys still held.
                m_held.emplace_front(static_cast<const char*>(message), int(sizeof(xcb_key_press_event_t)));
                return true;
            }
            if (QWindow* addressed = windowOf(reinterpret_cast<xcb_key_press_event_t*>(event)->event);
                !addressed || !addressed->isVisible()) {
                // Sent to a window that has closed since (a busy program let the next key go before
                // the one that closed the box had come round): it would be lost there, so it goes
                // again, ahead of the keys still held, to the window that takes the keys now.
                m_held.emplace_front(static_cast<const char*>(message), int(sizeof(xcb_key_press_event_t)));
                m_held.front()[0] = char(m_held.front()[0] & 0x7f);
                sendNext();
                return true;
            }
            QMetaObject::invokeMethod(this, [this] { sendNext(); }, Qt::QueuedConnection);
            m_passed.push_back(read(message));
            return false;
        }
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (holding()) {
            if (type == XCB_KEY_RELEASE && !m_pressed.contains(key->detail))
                return false;   // the release of a key pressed before the hold (the key that opened the window)
            if (type == XCB_KEY_PRESS) m_pressed.insert(key->detail);
        }
        m_held.emplace_back(reinterpret_cast<const char*>(key), int(sizeof(xcb_key_press_event_t)));
        sendNext();   // keys given back are still to go: this one follows them
        return true;
    }

private:
    // A key event let through to the application, with the level of the event loop that read it.
    struct Read {
        QByteArray event;
        int level;
    };
    static int loopLevel() { return QThread::currentThread()->loopLevel(); }
    static Read read(const void* message)
    {
        return {QByteArray(static_cast<const char*>(message), int(sizeof(xcb_key_press_event_t))), loopLevel()};
    }
    // The keyboard focus of the window system has come to the window `event->event`. When that is
    // the window the keys wait for and the program's own record of the focus never left it, no change
    // of the focus window tells that it has the keyboard: a modal window the keys addressed to a
    // window it blocks wait for, or one the window system took off the screen with the keyboard
    // (minimised, not closed) and has brought back.
    void focusCameTo(const xcb_focus_in_event_t* event)
    {
        if (event->detail == XCB_NOTIFY_DETAIL_POINTER || event->mode == XCB_NOTIFY_MODE_GRAB) return;
        QWindow* w = windowOf(event->event);
        if (!w || w != QGuiApplication::focusWindow() || !w->isVisible()) return;
        if ((m_opening && w == m_opening->windowHandle()) || (m_closing && w == m_closed)) giveBack();
    }
    // A key addressed to a window that a modal window keeps the keyboard from: the window system has
    // put the focus there on its way to the modal window (the main window brought back under it, the
    // modal window minimised and coming back), and the program would drop the key there. It waits,
    // with the keys typed after it, until the modal window has the focus. Whether it waits.
    bool holdForModalOver(xcb_window_t id)
    {
        QWindow* addressed = windowOf(id);
        QWidget* modal = addressed ? modalOver(addressed) : nullptr;
        if (!modal) return false;
        m_before.clear();   // any window the program's focus comes to has the keyboard
        m_opening = modal;
        m_focusWait.start();
        return true;
    }
    // A key read from the window system has reached the application's windows: it and the keys read
    // before it are no longer waiting.
    void handedOn(const QKeyEvent* e)
    {
        const uint8_t type = e->type() == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        for (auto it = m_passed.begin(); it != m_passed.end(); ++it) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(it->event.constData());
            if ((key->response_type & 0x7f) == type && key->detail == e->nativeScanCode() && key->time == e->timestamp()) {
                m_passed.erase(m_passed.begin(), it + 1);
                return;
            }
        }
    }
    // The modal window `modal` shows: the keys read but not yet handed on that are addressed to a
    // window it blocks are kept back for it, ahead of the keys held already (typed after them).
    // The release of a key pressed before (the key that opened it) stays where it was going.
    void keepForModal(QWidget* modal)
    {
        QWindow* handle = modal->windowHandle();
        keepBack([modal, handle](const QWindow* target) { return blocks(modal, handle, target); });
    }
    // The window `opening` shows and is to get the keyboard: the keys read but not yet handed on,
    // addressed to another window, are kept back for it the same way.
    void keepForOpening(QWidget* opening)
    {
        QWindow* handle = opening->windowHandle();
        keepBack([handle](const QWindow* target) { return target && target != handle; });
    }
    // The window `closing` closes: the keys read but not yet handed on that are addressed to it are
    // kept back for the window that gets the keyboard next, ahead of the keys held already. The
    // release of a key pressed before (the key that closed it) stays where it was going. Whether
    // any key was kept.
    bool keepFromClosing(const QWindow* closing)
    {
        return keepBack([closing](const QWindow* target) { return target == closing; });
    }
    // Keeps back the presses of m_passed addressed to a window `addressedTo` holds for, with their
    // releases, in the order read, ahead of the keys held already. The events read stay on their
    // way to the window they were addressed to (m_kept: they are not handed on there).
    template <class Pred>
    bool keepBack(Pred addressedTo)
    {
        std::deque<QByteArray> kept;
        QSet<uint8_t> pressed;
        for (auto it = m_passed.begin(); it != m_passed.end();) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(it->event.constData());
            const bool press = (key->response_type & 0x7f) == XCB_KEY_PRESS;
            if ((press || pressed.contains(key->detail)) && addressedTo(windowOf(key->event))) {
                if (press) pressed.insert(key->detail);
                m_kept.push_back(*it);
                QByteArray bytes = it->event;
                bytes[0] = char(bytes[0] & 0x7f);
                kept.push_back(bytes);
                it = m_passed.erase(it);
            } else {
                ++it;
            }
        }
        m_held.insert(m_held.begin(), kept.begin(), kept.end());
        if (holding()) m_pressed.unite(pressed);
        return !kept.empty();
    }
    // Whether `e` is one of the keys kept back, still on its way to the window it was read for (a
    // window that has closed since, or the window another one opened over). The key given back is
    // the same key, marked as given back: it goes on.
    bool keptBack(const QKeyEvent* e)
    {
        const uint8_t type = e->type() == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(it->event.constData());
            if ((key->response_type & 0x7f) != type || key->detail != e->nativeScanCode() || key->time != e->timestamp()) continue;
            // Its key press follows the shortcut check. The key given back comes after the one read
            // (when that one went anywhere: not to a window a modal one blocks).
            if (e->type() != QEvent::ShortcutOverride) m_kept.erase(it);
            return !(e->nativeModifiers() & kGivenBack);
        }
        return false;
    }
    static QWindow* windowOf(xcb_window_t id)
    {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id) return w;
        return nullptr;
    }
    // Whether the modal window `modal` (its window `handle`) keeps keys from `target`: the windows other
    // than its own and those it opened, or for a window-modal one the windows it was opened over.
    static bool blocks(const QWidget* modal, const QWindow* handle, const QWindow* target)
    {
        if (!target) return false;
        for (const QWindow* w = target; w; w = w->transientParent() ? w->transientParent() : w->parent())
            if (w == handle) return false;
        if (modal->windowModality() == Qt::ApplicationModal) return true;
        const QWindow* top = target;
        while (top->parent()) top = top->parent();
        for (const QWindow* w = handle ? handle->transientParent() : nullptr; w; w = w->transientParent())
            if (w == top) return true;
        return false;
    }
    // Whether the shortcut `owner` (a QShortcut, an action or a widget) belongs to a window that a
    // modal window blocks.
    static bool blockedByModal(const QObject* owner)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->windowHandle()) return false;
        const QWidget* widget = nullptr;
        if (qobject_cast<const QShortcut*>(owner)) widget = qobject_cast<const QWidget*>(owner->parent());
        else if (owner->isWidgetType()) widget = static_cast<const QWidget*>(owner);
        else if (auto* action = qobject_cast<const QAction*>(owner))
            for (QObject* o : action->associatedObjects())
                if (o->isWidgetType() && static_cast<QWidget*>(o)->isVisible()) widget = static_cast<QWidget*>(o);
        const QWindow* window = widget && widget->window() ? widget->window()->windowHandle() : nullptr;
        return window && blocks(modal, modal->windowHandle(), window);
    }
    // The modal window on top when it keeps the keyboard from the window `target`, else null.
    static QWidget* modalOver(const QWindow* target)
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() && modal->windowHandle() && blocks(modal, modal->windowHandle(), target) ? modal : nullptr;
    }
    // Whether the window `w` is one a modal window keeps the keyboard from: the window system hands
    // such a window's activation to the modal window, so it never has the keyboard. A modal window
    // that shows is the top of the modal windows, never blocked itself.
    static bool blockedByModalWindow(const QWidget* w) { return !w->isModal() && modalOver(w->windowHandle()); }
    // A window of the application's own that the window manager hands the focus to when it shows.
    static bool takesFocus(const QWidget* w)
    {
        if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating)) return false;
        const Qt::WindowFlags flags = w->windowFlags();
        if (flags & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)) return false;
        const Qt::WindowType type = w->windowType();
        return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
    }
    // Keys are held for a window that opens or for the window that follows one that closes.
    bool holding() const { return m_opening || m_closing || m_clicking || m_steps > 0; }
    // A button's access key clicks it a moment later, once it has been shown held down: the keys
    // typed after the access key wait for the click, as they would follow a click at once (a
    // window that the button closes would take them and be gone). Those read with it, not handed
    // on yet, are kept back the same way. Whether a shortcut pressed a button is seen at the next
    // key, read or handed on: a button of the window the shortcut went to is down.
    void findClick()
    {
        if (!m_shortcutIn) return;
        QWidget* window = m_shortcutIn;
        m_shortcutIn = nullptr;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isDown() && button->isVisible()) return holdForClick(button);
    }
    void holdForClick(QAbstractButton* button)
    {
        if (m_clicking == button) return;
        m_clicking = button;
        m_clickWait.start();
        // Once the button's handlers have run: released comes right before clicked.
        connect(button, &QAbstractButton::released, this, [this, button] {
            if (m_clicking == button) clicked();
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        if (!m_passed.empty()) keepBack([](const QWindow* target) { return target != nullptr; });
    }
    // The button clicked by its access key has done its work: the keys held go on, unless a window
    // it opened or closed holds them now.
    void clicked()
    {
        m_clicking = nullptr;
        m_clickWait.stop();
        if (holding()) return;
        m_pressed.clear();
        sendNext();
    }
    // A queued step of a key's handling has run: the keys held go on, unless a window holds them.
    void stepDone()
    {
        if (m_steps > 0) --m_steps;
        if (holding()) return;
        m_pressed.clear();
        sendNext();
    }
    // The keys held go to the application: to the window that has the focus now.
    void giveBack()
    {
        if (m_opening) m_fallback = m_opening->windowHandle();
        m_opening = nullptr;
        m_closing = false;
        m_closed = nullptr;
        m_before.clear();
        m_focusWait.stop();
        m_clicking = nullptr;
        m_clickWait.stop();
        m_steps = 0;   // a window a queued step opened has the keyboard: the keys are for it
        m_pressed.clear();
        sendNext();
    }
    // The next key held goes to the application, to the window that has the focus now (the window that
    // was opening when none has), unless a window is opening or a key sent is still on its way.
    void sendNext()
    {
        if (holding() || m_onTheWay > 0 || m_held.empty()) return;
        QWindow* target = QGuiApplication::focusWindow();
        if (target && !target->isVisible()) target = nullptr;   // closed, the focus not moved on yet
        if (!target && m_fallback && m_fallback->isVisible() && m_fallback->handle()) target = m_fallback;
        // The modal window on top is the only one that takes keys: the window with the focus may be
        // one it blocks still (the window manager has not handed the focus to it yet).
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && modal->isVisible() && modal->windowHandle() && (!target || blocks(modal, modal->windowHandle(), target)))
            target = modal->windowHandle();
        if (!target)
            for (QWindow* w : QGuiApplication::topLevelWindows())
                if (w->isVisible() && w->handle() && (w->type() == Qt::Window || w->type() == Qt::Dialog)) target = w;
        if (!target) {
            m_held.clear();
            return;
        }
        const xcb_window_t window = xcb_window_t(target->winId());
        QByteArray bytes = m_held.front();
        m_held.pop_front();
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(bytes.data());
        key->event = window;
        key->child = XCB_NONE;
        key->same_screen = 1;
        key->state |= kGivenBack;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, bytes.constData());
        xcb_flush(m_connection);
        m_onTheWay = 1;
        m_returnWait.start();
    }

    xcb_connection_t* m_connection;
    QPointer<QWidget> m_opening;     // the window shown that has not had the focus yet (or the modal
                                     // window the keys addressed to a window it blocks wait for)
    QSet<QWindow*> m_before;         // the windows on the screen when the hold began (compared only)
    std::deque<QByteArray> m_held;   // the key events kept back, in the order typed
    std::deque<Read> m_passed;       // the key events let through and not yet handed to a window
    std::deque<Read> m_kept;         // those of them kept back for another window
    QSet<uint8_t> m_pressed;         // the keys whose press is held: their release waits with them
    QPointer<QWindow> m_fallback;    // the window the last hold was for
    QPointer<QWindow> m_focused;     // the window that had the focus last
    bool m_closing = false;          // the window with the focus closed, the focus is not elsewhere yet
    const QWindow* m_closed = nullptr;   // that window (compared only: it may be deleted by now)
    int m_onTheWay = 0;              // a key given back that has not come round yet (0 or 1)
    int m_steps = 0;                 // steps of a key's handling queued and not run yet
    QPointer<QWidget> m_shortcutIn;          // the window a shortcut went to since the last key
    QPointer<QAbstractButton> m_clicking;   // a button its access key has pressed, not clicked yet
    QTimer m_focusWait, m_returnWait, m_clickWait;
};

TypeAhead* s_typeAhead = nullptr;

} // namespace
#endif

void installTypeAhead()
{
#ifdef KW_TYPE_AHEAD_X
    static bool installed = false;
    if (installed || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    installed = true;
    s_typeAhead = new TypeAhead(x11->connection());
#endif
}

void setTypeAheadFocusWaitMs(int ms)
{
#ifdef KW_TYPE_AHEAD_X
    if (s_typeAhead) s_typeAhead->setFocusWait(ms);
#else
    Q_UNUSED(ms);
#endif
}

void queueBeforeLaterKeys(QObject* context, std::function<void()> step)
{
#ifdef KW_TYPE_AHEAD_X
    if (s_typeAhead) return s_typeAhead->queueStep(context, std::move(step));
#endif
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

} // namespace kw::ui
