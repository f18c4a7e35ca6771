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
    QString sql = QStringLiteral(R"(SELECT SUM(c.income - c.outlay)
                                    FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code
                                    WHERE c.sDate < ?)");
    QVariantList values{date};
    if (ctype > 0) {
        sql += QStringLiteral(" AND c.ctype = ?");
        values << qlonglong(ctype);
    } else if (section > 0) {
        sql += QStringLiteral(" AND s.`section` = ?");
        values << qlonglong(section);
    }
    return Scalar(cn, sql, values).toDouble();
}

} // namespace kw::office
