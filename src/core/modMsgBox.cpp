#include "core/modMsgBox.h"
#include "core/modGlobal.h"
#include "platform/db/DbError.h"
#include "platform/msg/MsgBox.h"

namespace ui = kw::ui;

namespace {
ErrState& g_err = kw::detail::theAppState.err;

// Shows a box and gives the focus back to the control that had it, when it still can take it
// (the GUI's focus keeper does that part).
int showKeepingFocus(ui::MsgBoxRequest r)
{
    if (r.title.isEmpty()) r.title = g_sAppTitle;
    r.keepFocus = true;
    return ui::msgBox(r);
}
} // namespace

ErrState& Err() { return g_err; }

void SetErr(int number, const QString& description)
{
    g_err.number = number;
    g_err.description = description;
}

void SetErr(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const kw::db::DbException*>(&e)) SetErr(db->number(), db->description());
    else SetErr(5, QString::fromUtf8(e.what()));
}

void ClearErr() { g_err = ErrState(); }

void ShowInfo(const QString& message, const QString& caption)
{
    showKeepingFocus({message, caption, ui::Buttons::OK, ui::Icon::Information, 1, nullptr, true});
}

void ShowWarning(const QString& message, const QString& caption)
{
    showKeepingFocus({message, caption, ui::Buttons::OK, ui::Icon::Exclamation, 1, nullptr, true});
}

int AskYesNo(const QString& message, const QString& caption, bool yesDefault)
{
    return showKeepingFocus({message, caption, ui::Buttons::YesNo, ui::Icon::Question, yesDefault ? 1 : 2, nullptr, true});
}

bool AskDropUnsaved(const QString& question, QWidget* owner)
{
    return showKeepingFocus({QStringLiteral("저장하지 않은 입력 내용은 없어집니다.\r\n") + question, QString(), ui::Buttons::YesNo,
                             ui::Icon::Question, 2, owner, true})
           == 6;
}

bool AskCloseWithoutSaving(QWidget* owner) { return AskDropUnsaved(QStringLiteral("창을 닫으시겠습니까?"), owner); }

int AskYesNoCancel(const QString& message, const QString& caption, int extraStyle)
{
    const int def = (extraStyle & 512) ? 3 : (extraStyle & 256) ? 2 : 1;
    return showKeepingFocus({message, caption, ui::Buttons::YesNoCancel, ui::Icon::Question, def, nullptr, true});
}

void ShowError(const QString& context)
{
    const QString text = context + QStringLiteral("\r\n") + QStringLiteral("오류번호 : ") + QString::number(g_err.number) +
                         QStringLiteral("\r\n") + QStringLiteral("오류내용 : ") + g_err.description;
    showKeepingFocus({text, QStringLiteral("오류"), ui::Buttons::OK, ui::Icon::Exclamation, 1, nullptr, true});
}

void ShowProcError(const QString& proc, const QString& module, const QString& kind)
{
    ui::msgBox(QStringLiteral("Error %1 (%2) in procedure %3 of %4 %5")
                   .arg(g_err.number)
                   .arg(g_err.description, proc, kind, module),
               ui::Buttons::OK, ui::Icon::None, QString());
}

void ShowProcError(const std::exception& e, const QString& proc, const QString& module, const QString& kind)
{
    SetErr(e);
    ShowProcError(proc, module, kind);
}
