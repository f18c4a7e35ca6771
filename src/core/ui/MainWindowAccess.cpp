/*
 * Keeps one process-wide pointer to the main window, set by MainWindowBase's constructor and
 * cleared by its destructor, plus an optional factory that EnsureMainWindow calls to create the
 * window on demand. g_main is a QPointer, so it also becomes null when the window is deleted in
 * any other way.
 */
#include "core/ui/MainWindowAccess.h"
#include "core/ui/Units.h"
#include <QMdiArea>
#include <QPointer>

namespace kw::ui {
namespace {
QPointer<MainWindowBase> g_main;
MainWindowFactory g_factory;
} // namespace

MainWindowBase::MainWindowBase(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    g_main = this;
}

MainWindowBase::~MainWindowBase()
{
    // The pointer is cleared only while it still refers to this window, so a newer main window
    // stays registered.
    if (g_main == this) g_main = nullptr;
}

double MainWindowBase::ScaleWidth() const
{
    QMdiArea* area = mdiArea();
    // This is the client width: the MDI area's viewport when there is an area, otherwise the whole
    // window.
    const int px = area ? area->viewport()->width() : width();
    return pxToTwips(px);
}

MainWindowBase* MainWindow() { return g_main; }

MainWindowBase* EnsureMainWindow()
{
    if (!g_main && g_factory) {
        MainWindowBase* w = g_factory();
        // A factory that returns null leaves no main window, and a later call tries the factory
        // again.
        if (w) g_main = w;
    }
    return g_main;
}

void setMainWindowFactory(MainWindowFactory factory) { g_factory = std::move(factory); }

const QStringList& ImageListKeys()
{
    static const QStringList keys = {
        QStringLiteral("인쇄"), QStringLiteral("영수증"), QStringLiteral("문자"), QStringLiteral("엑셀"),
        QStringLiteral("도움말"), QStringLiteral("저장"), QStringLiteral("조회"), QStringLiteral("추가"),
        QStringLiteral("수정"), QStringLiteral("선택"), QStringLiteral("삭제"), QStringLiteral("확인"),
        QStringLiteral("닫기")};
    return keys;
}

} // namespace kw::ui
