#pragma once
// The program's start-up: the entry procedure, the choice of the data folder, the databases and the
// cached pay options. The company of the logged-in user and the close-down are in modSession.h.
#include "shell/modSession.h"
#include <QString>
#include <functional>

// Runs the start-up and shows the login window. False: the program ends at once (a second copy,
// a failed data-access check, a data folder or database that can't be opened, a failed upgrade).
bool Main();
// Operating-system code, program title, print service, network mode, data folder, both databases
// and the pay options. True when all of it worked.
bool InitApp();
// Reads the nine pay and password options into the application state; False after the error box.
bool ReadOptions();
// Makes a folder the data folder and remembers it as "Config"/"DB경로".
void SetDBPath(const QString& path);
// True once the outside data-access check has passed (runs FirstCheck and waits for it when needed).
bool RunFirstCheck(const QString& databaseFile, const QString& tableName);
// Asks for the administrator password when one is set; True when it was given (or none is set).
bool AdminPWDConfirm();

// The second-copy lock, one per user. False, after its message, when another copy of the program
// holds it or when the lock cannot be made. A lock held on another computer (a shared home folder)
// is cleared when the user answers that no copy runs there.
bool AcquireSingleInstance();
void ReleaseSingleInstance();
QString InstanceLockPath();
// The program's shared hold on its data folder, from the start-up to DestroyApp: a restore of the
// folder waits for the program to end and refuses when it does not. False, after its message, when
// a restore waits for or works in the folder. A folder whose file system has no locks is used
// without a hold.
bool HoldDataFolder(const QString& folder);
void ReleaseDataFolder();
// The backup program's application name. It holds the second-copy lock while it restores, so that
// the program does not start on a data folder being replaced; the start-up then says so.
QString BackupToolName();

// The server directory of the online services, which the start-up refreshes and whose hosts it copies
// into config.ini. Empty functions (the default): the start-up goes on without the directory.
struct ServerDirectory {
    std::function<bool(const QString& user)> fetch;          // refresh the cache file; result ignored
    std::function<void()> load;                              // load the cache file
    std::function<QString(const QString& name)> host;        // host of a listed server, "" when absent
};
void setServerDirectory(const ServerDirectory& directory);
// Copies the hosts of "키웬마스터서버", "키웬관리서버" and "키웬SMS서버" into config.ini.
void UpdateServerHosts();

