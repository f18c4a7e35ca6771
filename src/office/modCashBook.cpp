#include "office/modCashBook.h"
#include "office/CashBook.h"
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

double GetCashBookPrevBaln(kw::db::Connection& cn, const QString& date, long section, long ctype, int amountDecimals)
{
    // The entries one by one, each amount read as the cash book reads it (a stored infinity or its
    // spelling as no number, not as the 0 or 1 a sum inside the statement makes of a text), rounded
    // as the cash book shows it and added as the running balance adds it.
    static const QString kAll = QStringLiteral(R"(SELECT c.income, c.outlay
                                                 FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code
                                                 WHERE c.sDate < ?)");
    static const QString kOfType = kAll + QStringLiteral(" AND c.ctype = ?");
    static const QString kOfSection = kAll + QStringLiteral(" AND s.`section` = ?");
    QVariantList values{date};
    const QString* sql = &kAll;
    if (ctype > 0) {
        sql = &kOfType;
        values << qlonglong(ctype);
    } else if (section > 0) {
        sql = &kOfSection;
        values << qlonglong(section);
    }
    const auto rs = Query(cn, *sql, values);
    AmountSum balance(amountDecimals);
    for (; !rs->eof(); rs->moveNext()) balance.move(rs->value(0).toDouble(), rs->value(1).toDouble());
    return balance.value();
}

} // namespace kw::office
