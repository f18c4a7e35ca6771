/*
 * Wraps every event delivery in a try block, so an exception leaving a handler is logged and shown
 * instead of ending the program. notify catches database exceptions, standard exceptions and
 * anything else. It describes the receiver and event with describe and hands both to
 * ReportEscapedFault, which writes the log line first and shows at most one box at a time.
 */
#include "core/ui/GuardedApplication.h"
#include "core/db/modSQLLog.h"
#include "core/modGlobal.h"
#include "platform/db/DbError.h"
#include "platform/msg/MsgBox.h"
#include <QEvent>
#include <QMetaEnum>
#include <exception>

namespace kw::ui {

namespace {

// Builds text such as "QPushButton cmdOK in QDialog, event MouseButtonRelease": the receiver's
// class and objectName, the class of its topmost ancestor, and the event type's enum name, or its
// number when the enum has no key.
QString describe(QObject* receiver, QEvent* event)
{
    QString where = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("?");
    if (receiver && !receiver->objectName().isEmpty()) where += QLatin1Char(' ') + receiver->objectName();
    // The window the receiver lies in says where the clerk was.
    for (QObject* p = receiver ? receiver->parent() : nullptr; p; p = p->parent())
        if (!p->parent()) {
            where += QStringLiteral(" in ") + QString::fromLatin1(p->metaObject()->className());
            break;
        }
    if (event) {
        const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        const char* name = types.valueToKey(int(event->type()));
        where += QStringLiteral(", event ") + (name ? QString::fromLatin1(name) : QString::number(int(event->type())));
    }
    return where;
}

// Only one box at a time: a fault raised again while the box of the first one is open (a timer
// that fires under the box) goes to the log alone.
bool s_reporting = false;

} // namespace

QString FaultLogPath() { return ErrorLogPath(); }

void ReportEscapedFault(const QString& what, const QString& where)
{
    // The log is written before the re-entry check, so a fault raised under an open box still
    // reaches the log.
    WriteErrorLog(where, what.isEmpty() ? QStringLiteral("(unknown exception)") : what);
    if (s_reporting) return;
    s_reporting = true;
    QString text = QStringLiteral("작업 중 오류가 나서 이 작업을 마치지 못했습니다.");
    if (!what.isEmpty()) text += QStringLiteral("\r\n\r\n") + what;
    text += QStringLiteral("\r\n\r\n") + QStringLiteral("프로그램은 계속 사용할 수 있습니다. 같은 오류가 되풀이되면 고객센터에 문의하세요.") +
            QStringLiteral("\r\n") + QStringLiteral("(자세한 내용: ") + kw::ui::nameInText(FaultLogPath()) + QLatin1Char(')');
    // The box runs its own event loop, and the flag stays set for as long as it is open.
    msgBox(text, Buttons::OK, Icon::Critical, g_sAppTitle);
    s_reporting = false;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const kw::db::DbException& e) {
        ReportEscapedFault(e.description(), describe(receiver, event));
    } catch (const std::exception& e) {
        ReportEscapedFault(QString::fromUtf8(e.what()), describe(receiver, event));
    } catch (...) {
        ReportEscapedFault(QString(), describe(receiver, event));
    }
    // Returning false tells Qt that the event was not handled.
    return false;
}

} // namespace kw::ui
