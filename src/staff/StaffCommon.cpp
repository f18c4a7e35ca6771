/*
 * Reads the one-company setting, compares it with the company's business number, and turns texts
 * and numbers into the QVariant forms the staff statements bind.
 */
#include "staff/StaffCommon.h"
#include "core/modGlobal.h"
#include "platform/settings/Registry.h"

bool g_bFromStaffEditor = false;

namespace kw::staff {

QString OneCompanyBizNo()
{
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("OneCompanyBizNo"),
                                    QStringLiteral("000-00-00000"));
}

bool OneCompanyFeatures()
{
    const QString fixed = OneCompanyBizNo();
    return !fixed.isEmpty() && g_sBizNo == fixed;
}

QVariant TextValue(const QString& text) { return kw::core::UpToNul(text); }

QVariant NumberValue(double value)
{
    // 3.0 binds as the integer 3; 2.5, NaN and values outside ±9e15 bind as a double.
    if (value == double(qint64(value)) && value > -9.0e15 && value < 9.0e15) return qlonglong(value);
    return value;
}

} // namespace kw::staff
