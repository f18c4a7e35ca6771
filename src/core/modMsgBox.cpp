#include "core/modMsgBox.h"
#include "core/db/modSQLLog.h"
#include "core/modGlobal.h"
#include "platform/db/DbError.h"
#include "platform/msg/MsgBox.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSet>
#include <QThread>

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
    g_err.fileInTheWay.clear();
}

void SetErr(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const kw::db::DbException*>(&e)) SetErr(db->error());
    else SetErr(5, QString::fromUtf8(e.what()));
}

void SetErr(const kw::db::DbError& e)
{
    SetErr(e.number, e.description);
    g_err.fileInTheWay = e.fileInTheWay;
}

namespace {
// The files in the way told in the action under way (the user-interface thread's only).
QSet<QString> g_toldInAction;
QAbstractEventDispatcher* g_watched = nullptr;

// The action ends when the event loop is about to wait for the clerk: not while a box's own loop
// waits for its answer.
void endActionAtTheNextWait(QAbstractEventDispatcher* dispatcher)
{
    if (g_watched == dispatcher) return;
    g_watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        if (!g_toldInAction.isEmpty() && ui::boxesShowing() == 0) g_toldInAction.clear();
    });
    QObject::connect(dispatcher, &QObject::destroyed, [] {
        g_watched = nullptr;
        g_toldInAction.clear();
    });
}
} // namespace

bool FirstTellingInAction(const QString& fileInTheWay)
{
    if (fileInTheWay.isEmpty()) return true;
    // Without an event loop of the user-interface thread there is no action to span: each is told.
    const QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!app || !dispatcher || QThread::currentThread() != app->thread()) return true;
    endActionAtTheNextWait(dispatcher);
    if (g_toldInAction.contains(fileInTheWay)) return false;
    g_toldInAction.insert(fileInTheWay);
    return true;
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
    if (!g_err.fileInTheWay.isEmpty()) {
        // The clerk's words name the file and what to do; the number is kept in the error log.
        if (!FirstTellingInAction(g_err.fileInTheWay)) return;
        WriteErrorLog(context, QString::number(g_err.number) + QStringLiteral(": ") + g_err.description);
        showKeepingFocus({g_err.description, QStringLiteral("오류"), ui::Buttons::OK, ui::Icon::Exclamation, 1, nullptr, true});
        return;
    }
    const QString text = context + QStringLiteral("\r\n") + QStringLiteral("오류번호 : ") + QString::number(g_err.number) +
                         QStringLiteral("\r\n") + QStringLiteral("오류내용 : ") + g_err.description;
    showKeepingFocus({text, QStringLiteral("오류"), ui::Buttons::OK, ui::Icon::Exclamation, 1, nullptr, true});
}

void ShowProcError(const QString& proc, const QString& module, const QString& kind)
{
    if (!g_err.fileInTheWay.isEmpty()) {
        if (!FirstTellingInAction(g_err.fileInTheWay)) return;
        WriteErrorLog(proc + QStringLiteral(" of ") + kind + u' ' + module,
                      QString::number(g_err.number) + QStringLiteral(": ") + g_err.description);
        ui::msgBox(g_err.description, ui::Buttons::OK, ui::Icon::None, QString());
        return;
    }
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
