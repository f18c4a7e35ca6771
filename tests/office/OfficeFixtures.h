#pragma once
// The fixtures shared by the office window tests and the office pictures: the cash book opened on a
// fixed day, and the schedule with a fixed clock and its entries seeded for owner 1.
#include "OfficeWindowUtil.h"
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "office/CashBook.h"
#include "office/Schedule.h"
#include "office/ui/frmCashbook.h"
#include <gtest/gtest.h>

struct CashBookFixture : ::testing::Test {
    TestEnv env{true};
    frmCashbook* w = nullptr;

    void SetUp() override
    {
        kw::office::CashBookStore::ResetLastCheckedMonth();
        env.setToday(QDate(2027, 2, 10));
    }
    void open()
    {
        w = new frmCashbook;
        w->show();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        pump();
    }
    void TearDown() override
    {
        if (w) {
            w->close();
            pump();
        }
    }
};

struct ScheduleFixture : ::testing::Test {
    TestEnv env{true};
    void SetUp() override
    {
        env.setNow(QDateTime(QDate(2024, 6, 15), QTime(15, 4, 5)));
        g_lOwnerCode = 1;
    }
    long add(const char* date, const char* time, const char* note, int cyclic, bool done = false)
    {
        const long seq = kw::office::InsertSchedule(*g_cnMain, 1, QDate::fromString(QString::fromLatin1(date), Qt::ISODate),
                                                    QString::fromLatin1(time), QString::fromUtf8(note), cyclic);
        if (done) kw::office::SetScheduleDone(*g_cnMain, seq, true);
        return seq;
    }
};
