#include "office/modCashBook.h"
#include "office/OfficeDb.h"
#include "core/db/modMDB_Func.h"

namespace kw::office {

QString GetStlSectionName(long section)
{
    switch (section) {
    case 1: return QStringLiteral("현금");
    case 2: return QStringLiteral("통장");
    case 3: return QStringLiteral("카드");
    default: return QString();
    }
}

QString GetStlName(kw::db::Connection& cn, long code, QString& sectionName)
{
    sectionName.clear();
    const auto rs = Query(cn, QStringLiteral("SELECT `section`, name FROM stltypes WHERE code = ?"), {qlonglong(code)});
    if (rs->eof()) return QString();
    sectionName = GetStlSectionName(rs->value(0).toLongLong());
    return rs->value(1).toString();
}

QVector<StlType> StlTypesOfSection(kw::db::Connection& cn, long section)
{
    QVector<StlType> out;
    if (section <= 0) return out;
    const auto rs = Query(cn, QStringLiteral("SELECT code, name FROM stltypes WHERE `section` = ?"), {qlonglong(section)});
    for (; !rs->eof(); rs->moveNext())
        out.append({long(rs->value(0).toLongLong()), rs->value(1).toString(), int(section)});
    return out;
}

double GetCashBookPrevBaln(kw::db::Connection& cn, const QString& date, long section, long ctype)
{
    QString from = QStringLiteral(R"( FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code
                                      WHERE c.sDate < ?)");
    QVariantList values{date};
    if (ctype > 0) {
        from += QStringLiteral(" AND c.ctype = ?");
        values << qlonglong(ctype);
    } else if (section > 0) {
        from += QStringLiteral(" AND s.`section` = ?");
        values << qlonglong(section);
    }
    // The statement sums the entries whose amounts are numbers. An amount held as a text (another
    // program's spelling of an infinity or a not-a-number) the sum would take for 0 or 1, and two
    // infinities of one entry would cancel to nothing: such entries are counted apart and, when
    // there are any, read one by one as the cash book reads them, so the balance over them is no
    // number either.
    static const QString kOdd = QStringLiteral("(typeof(c.income) = 'text' OR typeof(c.outlay) = 'text'"
                                               " OR abs(c.income) > 1.7e308 OR abs(c.outlay) > 1.7e308)");
    const auto rs = Query(cn, QStringLiteral("SELECT SUM(CASE WHEN %1 THEN 0 ELSE c.income - c.outlay END), SUM(%1)").arg(kOdd) + from,
                          values);
    double balance = rs->eof() ? 0 : rs->value(0).toDouble();
    if (rs->eof() || rs->value(1).toDouble() == 0) return balance;
    const auto odd = Query(cn, QStringLiteral("SELECT c.income, c.outlay") + from + QStringLiteral(" AND ") + kOdd, values);
    for (; !odd->eof(); odd->moveNext())
        balance = AddAmount(balance, AddAmount(odd->value(0).toDouble(), -odd->value(1).toDouble()));
    return balance;
}

} // namespace kw::office
