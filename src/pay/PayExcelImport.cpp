// Import of a month's pay from the pay workbook.
#include "pay/PayExcelImport.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/modPayCalc.h"
#include "platform/db/Transaction.h"
#include <optional>
#include <QDate>
#include <QHash>

namespace kw::pay {

using kw::workbook::WorkbookCell;
using kw::workbook::WorkbookReader;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr int kHeadingRow = 5;
constexpr int kFirstDataRow = 6;
constexpr int kFirstCol = 2, kLastCol = 60;

// The columns looked for, in this order.
enum Col {
    cName, cBase, cCar, cChildCare, cPerformance, cBonus, cGross, cEmployment, cHealth, cCare, cPension,
    cIncomeTax, cLocalTax, cDeductions, cNet, ColCount
};
const char* const kHeadings[ColCount] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)",
                                         "인건비총계", "고용보험", "건강보험", "장기요양보험", "국민연금",
                                         "근로소득세", "지방소득세", "공제계", "실지급액"};

struct Account {
    const char* name;
    int section;
    Col col;
    long code = 0;
};

QString num(double v) { return PlainNumber(v); }

// Column of the heading that begins with caption, 0 when none.
int findHeadingColumn(const WorkbookReader& book, int sheet, int row, const QString& caption)
{
    for (int n = kFirstCol; n <= kLastCol; ++n) {
        QString h = CleanHeadingText(book.cell(sheet, row, n).displayText()).left(caption.size());
        if (h.isEmpty()) h = CleanHeadingText(book.cell(sheet, row - 1, n).displayText()).left(caption.size());
        if (h == caption) return n;
    }
    return 0;
}

// The amount of a cell: a number cell as it is, an empty cell 0, a text that is a plain number
// (blanks and thousands separators allowed) as that number. Anything else is no amount.
bool readAmount(const WorkbookCell& c, double* value)
{
    switch (c.type) {
    case WorkbookCell::Empty: *value = 0; return true;
    case WorkbookCell::Number: *value = c.number; return true;
    case WorkbookCell::Text: {
        QString t = c.text.trimmed();
        if (t.isEmpty()) {
            *value = 0;
            return true;
        }
        t.remove(QLatin1Char(','));
        bool ok = false;
        *value = t.toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

long accountCode(kw::db::Connection& cn, const QString& name, int section)
{
    auto rs = cn.query(QStringLiteral("SELECT code FROM gejung WHERE slist = '%1' AND isection = %2")
                           .arg(SQLQuote(name), QString::number(section)));
    if (!rs || rs->eof()) return 0;
    return long(kw::text::Val(rs->value(0).toString()));
}

void run(kw::db::Connection& cn, const QString& sql, long* affected = nullptr)
{
    kw::db::DbError err;
    long n = 0;
    if (!cn.execute(sql, &n, &err)) throw kw::db::DbException(err);
    if (affected) *affected = n;
}

} // namespace

QString CleanHeadingText(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('\n'));
    s.remove(QLatin1Char(' '));
    return s;
}

namespace {

PayImportResult stopped(const QString& message)
{
    PayImportResult res;
    res.outcome = PayImportResult::Stopped;
    res.message = message;
    return res;
}

// The rows of the month's sheet, each employee's record and lines in a savepoint of the caller's
// transaction: a refused employee leaves nothing of itself behind.
PayImportResult importSheet(kw::db::Connection& cn, const WorkbookReader& book, const QString& year, const QString& month,
                            const QVector<PayImportStaff>& staff)
{
    PayImportResult res;
    auto stop = [&res](const QString& message) {
        res.outcome = PayImportResult::Stopped;
        res.message = message;
        return res;
    };

    const int monthNo = month.toInt();
    const QString ym = year + QLatin1Char('-') + month;
    const QString sheetName = QString::number(monthNo) + QStringLiteral("월");
    const int sheet = book.sheetIndex(sheetName);
    if (sheet < 0) return stop(QStringLiteral("엑셀파일에서 [") + sheetName + QStringLiteral("] 시트를 찾을 수 없습니다."));

    int col[ColCount];
    for (int i = 0; i < ColCount; ++i) {
        const QString caption = QString::fromUtf8(kHeadings[i]);
        col[i] = findHeadingColumn(book, sheet, kHeadingRow, caption);
        if (col[i] == 0)
            return stop(QStringLiteral("엑셀 서식에서 [") + caption + QStringLiteral("]을 찾을 수 없습니다.(검색어: ") + caption +
                        QStringLiteral(")"));
    }

    Account accounts[] = {{"교통비(비과세)", 0, cCar},  {"육아수당(비과세)", 0, cChildCare}, {"전월실적수당", 0, cPerformance},
                          {"고용보험", 1, cEmployment}, {"건강보험", 1, cHealth},           {"요양보험", 1, cCare},
                          {"국민연금", 1, cPension},    {"소득세", 1, cIncomeTax},          {"지방소득세", 1, cLocalTax}};
    try {
        for (Account& a : accounts) {
            a.code = accountCode(cn, QString::fromUtf8(a.name), a.section);
            if (a.code == 0)
                return stop(QStringLiteral("급여관리DB에서 '") + QString::fromUtf8(a.name) + QStringLiteral("' 을(를) 찾을 수 없습니다."));
        }
    } catch (const kw::db::DbException& e) {
        return stop(e.error().description);
    }

    QHash<QString, int> pickerRow;   // the first picker row of each name
    for (int i = staff.size() - 1; i >= 0; --i) pickerRow.insert(staff[i].name, i);
    QVector<bool> marked(staff.size(), false);

    QDate last(year.toInt(), monthNo, 1);
    const QString payDate = last.isValid() ? last.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : QString();

    for (int r = kFirstDataRow;; ++r) {
        const WorkbookCell nameCell = book.cell(sheet, r, col[cName]);
        const QString name = nameCell.displayText();
        if (name.isEmpty()) break;
        const auto where = [&](int c) {
            return QStringLiteral("[%1] 시트 %2행 %3열(%4)")
                .arg(sheetName)
                .arg(r)
                .arg(kw::workbook::ColumnLetters(col[c]), QString::fromUtf8(kHeadings[c]));
        };
        if (nameCell.type == WorkbookCell::Error) {
            res.refused << where(cName) + QStringLiteral(": 성명을 읽을 수 없습니다 (") + nameCell.text + QStringLiteral(")");
            continue;
        }
        const auto it = pickerRow.constFind(name);
        if (it == pickerRow.constEnd())
            return stop(QStringLiteral("엑셀파일의 [") + name + QStringLiteral("]는 급여관리에 미등록 된 사원이거나 퇴사자입니다."));
        const long staffCode = staff[*it].code;
        marked[*it] = true;

        double v[ColCount] = {};
        QStringList bad;
        for (int c = cBase; c < ColCount; ++c) {
            const WorkbookCell cell = book.cell(sheet, r, col[c]);
            if (!readAmount(cell, &v[c]))
                bad << where(c) + QStringLiteral(": 숫자가 아닙니다 (") + cell.displayText() + QStringLiteral(")");
        }
        if (!bad.isEmpty()) {
            for (const QString& b : bad) res.refused << name + QStringLiteral(" - ") + b;
            continue;
        }
        const double freePay = v[cCar] + v[cChildCare];

        try {
            kw::db::Transaction tx(cn);
            long code = 0;
            {
                auto rs = cn.query(QStringLiteral("SELECT code FROM paylist WHERE sdate = '%1' AND scode = %2")
                                       .arg(SQLQuote(ym), QString::number(staffCode)));
                if (rs && !rs->eof()) code = long(kw::text::Val(rs->value(0).toString()));
            }
            long n = 0;
            if (code != 0) {
                run(cn,
                    QStringLiteral(R"(UPDATE paylist
                                      SET basicost = %1, sacost = %2, bocost = 0, sucost = %3, tocost = %4,
                                          bagocost = %5, sugocost = 0, gocost = %5, freecost = %6, comcost = 0, recost = %7
                                      WHERE code = %8)")
                        .arg(num(v[cBase]), num(v[cBonus]), num(v[cPerformance]), num(v[cGross]), num(v[cDeductions]),
                             num(freePay), num(v[cNet]), QString::number(code)),
                    &n);
                if (n == 0) throw kw::db::DbException(0, QStringLiteral("저장된 행이 없습니다."));
                run(cn, QStringLiteral("DELETE FROM gejunglist WHERE paycode = %1").arg(code));
            } else {
                run(cn,
                    QStringLiteral(R"(INSERT INTO paylist (sdate, cost, workday, basicost, sacost, bocost, sucost, tocost,
                                                          freecost, bagocost, sugocost, gocost, comcost, recost, bigo,
                                                          sa_bigo, scode, spaydate, paycheck, payselect)
                                      VALUES ('%1', '', 30, %2, %3, 0, %4, %5, %6, %7, 0, %7, 0, %8, '', '', %9, '%10', 1, ''))")
                        .arg(SQLQuote(ym), num(v[cBase]), num(v[cBonus]), num(v[cPerformance]), num(v[cGross]),
                             num(freePay), num(v[cDeductions]), num(v[cNet]), QString::number(staffCode), payDate),
                    &n);
                if (n == 0) throw kw::db::DbException(0, QStringLiteral("저장된 행이 없습니다."));
                code = long(cn.lastInsertId());
            }
            for (const Account& a : accounts) {
                const double amount = v[a.col];
                if (amount <= 0) continue;
                const int freetax = a.section == 0 && QString::fromUtf8(a.name).contains(QStringLiteral("비과세")) ? 1 : 0;
                run(cn, QStringLiteral(R"(INSERT INTO gejunglist (sdate, gcode, scode, gcost, isection, freetax, paycode, listper)
                                          VALUES ('%1', %2, %3, %4, %5, %6, %7, 0))")
                            .arg(SQLQuote(ym), QString::number(a.code), QString::number(staffCode), num(amount),
                                 QString::number(a.section), QString::number(freetax), QString::number(code)));
            }
            tx.commit();
        } catch (const kw::db::DbException& e) {
            res.refused << name + QStringLiteral(" 직원의 급여 가져오기 실패! ") + e.error().description;
            continue;
        }
        ++res.imported;
        res.importedNames << name;
    }
    for (int i = 0; i < staff.size(); ++i)
        if (!marked[i]) res.missing << staff[i].name;
    return res;
}

} // namespace

PayImportResult ImportPayFromWorkbook(const WorkbookReader& book, const QString& year, const QString& month,
                                      const QVector<PayImportStaff>& staff)
{
    if (!g_cnMain || !g_cnMain->isOpen()) return stopped(QStringLiteral("급여관리DB가 열려 있지 않습니다."));
    kw::db::Connection& cn = *g_cnMain;
    // The whole import reaches the disk in one commit (one sync instead of one per employee); the
    // rows imported before a stop are kept, as they would be row by row.
    std::optional<kw::db::Transaction> all;
    try {
        all.emplace(cn);
    } catch (const kw::db::DbException& e) {
        return stopped(e.error().description);
    }
    PayImportResult res = importSheet(cn, book, year, month, staff);
    try {
        all->commit();
    } catch (const kw::db::DbException& e) {
        return stopped(QStringLiteral("가져온 급여를 저장하지 못했습니다. 데이터는 바뀌지 않았습니다.") + QStringLiteral("\r\n") +
                       e.error().description);
    }
    return res;
}

QString PayImportSummary(const PayImportResult& res, bool* warning)
{
    *warning = !res.missing.isEmpty() || !res.refused.isEmpty();
    if (!*warning) return QString::number(res.imported) + QStringLiteral("건의 급여가져오기가 완료되었습니다. (누락 직원 없음)");
    const QString rule = QStringLiteral("---------------------------");
    QString s = QString::number(res.imported) + QStringLiteral("건의 급여가져오기가 완료되었으며");
    if (!res.missing.isEmpty()) {
        s += kCRLF + QStringLiteral("엑셀에 아래의 직원들이 누락되었습니다.(") + QString::number(res.missing.size()) +
             QStringLiteral("건)") + kCRLF + rule + kCRLF;
        for (const QString& n : res.missing) s += n + kCRLF;
        s += rule;
    }
    if (!res.refused.isEmpty()) {
        s += kCRLF + QStringLiteral("아래의 행은 가져오지 못했습니다.(") + QString::number(res.refused.size()) +
             QStringLiteral("건)") + kCRLF + rule + kCRLF;
        for (const QString& n : res.refused) s += n + kCRLF;
        s += rule;
    }
    return s;
}

} // namespace kw::pay
