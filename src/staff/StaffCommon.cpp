#include "staff/StaffCommon.h"
#include "core/db/modMDB_Func.h"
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

QString SqlText(const QString& text) { return QLatin1Char('\'') + SQLQuote(text) + QLatin1Char('\''); }

QString SqlNumber(double value)
{
    if (value == double(qint64(value)) && value > -9.0e15 && value < 9.0e15) return QString::number(qint64(value));
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

} // namespace kw::staff
