#pragma once
// Input mode (Hangul or English) of a field, and starting a program and waiting for its end.
//
// A program can't switch the input method of the Linux desktop. The functions keep the mode
// a window asks for on the control and give the input method the matching hint (English:
// prefer Latin input); GetHanEngMode answers the mode last asked for.
#include <QString>
#include <QStringList>

class QWidget;

void SetImeModeHwnd(bool hangul, QWidget* control);
// The same for the control that has the focus in the active window (nothing without one).
void SetImeMode(bool hangul);
// True when the control's input mode is Hangul.
bool GetHanEngMode(QWidget* control);

// Starts a program and waits, without time limit, until it has ended. The program gets its
// parameters as a list and is started directly, never through a shell. A document (a file that
// isn't a program) is opened with the desktop's program for it and nothing is waited for.
// Hidden starts it without a window where the program allows; minimised is ignored on Linux.
// Failures are ignored: the caller learns the outcome from what the program leaves behind.
void ShellExecuteWait(const QString& file, QWidget* owner, const QStringList& parameters,
                      const QString& folder, bool hidden, bool minimised);
// The classic form with one parameter text, split into arguments like a command line
// (blanks separate, double quotes group; no shell is involved).
void ShellExecuteWait(const QString& file, QWidget* owner, const QString& parameters, const QString& folder,
                      bool hidden, bool minimised);

// Opens a file the program wrote (a statement, an exported workbook) with the desktop's program
// for it. When nothing takes it, the clerk is told where the file lies, so it can be opened by
// hand. False when it was not opened.
bool OpenDocumentOrShowPath(const QString& file);
