#pragma once
// The steps of a run that the login and main windows share with the start-up: the company of the
// logged-in user, the close-down and the end of the program. They sit below the start-up (modMain),
// which shows those windows, so the windows need not include it.
#include <functional>

// Reads the company name and business number of the logged-in user's company record.
void GetLoginUserInfo();
// Closes both databases and releases the print service.
void DestroyApp();

// Ends the program: leaves the event loop with the code. Tests install their own handler.
void EndProgram(int code = 0);
void setEndProgramHandler(std::function<void(int)> handler);
