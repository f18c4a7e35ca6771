/*
 * Maps window operations onto Qt widgets, with a child window represented by its QMdiSubWindow
 * frame. FormFrame chooses the widget that is moved, sized and given a state, and the geometry
 * functions convert that widget's outer geometry between pixels and twips. Two dynamic properties
 * carry state. "MDIChild" marks a window meant for the MDI area. "kwUnloaded" marks windows and
 * frames that UnloadForm closed but Qt has not yet deleted, so Forms() skips them.
 */
#include "core/ui/FormWindow.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/Units.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace kw::ui {
namespace {
const char* const kMdiChild = "MDIChild";
const char* const kUnloaded = "kwUnloaded";

// Unloaded windows, MDI frames themselves (their inner widget is listed instead) and transient
// window types are excluded. A named widget counts unless its name starts with "qt_"; an unnamed
// one counts only when its class name does not begin with Q.
bool isFormCandidate(const QWidget* w)
{
    if (!w || w->property(kUnloaded).toBool()) return false;
    if (qobject_cast<const QMdiSubWindow*>(w)) return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen:
    case Qt::Drawer:
    case Qt::SubWindow:
    case Qt::ForeignWindow:
    case Qt::CoverWindow:
        return false;
    default:
        break;
    }
    // Qt's own windows (message boxes, file dialogs, menus) have no name of ours.
    const QString name = w->objectName();
    if (!name.isEmpty()) return !name.startsWith(QLatin1String("qt_"));
    return !QString::fromLatin1(w->metaObject()->className()).startsWith(u'Q');
}

int px(double twips) { return twipsToPx(twips); }
} // namespace

QString FormName(const QWidget* form)
{
    if (!form) return QString();
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

void SetMDIChild(QWidget* form, bool on) { form->setProperty(kMdiChild, on); }

bool IsMDIChild(const QWidget* form)
{
    // A window counts as a child either when it is marked or when it already sits in a frame.
    return form && (form->property(kMdiChild).toBool() || MdiFrame(form));
}

QMdiSubWindow* MdiFrame(const QWidget* form)
{
    if (!form) return nullptr;
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

QMdiSubWindow* AttachMdiChild(QWidget* form)
{
    // A window that already has a frame gets that frame back, so a second call adds no second
    // frame.
    if (QMdiSubWindow* sub = MdiFrame(form)) return sub;
    MainWindowBase* main = EnsureMainWindow();
    if (!main || !main->mdiArea()) return nullptr;
    // The size is read before the form goes into the frame, so the frame receives the form's own
    // size.
    const QSize size = form->size();
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(form);
    // Closing the frame deletes it, and with it the form it holds as a child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(form->windowIcon());
    // The window's size is its outer size, frame included, as its design gives it.
    sub->resize(size);
    return sub;
}

QWidget* FormFrame(QWidget* form)
{
    QMdiSubWindow* sub = MdiFrame(form);
    return sub ? static_cast<QWidget*>(sub) : form;
}

QList<QWidget*> Forms()
{
    QList<QWidget*> out;
    // Top-level windows come first, then the MDI children. A frame already marked unloaded is
    // skipped even when its widget is not marked yet.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isFormCandidate(w)) out << w;
    if (MainWindowBase* main = MainWindow()) {
        if (QMdiArea* area = main->mdiArea()) {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() && !sub->property(kUnloaded).toBool() && isFormCandidate(sub->widget()))
                    out << sub->widget();
        }
    }
    return out;
}

bool UnloadForm(QWidget* form)
{
    if (!form) return true;
    // The form may be deleted while it closes, so afterwards it is reached only through the guard.
    QPointer<QWidget> guard(form);
    QPointer<QMdiSubWindow> sub = MdiFrame(form);
    const bool closed = sub ? sub->close() : form->close();
    if (!closed) return false;
    // Both frame and form are marked at once, so Forms() drops them before deleteLater runs. A
    // framed form goes with its frame, so only a frameless form is scheduled for deletion itself.
    if (sub) {
        sub->setProperty(kUnloaded, true);
        sub->deleteLater();
    }
    if (guard) {
        guard->setProperty(kUnloaded, true);
        if (!sub) guard->deleteLater();
    }
    return true;
}

int StartUpPosition(const QWidget* form)
{
    const QVariant v = form->property("StartUpPosition");
    // A missing property reads as 0, the manual placement.
    return v.isValid() ? v.toInt() : 0;
}

double FormLeft(QWidget* form) { return pxToTwips(FormFrame(form)->pos().x()); }
double FormTop(QWidget* form) { return pxToTwips(FormFrame(form)->pos().y()); }

double FormWidth(QWidget* form)
{
    QWidget* f = FormFrame(form);
    // A top-level window's frameGeometry includes title bar and borders; an MDI frame is no
    // window, and its own width is already its outer width.
    return pxToTwips(f->isWindow() ? f->frameGeometry().width() : f->width());
}

double FormHeight(QWidget* form)
{
    QWidget* f = FormFrame(form);
    return pxToTwips(f->isWindow() ? f->frameGeometry().height() : f->height());
}

void SetFormLeft(QWidget* form, double twips)
{
    QWidget* f = FormFrame(form);
    f->move(px(twips), f->pos().y());
}

void SetFormTop(QWidget* form, double twips)
{
    QWidget* f = FormFrame(form);
    f->move(f->pos().x(), px(twips));
}

void MoveForm(QWidget* form, double left, double top) { FormFrame(form)->move(px(left), px(top)); }

void SetFormWidth(QWidget* form, double twips)
{
    QWidget* f = FormFrame(form);
    // extra is the window border, taken off so the outer width equals the request, with at least 1
    // pixel left. A request of 100 pixels with an 8-pixel border resizes the client to 92.
    const int extra = f->isWindow() ? f->frameGeometry().width() - f->width() : 0;
    f->resize(qMax(1, px(twips) - extra), f->height());
}

void SetFormHeight(QWidget* form, double twips)
{
    QWidget* f = FormFrame(form);
    const int extra = f->isWindow() ? f->frameGeometry().height() - f->height() : 0;
    f->resize(f->width(), qMax(1, px(twips) - extra));
}

int FormWindowState(QWidget* form)
{
    QWidget* f = FormFrame(form);
    // Minimised is tested first, so a minimised window that was maximised reports 1.
    if (f->isMinimized()) return 1;
    if (f->isMaximized()) return 2;
    return 0;
}

void SetFormWindowState(QWidget* form, int state)
{
    QWidget* f = FormFrame(form);
    // Any state other than 1 or 2 means normal.
    const Qt::WindowStates s = state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
    if (!f->isVisible()) {
        // Not shown yet (a load handler): the state applies when the window is shown.
        f->setWindowState((f->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | s);
        return;
    }
    // A visible window takes the state at once through the matching show call.
    switch (state) {
    case 1: f->showMinimized(); break;
    case 2: f->showMaximized(); break;
    default: f->showNormal(); break;
    }
}

} // namespace kw::ui


