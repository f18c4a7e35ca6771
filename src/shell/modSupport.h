#pragma once
// The hand-offs to the maker's support: the remote-support page, the help-desk tool, the reinstall
// manager and the window about the remote-help tool. The tools are outside programs that lie in
// the program folder; the web pages come from the maker's web host of config.ini.
#include <QString>

// The maker's web address as config.ini [web] host gives it (blanks and trailing slashes cut); empty
// when it is unset or names a scheme other than http or https.
QString MakerWebAddress();
// The address pages are opened under: MakerWebAddress, with "https://" in front when it names no
// scheme; empty when no address is set.
QString MakerWebHost();
// The box that says no support address is set (config.ini [web] host).
void ShowNoSupportAddress();
// Opens a page of the maker's web host (path from "/") in the browser; true when a browser started.
// Without an address, or when no browser starts, a box says so and false comes back.
bool OpenMakerPage(const QString& path);
// Asks, opens <host>/support.php in the browser and minimises the main window once the browser
// has started.
void GoSupportURL();
// Writes the "RuvodiZured"/"ASKey" values the help-desk tool reads.
void SaveHelpDeskInfo(const QString& program, const QString& regiProgram, const QString& setupFile,
                      const QString& dbPath, const QString& dbTable, const QString& dbFolder, const QString& dbName);
// Starts <program folder>/헬프데스크 when it is there.
void RunHelpDesk();
// Hands the program folder to the reinstall manager: with RuVodiZured and libmySQL.so in the program
// folder, copies both to <program drive>/KWSoft, writes "RuVodiZured"/"Config" (FileURL = setupFile,
// DestAppPath = the program folder, DBFoldName = dbFolder) and starts the copy there. True when the
// manager started; the caller then ends the program. The manager deletes the program folder's files
// (not the data) and installs anew, so outside the installed program folder the clerk is asked first.
bool GoReInst(const QString& dbFolder, const QString& setupFile);
// Test seam: the folder that counts as the installed program folder (empty: the one of the build).
void SetInstalledProgramFolder(const QString& folder);
