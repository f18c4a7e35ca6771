/*
 * Records a Hangul or English input mode as a property on a widget and turns it into
 * Latin-preference input hints. It also starts programs through the platform launcher and waits
 * for them, or opens documents with the desktop's program.
 */
#include "core/ui/modSystem.h"
#include "platform/msg/MsgBox.h"
#include "core/modMsgBox.h"
#include "platform/os/Launcher.h"
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QProcess>
#include <QWidget>

namespace {
const char* const kHangul = "kwImeHangul";
}

void SetImeModeHwnd(bool hangul, QWidget* control)
{
    if (!control) return;
    control->setProperty(kHangul, hangul);
    Qt::InputMethodHints hints = control->inputMethodHints();
    // Hangul clears both Latin hints; English only adds the preference, so an ImhLatinOnly set
    // elsewhere survives.
    if (hangul) hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    else hints |= Qt::ImhPreferLatin;
    control->setInputMethodHints(hints);
    // A control that already has the focus must tell the input method explicitly, or the new hints
    // are not seen until focus moves.
    if (control->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

void SetImeMode(bool hangul)
{
    QWidget* active = QApplication::activeWindow();
    QWidget* control = active ? active->focusWidget() : nullptr;
    // Without a focus widget in the active window, the application-wide focus widget is used.
    if (!control) control = QApplication::focusWidget();
    SetImeModeHwnd(hangul, control);
}

bool GetHanEngMode(QWidget* control)
{
    return control && control->property(kHangul).toBool();
}

void ShellExecuteWait(const QString& file, QWidget* owner, const QStringList& parameters, const QString& folder,
                      bool hidden, bool minimised)
{
    const QFileInfo info(file);
    // An existing file that isn't executable is opened as a document; nothing is waited for, and
    // the show flags don't apply.
    if (info.exists() && info.isFile() && !info.isExecutable()) {
        kw::os::openDocument(file);
        return;
    }
    const kw::os::ShowMode show = hidden      ? kw::os::ShowMode::Hidden
                                  : minimised ? kw::os::ShowMode::MinimizedNoActivate
                                              : kw::os::ShowMode::Normal;
    kw::os::runAndWait(file, parameters, folder, show);
}

void ShellExecuteWait(const QString& file, QWidget* owner, const QString& parameters, const QString& folder,
                      bool hidden, bool minimised)
{
    ShellExecuteWait(file, owner, QProcess::splitCommand(parameters), folder, hidden, minimised);
}

bool OpenDocumentOrShowPath(const QString& file)
{
    if (kw::os::openDocument(file).started)
        return true;
    ShowInfo(QStringLiteral("파일을 열 수 있는 프로그램이 없어 파일을 열지 못했습니다.") + QStringLiteral("\n") +
             QStringLiteral("파일 위치: ") + kw::ui::nameInText(QFileInfo(file).absoluteFilePath()));
    return false;
}
