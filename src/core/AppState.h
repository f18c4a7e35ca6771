#pragma once
// The application state: everything the program sets at start-up and login and reads across the
// windows, in one object with one reset. The classic g_* names (core/modGlobal.h, core/db, grid,
// grid/print) are references into it, so callers read and write them as before.
//
// A layer above the core that keeps state of a type the core cannot hold (the shell's logo
// picture) registers its reset with onAppStateReset(); resetAppState() runs those too.
#include "platform/db/Connection.h"
#include <QString>
#include <functional>

class cFpPreview;

// The current error, as a caught failure leaves it for ShowError and the error boxes (modMsgBox.h).
struct ErrState {
    int number = 0;
    QString description;
    QString fileInTheWay;   // the database's file that is no plain file, when that was the failure
};

namespace kw {

// The pay options of the company (table options), as the pay engine takes them: by value.
struct PayOptions {
    int amountDecimals = 0;            // decimals of amounts (금액소수점수)
    int payUnit = 0;                   // net-pay rounding 0..3 (급여단위)
    short insuranceAuto = 0;           // 1 when the insurances are computed (고용자동계산)
    QString payDay = QStringLiteral("말일");   // pay day, "말일" or a day (급여날짜1)
    bool pensionOnPayChange = false;   // pension base follows the month's pay (급여변경국민연금반영)
    bool incomeTaxAuto = true;         // income tax computed (소득세자동계산)
    int workHourDecimals = 0;          // decimals of working hours (근로시간소수점수)
};

struct AppState {
    // ---- program, company and login
    QString appTitle = QStringLiteral("KW급여관리");
    QString dbPath;                    // data folder, no trailing separator
    bool colorTheme = true;
    short osType = 0;
    short staffCodeLen = 6;
    QString loginID;
    QString company;
    QString serial;
    short csType = 0;                  // 0 stand-alone or server PC, otherwise network client
    QString companyName;
    QString bizNo;
    short ownerCode = 0;
    QString adminPWD;
    PayOptions pay;
    ErrState err;                      // the current error (Err())

    // ---- databases
    db::ConnectionPtr cnMain;
    bool readOnlyDB = false;
    db::ConnectionPtr cnTax;
    QString taxTableDate;
    std::function<bool(QString&)> autoCopyOldVerDB;

    // ---- SQL timing log
    short sqlLogLevel = 0;
    double sqlSlowTime = 3.0;
    QString sqlLogFile;
    QString sqlFullLogFile;
    QString sqlSlowLogFile;

    // ---- grids
    long shadowColor = 0;              // header colours of every grid, set once at start-up
    long shadowText = 0;
    short gridDefaultFontSize = 0;
    double gridDefaultRowHeight = 0;

    // ---- the grid print service (it owns its print job)
    cFpPreview* preview = nullptr;     // owned by the shell's start-up and close-down
};

// The one instance.
AppState& appState();

namespace detail {
// The instance itself: the g_* references bind to its members before any code runs.
extern AppState theAppState;
}

// Puts every value back to its start-up default (connections are released) and runs the resets
// the layers above registered. Tests call it between cases through their fixture.
void resetAppState();

// Registers a reset for state kept above the core; runs on every resetAppState().
void onAppStateReset(std::function<void()> reset);

} // namespace kw
