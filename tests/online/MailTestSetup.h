#pragma once
// What the mail tests set up alike: the mail settings that send through a relay on the test's own
// loopback server without a login (the test servers speak no TLS, and a login needs it), and three
// employees with an address and a pay record of May 2024 each, handed over as the pay list does.
#include "builders/StatementBuilders.h"
#include "core/modGlobal.h"
#include "platform/settings/Registry.h"
#include <QList>
#include <QString>

namespace kwmail {

inline void useLoopbackRelay(int port)
{
    const auto set = [](const char* key, const QString& v) {
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QString::fromLatin1(key), v);
    };
    set("SMTP_TYPE", QStringLiteral("0"));
    set("SMTP_RELAY_HOST", QStringLiteral("127.0.0.1"));
    set("SMTP_RELAY_PORT", QString::number(port));
    set("SMTP_RELAY_EMAIL", QStringLiteral("boss@example.com"));
}

// The records' codes; handOver gets "record,staff" items joined by ";".
inline QList<long> seedThreeMailedMonths(QString* handOver)
{
    QList<long> codes;
    for (const char* name : {"김철수", "이영희", "박민수"}) {
        StatementSeed::Staff s;
        s.name = QString::fromUtf8(name);
        s.email = QStringLiteral("p%1@example.com").arg(codes.size());
        s.basicMon = 2000000;
        const long who = StatementSeed::staff(s);
        StatementSeed::PayRecord p;
        p.staff = who;
        p.month = QStringLiteral("2024-05");
        p.basic = 2000000;
        p.payDate = QStringLiteral("2024-06-05");
        p.lines = {{2, 90000}};
        codes << StatementSeed::payRecord(p);
        if (!handOver->isEmpty()) *handOver += QLatin1Char(';');
        *handOver += QStringLiteral("%1,%2").arg(codes.last()).arg(who);
    }
    return codes;
}

} // namespace kwmail
