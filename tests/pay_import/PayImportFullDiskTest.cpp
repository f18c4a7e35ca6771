// A disk that fills up during a pay import: the database rolls the whole import back, the run
// stops there, and the clerk reads that nothing was stored, which the database then confirms.
#include "TestEnv.h"
#include "builders/PayWorkbookBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/PayExcelImport.h"
#include "platform/workbook/WorkbookReader.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

using namespace kw::pay;
using namespace PayWorkbook;

TEST(PayImportFullDisk, AFullDiskStopsTheRunAndNothingOfItIsStored)
{
    TestEnv env{true};
    QTemporaryDir dir;
    for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a))), 1);
    constexpr int kStaff = 200;
    std::vector<std::string> names;
    QVector<PayImportStaff> picker;
    std::vector<std::vector<Value>> rows;
    names.reserve(kStaff);
    for (int i = 0; i < kStaff; ++i) names.push_back("사원" + std::to_string(1000 + i));
    ASSERT_TRUE(BeginTrans());
    for (const std::string& n : names) {
        const QString name = QString::fromStdString(n);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon) VALUES ('%1', '%1', 1, '월급', 2000000)")
                                 .arg(name)),
                  1);
        picker.push_back({name, GetIdentity()});
        rows.push_back(payRow(n.c_str(), {2000000.0, 200000.0, 100000.0, 50000.0, 300000.0, 2650000.0, 18000.0, 70000.0,
                                          9000.0, 90000.0, 20000.0, 2000.0, 209000.0, 2441000.0}));
    }
    ASSERT_TRUE(CommitTrans());
    const QString path = dir.filePath(QStringLiteral("pay.xlsx"));
    writeXlsx(path, {march(rows)});
    QString error;
    auto book = kw::workbook::WorkbookReader::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();

    // Room for a part of the sheet only.
    ASSERT_TRUE(env.fillDiskAfterPages(4));
    int rowsRead = 0;
    const PayImportResult r = ImportPayFromWorkbook(*book, QStringLiteral("2024"), QStringLiteral("03"), picker,
                                                    [&rowsRead](double, int) { ++rowsRead; return true; });

    EXPECT_EQ(r.outcome, PayImportResult::Stopped);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("가져온 급여를 저장하지 못했습니다. 데이터는 바뀌지 않았습니다.")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("디스크 공간이 부족"))) << r.message.toStdString();
    EXPECT_GT(rowsRead, 0);
    EXPECT_LT(rowsRead, kStaff / 2) << "the run goes on after the database gave it up";
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QString()), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist"), QString()), 0);
    EXPECT_FALSE(g_cnMain->inTransaction());
}
