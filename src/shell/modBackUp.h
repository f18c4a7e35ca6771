#pragma once
// Copy of the data folder aside before the main database's schema is upgraded.
#include <QString>

// Copies the data folder dbFolder (no trailing separator) into
// <program drive>/KWSoft/OldDB/<yyyymmdd_hhmmss>/<folder name>. True when the copy succeeded;
// after a failed or cancelled copy the user is told "이전버전DB백업이 취소 되었습니다." and the
// result is False. The start-up hands it to CheckDBPatch through g_fnAutoCopyOldVerDB.
bool AutoCopyOldVerDB(QString& dbFolder);
