#pragma once
// The hand-offs to the maker's support: the remote-support page, the help-desk tool, the reinstall
// manager and the window about the remote-help tool. The tools are outside programs that lie in
// the program folder; the web pages come from the maker's web host of config.ini.
#include <QString>

// The maker's web host ("http://..."), from config.ini [web] host; a built-in default when unset.
QString MakerWebHost();
// Asks, minimises the main window and opens <host>/support.php in the browser.
void GoSupportURL();
// Writes the "RuvodiZured"/"ASKey" values the help-desk tool reads.
void SaveHelpDeskInfo(const QString& program, const QString& regiProgram, const QString& setupFile,
                      const QString& dbPath, const QString& dbTable, const QString& dbFolder, const QString& dbName);
// Starts <program folder>/헬프데스크 when it is there.
void RunHelpDesk();
// The reinstall manager: on this system nothing is deleted or reinstalled by the program; the
// clerk is told so and false comes back.
bool GoReInst(const QString& dbFolder, const QString& setupFile);
