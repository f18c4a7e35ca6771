#include "platform/msg/MsgBox.h"

namespace kw::ui {
namespace {
MsgBoxHandler g_handler;
MsgBoxHandler g_presenter;
FocusKeeper g_focusKeeper;
QString g_defaultTitle;
} // namespace

int defaultAnswer(const MsgBoxRequest& r)
{
    const int def = r.defaultButton;
    switch (r.buttons) {
    case Buttons::OK: return vbOK;
    case Buttons::OKCancel: return def == 2 ? vbCancel : vbOK;
    case Buttons::YesNo: return def == 2 ? vbNo : vbYes;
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
    const int answer = g_handler ? g_handler(r) : g_presenter ? g_presenter(r) : defaultAnswer(r);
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

void setDefaultTitle(const QString& title) { g_defaultTitle = title; }
QString defaultTitle() { return g_defaultTitle; }
void setMsgBoxHandler(MsgBoxHandler handler) { g_handler = std::move(handler); }
void setMsgBoxPresenter(MsgBoxHandler presenter) { g_presenter = std::move(presenter); }
void setFocusKeeper(FocusKeeper keeper) { g_focusKeeper = std::move(keeper); }

} // namespace kw::ui
