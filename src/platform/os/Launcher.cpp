/*
 * Sends every launch request to the installed test handler or, when none is set, to runReal().
 * runReal() hands documents to the desktop, starts detached programs, or starts a program and
 * waits for it to end, reading its standard output up to a limit when asked.
 */
#include "platform/os/Launcher.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kw::os {
namespace {
LaunchHandler g_handler;

// The program, its arguments and working folder; a hidden program's output goes nowhere.
void prepare(QProcess& p, const LaunchRequest& r)
{
    p.setProgram(r.program);
    p.setArguments(r.arguments);
    if (!r.workingFolder.isEmpty()) p.setWorkingDirectory(r.workingFolder);
    if (r.show == ShowMode::Hidden) {
        if (!r.captureOutput) p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
    }
}

LaunchResult runReal(const LaunchRequest& r)
{
    LaunchResult result;
    if (r.kind == LaunchKind::Document) {
        // An existing path opens as an absolute local file; anything else is read as user input,
        // such as a web address.
        const QUrl url = QFileInfo::exists(r.program) ? QUrl::fromLocalFile(QFileInfo(r.program).absoluteFilePath())
                                                      : QUrl::fromUserInput(r.program);
        result.started = url.isValid() && QDesktopServices::openUrl(url);
        return result;
    }
    // An empty program starts nothing: the result keeps started false.
    if (r.program.isEmpty()) return result;
    if (r.kind == LaunchKind::Detached) {
        QProcess p;
        prepare(p, r);
        result.started = p.startDetached(&result.pid);
        return result;
    }
    QProcess p;
    prepare(p, r);
    // When hidden, prepare() has already sent the error output to the null device, and the
    // standard output too unless it is captured.
    if (r.captureOutput) {
        // The output is read here; the error output goes where it would have gone.
        if (r.show != ShowMode::Hidden) p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else if (r.show != ShowMode::Hidden) {
        p.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    p.start();
    // A program that can't start returns started false and exitCode -1.
    if (!p.waitForStarted(-1)) return result;
    result.started = true;
    result.pid = p.processId();
    if (r.captureOutput) {
        // Read while it runs: what lies beyond the limit is read and dropped.
        const auto take = [&] {
            const QByteArray got = p.readAllStandardOutput();
            // A limit of 0 keeps everything. With limit 100, 90 bytes kept and 30 read, room is
            // 10: ten bytes are kept and outputCut is set.
            const qint64 room = r.outputLimit > 0 ? r.outputLimit - result.output.size() : got.size();
            result.output += got.left(qMax<qint64>(room, 0));
            if (got.size() > room) result.outputCut = true;
        };
        while (p.state() != QProcess::NotRunning) {
            // Each wait lasts at most 250 ms, so the loop checks the state again and keeps
            // emptying the pipe.
            if (!p.waitForReadyRead(250)) p.waitForFinished(250);
            take();
        }
        // Collects what arrived between the last read and the end.
        take();
    }
    p.waitForFinished(-1);
    // A program that crashed gives -1, not its exit code.
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return result;
}
} // namespace

LaunchResult launch(const LaunchRequest& request)
{
    if (g_handler) return g_handler(request);
    return runReal(request);
}

LaunchResult startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           ShowMode show)
{
    // Fields in order: kind, program, arguments, workingFolder, show; captureOutput stays false.
    return launch({LaunchKind::Detached, program, arguments, workingFolder, show});
}

LaunchResult runAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        ShowMode show)
{
    return launch({LaunchKind::Wait, program, arguments, workingFolder, show});
}

LaunchResult openDocument(const QString& pathOrUrl)
{
    return launch({LaunchKind::Document, pathOrUrl, {}, {}, ShowMode::Normal});
}

void setLaunchHandler(LaunchHandler handler) { g_handler = std::move(handler); }

} // namespace kw::os
