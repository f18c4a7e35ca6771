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
// The reinstall manager: on this system nothing is deleted or reinstalled by the program; the
// clerk is told so and false comes back.
bool GoReInst(const QString& dbFolder, const QString& setupFile);
