#pragma once
// Application state set at start-up and login and read across the program. The names are
// references into the one application state (core/AppState.h), which kw::resetAppState() resets.
#include "core/AppState.h"
#include <QString>

extern QString& g_sAppTitle;        // program title "KW급여관리"; also the settings application name
extern QString& g_sDBPath;          // data folder, no trailing separator
extern bool& g_bColorTheme;         // colour theme switch, True from start-up to exit
extern short& g_iOSType;            // operating-system type code (GetOSTypeCode)
extern short& g_iStaffCodeLen;      // width of staff numbers (option 사원코드자리수, default 6)
extern QString& g_sLoginID;         // login id of the current user
extern QString& g_sCompany;         // company name of the company record
extern QString& g_sSerial;          // business number of the company record

// Set by the shell's start-up (ReadOptions, GetLoginUserInfo, the network mode) and the options window.
extern short& g_iCSType;            // 0 stand-alone or server PC, otherwise network client
extern QString& g_sCompanyName;     // company name of the company record, "키웬 Soft" when empty
extern QString& g_sBizNo;           // business registration number of the company record
extern short& g_lOwnerCode;         // owner code of schedule rows; always 1
extern QString& g_sAdminPWD;        // administrator password record (option 관리자암호), "" when none
// The pay options (kw::appState().pay, loaded by LoadPayOptions in core/db/modOptions.h).
extern int& g_lAmountDecimals;      // decimals of amounts (option 금액소수점수)
extern int& g_lPayUnit;             // net-pay rounding 0..3 (option 급여단위)
extern short& g_iInsuranceAuto;     // 1 when the insurances are computed (option 고용자동계산)
extern QString& g_sPayDay;          // pay day, "말일" or a day (option 급여날짜1)
extern bool& g_bPensionOnPayChange; // pension base follows the month's pay (option 급여변경국민연금반영)
extern bool& g_bIncomeTaxAuto;      // income tax computed (option 소득세자동계산)
extern int& g_iWorkHourDecimals;    // decimals of working hours (option 근로시간소수점수)

// The program title every message box and settings section uses.
inline const char* kAppTitleUtf8 = "KW급여관리";
