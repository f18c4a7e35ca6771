#pragma once
// Widget helpers shared by the window tests: letting queued work run, acting on a modal window or
// popup menu that a call under test opens, a shown and active host window, typing, and reading the
// text of PDF output.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kwtest {

// Lets the queued work (posted events, focus moves, messages) run.
inline void pump()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// How long a wait for the program may take before the test calls it hung: long enough for any
// machine, however loaded. A wait ends as soon as what it waits for holds; only a fault reaches this.
constexpr int kHangGuardMs = 30000;

// Lets the event loop run until `state` holds; false when it never did (a hang).
inline bool waitUntil(const std::function<bool()>& state, int hangGuardMs = kHangGuardMs)
{
    return QTest::qWaitFor(state, hangGuardMs);
}

// A button's access key (Alt+letter) shows the button pressed for a moment and clicks it from a
// timer. Lets the event loop run until no button is held down any more: the click and what it runs
// are over. Returns at once when no key pressed a button.
inline bool waitForKeyClicks()
{
    return waitUntil([] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown()) return false;
        return true;
    });
}

// Opens the context menu of `edit` as a right click does and chooses its Paste, the action shown
// with Ctrl+V (Qt gives the menu's actions no names). Whether a Paste that could be chosen was there.
inline bool pasteFromContextMenu(QLineEdit* edit)
{
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().endsWith(QStringLiteral("\tCtrl+V"))) paste = a;
    const bool chosen = paste && paste->isEnabled();
    if (chosen) paste->trigger();
    menu->close();
    return chosen;
}

// Drags `text` in from another program and drops it on `target` at `at` (the target's coordinates),
// as the desktop delivers it: the drag enters, moves over the target and is dropped. Whether the
// target took the drop.
inline bool dropText(QWidget* target, const QString& text, QPoint at)
{
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The point of a line edit where a drop goes in at `position` of its text.
inline QPoint pointAt(QLineEdit* edit, int position)
{
    const int caret = edit->cursorPosition();
    const bool selected = edit->hasSelectedText();
    const int start = edit->selectionStart(), length = int(edit->selectedText().size());
    edit->setCursorPosition(position);
    const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (selected) edit->setSelection(start, length);
    else edit->setCursorPosition(caret);
    return at;
}

// Drags `text` in from another program and drops it on `target` at `at` while that program's window
// is the active one, as a clerk drops a date copied in a mail: the target's window is not active at
// the drop and stays so (no window is) until the test activates it, as the clerk's next click does.
// Whether the target took the drop.
inline bool dropFromAnotherProgram(QWidget* target, const QString& text, QPoint at)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(160, 90);
    other.show();
    QApplication::setActiveWindow(&other);
    other.activateWindow();
    pump();
    if (target->isActiveWindow()) {
        ADD_FAILURE() << "the target's window is still active";
        return false;
    }
    const bool taken = dropText(target, text, at);
    pump();
    return taken;
}

// Makes `window` the active window, as a click on it from another program does.
inline bool activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    window->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window);
    pump();
    return active;
}

// Runs the event loop until it waits for input, as it does between two key presses of a clerk
// (pump() runs the queued work without ever waiting).
inline void untilTheLoopWaits()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

// Paints nothing while it lives: an application-wide filter drops the expose, update and paint
// events. For a loop run in a child forked from a test process that painted already: the painting
// threads stayed with the parent, and a paint that hands work to them would wait for good.
class NoPainting : public QObject {
public:
    NoPainting() { QCoreApplication::instance()->installEventFilter(this); }
    ~NoPainting() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        return t == QEvent::Expose || t == QEvent::UpdateRequest || t == QEvent::UpdateLater || t == QEvent::Paint;
    }
};

// Runs `act` on the modal popup of type T once it is open (the popup's own loop runs it).
template <typename T>
void onModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(dlg);
    });
}

// Runs `then` on the next modal window of type T once it is showing (checked from the event loop).
template <class T>
void onNextModal(std::function<void(T*)> then)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, then] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            then(w);
        }
    });
    poll->start();
}

// Runs fn once a window of type W (with W::current()) is visible. Polls, since the window opens in
// a modal loop the test does not own.
template <typename W>
void whenShown(std::function<void(W*)> fn)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        W* w = W::current();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        fn(w);
    });
    timer->start();
}

// Runs fn on the first visible top-level window of type W once it shows (for a window without
// W::current() that opens in a modal loop the test does not own).
template <typename W>
void whenTopLevelShown(std::function<void(W*)> fn)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible()) {
                timer->stop();
                timer->deleteLater();
                fn(typed);
                return;
            }
    });
    timer->start();
}

// Runs `then` on the next popup menu that opens: it gets the menu and returns the command to
// choose (0 closes the menu without a choice). Commands are the actions' data.
inline void onNextPopup(std::function<int(QMenu*)> then)
{
    QTimer::singleShot(0, [then] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        const int id = then(menu);
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator() && a->data().toInt() == id && id != 0) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
}

// The captions of a menu, separators as "-".
inline QStringList captions(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// A window that holds the widgets under test in a column, shown and active.
struct Host : QWidget {
    QVBoxLayout* lay;
    Host() : lay(new QVBoxLayout(this)) { resize(360, 300); }
    // Work the widgets queued (messages, focus moves) ends with the window.
    ~Host() override
    {
        hide();
        pump();
    }
    template <typename T>
    T* add(T* w)
    {
        lay->addWidget(w);
        return w;
    }
    void open()
    {
        show();
        QApplication::setActiveWindow(this);
        activateWindow();
        pump();
    }
};

// Types each character as a key with that text, as a keyboard (or a committed syllable) would.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z') key = Qt::Key(Qt::Key_A + (u - 'a'));
        else if (u >= 'A' && u <= 'Z') key = Qt::Key(u);
        else if (u >= '0' && u <= '9') key = Qt::Key(u);
        else if (u == '-') key = Qt::Key_Minus;
        else if (u == '.') key = Qt::Key_Period;
        else if (u == ' ') key = Qt::Key_Space;
        else if (u == ':') key = Qt::Key_Colon;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}

inline void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }

// Presses a key where the focus is (in the active window when no widget holds it), as a clerk at
// the keyboard does, and lets its work run.
inline void pressKey(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k, m);
    pump();
}

// Types the text key by key into whatever holds the focus (a key may move it), then lets it work.
inline void typeKeys(const QString& text)
{
    for (QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        typeText(target, QString(c));
    }
    pump();
}

// The standard output of a program run to its end (a minute at most).
inline QString runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Number of pages of a PDF file (pdfinfo), -1 when unknown.
inline int pdfPages(const QString& pdf)
{
    const QString info = runProgram(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Text of one page (1-based) of a PDF, in reading order with layout kept (pdftotext).
inline QString pdfText(const QString& pdf, int page)
{
    return runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// Text of every page of a PDF, page after page (pdftotext, layout kept).
inline QString pdfAllText(const QString& pdf)
{
    QString text;
    for (int page = 1; page <= kwtest::pdfPages(pdf); ++page) text += kwtest::pdfText(pdf, page);
    return text;
}

// A word of a PDF with its page (1-based) and its box, in points from the page's top-left corner.
struct PdfWord {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Every word of a PDF with its box (pdftotext -bbox), page by page in reading order.
inline QList<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                                  QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    int page = 0;
    static const QRegularExpression re(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), text});
    }
    return words;
}

} // namespace kwtest
