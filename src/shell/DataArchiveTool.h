#pragma once
// The work of the backup program (데이터압축) the payroll program hands its backups and restores to,
// as its clerk meets it: the file to restore picked in a file dialog, the question, the progress
// box, and the closing box that says what was done. Every box goes through the program's message
// boxes (platform/msg/MsgBox.h), so it fits the screen it opens on, and each name it shows (a file
// left out of a restore, the archive, the data folder) reads left to right (nameInText).
#include <QString>
#include <QStringList>

namespace kw::backup {

// Runs the backup program's work: mode "" packs the data folder into a dated archive in
// <program drive>/백업, "SERVERUP" and "AS" do the same (the A/S archive named for the request),
// "UNZIP" restores an archive the clerk picks. `dataFolder` is the folder to back up or restore
// into. Before anything else a restore that was cut off is finished or undone, and the clerk is
// told which. Returns the program's exit code.
int RunDataArchiveTool(const QString& mode, const QString& dataFolder);

// The closing box's words on the entries of an archive a restore left out: how many, and the first
// few by name.
QString LeftOutText(const QStringList& leftOut);

} // namespace kw::backup
