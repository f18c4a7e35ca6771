#include "core/ui/modFrmCtrl.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/modMsgBox.h"
#include "platform/db/DbError.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

using namespace kw::ui;

namespace {

// Ends a modal loop when the window is hidden (by the program, not by the desktop minimising
// its owner), closed for good or destroyed.
class ModalWatcher : public QObject {
public:
    ModalWatcher(QWidget* form, QEventLoop* loop) : QObject(form), m_loop(loop) { form->installEventFilter(this); }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Hide && !ev->spontaneous()) m_loop->quit();
        return QObject::eventFilter(obj, ev);
    }
private:
    QEventLoop* m_loop;
};

} // namespace

void ShowModalForm(QWidget* form, QWidget* caller)
{
    if (!form) return;
    MainWindowBase* main = EnsureMainWindow();
    QWidget* owner = caller;
    if (!caller || FormName(caller) == QLatin1String("frmMain") || IsMDIChild(caller)) owner = main;
    if (owner == form) owner = nullptr;

    if (owner && form->parentWidget() != owner) {
        // A window that was placed keeps its place; one that asks the platform to place it (centred
        // on the screen or its owner) is left unplaced, so that the platform centres it when it shows.
        const bool placed = form->testAttribute(Qt::WA_Moved);
        const QPoint pos = form->pos();
        Qt::WindowFlags flags = form->windowFlags();
        if (!(flags & Qt::Window)) flags |= Qt::Dialog;
        form->setParent(owner, flags);
        if (placed) form->move(pos);
    }
    // A window that asks to open centred on the screen and was not placed otherwise opens there.
    if (form->isWindow() && !form->testAttribute(Qt::WA_Moved) && StartUpPosition(form) == 2)
        if (const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) {
            QRect r = form->frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            form->move(r.topLeft());
        }
    form->setWindowModality(Qt::ApplicationModal);

    QPointer<QWidget> guard(form);
    QEventLoop loop;
    auto* watcher = new ModalWatcher(form, &loop);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    form->raise();
    form->activateWindow();
    if (form->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) {
        delete watcher;
        guard->setWindowModality(Qt::NonModal);
    }
}

namespace kw::ui {

void ReportFormFocusError(const std::exception& e, const QString& formName)
{
    SetErr(e);
    kw::ui::msgBox(QStringLiteral("Error %1 (%2) in procedure FormFocus of Module modFrmCtrl - %3")
                       .arg(Err().number)
                       .arg(Err().description, formName),
                   Buttons::OK, Icon::None);
}

QString FormClassName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    const int colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

} // namespace kw::ui

void FormFocus(QWidget* form)
{
    try {
        if (!form) throw kw::db::DbException(91, QStringLiteral("Object variable or With block variable not set"));
        if (IsMDIChild(form)) {
            QMdiSubWindow* sub = AttachMdiChild(form);
            if (!sub) throw kw::db::DbException(91, QStringLiteral("Object variable or With block variable not set"));
            MainWindowBase* main = MainWindow();
            if (main && !main->isVisible()) main->show();
            form->show();
            sub->show();
            if (sub->isMinimized()) sub->showNormal();
            if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
            sub->raise();
        } else {
            form->show();
            if (form->isMinimized()) form->showNormal();
            form->raise();
            form->activateWindow();
        }
    } catch (const std::exception& e) {
        ReportFormFocusError(e, FormName(form));
    }
}

void UnloadFormsExcept(const QString& name)
{
    // The set of loaded windows changes while they unload: walk a fixed list.
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : Forms()) forms << w;
    const QString keep = name.toUpper();
    for (const QPointer<QWidget>& w : forms) {
        if (!w || w->property("kwUnloaded").toBool()) continue;
        if (FormName(w).toUpper() == keep) continue;
        UnloadForm(w);
    }
}

void SafeSetFocus(QWidget* control)
{
    if (!control || !control->isEnabled() || control->isHidden()) return;
    // A composite control is disabled through the box it passes the focus to.
    if (const QWidget* box = control->focusProxy(); box && !box->isEnabled()) return;
    control->setFocus(Qt::OtherFocusReason);
}

namespace kw::ui {

int ControlIndex(const QWidget* control)
{
    static const QRegularExpression re(QStringLiteral("^.+_(\\d+)$"));
    if (!control) return -1;
    const QRegularExpressionMatch m = re.match(control->objectName());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString ControlArrayName(const QWidget* control)
{
    if (!control) return QString();
    const int idx = ControlIndex(control);
    const QString name = control->objectName();
    return idx < 0 ? name : name.left(name.lastIndexOf(u'_'));
}

} // namespace kw::ui

bool HasControlIndex(const QWidget* control) { return ControlIndex(control) >= 0; }

QString ShowOpenFileDialog(const QString& fileName, const QString& filter, const QString& title)
{
    // The dialog belongs to the window it is opened from and gives that window the focus back,
    // chosen or cancelled: a window beside the main window must not fall behind it.
    QPointer<QWidget> owner = QApplication::activeWindow();
    if (!owner) owner = MainWindow();
    const QString path = getOpenFileName(owner, title, kw::os::programFolder(), fileName, qtFilterFromClassic(filter));
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    return path;
}

QString GetDecFormat(short decimals, bool thousands, bool showZero)
{
    const QString digit = (showZero || decimals > 0) ? QStringLiteral("0") : QStringLiteral("#");
    QString pattern = thousands ? QStringLiteral("#,##") + digit : digit;
    if (decimals > 0) pattern += QStringLiteral(".") + QString(decimals, u'#');
    return pattern;
}

QString FormatDecimal(double value, short decimals, bool thousands, bool showZero)
{
    if (!showZero && value == 0) return QString();
    const short used = value == std::trunc(value) ? short(0) : decimals;
    QString text = kw::text::FormatNumber(value, GetDecFormat(used, thousands, showZero));
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}
