#pragma once
// Copy of a file or a whole folder with a progress window that can be cancelled, as the
// platform shell's file operation did it: no questions, existing files overwritten.
#include <QString>

class QWidget;

// Copies source (a file or a folder) into the folder target, keeping its name: copying
// ".../DBS" into ".../20240115_093005" gives ".../20240115_093005/DBS/...".
// The open main database is copied through SQLite's online backup, so the copy is consistent
// while the program has it open; its journal files are left out. silent: no progress window.
// False after a failure (a box with the error) or a cancel (a box "Operation Failed"); the
// incomplete copy is removed then.
bool ShellFileCopy(const QString& source, const QString& target, QWidget* ownerWindow, bool silent);
