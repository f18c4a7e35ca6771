/*
 * Describes the nine tabs of the personnel detail sheet and reads and writes their rows. Each
 * function takes a tab index, looks up that tab's table and columns through DetailTabAt, and
 * builds its statement from those fixed names with the values bound. cellValue turns grid texts
 * into stored values, and LoadDetailRows turns stored values back into grid texts; family.together
 * is mapped in both directions. The user-field captions live in the userselect row with scode 1,
 * which the row functions skip. The pension grade list is queried through BuildTaxListSql.
 */
#include "staff/StaffDetail.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "staff/StaffCommon.h"
#include "staff/StaffDb.h"

namespace kw::staff {

namespace {

using K = DetailKind;

// The position in the list is the tab index: 0 user fields, 1 family, then officialorder, career,
// certification, school, education, speak and reward at 2 to 8, matching kDetailTabCount.
QList<DetailTab> makeTabs()
{
    auto c = [](const char* field, const char* header, K kind, double width) {
        return DetailColumn{QString::fromLatin1(field), QString::fromUtf8(header), kind, width};
    };
    QList<DetailTab> tabs;
    // The user-field tab has no headers of its own, because the grids show the stored captions,
    // and it has no required column.
    DetailTab user{QStringLiteral("사용자정의"), QStringLiteral("userselect"), {}, {}, {}};
    const double widths[10] = {0, 12.75, 12.75, 13, 13.08, 12.58, 13, 12.58, 12.83, 12.83};
    // Its columns are userfield0 to userfield9; the first gets width 0, the grid's default, and
    // the others the listed widths.
    for (int i = 0; i < 10; ++i) user.columns << DetailColumn{QStringLiteral("userfield%1").arg(i), QString(), K::Text, widths[i]};
    tabs << user;
    // Family, certification, school and speak require their first column and carry both messages;
    // the other tabs leave them empty, so requiresFirst() is false for them.
    tabs << DetailTab{QStringLiteral("가족사항"), QStringLiteral("family"),
                      {c("name", "가족이름", K::Text, 8.58), c("relation", "관계", K::Text, 6),
                       c("age", "나이", K::Number, 4.87), c("together", "동거여부", K::List, 6.62),
                       c("school", "최종학력", K::Text, 12.5), c("job", "직업", K::Text, 10),
                       c("comname", "회사명", K::Text, 15.33), c("grade", "직책", K::Text, 9),
                       c("tel", "전화번호", K::Phone, 11.25), c("bigo", "메모", K::Text, 18.12)},
                      QStringLiteral("이름을 입력하세요.   "), QStringLiteral("우선 이름을 입력하셔야 합니다.")};
    tabs << DetailTab{QStringLiteral("인사발령"), QStringLiteral("officialorder"),
                      {c("iday", "발령일자", K::Date, 13.08), c("istory", "발령내용", K::Text, 24.5),
                       c("bestation", "발령 전 부서", K::Text, 13.08), c("fustation", "발령 후 부서", K::Text, 12.25),
                       c("beposion", "발령 전 직급", K::Text, 10.75), c("fuposion", "발령 후 직급", K::Text, 10.58),
                       c("bigo", "메모", K::Text, 18.37)},
                      {}, {}};
    tabs << DetailTab{QStringLiteral("경력사항"), QStringLiteral("career"),
                      {c("sday", "근무시작일", K::Date, 9), c("eday", "근무종료일", K::Date, 9),
                       c("name", "회사명", K::Text, 15.5), c("grade", "직급", K::Text, 9.08),
                       c("kind", "직종", K::Text, 12.58), c("story", "담당업무", K::Text, 19.75),
                       c("outreason", "퇴직사유", K::Text, 13.25), c("bigo", "메모", K::Text, 19.12)},
                      {}, {}};
    tabs << DetailTab{QStringLiteral("자격사항"), QStringLiteral("certification"),
                      {c("name", "자격증명", K::Text, 17.5), c("grade", "등급", K::Text, 5.37),
                       c("iday", "취득일", K::Date, 11.33), c("onday", "유효일", K::Date, 11.33),
                       c("upday", "갱신일", K::Date, 11.33), c("num", "자격증번호", K::Text, 14.25),
                       c("station", "발행기관", K::Text, 14.58), c("bigo", "메모", K::Text, 16.75)},
                      QStringLiteral("자격증명을 입력하세요.   "), QStringLiteral("우선 자격증명을 입력하셔야 합니다.")};
    tabs << DetailTab{QStringLiteral("학력사항"), QStringLiteral("school"),
                      {c("name", "학교명", K::Text, 13.83), c("grade", "학력", K::Text, 12.83),
                       c("inyear", "입학일자", K::Date, 12.08), c("outyear", "졸업일자", K::Date, 12),
                       c("major", "전공명", K::Text, 13), c("station", "소재지", K::Text, 14.33),
                       c("iend", "졸업구분", K::List, 8.33), c("bigo", "메모", K::Text, 16)},
                      QStringLiteral("학교명을 입력하세요.   "), QStringLiteral("우선 학교명을 입력하셔야 합니다.")};
    tabs << DetailTab{QStringLiteral("교육사항"), QStringLiteral("education"),
                      {c("sday", "교육시작일", K::Date, 13.08), c("eday", "교육끝일", K::Date, 13),
                       c("name", "교육기관", K::Text, 13), c("story", "교육내용", K::Text, 19.37),
                       c("result", "교육결과", K::Text, 16.25), c("cost", "교육비용", K::Money, 11.83),
                       c("bigo", "메모", K::Text, 16.12)},
                      {}, {}};
    tabs << DetailTab{QStringLiteral("외국어능력"), QStringLiteral("speak"),
                      {c("name", "언어", K::Text, 14.37), c("test", "TEST", K::Text, 17.37),
                       c("point", "점수", K::Number, 10.08), c("iday", "취득날짜", K::Date, 11.08),
                       c("grade", "외국어등급", K::Text, 8.33), c("certification", "자격증", K::Text, 15),
                       c("bigo", "메모", K::Text, 26.37)},
                      QStringLiteral("외국어를 입력하세요.   "), QStringLiteral("우선 외국어를 입력하셔야 합니다.")};
    tabs << DetailTab{QStringLiteral("상벌사항"), QStringLiteral("reward"),
                      {c("iday", "상벌일자", K::Date, 13.58), c("resection", "상벌구분", K::Text, 8.08),
                       c("name", "상벌명", K::Text, 15.75), c("story", "사유", K::Text, 25.5),
                       c("station", "시행처", K::Text, 17.12), c("bigo", "메모", K::Text, 22.75)},
                      {}, {}};
    return tabs;
}

// The value a cell's text is stored as.
QVariant cellValue(const DetailTab& t, const DetailColumn& col, const QString& text, bool insert)
{
    // Only the exact text 비동거 stores 0; any other text stores 1, which LoadDetailRows shows as 동거.
    if (col.field == QLatin1String("together")) return text == QStringLiteral("비동거") ? 0 : 1;
    // Money columns always go through Val and NumberValue, so a cost typed as 15000 is bound as
    // the integer 15000; speak.point is converted the same way when a row is inserted.
    if (col.kind == DetailKind::Money || (insert && t.table == QLatin1String("speak") && col.field == QLatin1String("point")))
        return NumberValue(kw::text::Val(text));
    // Every other column, dates and phone numbers included, is bound as text cut at its first NUL.
    return TextValue(text);
}

} // namespace

const DetailTab& DetailTabAt(int tab)
{
    // Built once, on the first call, and shared by every caller after that.
    static const QList<DetailTab> tabs = makeTabs();
    // An index outside 0..8 is clamped rather than rejected: -1 gives tab 0 and 12 gives tab 8.
    return tabs.at(qBound(0, tab, kDetailTabCount - 1));
}

QList<QStringList> LoadDetailRows(int tab, long staffCode)
{
    const DetailTab& t = DetailTabAt(tab);
    QStringList fields;
    for (const auto& c : t.columns) fields << c.field;
    // code is selected last, so it lands in the grid's column n + 1, the one codeColumn() names.
    fields << QStringLiteral("code");
    // scode <> 1 keeps the caption row out even when staffCode is 1.
    auto rs = db::Query(QStringLiteral("SELECT %1 FROM %2 WHERE scode <> 1 AND scode = ?")
                            .arg(fields.join(QStringLiteral(", ")), t.table),
                        {qlonglong(staffCode)});
    QList<QStringList> rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = rs->value(i);
            // A NULL or nonzero together shows 동거; only a stored 0 shows 비동거, the reverse of
            // cellValue.
            if (fields[i] == QLatin1String("together"))
                cells << (!v.isNull() && v.toString() == QStringLiteral("0") ? QStringLiteral("비동거") : QStringLiteral("동거"));
            else
                cells << v.toString();
        }
        rows << cells;
    }
    return rows;
}

long InsertDetailRow(int tab, long staffCode, int editedColumn, const QStringList& cells)
{
    const DetailTab& t = DetailTabAt(tab);
    QStringList cols, marks;
    QVariantList values;
    auto add = [&](const QString& field, const QVariant& value) {
        cols << field;
        marks << QStringLiteral("?");
        values << value;
    };
    // Tabs 0 and 1 insert just the cell the clerk typed. editedColumn is a 1-based grid column, so
    // editing column 3 writes the field of columns[2]. A column outside 1..n writes nothing and
    // returns 0.
    if (tab <= 1) {
        const int i = editedColumn - 1;
        if (i < 0 || i >= t.columns.size()) return 0;
        add(t.columns[i].field, cellValue(t, t.columns[i], cells.value(i), true));
    } else {
        // The other tabs write every column; when cells is shorter than the column list, each
        // missing cell is taken as an empty QString.
        for (int i = 0; i < t.columns.size(); ++i) add(t.columns[i].field, cellValue(t, t.columns[i], cells.value(i), true));
    }
    // scode is added last, so its value is the last one bound, matching its place in the column
    // list.
    add(QStringLiteral("scode"), qlonglong(staffCode));
    const long n = db::Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(t.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            values);
    // A successful insert returns the AutoNumber that GetIdentity reports; 0 means the statement
    // wrote no row.
    return n > 0 ? GetIdentity() : 0;
}

long UpdateDetailCell(int tab, long code, int column, const QString& text)
{
    const DetailTab& t = DetailTabAt(tab);
    // column is a 1-based grid column; a column out of range, or a code of 0 or less, returns 0
    // without running a statement.
    if (column < 1 || column > t.columns.size() || code <= 0) return 0;
    const DetailColumn& col = t.columns[column - 1];
    return db::Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE code = ?").arg(t.table, col.field),
                    {cellValue(t, col, text, false), qlonglong(code)});
}

long DeleteDetailRow(int tab, long code)
{
    const DetailTab& t = DetailTabAt(tab);
    // The caption row is no employee's record.
    return db::Exec(QStringLiteral("DELETE FROM %1 WHERE code = ? AND scode <> 1").arg(t.table), {qlonglong(code)});
}

QStringList LoadUserCaptions()
{
    QStringList out;
    // The columns are read by name. When the caption row is absent, the list still gets ten
    // entries, each an empty text.
    auto rs = db::Query(QStringLiteral("SELECT * FROM userselect WHERE scode = 1"));
    for (int i = 0; i < 10; ++i)
        out << (rs->eof() ? QString() : rs->value(QStringLiteral("userfield%1").arg(i)).toString());
    return out;
}

QString UserCaptionShown(const QStringList& captions, int index)
{
    const QString c = captions.value(index);
    // With no stored caption, index 0 shows 사용자정의1 and index 9 shows 사용자정의10.
    return c.isEmpty() ? QStringLiteral("사용자정의%1").arg(index + 1) : c;
}

long SaveUserCaptions(const QStringList& captions)
{
    QStringList sets;
    QVariantList values;
    // All ten columns are always set, in the order of their placeholders; any entry missing from
    // captions is written from an empty QString.
    for (int i = 0; i < 10; ++i) {
        sets << QStringLiteral("userfield%1 = ?").arg(i);
        values << TextValue(captions.value(i));
    }
    return db::Exec(QStringLiteral("UPDATE userselect SET %1 WHERE scode = 1").arg(sets.join(QStringLiteral(", "))),
                    values);
}

BoundSql BuildTaxListSql(int searchBy, double value)
{
    BoundSql q{QStringLiteral("SELECT code, upcost, downcost, avgcost, staffcost, comcost, tocost, regioncost FROM taxlist"),
               {}};
    // A value of 0, or a searchBy outside 0..2, lists every grade and binds no placeholder. For
    // example, searchBy 1 with 2,000,000 adds WHERE upcost >= ? bound to the integer 2000000.
    if (value != 0 && searchBy >= 0 && searchBy <= 2) {
        switch (searchBy) {
        case 0: q.sql += QStringLiteral(" WHERE code = ?"); break;
        case 1: q.sql += QStringLiteral(" WHERE upcost >= ?"); break;
        case 2: q.sql += QStringLiteral(" WHERE downcost < ? AND code <> 45"); break;
        }
        q.values << NumberValue(value);
    }
    q.sql += QStringLiteral(" ORDER BY code");
    return q;
}

QList<TaxGrade> LoadTaxList(int searchBy, double value)
{
    const BoundSql q = BuildTaxListSql(searchBy, value);
    auto rs = db::Query(q.sql, q.values);
    QList<TaxGrade> out;
    for (; !rs->eof(); rs->moveNext()) {
        TaxGrade g;
        g.code = long(rs->value(0).toDouble());
        g.upcost = rs->value(1).toDouble();
        g.downcost = rs->value(2).toDouble();
        g.avgcost = rs->value(3).toDouble();
        g.staffcost = rs->value(4).toDouble();
        g.comcost = rs->value(5).toDouble();
        g.tocost = rs->value(6).toDouble();
        g.regioncost = rs->value(7).toDouble();
        out << g;
    }
    return out;
}

} // namespace kw::staff
