#pragma once
// The settings files seen by the user: a settings file that cannot be read or a setting that
// cannot be saved is reported in one message per file and run, never passed over in silence.
#include <QString>

// Installs the report of settings failures (SettingsFailure.h) and forgets what was reported.
void InstallSettingsReport();
// The start-up's check of the program's own settings files (the program's and the shared ones).
// A file that is there but cannot be read stops the start-up after one message: its defaults would
// open another data folder without a word. A store that cannot be written is reported once and the
// start-up goes on. True when the start-up may go on.
bool CheckSettingsFiles();
