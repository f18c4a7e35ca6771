#pragma once
// Hands ticked employees to the maker's outside text-message sender ZIVEZ.exe: the names and mobile
// numbers go to ExternTelNo.txt (code page 949, CR LF) in the sender's folder and the sender is
// started with that file's path ("0" without a list). The program itself sends nothing.
#include <QList>
#include <QString>
#include <QStringList>

namespace kw::online {

// One grid row as the hand-off reads it.
struct TelRow {
    bool ticked = false;
    QString name;
    QString numbers;   // one cell, several numbers separated by commas
};

constexpr const char* kSmsProgram = "ZIVEZ.exe";
constexpr const char* kSmsListFile = "ExternTelNo.txt";

// The name without ";", ":" and ",".
QString CleanSmsName(const QString& name);
// The numbers of one cell by the splitting rule of the list file.
QStringList SplitTelNumbers(const QString& cell);
// The sender's folder for kind 0 (program folder, else the sender's own "AppPath"); "" after a message.
QString FindSMSProgramPath(int kind);
// Writes the list; false when the clerk cancelled at a duplicate (no file is left) or the write failed.
bool CreateTelListFile(const QList<TelRow>& rows, const QString& path);
// The whole hand-off; true when the sender was started.
bool TransFromRows(const QList<TelRow>& rows, int kind);

} // namespace kw::online
