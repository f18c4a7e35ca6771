#pragma once
// The one seam through which the program starts outside programs and opens documents.
// A program always gets its arguments as a list and is started directly, never through a shell,
// so no text of an argument can change what runs. Tests install a handler that records the
// requests and answers them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kw::os {

// How the started program should show itself (the classic show-window values). Linux has no way
// to ask another program to hide its window: Hidden only keeps its console output away.
enum class ShowMode { Hidden = 0, Normal = 5, MinimizedNoActivate = 7 };

enum class LaunchKind {
    Detached,   // start and return at once
    Wait,       // start and wait, without time limit, until the program has ended
    Document    // open a document or web address with the desktop's program for it
};

struct LaunchRequest {
    LaunchKind kind = LaunchKind::Detached;
    QString program;            // program file, or the document / address for Document
    QStringList arguments;
    QString workingFolder;      // empty: the current folder
    ShowMode show = ShowMode::Normal;
    // Wait only: the program's standard output is kept for the caller (LaunchResult::output)
    // instead of going to the console.
    bool captureOutput = false;
    // With captureOutput: at most this many bytes are kept (0: all); the rest is read while the
    // program runs and dropped, so a program that writes without end costs no memory and never
    // waits on a full pipe.
    qint64 outputLimit = 0;
};

struct LaunchResult {
    bool started = false;       // a process was started (or the document handed over)
    int exitCode = -1;          // Wait only: the program's exit code once it has ended
    qint64 pid = 0;
    QByteArray output;          // Wait with captureOutput: what the program wrote to its standard output
    bool outputCut = false;     // the program wrote more than outputLimit: output is its beginning
};

// Starts a program and returns at once.
LaunchResult startDetached(const QString& program, const QStringList& arguments,
                           const QString& workingFolder = QString(), ShowMode show = ShowMode::Normal);
// Starts a program and blocks until it has ended. Returns at once when it could not be started.
LaunchResult runAndWait(const QString& program, const QStringList& arguments,
                        const QString& workingFolder = QString(), ShowMode show = ShowMode::Normal);
// Opens a document, folder or web address with the desktop's program for it.
LaunchResult openDocument(const QString& pathOrUrl);

LaunchResult launch(const LaunchRequest& request);

// Test seam: every request goes to the handler instead. Empty function: real processes again.
using LaunchHandler = std::function<LaunchResult(const LaunchRequest&)>;
void setLaunchHandler(LaunchHandler handler);

} // namespace kw::os
