/*
 * Binds each global setting name to its field in the single application state object, so reading
 * or assigning a g_ name reads or changes that state directly.
 */
#include "core/modGlobal.h"

using kw::detail::theAppState;

QString& g_sAppTitle = theAppState.appTitle;
QString& g_sDBPath = theAppState.dbPath;
bool& g_bColorTheme = theAppState.colorTheme;
short& g_iOSType = theAppState.osType;
short& g_iStaffCodeLen = theAppState.staffCodeLen;
QString& g_sLoginID = theAppState.loginID;
QString& g_sCompany = theAppState.company;
QString& g_sSerial = theAppState.serial;
short& g_iCSType = theAppState.csType;
QString& g_sCompanyName = theAppState.companyName;
QString& g_sBizNo = theAppState.bizNo;
short& g_lOwnerCode = theAppState.ownerCode;
QString& g_sAdminPWD = theAppState.adminPWD;
// The pay options are fields of the state's pay member, reached through these names like any other
// field.
int& g_lAmountDecimals = theAppState.pay.amountDecimals;
int& g_lPayUnit = theAppState.pay.payUnit;
short& g_iInsuranceAuto = theAppState.pay.insuranceAuto;
QString& g_sPayDay = theAppState.pay.payDay;
bool& g_bPensionOnPayChange = theAppState.pay.pensionOnPayChange;
bool& g_bIncomeTaxAuto = theAppState.pay.incomeTaxAuto;
int& g_iWorkHourDecimals = theAppState.pay.workHourDecimals;
