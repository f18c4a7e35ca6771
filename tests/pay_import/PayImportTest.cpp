// The month's pay imported from a workbook the test writes: headings found by their first
// characters on row 5 or row 4, records written or overwritten with their lines, bad cells and
// unknown employees refused, unreadable workbooks refused before anything is written.
#include "ChildRun.h"
#include "TestEnv.h"
#include "builders/PayWorkbookBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/PayExcelImport.h"
#include "pay/modPayCalc.h"
#include "platform/workbook/WorkbookReader.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <malloc.h>
#include <sqlite3.h>
#include <zip.h>

using namespace kw::pay;
using kw::workbook::WorkbookReader;
using namespace PayWorkbook;

namespace {

double num(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

// A figure of this process's /proc status in KiB: "VmSize:" its address space, "VmHWM:" the peak of
// its resident set.
qint64 statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class PayImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
            ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a))), 1);
        kim = addStaff(QStringLiteral("김철수"));
        lee = addStaff(QStringLiteral("이영희"));
        park = addStaff(QStringLiteral("박민수"));
        picker = {{QStringLiteral("김철수"), kim}, {QStringLiteral("이영희"), lee}, {QStringLiteral("박민수"), park}};
    }
    long addStaff(const QString& name)
    {
        EXPECT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon) VALUES ('S%1', '%1', 1, '월급', 2000000)").arg(name)), 1);
        return GetIdentity();
    }
    long account(const char* name) { return long(num(QStringLiteral("SELECT code FROM gejung WHERE slist = '%1'").arg(QString::fromUtf8(name)))); }
    PayImportResult import(const std::vector<SheetSpec>& sheets, const QString& month = QStringLiteral("03"))
    {
        const QString path = dir.filePath(QStringLiteral("pay.xlsx"));
        writeXlsx(path, sheets);
        QString error;
        auto book = WorkbookReader::open(path, &error);
        EXPECT_TRUE(book) << error.toStdString();
        if (!book) return {};
        return ImportPayFromWorkbook(*book, QStringLiteral("2024"), month, picker);
    }
    PayImportResult importFile(const QString& path, const PayImportProgress& progress = {})
    {
        QString error;
        auto book = WorkbookReader::open(path, &error);
        EXPECT_TRUE(book) << error.toStdString();
        if (!book) return {};
        return ImportPayFromWorkbook(*book, QStringLiteral("2024"), QStringLiteral("03"), picker, progress);
    }
    // 이영희's March record as it stood before the import: a record and one line.
    long seedLee()
    {
        EXPECT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO paylist (scode, sdate, basicost, recost) VALUES (%1, '2024-03', 1, 1)").arg(lee)), 1);
        const long code = GetIdentity();
        EXPECT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) VALUES (%1, %2, '2024-03', 2, 999, 1)")
                                 .arg(code)
                                 .arg(lee)),
                  1);
        return code;
    }
    // Everything stored of 이영희's March: unchanged for a refused row.
    QString leeState()
    {
        return GetSQLValue(QStringLiteral("SELECT group_concat(x, '|') FROM (SELECT code || ',' || basicost || ',' || recost AS x FROM paylist"
                                          " WHERE scode = %1 UNION ALL SELECT paycode || ',' || gcode || ',' || gcost FROM gejunglist"
                                          " WHERE scode = %1)")
                               .arg(lee))
            .toString();
    }
    long payCount() { return GetRecordCount(QStringLiteral("paylist"), QString()); }
    long lineCount() { return GetRecordCount(QStringLiteral("gejunglist"), QString()); }

    TestEnv env{true};
    QTemporaryDir dir;
    long kim = 0, lee = 0, park = 0;
    QVector<PayImportStaff> picker;
};

TEST(PayImportHelpers, ColumnLettersAndHeadingCleaning)
{
    const std::pair<int, const char*> cases[] = {{1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {60, "BH"}, {703, "AAA"}};
    for (const auto& [n, letters] : cases) EXPECT_EQ(kw::workbook::ColumnLetters(n), QLatin1String(letters)) << n;
    EXPECT_EQ(CleanHeadingText(QStringLiteral(" 기 본\n급\r")), QStringLiteral("기본급\r"));
}

TEST_F(PayImport, WritesNewAndExistingRecordsWithTheirLines)
{
    // 김철수 already has a March record with a memo, worked days and a line the import replaces; the
    // pay window had computed its deductions.
    ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO paylist (scode, sdate, workday, basicost, bigo, spaydate, paycheck, cost, working_days,"
                                        " gocalcmode) VALUES (%1, '2024-03', 22, 1, '메모', '2024-03-25', 0, '월급 :', 21, 1)").arg(kim)), 1);
    const long kept = GetIdentity();
    ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) VALUES (%1, %2, '2024-03', 2, 999, 1)").arg(kept).arg(kim)), 1);

    const PayImportResult r = import({{"03월", {}},
                                      march({payRow("김철수", {2000000.0, 200000.0, 100000.0, 50000.0, 300000.0, 2650000.0, 18000.0,
                                                               70000.0, 9000.0, 90000.0, 40000.0, 4000.0, 231000.0, 2419000.0}),
                                             // text amounts with thousands separators and empty cells (0, no line)
                                             payRow("이영희", {"1,500,000", {}, {}, {}, {}, 1500000.0, {}, {}, {}, {}, {}, {}, 0.0, 1500000.0})})});
    ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 2);
    EXPECT_TRUE(r.refused.isEmpty());
    EXPECT_EQ(r.missing, QStringList{QStringLiteral("박민수")});

    // The existing record: amounts overwritten, the rest kept, lines replaced.
    EXPECT_EQ(payCount(), 2);
    const QString k = QStringLiteral(" FROM paylist WHERE code = %1").arg(kept);
    EXPECT_EQ(num("SELECT basicost" + k), 2000000);
    EXPECT_EQ(num("SELECT sacost" + k), 300000);
    EXPECT_EQ(num("SELECT sucost" + k), 50000);
    EXPECT_EQ(num("SELECT tocost" + k), 2650000);
    EXPECT_EQ(num("SELECT freecost" + k), 300000);
    EXPECT_EQ(num("SELECT bagocost" + k), 231000);
    EXPECT_EQ(num("SELECT gocost" + k), 231000);
    EXPECT_EQ(num("SELECT recost" + k), 2419000);
    EXPECT_EQ(num("SELECT workday" + k), 22);
    EXPECT_EQ(num("SELECT working_days" + k), 21);
    EXPECT_EQ(GetSQLValue("SELECT bigo" + k).toString(), QStringLiteral("메모"));
    EXPECT_EQ(GetSQLValue("SELECT spaydate" + k).toString(), QStringLiteral("2024-03-25"));
    EXPECT_EQ(GetSQLValue("SELECT cost" + k).toString(), QStringLiteral("월급 :"));
    EXPECT_EQ(num("SELECT paycheck" + k), 0);
    // The deductions are the sheet's, typed there: a list that recomputes the month keeps them.
    EXPECT_EQ(num("SELECT gocalcmode" + k), 2);

    const QString l = QStringLiteral(" FROM gejunglist WHERE paycode = %1").arg(kept);
    EXPECT_EQ(num("SELECT COUNT(*)" + l), 9);
    EXPECT_EQ(num("SELECT COUNT(*)" + l + " AND gcost = 999"), 0);
    const std::tuple<const char*, double, int, int> lines[] = {
        {"교통비(비과세)", 200000, 0, 1}, {"육아수당(비과세)", 100000, 0, 1}, {"전월실적수당", 50000, 0, 0},
        {"고용보험", 18000, 1, 0},        {"건강보험", 70000, 1, 0},          {"요양보험", 9000, 1, 0},
        {"국민연금", 90000, 1, 0},        {"소득세", 40000, 1, 0},            {"지방소득세", 4000, 1, 0}};
    for (const auto& [name, amount, section, freetax] : lines) {
        const QString w = l + QStringLiteral(" AND gcode = %1").arg(account(name));
        EXPECT_EQ(num("SELECT gcost" + w), amount) << name;
        EXPECT_EQ(num("SELECT isection" + w), section) << name;
        EXPECT_EQ(num("SELECT freetax" + w), freetax) << name;
        EXPECT_EQ(num("SELECT scode" + w), kim) << name;
        EXPECT_EQ(GetSQLValue("SELECT sdate" + w).toString(), QStringLiteral("2024-03")) << name;
    }

    // The new record: 30 days, paid, dated the month's last day, no lines for zero amounts.
    const QString n = QStringLiteral(" FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(lee);
    EXPECT_EQ(num("SELECT basicost" + n), 1500000);
    EXPECT_EQ(num("SELECT recost" + n), 1500000);
    EXPECT_EQ(num("SELECT workday" + n), 30);
    EXPECT_EQ(num("SELECT paycheck" + n), 1);
    EXPECT_EQ(GetSQLValue("SELECT spaydate" + n).toString(), QStringLiteral("2024-03-31"));
    EXPECT_EQ(num("SELECT gocalcmode" + n), 2);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist"), QStringLiteral("scode = %1").arg(lee)), 0);

    bool warning = false;
    const QString summary = PayImportSummary(r, &warning);
    EXPECT_TRUE(warning);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("2건의 급여가져오기가 완료되었으며\r\n엑셀에 아래의 직원들이 누락되었습니다.(1건)")));
    EXPECT_TRUE(summary.contains(QStringLiteral("박민수\r\n")));
}

// A month already saved for an hourly employee takes the hours of its imported base pay (the pay
// over the wage, at the hours' decimals); without a wage it keeps its own hours, and a monthly
// employee's month its own days.
TEST_F(PayImport, ASavedHourlyMonthTakesTheHoursOfItsImportedPay)
{
    const struct {
        long staff;
        int paynum;
        double wage, saved, expected;
    } cases[] = {{kim, 2, 10'000, 150, 123}, {lee, 2, 0, 88, 88}, {park, 1, 0, 22, 22}};
    for (const auto& c : cases) {
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET paynum = %1, basictime = %2, paytime = 90 WHERE code = %3")
                                 .arg(c.paynum)
                                 .arg(c.wage)
                                 .arg(c.staff)),
                  1);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO paylist (scode, sdate, workday) VALUES (%1, '2024-03', %2)").arg(c.staff).arg(c.saved)), 1);
    }
    const PayImportResult r = import({march({payRow("김철수", {1'234'500.0}), payRow("이영희", {1'234'500.0}), payRow("박민수", {1'234'500.0})})});
    ASSERT_EQ(r.imported, 3) << r.message.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(num(QStringLiteral("SELECT workday FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(c.staff)), c.expected) << c.staff;
}

TEST_F(PayImport, LeapFebruaryIsDatedThe29th)
{
    SheetSpec feb = march({payRow("김철수", {1000.0})});
    feb.name = "2월";
    const PayImportResult r = import({feb}, QStringLiteral("02"));
    ASSERT_EQ(r.imported, 1);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT spaydate FROM paylist WHERE sdate = '2024-02'")).toString(), QStringLiteral("2024-02-29"));
}

TEST_F(PayImport, BadNumberCellRefusesThatEmployeeOnly)
{
    const PayImportResult r = import({march({payRow("김철수", {"abc", 10.0}),
                                             payRow("이영희", {{}, {}, {}, 700.0}),
                                             payRow("박민수", {500.0})})});
    ASSERT_EQ(r.outcome, PayImportResult::Finished);
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].contains(QStringLiteral("[3월] 시트 6행 C열(기본급)"))) << r.refused[0].toStdString();
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(kim)), 0);
    // Nothing of the refused row carries over into the next one.
    EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(lee)), 0);
    EXPECT_EQ(num(QStringLiteral("SELECT freecost FROM paylist WHERE scode = %1").arg(lee)), 0);
    EXPECT_EQ(num(QStringLiteral("SELECT recost FROM paylist WHERE scode = %1").arg(lee)), 700);
    EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(park)), 500);
    bool warning = false;
    EXPECT_TRUE(PayImportSummary(r, &warning).contains(QStringLiteral("아래의 행은 가져오지 못했습니다.(1건)")));
    EXPECT_TRUE(warning);
}

// The database refuses one employee's line half-way: that employee leaves neither record nor
// lines behind, the others are imported in the same run and kept.
TEST_F(PayImport, AnEmployeeTheDatabaseRefusesLeavesNothingOfItself)
{
    const QByteArray trigger = QStringLiteral("CREATE TRIGGER refuse_lee BEFORE INSERT ON gejunglist WHEN NEW.scode = %1"
                                              " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                                   .arg(lee)
                                   .toUtf8();
    ASSERT_EQ(sqlite3_exec(g_cnMain->handle(), trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    const PayImportResult r = import({march({payRow("김철수", {100.0, {}, {}, {}, {}, 100.0, 10.0}),
                                             payRow("이영희", {200.0, {}, {}, {}, {}, 200.0, 20.0}),
                                             payRow("박민수", {300.0, {}, {}, {}, {}, 300.0, 30.0})})});
    EXPECT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith(QStringLiteral("이영희 직원의 급여 가져오기 실패!"))) << r.refused[0].toStdString();
    // The engine's English words come only as the detail under Korean ones.
    EXPECT_TRUE(r.refused[0].endsWith(QStringLiteral("데이터베이스 오류로 저장하지 못했습니다.\r\n상세: disk I/O error")))
        << r.refused[0].toStdString();
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(lee)), 0);
    EXPECT_EQ(payCount(), 2);
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(PayImport, UnknownEmployeeStopsAfterTheRowsAbove)
{
    const PayImportResult r = import({march({payRow("김철수", {100.0}), payRow("홍길동", {200.0}), payRow("이영희", {300.0})})});
    EXPECT_EQ(r.outcome, PayImportResult::Stopped);
    EXPECT_EQ(r.message, QStringLiteral("엑셀파일의 [홍길동]는 급여관리에 미등록 된 사원이거나 퇴사자입니다."));
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(payCount(), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(lee)), 0);
}

// A deduction line carries its account's rate, and a later recalculation of the month takes the
// premium's rate from it: a rate the accounts hold as no number stops the import before a row is
// written, where it was carried as 0 (a retyped month then paid no premium).
TEST_F(PayImport, ADeductionRateStoredAsNoNumberStopsTheImportNamingItsAccount)
{
    const char* const spellings[] = {"'abc'", "''", "'Infinity'", "x'00'"};
    for (const char* spelling : spellings) {
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = %1 WHERE slist = '고용보험'").arg(QLatin1String(spelling))), 1);
        const PayImportResult r = import({march({payRow("김철수", {1000000.0})})});
        EXPECT_EQ(r.outcome, PayImportResult::Stopped) << spelling;
        EXPECT_EQ(r.message, QStringLiteral("급여관리DB의 '고용보험' 적용률이 숫자가 아닙니다. 계정관리에서 적용률을 다시 입력하세요.")) << spelling;
        EXPECT_EQ(payCount(), 0) << spelling;
        EXPECT_EQ(lineCount(), 0) << spelling;
    }
    // A rate stored as a text of a number (an old database) is that rate.
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = ' 0.9' WHERE slist = '고용보험'")), 1);
    const PayImportResult r = import({march({payRow("김철수", {1000000.0, {}, {}, {}, {}, {}, 9000.0})})});
    ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(num(QStringLiteral("SELECT listper FROM gejunglist WHERE gcode = %1").arg(account("고용보험"))), 0.9);
}

TEST_F(PayImport, MissingSheetHeadingOrEmptyNameEndsAsTheRulesSay)
{
    // Only "03월": the sheet of March is named 3월.
    PayImportResult r = import({{"03월", march({payRow("김철수", {100.0})}).rows}});
    EXPECT_EQ(r.outcome, PayImportResult::Stopped);
    EXPECT_EQ(r.message, QStringLiteral("엑셀파일에서 [3월] 시트를 찾을 수 없습니다."));
    // An empty sheet has no headings.
    r = import({{"3월", {}}});
    EXPECT_EQ(r.message, QStringLiteral("엑셀 서식에서 [성명]을 찾을 수 없습니다.(검색어: 성명)"));
    EXPECT_EQ(payCount(), 0);
    // An empty name ends the sheet: the row below it is not read.
    r = import({march({payRow("김철수", {100.0}), {}, payRow("이영희", {300.0})})});
    EXPECT_EQ(r.outcome, PayImportResult::Finished);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(payCount(), 1);
}

// A workbook that can't be read is refused before anything is written, with the same message for
// every kind of damage, naming the file: a .xlsx that is no archive or lacks its parts or holds
// broken XML; a .xls that is no compound file, lacks its workbook stream or holds no workbook in it,
// or whose sector chains run back into themselves or out of the file (FreeXL would read such a
// chain round again and lose rows, or give up without a handle and without an error).
TEST_F(PayImport, UnreadableWorkbooksAreRefusedWithAMessageNamingTheFile)
{
    const QString good = dir.filePath(QStringLiteral("good.xlsx"));
    writeXlsx(good, {march({payRow("김철수", {100.0})})});
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const auto xlsxWith = [&](const char* name, const char* entry, const QByteArray& from, const QByteArray& to) {
        const QString path = dir.filePath(QLatin1String(name));
        writeFile(path, bytes);
        EXPECT_TRUE(patchEntry(path, entry, from, to)) << name;
        return path;
    };
    const auto xlsxWithout = [&](const char* name, const char* entry) {
        const QString path = dir.filePath(QLatin1String(name));
        writeFile(path, bytes);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
        EXPECT_TRUE(z && zip_delete(z, zip_name_locate(z, entry, 0)) == 0 && zip_close(z) == 0) << name;
        return path;
    };

    // A workbook of 60 employees spans sectors s to s + n - 1 of its compound file, in the order of
    // their chain; the small one lies in the mini stream.
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 60; ++i) rows.push_back(payRow("김철수", {100.0, 0.0, 0.0, 0.0, 0.0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0}));
    const QByteArray stream = Xls::biffStream({march(rows)});
    const QByteArray xls = Xls::compoundFile(stream);
    const quint32 s = Xls::kStreamSector, n = quint32((stream.size() + 511) / 512);
    ASSERT_GE(n, 8u);
    const QByteArray small = Xls::compoundFile(Xls::biffStream({march({})}), "Workbook", Xls::Layout::MiniStream);
    const auto damaged = [](QByteArray file, std::initializer_list<std::pair<quint32, quint32>> next, bool mini = false) {
        for (const auto& [sector, to] : next) Xls::setNext(file, sector, to, mini);
        return file;
    };
    const std::pair<const char*, QByteArray> files[] = {
        {"empty.xls", QByteArray()},
        {"text.xls", QByteArray("이름,기본급\n김철수,100\n")},
        {"zeros.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')},
        {"no-workbook-stream.xls", Xls::compoundFile(stream, "Other")},
        {"csv-in-stream.xls", Xls::compoundFile("성명,기본급\n김철수,2100000\n")},
        // The stream lost its first record: FreeXL "opens" it and hands back no workbook.
        {"no-bof.xls", Xls::compoundFile(stream.mid(20))},
        {"chain-back-to-start.xls", damaged(xls, {{s + n - 1, s}})},
        {"chain-onto-itself.xls", damaged(xls, {{s + 2, s + 2}})},
        {"chain-back-mid-stream.xls", damaged(xls, {{s + 4, s + 1}})},
        {"chain-past-the-end.xls", damaged(xls, {{s + 3, 5000}})},
        {"chain-ends-early.xls", damaged(xls, {{s + 3, Xls::kEndOfChain}})},
        {"directory-onto-itself.xls", damaged(xls, {{1, 1}})},
        {"mini-chain-onto-itself.xls", damaged(small, {{1, 1}}, true)},
        {"truncated.xls", xls.left(512 * (1 + s + n / 2))},
        {"fat-sector-listed-twice.xls", Xls::withFatListedTwice(xls)},
    };
    std::vector<std::pair<QString, QString>> cases;   // file, what is wrong with it
    for (const auto& [name, content] : files) {
        const QString path = dir.filePath(QLatin1String(name));
        writeFile(path, content);
        cases.emplace_back(path, QLatin1String(name));
    }
    cases.emplace_back(dir.filePath(QStringLiteral("truncated.xlsx")), QStringLiteral("truncated.xlsx"));
    writeFile(cases.back().first, bytes.left(bytes.size() / 2));
    cases.emplace_back(dir.filePath(QStringLiteral("text.xlsx")), QStringLiteral("text.xlsx"));
    writeFile(cases.back().first, "이름,기본급\n김철수,100\n");
    cases.emplace_back(xlsxWithout("no-workbook-part.xlsx", "xl/workbook.xml"), QStringLiteral("no workbook.xml"));
    cases.emplace_back(xlsxWith("broken-workbook-xml.xlsx", "xl/workbook.xml", "</sheets>", "</sheet>"), QStringLiteral("broken workbook.xml"));
    cases.emplace_back(xlsxWith("no-sheets.xlsx", "xl/workbook.xml", "<sheet ", "<other "), QStringLiteral("no sheets"));

    for (const auto& [path, what] : cases) {
        QString error;
        EXPECT_FALSE(WorkbookReader::open(path, &error)) << what.toStdString();
        EXPECT_EQ(error.toStdString(), (QStringLiteral("엑셀파일을 읽을 수 없습니다. 파일이 손상되었거나 엑셀 통합문서가 아닙니다.\n") + kw::ui::nameInText(path)).toStdString())
            << what.toStdString();
    }
    QString error;
    // An encrypted .xlsx is a compound file holding an "EncryptedPackage" stream and no workbook.
    const QString secret = dir.filePath(QStringLiteral("secret.xlsx"));
    writeFile(secret, Xls::compoundFile(QByteArray(5000, 'x'), "EncryptedPackage"));
    EXPECT_FALSE(WorkbookReader::open(secret, &error));
    EXPECT_EQ(error.toStdString(), (QStringLiteral("암호가 걸린 엑셀파일은 읽을 수 없습니다. 암호를 해제한 뒤 다시 선택하세요.\n") + kw::ui::nameInText(secret)).toStdString());
    EXPECT_FALSE(WorkbookReader::open(dir.filePath(QStringLiteral("none.xlsx")), &error));
    EXPECT_EQ(error.toStdString(), (QStringLiteral("엑셀파일을 찾을 수 없습니다.\n") + kw::ui::nameInText(dir.filePath(QStringLiteral("none.xlsx")))).toStdString());
    EXPECT_EQ(payCount(), 0);

    // The sound .xls files read whole: each of the 60 rows in sectors, and the small one in the
    // mini stream.
    for (const auto& [sound, rowsHeld] : {std::pair(xls, 63), std::pair(small, 3)}) {
        const QString path = dir.filePath(QStringLiteral("sound.xls"));
        writeFile(path, sound);
        auto book = WorkbookReader::open(path, &error);
        ASSERT_TRUE(book) << error.toStdString();
        int read = 0;
        const auto count = [&read](int, const QVector<kw::workbook::WorkbookCell>&, double) {
            ++read;
            return true;
        };
        EXPECT_TRUE(book->readRows(book->sheetIndex(QStringLiteral("3월")), 60, count, &error)) << error.toStdString();
        EXPECT_EQ(read, rowsHeld);
    }
}

// Workbooks whose counts claim far more than the file holds, each opened in a child whose address
// space may grow only by so much:
// - a sparse compound file of 4 GiB whose header lists 8,000,000 FAT sectors, all the same one,
//   where a file of that size needs 65,536 at most: refused before anything is read or kept by that
//   count, within 256 MiB;
// - the same with 65,536 FAT sectors, as many as the file needs, in 16 MiB: the FAT (32 MiB) can't
//   be held, and the file is refused as one that can't be read, not with the failure's own text;
// - a workbook of 6 KB whose 12 sheets each claim 65,536 rows by 256 columns (FreeXL sets up every
//   cell of them, 3 GB in all): refused as beyond the limits, within 256 MiB.
// Each refusal names the file. The time and the peak resident memory of each open are printed.
TEST_F(PayImport, CountsClaimingMoreThanTheFileHoldsAreRefusedBeforeAnythingIsKeptByThem)
{
    // A sound workbook, its header then listing `listed` FAT sectors: sector 0 (its own FAT) each
    // time, or with `distinct` the sectors from 100,000 on (holes, read as zeros). 109 are in the
    // header, the others in a chain of DIFAT sectors after the workbook, each listing 127 and naming
    // the next. Only these are written (about 31 MB for 8,000,000); the rest of the file is a hole.
    const auto sparse = [this](const char* name, quint32 listed, bool distinct) {
        constexpr quint32 kPerDifat = 127, kFirstListed = 100'000;
        const quint32 difatSectors = (listed - 109 + kPerDifat - 1) / kPerDifat;
        QByteArray head = Xls::compoundFile(Xls::biffStream({march({payRow("김철수", {100.0})})}));
        const quint32 firstDifat = quint32(head.size() / 512 - 1);
        const auto fatSector = [distinct](quint32 i) { return distinct ? kFirstListed + i : 0u; };
        Xls::putAt<quint32>(head, 44, listed);
        Xls::putAt<quint32>(head, 68, firstDifat);
        Xls::putAt<quint32>(head, 72, difatSectors);
        for (quint32 i = 0; i < 109; ++i) Xls::putAt<quint32>(head, 76 + 4 * i, fatSector(i));
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(4) << 30) && f.write(head) == head.size()) << name;
        // A megabyte at a time, so that no large block freed stays in this process's heap.
        constexpr quint32 kAtOnce = 2048;
        for (quint32 first = 0; first < difatSectors; first += kAtOnce) {
            QByteArray difat(qsizetype(std::min(kAtOnce, difatSectors - first)) * 512, '\0');
            for (quint32 d = 0; d * 512 < quint32(difat.size()); ++d) {
                const quint32 at = first + d;
                for (quint32 i = 0; i < kPerDifat; ++i) Xls::putAt<quint32>(difat, qsizetype(d) * 512 + 4 * i, fatSector(109 + at * kPerDifat + i));
                Xls::putAt<quint32>(difat, qsizetype(d) * 512 + 508, firstDifat + at + 1);
            }
            EXPECT_EQ(f.write(difat), difat.size()) << name;
        }
        return path;
    };
    // Twelve month sheets, each with its DIMENSIONS record (rows and columns counted one past the
    // last, at bytes 8 and 14 of the record) claiming the whole worksheet.
    const auto wholeSheets = [this](const char* name) {
        static const QByteArray names[] = {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"};
        std::vector<SheetSpec> sheets;
        for (const QByteArray& n : names) sheets.push_back({n.constData(), {{"급여대장"}}});
        QByteArray stream = Xls::biffStream(sheets);
        const QByteArray dimensions("\x00\x02\x0E\x00", 4);
        int claimed = 0;
        for (qsizetype at = stream.indexOf(dimensions); at >= 0; at = stream.indexOf(dimensions, at + 1), ++claimed) {
            Xls::putAt<quint32>(stream, at + 8, 65536);
            Xls::putAt<quint16>(stream, at + 14, 256);
        }
        EXPECT_EQ(claimed, 12);
        const QString path = dir.filePath(QLatin1String(name));
        writeFile(path, Xls::compoundFile(stream));
        return path;
    };
    const QString damaged = QStringLiteral("엑셀파일을 읽을 수 없습니다. 파일이 손상되었거나 엑셀 통합문서가 아닙니다.");
    const QString beyond =
        QStringLiteral("엑셀파일의 내용이 풀면 지나치게 커지는 형태여서 읽지 않았습니다. 파일이 손상되었거나 정상적인 엑셀 통합문서가 아닙니다.");
    const struct {
        std::function<QString()> write;
        qint64 headroomMiB;
        QString reason;
    } cases[] = {
        {[&] { return sparse("8000000-times-one-sector.xls", 8'000'000, false); }, 256, damaged},
        {[&] { return sparse("65536-sectors-in-16-mib.xls", 65'536, true); }, 16, damaged},
        {[&] { return wholeSheets("12-whole-sheets.xls"); }, 256, beyond},
    };
    for (const auto& c : cases) {
        const QString path = c.write();
        const std::string name = QFileInfo(path).fileName().toStdString();
        // The limit is the address space now and the headroom: what the heap holds free is handed
        // back first, as it would serve the open beyond the limit.
        malloc_trim(0);
        const rlim_t space = rlim_t(statusKiB("VmSize:") + c.headroomMiB * 1024) * 1024;
        const ChildRun run = runInChild(
            [&path](QByteArray& said) {
                QFile refs(QStringLiteral("/proc/self/clear_refs"));   // the peak from here on is the open's
                if (refs.open(QIODevice::WriteOnly)) refs.write("5");
                refs.close();
                const qint64 before = statusKiB("VmHWM:");
                QElapsedTimer clock;
                clock.start();
                QString error;
                bool opened = false;
                try {
                    opened = bool(WorkbookReader::open(path, &error));
                } catch (const std::exception& e) {
                    said = QByteArray("the open threw ") + e.what();
                    return 2;
                }
                const qint64 ms = clock.elapsed();
                said = QStringLiteral("%1 %2 %3 %4\n").arg(opened).arg(ms).arg(before).arg(statusKiB("VmHWM:")).toUtf8() + error.toUtf8();
                return 0;
            },
            60, space);
        QFile::remove(path);
        const QList<QByteArray> figures = run.said.left(run.said.indexOf('\n')).split(' ');
        if (!run.ended || run.exitCode != 0 || figures.size() != 4) {
            ADD_FAILURE() << name << ": the open ended " << (run.ended ? "with code " + std::to_string(run.exitCode) : "by signal " + std::to_string(run.signal))
                          << ": " << run.said.toStdString();
            continue;
        }
        EXPECT_EQ(figures[0], "0") << name;
        EXPECT_EQ(run.said.mid(run.said.indexOf('\n') + 1).toStdString(), (c.reason + QLatin1Char('\n') + kw::ui::nameInText(path)).toStdString());
        std::cout << "[ figures  ] " << name << ": refused in " << figures[1].toStdString() << " ms, peak resident "
                  << figures[3].toLongLong() / 1024 << " MiB (" << figures[2].toLongLong() / 1024 << " MiB before)" << std::endl;
    }
}

// A .xls imports as the .xlsx does, whether its workbook lies in sectors or in the mini stream.
TEST_F(PayImport, ALegacyXlsWorkbookImports)
{
    for (const Xls::Layout layout : {Xls::Layout::Sectors, Xls::Layout::MiniStream}) {
        const QString path = dir.filePath(QStringLiteral("pay.xls"));
        writeXls(path, {march({payRow("김철수", {2000000.0, 200000.0, 0.0, 0.0, 0.0, 2200000.0, 18000.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                                 18000.0, 2182000.0}),
                               payRow("이영희", {"1,500,000", {}, {}, {}, {}, 1500000.0, {}, {}, {}, {}, {}, {}, 0.0, 1500000.0})})},
                 layout);
        const PayImportResult r = importFile(path);
        ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
        EXPECT_EQ(r.importedNames, (QStringList{QStringLiteral("김철수"), QStringLiteral("이영희")}));
        EXPECT_EQ(num(QStringLiteral("SELECT recost FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(kim)), 2182000);
        EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(lee)), 1500000);
        EXPECT_EQ(num(QStringLiteral("SELECT SUM(gcost) FROM gejunglist WHERE scode = %1").arg(kim)), 218000);
    }
    EXPECT_EQ(payCount(), 2);
}

// Amounts that are no plain amount refuse their row, naming sheet, row and column, and leave what
// the database held for that employee as it was; the rows around it are imported.
TEST_F(PayImport, CellsThatAreNoPlainAmountRefuseTheirRowAndLeaveTheDatabaseAsItWas)
{
    struct Case {
        const char* what;
        Value value;            // 이영희's base pay as written
        const char* xmlFrom;    // then this text of the sheet replaced by xmlTo
        const char* xmlTo;
        const char* why;        // part of the reason, null when the row is imported
        double stored;          // the base pay stored then
        int decimals = 0;       // 금액소수점수
    } cases[] = {
        {"formula without a stored result", Formula{777777}, "<v>777777</v>", "", "수식의 계산 결과", 0},
        {"formula with an empty result", Formula{777777}, "<v>777777</v>", "<v></v>", "수식의 계산 결과", 0},
        {"formula with its result", Formula{2500000}, nullptr, nullptr, nullptr, 2500000},
        // The cell named in its digits, as every figure shown, never as 1E+20.
        {"1e20", 777777.0, "<v>777777</v>", "<v>1E+20</v>", "허용 범위(1,000억원 미만, 15자리 이내)를 벗어났습니다 (100000000000000000000)", 0},
        {"1e308", 777777.0, "<v>777777</v>", "<v>1E+308</v>", "허용 범위", 0},
        {"infinity", 777777.0, "<v>777777</v>", "<v>INF</v>", "", 0},
        {"not a number", 777777.0, "<v>777777</v>", "<v>NaN</v>", "", 0},
        {"16 significant digits typed", "1234567890.123456", nullptr, nullptr, "허용 범위", 0},
        {"100,000,000,000 won", 1e11, nullptr, nullptr, "허용 범위", 0},
        {"just below the limit", 99999999999.0, nullptr, nullptr, nullptr, 99999999999.0},
        // The limit holds for the amount as stored: rounded, not as the cell has it.
        {"rounded up to the limit", 99999999999.5, nullptr, nullptr, "허용 범위", 0},
        {"rounded up to the limit at 2 decimals", 99999999999.995, nullptr, nullptr, "허용 범위", 0, 2},
        {"rounded down below the limit at 2 decimals", 99999999999.994, nullptr, nullptr, nullptr, 99999999999.99, 2},
        {"negative base pay", -100.0, nullptr, nullptr, "음수", 0},
        {"error value", 777777.0, "<c r=\"C7\"><v>777777</v></c>", "<c r=\"C7\" t=\"e\"><v>#N/A</v></c>", "오류 값", 0},
        {"boolean TRUE", 777777.0, "<c r=\"C7\"><v>777777</v></c>", "<c r=\"C7\" t=\"b\"><v>1</v></c>", "숫자가 아닙니다 (TRUE)", 0},
        {"text NaN", "NaN", nullptr, nullptr, "숫자가 아닙니다", 0},
        {"text inf", "inf", nullptr, nullptr, "숫자가 아닙니다", 0},
        {"separators out of place", "1,2,3", nullptr, nullptr, "숫자가 아닙니다", 0},
        {"separators of four digits", "12,3456", nullptr, nullptr, "숫자가 아닙니다", 0},
        {"separators in place", " 1,234,567 ", nullptr, nullptr, nullptr, 1234567},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        const long leeCode = seedLee();
        const QString before = leeState();
        const QString path = dir.filePath(QStringLiteral("case.xlsx"));
        writeXlsx(path, {march({payRow("김철수", {100.0}), payRow("이영희", {c.value}),
                                payRow("박민수", {300.0})})});
        if (c.xmlFrom) ASSERT_TRUE(patchEntry(path, "xl/worksheets/sheet1.xml", c.xmlFrom, c.xmlTo));
        g_lAmountDecimals = c.decimals;
        const PayImportResult r = importFile(path);
        g_lAmountDecimals = 0;
        ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
        EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(kim)), 100);
        EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(park)), 300);
        if (c.why) {
            EXPECT_EQ(r.imported, 2);
            ASSERT_EQ(r.refused.size(), 1);
            EXPECT_TRUE(r.refused[0].startsWith(QStringLiteral("이영희 - [3월] 시트 7행 C열(기본급): "))) << r.refused[0].toStdString();
            EXPECT_TRUE(r.refused[0].contains(QString::fromUtf8(c.why))) << r.refused[0].toStdString();
            EXPECT_EQ(leeState(), before);
        } else {
            EXPECT_EQ(r.imported, 3);
            EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join('\n').toStdString();
            EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(leeCode)), c.stored);
            // No deductions: the net pay is the base pay as stored.
            EXPECT_EQ(num(QStringLiteral("SELECT recost FROM paylist WHERE code = %1").arg(leeCode)), c.stored);
        }
    }
}

// Each amount is stored at 금액소수점수, rounded on its own; the gross and the deductions total
// stored with them are the sums of the amounts as stored, whatever totals the sheet computed from
// its unrounded cells. The net pay is the sheet's, as its cell shows it at 금액소수점수: the month
// pays what the sheet pays. An allowance taken back (below 0) stands on its own line.
TEST_F(PayImport, TotalsAreTheSumsOfTheAmountsAsStored)
{
    const struct {
        int decimals;
        std::vector<Value> kim;
        double base, performance, childCare, gross, deductions, net;   // 김철수's record as stored
        double grossLessDeductions;
    } cases[] = {
        // 10,030 x 100.25 = 1,005,507.5 and 100,000.5: the sheet's gross 1,105,508, its net 1,060,259.5.
        {0, {Formula{10'030 * 100.25}, {}, {}, 100'000.5, {}, Formula{1'105'508}, {}, {}, {}, 45'248.0, {}, {}, 45'248.0, Formula{1'060'259.5}},
         1'005'508, 100'001, 0, 1'105'509, 45'248, 1'060'260, 1'060'261},
        // 103,803.885 + 1,234.565 + 0.005: the sheet's gross 105,038.455.
        {2, {103'803.885, {}, 0.005, 1'234.565, {}, 105'038.455, {}, {}, {}, 4'671.17, {}, {}, 4'671.17, 100'367.285},
         103'803.89, 1'234.57, 0.01, 105'038.47, 4'671.17, 100'367.29, 100'367.30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        // 이영희's month already saved: the overwrite stores the same sums as the insert.
        seedLee();
        g_lAmountDecimals = c.decimals;
        const PayImportResult r =
            import({march({payRow("김철수", c.kim),
                           // 50,000 of last month's performance pay taken back
                           payRow("이영희", {2'000'000.0, 200'000.0, {}, -50'000.0, {}, 2'150'000.0, {}, {}, {}, 90'000.0, {}, {}, 90'000.0,
                                             2'060'000.0})})});
        g_lAmountDecimals = 0;
        ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
        EXPECT_EQ(r.imported, 2);
        EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join('\n').toStdString();

        const QString k = QStringLiteral(" FROM paylist WHERE scode = %1").arg(kim);
        EXPECT_EQ(num("SELECT basicost" + k), c.base);
        EXPECT_EQ(num("SELECT sucost" + k), c.performance);
        EXPECT_EQ(num("SELECT freecost" + k), c.childCare);
        EXPECT_EQ(num("SELECT tocost" + k), c.gross);
        EXPECT_EQ(num("SELECT gocost" + k), c.deductions);
        EXPECT_EQ(num("SELECT bagocost" + k), c.deductions);
        EXPECT_EQ(num("SELECT recost" + k), c.net);
        EXPECT_NEAR(num("SELECT tocost - gocost + comcost" + k), c.grossLessDeductions, 1e-6);
        EXPECT_EQ(num(QStringLiteral("SELECT gcost FROM gejunglist WHERE scode = %1 AND gcode = %2").arg(kim).arg(account("육아수당(비과세)"))),
                  c.childCare);

        // Both records, read as the ledger adds them up: each total the sum of what is stored.
        for (const long staff : {kim, lee}) {
            SCOPED_TRACE(staff);
            const QString p = QStringLiteral(" FROM paylist WHERE scode = %1").arg(staff);
            const auto lines = [staff](const char* where) {
                return num(QStringLiteral("SELECT TOTAL(gcost) FROM gejunglist WHERE scode = %1 AND %2").arg(staff).arg(QLatin1String(where)));
            };
            EXPECT_NEAR(num("SELECT sucost" + p), lines("isection = 0 AND freetax = 0"), 1e-6);
            EXPECT_NEAR(num("SELECT freecost" + p), lines("isection = 0 AND freetax = 1"), 1e-6);
            EXPECT_NEAR(num("SELECT gocost" + p), lines("isection = 1"), 1e-6);
            EXPECT_NEAR(num("SELECT tocost" + p), num("SELECT basicost + sacost + bocost + sucost + freecost" + p), 1e-6);
        }
        EXPECT_EQ(num(QStringLiteral("SELECT recost FROM paylist WHERE scode = %1").arg(lee)), 2'060'000);
        EXPECT_EQ(num(QStringLiteral("SELECT gcost FROM gejunglist WHERE scode = %1 AND gcode = %2").arg(lee).arg(account("전월실적수당"))), -50'000);
        EXPECT_EQ(num(QStringLiteral("SELECT tocost FROM paylist WHERE scode = %1").arg(lee)), 2'150'000);
    }
}

// A total of the sheet that the rounding of its amounts does not explain holds something the
// import does not take: the row is refused with the total's place and both figures, rather than
// stored with another pay than the sheet's. A net pay the office cut to 100 or 1,000 won is taken
// and stored as the sheet pays it, a net further off is refused; an empty total cell gives no
// total; totals that add up beyond the amount limit refuse their row.
TEST_F(PayImport, ASheetTotalTheRoundingDoesNotExplainRefusesItsRow)
{
    const struct {
        const char* what;
        std::vector<Value> amounts;   // 박민수's row
        const char* refused;          // the start of the refusal, null when imported
        double net;                   // the net pay stored then
        double grossLessDeductions;   // and the totals stored beside it
    } cases[] = {
        {"a deduction without its column", {2'100'000.0, 200'000.0, {}, {}, {}, 2'300'000.0, {}, {}, {}, {}, {}, {}, 50'000.0, 2'250'000.0},
         "박민수 - [3월] 시트 8행 O열(공제계): 엑셀의 공제계 50,000이(가) 가져오는 금액으로 계산한 0과(와) 다릅니다", 0},
        {"a pay column the import does not read", {2'100'000.0, {}, {}, {}, {}, 2'150'000.0, {}, {}, {}, {}, {}, {}, {}, 2'150'000.0},
         "박민수 - [3월] 시트 8행 H열(인건비총계): 엑셀의 인건비총계 2,150,000이(가) 가져오는 금액으로 계산한 2,100,000과(와)", 0},
        {"the net pay cut to 100 won", {2'100'055.0, {}, {}, {}, {}, 2'100'055.0, {}, {}, {}, 90'000.0, {}, {}, 90'000.0, 2'010'000.0},
         nullptr, 2'010'000, 2'010'055},
        // The sheet's net holds a deduction it has no column for, its deductions total left empty:
        // stored, the employee would be paid 130,759 won more than the sheet says.
        {"a net pay below the gross less the deductions", {2'100'000.0, {}, {}, {}, {}, 2'100'000.0, {}, {}, {}, 69'241.0, {}, {}, {}, 1'900'000.0},
         "박민수 - [3월] 시트 8행 P열(실지급액): 엑셀의 실지급액 1,900,000이(가) 가져오는 금액으로 계산한 2,030,759과(와) 다릅니다 (빠진 항목이", 0},
        {"the net pay cut to 1,000 won", {2'100'000.0, {}, {}, {}, {}, 2'100'000.0, {}, {}, {}, 69'241.0, {}, {}, {}, 2'030'000.0},
         nullptr, 2'030'000, 2'030'759},
        {"the totals left empty", {2'100'005.0, {}, {}, {}, {}, {}, {}, {}, {}, 90'000.0}, nullptr, 2'010'005, 2'010'005},
        {"amounts below the limit adding up beyond it", {90e9, {}, {}, {}, 20e9},
         "박민수 - [3월] 시트 8행 H열(인건비총계): 합계 110,000,000,000이(가) 금액의 허용 범위", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        const PayImportResult r = import({march({payRow("김철수", {100.0}), payRow("이영희", {200.0}), payRow("박민수", c.amounts)})});
        ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
        const QString p = QStringLiteral(" FROM paylist WHERE scode = %1").arg(park);
        if (c.refused) {
            EXPECT_EQ(r.imported, 2);
            ASSERT_EQ(r.refused.size(), 1);
            EXPECT_TRUE(r.refused[0].startsWith(QString::fromUtf8(c.refused))) << r.refused[0].toStdString();
            EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(park)), 0);
        } else {
            EXPECT_EQ(r.imported, 3);
            EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join('\n').toStdString();
            EXPECT_EQ(num("SELECT recost" + p), c.net);
            EXPECT_EQ(num("SELECT tocost - gocost" + p), c.grossLessDeductions);
        }
    }
}

// The sheet's 실지급액 is stored where it is the gross less the deductions as the sheet computes it
// (from its cells as they hold them, or from the amounts as stored at 금액소수점수), left as it is
// or cut to 1, 10, 100 or 1,000 won down, up or to the nearest, as a spreadsheet's ROUNDDOWN,
// ROUNDUP and ROUND cut it and as the pay window's 급여단위 cuts it. Any other net is a slip: its
// row is refused with the net's place and both figures, and nothing of it is written.
TEST_F(PayImport, TheSheetsNetPayIsStoredOnlyWhereARoundingExplainsIt)
{
    struct Sheet {
        const char* what;
        int decimals;
        std::vector<Value> amounts;   // base pay to deductions total, without the net pay
        double computed;              // the gross less the deductions as the sheet computes it
        double stored;                // the same of the amounts as stored
        std::vector<double> slips;    // nets no rounding explains
    };
    const double base = 1'000'000.40, bonus = 100'000.40;
    const std::vector<Value> withDecimals = {Formula{base}, {}, {}, {}, Formula{bonus}, Formula{base + bonus}, 9'040.0, 36'140.0, 4'740.0,
                                             47'500.0, 4'000.0, 340.0, 101'760.0};
    const Sheet sheets[] = {
        {"whole won", 0, {2'100'000.0, {}, {}, {}, {}, 2'100'000.0, {}, {}, {}, 69'241.0, {}, {}, 69'241.0}, 2'030'759, 2'030'759,
         // 259 won off; 1 won off the net, off a 10-won cut and off a 1,000-won cut; 259 off a 1,000-won cut
         {2'031'018, 2'030'758, 2'030'760 + 1, 2'030'750 - 1, 2'031'000 + 1, 2'030'259}},
        {"a formula sheet with decimals stored at whole won", 0, withDecimals, base + bonus - 101'760, 998'240,
         {998'242, 998'239, 998'251, 998'229, 998'499}},
        {"a formula sheet at 2 decimals", 2, withDecimals, base + bonus - 101'760, 998'240.80, {998'240.70, 998'242, 998'250.80, 998'239}},
        {"2 decimals, the window's cut up below the net", 2, {2'100'000.40, {}, {}, {}, {}, 2'100'000.40, {}, {}, {}, 69'250.0, {}, {}, 69'250.0},
         2'030'750.40, 2'030'750.40, {2'030'752, 2'030'761, 2'030'740, 2'030'750.30}},
    };
    const auto atDecimals = [](double v, int decimals) { return std::round(v * std::pow(10.0, decimals)) / std::pow(10.0, decimals); };
    const auto amountText = [](double v) { return QString::number(v, 'f', 2).toStdString(); };
    // An employee for each row of a sheet.
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) {
        names.push_back("사원" + std::to_string(i));
        picker.push_back({QString::fromStdString(names.back()), addStaff(QString::fromStdString(names.back()))});
    }
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.what);
        // The nets an honest sheet pays, each with the net stored then.
        std::vector<std::pair<std::string, double>> honest = {{"as computed", s.computed}};
        for (const double unit : {1.0, 10.0, 100.0, 1000.0}) {
            const std::string u = std::to_string(int(unit));
            honest.push_back({"ROUNDDOWN to " + u, std::trunc(s.computed / unit) * unit});
            honest.push_back({"ROUNDUP to " + u, std::ceil(s.computed / unit) * unit});
            honest.push_back({"ROUND to " + u, std::round(s.computed / unit) * unit});
        }
        for (const int payUnit : {1, 2, 3}) {
            double cut = 0;
            ASSERT_TRUE(RoundNetPay(s.stored, payUnit, &cut));
            honest.push_back({"급여단위 " + std::to_string(payUnit), cut});
        }
        // One sheet: an employee's row for each honest net, then for each slip.
        std::vector<double> nets;
        for (const auto& h : honest) nets.push_back(h.second);
        nets.insert(nets.end(), s.slips.begin(), s.slips.end());
        std::vector<std::vector<Value>> rows;
        ASSERT_LE(nets.size(), names.size());
        for (size_t i = 0; i < nets.size(); ++i) {
            std::vector<Value> row = s.amounts;
            row.push_back(Formula{nets[i]});
            rows.push_back(payRow(names[i].c_str(), row));
        }
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        g_lAmountDecimals = s.decimals;
        const PayImportResult r = import({march(rows)});
        g_lAmountDecimals = 0;
        ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
        EXPECT_EQ(r.imported, int(honest.size()));
        // " FROM <table> WHERE" the rows of an employee.
        const auto of = [](const std::string& name, const char* table = "paylist") {
            return QStringLiteral(" FROM %1 WHERE scode = (SELECT code FROM staff WHERE hname = '%2')")
                .arg(QLatin1String(table), QString::fromStdString(name));
        };
        for (size_t i = 0; i < honest.size(); ++i) {
            SCOPED_TRACE(honest[i].first + " " + amountText(honest[i].second));
            EXPECT_EQ(num("SELECT recost" + of(names[i])), atDecimals(honest[i].second, s.decimals));
        }
        const QString format = s.decimals ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
        ASSERT_EQ(r.refused.size(), qsizetype(s.slips.size())) << r.refused.join('\n').toStdString();
        for (size_t k = 0; k < s.slips.size(); ++k) {
            SCOPED_TRACE("slip " + amountText(s.slips[k]));
            const size_t i = honest.size() + k;
            EXPECT_TRUE(r.refused[qsizetype(k)].startsWith(
                QStringLiteral("%1 - [3월] 시트 %2행 P열(실지급액): 엑셀의 실지급액 %3이(가) 가져오는 금액으로 계산한 %4과(와) 다릅니다 (")
                    .arg(QString::fromStdString(names[i]))
                    .arg(6 + i)
                    .arg(kw::text::FormatNumber(s.slips[k], format), kw::text::FormatNumber(s.stored, format))))
                << r.refused[qsizetype(k)].toStdString();
            EXPECT_EQ(num("SELECT COUNT(*)" + of(names[i])), 0);
            EXPECT_EQ(num("SELECT COUNT(*)" + of(names[i], "gejunglist")), 0);
        }
    }
}

// Amounts a spreadsheet computed hold the noise of the binary form in their last bits
// (13,973.6 x 52 is stored as 726627.20000000007): each is taken as the cell shows it, at 15
// significant digits, and stored at the decimals of 금액소수점수, as are a number cell of 16 digits
// and the lines.
TEST_F(PayImport, ComputedAmountsAreTakenAsTheCellShowsThem)
{
    const double base = 13973.6 * 52, performance = 10734.2 * 191, gross = base + performance, pension = base * 0.045;
    ASSERT_NE(base, 726627.2);   // the fixture holds the products' own doubles
    ASSERT_NE(performance, 2050232.2);
    const struct {
        int decimals;
        double base, performance, gross, pension, net, park;
    } cases[] = {{0, 726627, 2050232, 2776859, 32698, 2744161, 1234567890},
                 {2, 726627.2, 2050232.2, 2776859.4, 32698.22, 2744161.18, 1234567890.12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        g_lAmountDecimals = c.decimals;
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        const QString path = dir.filePath(QStringLiteral("computed.xlsx"));
        writeXlsxFullValues(path, {march({payRow("김철수", {Formula{base}, {}, {}, Formula{performance}, {}, Formula{gross}, {}, {}, {},
                                                            pension, {}, {}, Formula{pension}, Formula{gross - pension}}),
                                          payRow("박민수", {1234567890.123456})})});
        const PayImportResult r = importFile(path);
        g_lAmountDecimals = 0;
        ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
        EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join('\n').toStdString();
        EXPECT_EQ(r.imported, 2);
        const QString k = QStringLiteral(" FROM paylist WHERE scode = %1").arg(kim);
        EXPECT_EQ(num("SELECT basicost" + k), c.base);
        EXPECT_EQ(num("SELECT sucost" + k), c.performance);
        EXPECT_EQ(num("SELECT tocost" + k), c.gross);
        EXPECT_EQ(num("SELECT gocost" + k), c.pension);
        EXPECT_EQ(num("SELECT recost" + k), c.net);
        const QString l = QStringLiteral(" FROM gejunglist WHERE scode = %1 AND gcode = %2");
        EXPECT_EQ(num(QStringLiteral("SELECT gcost") + l.arg(kim).arg(account("전월실적수당"))), c.performance);
        EXPECT_EQ(num(QStringLiteral("SELECT gcost") + l.arg(kim).arg(account("국민연금"))), c.pension);
        EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(park)), c.park);
    }
}

TEST_F(PayImport, AFormulaWithoutResultInTheNameColumnRefusesThatRowAndTheSheetGoesOn)
{
    seedLee();
    const QString before = leeState();
    const QString path = dir.filePath(QStringLiteral("name.xlsx"));
    writeXlsx(path, {march({payRow("김철수", {100.0}), {1.0, Formula{777777}, 200.0}, payRow("박민수", {300.0})})});
    ASSERT_TRUE(patchEntry(path, "xl/worksheets/sheet1.xml", "<v>777777</v>", ""));
    const PayImportResult r = importFile(path);
    ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith(QStringLiteral("[3월] 시트 7행 B열(성명): 성명이 수식이고"))) << r.refused[0].toStdString();
    EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(park)), 300);
    EXPECT_EQ(leeState(), before);
    bool warning = false;
    PayImportSummary(r, &warning);
    EXPECT_TRUE(warning);   // never "completed with nobody missing"
}

TEST_F(PayImport, ANameListedTwiceRefusesTheSecondRowNamingBoth)
{
    const PayImportResult r = import({march({payRow("김철수", {100.0}), payRow("이영희", {200.0}), payRow("김철수", {999.0}),
                                             payRow("박민수", {300.0})})});
    ASSERT_EQ(r.outcome, PayImportResult::Finished);
    EXPECT_EQ(r.imported, 3);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith(QStringLiteral("김철수 - [3월] 시트 8행: 6행에 이미 있는 이름입니다."))) << r.refused[0].toStdString();
    EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(kim)), 100);
    EXPECT_EQ(payCount(), 3);
}

// A sheet that unpacks far beyond what it weighs is refused before a row is written; other sheets
// and their parts are never unpacked.
TEST_F(PayImport, EntriesBeyondTheUnpackLimitsAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        const char* entry;
        const char* from;
        QByteArray to;
    } cases[] = {
        {"the month's sheet", "xl/worksheets/sheet2.xml", "</worksheet>", QByteArray(8 * 1024 * 1024, ' ') + "</worksheet>"},
        {"the shared strings", "xl/sharedStrings.xml", "</sst>", QByteArray(8 * 1024 * 1024, ' ') + "</sst>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("bomb.xlsx"));
        writeXlsx(path, {{"1월", {{"x"}}}, march({payRow("김철수", {100.0})})});
        ASSERT_TRUE(patchEntry(path, c.entry, c.from, c.to));
        const PayImportResult r = importFile(path);
        EXPECT_EQ(r.outcome, PayImportResult::Stopped);
        EXPECT_TRUE(r.message.contains(QStringLiteral("지나치게 커지는"))) << r.message.toStdString();
        EXPECT_EQ(payCount(), 0);
    }
    // Another month's sheet is not read: a bomb there does not stop March.
    const QString path = dir.filePath(QStringLiteral("other.xlsx"));
    writeXlsx(path, {{"1월", {{1.0}}}, march({payRow("김철수", {100.0})})});
    ASSERT_TRUE(patchEntry(path, "xl/worksheets/sheet1.xml", "</worksheet>", QByteArray(8 * 1024 * 1024, ' ') + "</worksheet>"));
    const PayImportResult r = importFile(path);
    EXPECT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 1);
}

TEST_F(PayImport, ManySharedStringsAreReadAndTheSheetImports)
{
    const QString path = dir.filePath(QStringLiteral("strings.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
    SheetSpec m = march({payRow("김철수", {100.0}), payRow("이영희", {"2,000"})});
    for (size_t r = 0; r < m.rows.size(); ++r)
        for (size_t c = 0; c < m.rows[r].size(); ++c) {
            if (auto d = std::get_if<double>(&m.rows[r][c])) worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *d, nullptr);
            else if (auto t = std::get_if<const char*>(&m.rows[r][c])) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), *t, nullptr);
        }
    // 200,000 tiny strings in a column the import does not read.
    for (int i = 0; i < 200000; ++i)
        worksheet_write_string(ws, lxw_row_t(8 + i), 70, QByteArray::number(i, 36).constData(), nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const PayImportResult r = importFile(path);
    ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1").arg(lee)), 2000);
}

// A cancel through the progress callback leaves nothing, not even the rows before it.
TEST_F(PayImport, ACancelLeavesNothingWritten)
{
    const long leeCode = seedLee();
    const QString before = leeState();
    const QString path = dir.filePath(QStringLiteral("cancel.xlsx"));
    writeXlsx(path, {march({payRow("김철수", {100.0}), payRow("이영희", {200.0}), payRow("박민수", {300.0})})});
    int calls = 0;
    const PayImportResult r = importFile(path, [&calls](double done, int imported) {
        EXPECT_GT(done, 0.0);
        EXPECT_LE(done, 1.0);
        EXPECT_EQ(imported, calls + 1);
        return ++calls < 2;
    });
    EXPECT_EQ(r.outcome, PayImportResult::Cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(leeState(), before);
    EXPECT_EQ(payCount(), 1);
    EXPECT_EQ(num(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(leeCode)), 1);
}

} // namespace

namespace {

// A year-end settlement month: income tax and local income tax refunded (negative), a smaller
// deductions total and a larger net pay. The totals are stored as given, the refunded taxes stand
// on their own lines as negative amounts, so the lines add up to the deductions total; a negative
// base pay alone refuses its row.
TEST_F(PayImport, ARefundMonthIsTakenWithItsNegativeTaxesAndANegativeBasePayIsRefused)
{
    const PayImportResult r = import({march({payRow("김철수", {2000000.0, {}, {}, {}, {}, 2000000.0, 18000.0, 70000.0, 9000.0, 90000.0,
                                                               -120000.0, "-12,000", 55000.0, 1945000.0}),
                                             payRow("이영희", {-1.0, {}, {}, {}, {}, 0.0, {}, {}, {}, {}, {}, {}, {}, 0.0})})});
    ASSERT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 1);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith(QStringLiteral("이영희 - [3월] 시트 7행 C열(기본급): 기본급은 음수일 수 없습니다 (-1)")))
        << r.refused[0].toStdString();
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(lee)), 0);

    const QString k = QStringLiteral(" FROM paylist WHERE scode = %1").arg(kim);
    EXPECT_EQ(num("SELECT gocost" + k), 55000);
    EXPECT_EQ(num("SELECT bagocost" + k), 55000);
    EXPECT_EQ(num("SELECT recost" + k), 1945000);
    const QString l = QStringLiteral(" FROM gejunglist WHERE scode = %1").arg(kim);
    EXPECT_EQ(num("SELECT COUNT(*)" + l), 6);
    EXPECT_EQ(num(QStringLiteral("SELECT gcost") + l + QStringLiteral(" AND gcode = %1").arg(account("소득세"))), -120000);
    EXPECT_EQ(num(QStringLiteral("SELECT gcost") + l + QStringLiteral(" AND gcode = %1").arg(account("지방소득세"))), -12000);
    EXPECT_EQ(num("SELECT SUM(gcost)" + l + " AND isection = 1"), 55000);
}

} // namespace

namespace {

// Other text limits for one test.
struct LimitsForTest {
    explicit LimitsForTest(const kw::workbook::TextLimits& l) { kw::workbook::setTextLimits(l); }
    ~LimitsForTest() { kw::workbook::setTextLimits({}); }
};

// Text that does not pack small, so that only the text limits (not the packing ratio) stop it.
QByteArray randomText(int bytes)
{
    QByteArray raw(bytes * 3 / 4 + 3, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : raw) c = char((x = x * 1103515245u + 12345u) >> 24);
    return raw.toBase64().left(bytes);
}

// A cell whose text is beyond the limits refuses the whole workbook, naming sheet, row and column
// and showing only the beginning of the text; nothing is written.
TEST_F(PayImport, ACellTextBeyondTheLimitsRefusesTheWorkbookWithItsPlace)
{
    const QByteArray big = randomText(2 * 1024 * 1024);
    struct Case {
        const char* what;
        Value base;              // 이영희's base pay as written, then patched
        const char* entry;
        QByteArray from, to;
        QString shown;           // the beginning of the text the message shows
    } cases[] = {
        {"a shared string of 40,000 characters", "LONGTEXT", "xl/sharedStrings.xml", "<t>LONGTEXT</t>",
         "<t>" + QStringLiteral("가").repeated(40000).toUtf8() + "</t>", QStringLiteral("가").repeated(40)},
        {"a number of 40,000 digits", 777777.0, "xl/worksheets/sheet1.xml", "<v>777777</v>", "<v>" + QByteArray(40000, '1') + "</v>",
         QString(40, QLatin1Char('1'))},
        {"a cell's own text of 2 MiB", 777777.0, "xl/worksheets/sheet1.xml", "<c r=\"C7\"><v>777777</v></c>",
         "<c r=\"C7\" t=\"inlineStr\"><is><t>" + big + "</t></is></c>", QString::fromLatin1(big.left(40))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("long.xlsx"));
        writeXlsx(path, {march({payRow("김철수", {100.0}), payRow("이영희", {c.base}), payRow("박민수", {300.0})})});
        ASSERT_TRUE(patchEntry(path, c.entry, c.from, c.to));
        const PayImportResult r = importFile(path);
        EXPECT_EQ(r.outcome, PayImportResult::Stopped);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("엑셀파일 [3월] 시트 7행 C열의 글자가 너무 깁니다. 한 셀에는 32,767자까지 읽습니다.")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("「") + c.shown + QStringLiteral("…」"))) << r.message.toStdString();
        EXPECT_LT(r.message.size(), 300);
        EXPECT_EQ(payCount(), 0);
    }
}

// The shared strings together are limited: past the limit they are not read, and a cell that
// uses one of them refuses the workbook with its place; a workbook whose month rows use none of
// them imports.
TEST_F(PayImport, SharedStringsPastTheirTotalRefuseOnlyTheCellsThatUseThem)
{
    LimitsForTest limits({.cellChars = 32767, .sharedChars = 600, .stepBytes = 1024 * 1024});
    const std::string filler(450, 'x');
    const auto withFiller = [&filler](std::vector<Value> row) {
        row.resize(70);
        row.push_back(filler.c_str());   // column BS, beyond the columns read
        return row;
    };
    // The filler comes before 이영희's name: her name is past the limit.
    PayImportResult r = import({march({withFiller(payRow("김철수", {100.0})), payRow("이영희", {200.0}), payRow("박민수", {300.0})})});
    EXPECT_EQ(r.outcome, PayImportResult::Stopped);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("엑셀파일 [3월] 시트 7행 B열의 글자를 읽지 않았습니다. 이 엑셀파일의 글자는 모두 합쳐 600자를 넘어")))
        << r.message.toStdString();
    EXPECT_EQ(payCount(), 0);

    // The filler last: nothing the import reads lies past the limit.
    r = import({march({payRow("김철수", {100.0}), payRow("이영희", {200.0}), withFiller(payRow("박민수", {300.0}))})});
    EXPECT_EQ(r.outcome, PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 3);
}

// Messages show a cell's text by its first 40 characters only.
TEST_F(PayImport, MessagesShowOnlyTheBeginningOfALongCell)
{
    const QByteArray text = QStringLiteral("금").repeated(1000).toUtf8();
    const QByteArray name = QStringLiteral("홍").repeated(1000).toUtf8();
    PayImportResult r = import({march({payRow("김철수", {text.constData()}), payRow("이영희", {200.0})})});
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].endsWith(QStringLiteral("숫자가 아닙니다 (") + QStringLiteral("금").repeated(40) + QStringLiteral("…)")))
        << r.refused[0].toStdString();
    r = import({march({payRow(name.constData(), {100.0})})});
    EXPECT_EQ(r.message, QStringLiteral("엑셀파일의 [") + QStringLiteral("홍").repeated(40) + QStringLiteral("…]는 급여관리에 미등록 된 사원이거나 퇴사자입니다."));
}

} // namespace
