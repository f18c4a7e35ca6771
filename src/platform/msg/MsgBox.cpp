/*
 * msgBox fills in the default title, takes a focus give-back when asked, and lets the innermost
 * open StoppableRun widen the buttons. It then asks the test handler, else the installed
 * presenter, else the default button, and lets the run map the answer back. All state is
 * file-wide: the installed functions, the title, the innermost run and a count of boxes on screen.
 * Runs form a stack through m_outer, so they must end in the reverse order from how they began.
 */
#include "platform/msg/MsgBox.h"

namespace kw::ui {
namespace {
MsgBoxHandler g_handler;
MsgBoxHandler g_presenter;
FocusKeeper g_focusKeeper;
QString g_defaultTitle;
StoppableRun* g_run = nullptr;
int g_showing = 0;

// The answer a box gives when the clerk keeps its own buttons' "no": No for a question, OK (or its
// default) for the others.
int keepingAnswer(const MsgBoxRequest& r)
{
    switch (r.buttons) {
    case Buttons::YesNo: return vbNo;
    case Buttons::OK: return vbOK;
    // Every other set, AbortRetryIgnore and RetryCancel included, answers vbCancel.
    default: return vbCancel;
    }
}
} // namespace

// The new run hides the one open before it, and only the innermost run is consulted.
StoppableRun::StoppableRun() : m_outer(g_run) { g_run = this; }
StoppableRun::~StoppableRun() { g_run = m_outer; }

MsgBoxRequest StoppableRun::offerStop(MsgBoxRequest r) const
{
    if (r.buttons == Buttons::OK) r.buttons = Buttons::OKCancel;
    else if (r.buttons == Buttons::YesNo) r.buttons = Buttons::YesNoCancel;
    return r;
}

int StoppableRun::answerFor(const MsgBoxRequest& asked, int answer)
{
    // Only the sets a run widened can stop it: in an OKCancel box asked inside a run, Cancel
    // passes through unchanged. Example: YesNo shown as YesNoCancel with Cancel chosen sets
    // m_stopped and returns vbNo.
    const bool offered = asked.buttons == Buttons::OK || asked.buttons == Buttons::YesNo;
    if (!offered || answer != vbCancel) return answer;
    m_stopped = true;
    return keepingAnswer(asked);
}

int defaultAnswer(const MsgBoxRequest& r)
{
    const int def = r.defaultButton;
    switch (r.buttons) {
    case Buttons::OK: return vbOK;
    case Buttons::OKCancel: return def == 2 ? vbCancel : vbOK;
    case Buttons::YesNo: return def == 2 ? vbNo : vbYes;
    // Example: YesNoCancel with defaultButton 2 gives vbNo, and any value other than 2 or 3 means
    // the first button.
    case Buttons::YesNoCancel: return def == 3 ? vbCancel : def == 2 ? vbNo : vbYes;
    case Buttons::RetryCancel: return def == 2 ? vbCancel : vbRetry;
    case Buttons::AbortRetryIgnore: return def == 3 ? vbIgnore : def == 2 ? vbRetry : vbAbort;
    }
    return vbOK;
}

int msgBox(const MsgBoxRequest& request)
{
    MsgBoxRequest r = request;
    if (r.title.isEmpty()) r.title = g_defaultTitle;
    std::function<void()> giveBack;
    if (r.keepFocus && g_focusKeeper) giveBack = g_focusKeeper();
    // A stopped run shows no more boxes.
    if (g_run && g_run->stopped()) return keepingAnswer(r);
    const MsgBoxRequest shown = g_run ? g_run->offerStop(r) : r;
    int answer = 0;
    {
        struct Showing {
            Showing() { ++g_showing; }
            ~Showing() { --g_showing; }
        } showing;
        // The Showing guard keeps the count right even when the handler or presenter throws.
        answer = g_handler ? g_handler(shown) : g_presenter ? g_presenter(shown) : defaultAnswer(shown);
    }
    // The run is given the original request r, not the shown one, so answerFor sees which buttons
    // the run added.
    if (g_run) answer = g_run->answerFor(r, answer);
    if (giveBack) giveBack();
    return answer;
}

int msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    MsgBoxRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.title = title;
    return msgBox(r);
}

QString nameInText(const QString& name)
{
    QString out;
    out.reserve(name.size() + 8);
    out += QChar(0x2066);   // LRI
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        out += c;
    }
    out += QChar(0x2069);   // PDI
    return out;
}

int boxesShowing() { return g_showing; }

void setDefaultTitle(const QString& title) { g_defaultTitle = title; }
QString defaultTitle() { return g_defaultTitle; }
void setMsgBoxHandler(MsgBoxHandler handler) { g_handler = std::move(handler); }
void setMsgBoxPresenter(MsgBoxHandler presenter) { g_presenter = std::move(presenter); }
void setFocusKeeper(FocusKeeper keeper) { g_focusKeeper = std::move(keeper); }

} // namespace kw::ui
