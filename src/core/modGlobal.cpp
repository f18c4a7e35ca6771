#include "core/modGlobal.h"

QString g_sAppTitle = QString::fromUtf8(kAppTitleUtf8);
QString g_sDBPath;
bool g_bColorTheme = true;
short g_iOSType = 0;
short g_iStaffCodeLen = 6;
QString g_sLoginID;
QString g_sCompany;
QString g_sSerial;
short g_iCSType = 0;
QString g_sCompanyName;
QString g_sBizNo;
short g_lOwnerCode = 0;
QString g_sAdminPWD;
int g_lAmountDecimals = 0;
int g_lPayUnit = 0;
short g_iInsuranceAuto = 0;
QString g_sPayDay = QString::fromUtf8("말일");
bool g_bPensionOnPayChange = false;
bool g_bIncomeTaxAuto = true;
int g_iWorkHourDecimals = 0;
