// The whole-staff copy "전달급여로일괄변경": every box of the run (each employee's question whether to
// replace a saved month, the messages of the copy, the question after a new record's save) is
// answered while no write transaction is open, so another PC can save meanwhile; each answer is
// honoured for that employee; the copied months carry the rates in force; the writes are one
// transaction.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

// The paylist row of an employee's month and its deduction lines (account:amount@rate).
QString stored(long staff, const QString& month)
{
    const QString row = GetSQLValue(QStringLiteral("SELECT code || ' ' || basicost || ' ' || sucost || ' ' || gocost || ' ' || recost"
                                                   " || ' ' || bigo || ' ' || IFNULL(emaildate, '') FROM paylist WHERE scode = %1 AND sdate = '%2'")
                                        .arg(staff)
                                        .arg(month))
                            .toString();
    const QString lines = GetSQLValue(QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT gcode || ':' || gcost || '@' || listper AS x"
                                                     " FROM gejunglist WHERE scode = %1 AND sdate = '%2' AND isection = 1 ORDER BY gcode)")
                                          .arg(staff)
                                          .arg(month))
                              .toString();
    return row + QStringLiteral(" | ") + lines;
}

} // namespace

TEST(WholeStaffCopy, BoxesWaitOutsideTheWriteAndEachEmployeeIsAskedForThemselves)
{
    TestEnv env{true};
    kwtest::PayWindowOptions options;
    env.setToday(QDate(2026, 1, 20));
    ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (20, '직책수당', 0, 0)")), 1);

    // December 2025 saved at the rates of 2025.
    Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
    const auto employee = [](const QString& name, int goyong = 7, const QString& staffIn = QStringLiteral("2020-01-01"),
                             const QString& probationEnd = QString()) {
        Seed::Employee e;
        e.name = name;
        e.basicmon = 2'000'000;
        e.gugnum = 2'123'000;
        e.goyong = goyong;
        e.staffIn = staffIn;
        e.suendday = probationEnd;
        return Seed::employee(e);
    };
    const long kept = employee(QStringLiteral("가나")), replaced = employee(QStringLiteral("다라")),
               copied = employee(QStringLiteral("마바")), noDecember = employee(QStringLiteral("사아")),
               hiredLater = employee(QStringLiteral("자차"), 7, QStringLiteral("2026-03-02")),
               probation = employee(QStringLiteral("카타"), 0, QStringLiteral("2025-06-01"), QStringLiteral("2025-10-31"));
    for (const long who : {kept, replaced, copied, probation})
        ASSERT_GT(Seed::payMonth({.staff = who, .month = QStringLiteral("2025-12"), .workday = 31, .basicost = 2'000'000,
                                  .cost = QStringLiteral("월급 :2,000,000"),
                                  .lines = QList<Seed::PayLineSeed>{Seed::allowance(20, 250'000)}
                                           + Seed::statutoryDeductions(95'530, 79'760, 10'320, 20'250, 0, 0)}),
                  0);
    // January saved by hand for two of them, one of them e-mailed already.
    for (const long who : {kept, replaced})
        ASSERT_GT(Seed::payMonth({.staff = who, .month = QStringLiteral("2026-01"), .workday = 31, .basicost = 1'111'111,
                                  .cost = QStringLiteral("월급 :2,000,000"), .bigo = QStringLiteral("손으로 고친 1월")}),
                  0);
    ExecuteSQL(QStringLiteral("UPDATE paylist SET emaildate = '2026-01-25' WHERE scode = %1").arg(kept));
    const QString keptBefore = stored(kept, QStringLiteral("2026-01"));
    const long replacedCode = long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(replaced)));
    // The accounts now carry the rates of 2026.
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);

    // Another PC on the same file, which must be able to save whenever a box waits for the clerk.
    ASSERT_EQ(sqlite3_exec(g_cnMain->handle(), "CREATE TABLE other_pc (x INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    kw::db::Connection otherPc;
    ASSERT_TRUE(otherPc.open(g_cnMain->path(), false));
    otherPc.setBusyTimeout(0);

    frmPay* w = kwtest::openActivePayWindow();

    struct Box {
        QString text, title;
        int defaultButton;
        bool otherPcSaved;
    };
    QList<Box> boxes;
    kw::ui::setMsgBoxHandler([&](const kw::ui::MsgBoxRequest& r) {
        kw::db::DbError err;
        const bool saved = otherPc.execute(QStringLiteral("INSERT INTO other_pc (x) VALUES (1)"), nullptr, &err);
        boxes << Box{r.text, r.title, r.defaultButton, saved};
        // 가나's January is kept (the preselected "No"); every other question is answered Yes.
        if (r.text.startsWith(QStringLiteral("가나님은"))) return kw::ui::defaultAnswer(r);
        const bool question = r.buttons == kw::ui::Buttons::YesNo || r.buttons == kw::ui::Buttons::YesNoCancel;
        return question ? int(kw::ui::vbYes) : kw::ui::defaultAnswer(r);
    });
    // Every statement of the main connection during the run.
    QStringList statements;
    sqlite3_trace_v2(
        g_cnMain->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* stmt, void*) -> int {
            if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
                static_cast<QStringList*>(ctx)->append(QString::fromUtf8(sql).simplified().toUpper());
            return 0;
        },
        &statements);
    QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
    kwtest::pump();
    sqlite3_trace_v2(g_cnMain->handle(), 0, nullptr, nullptr);
    kw::ui::setMsgBoxHandler([&env](const kw::ui::MsgBoxRequest& r) { return env.boxes().answer(r); });

    QStringList texts;
    for (const Box& b : boxes) {
        texts << b.text;
        EXPECT_TRUE(b.otherPcSaved) << "a box waited while the write lock was held: " << b.text.toStdString();
    }
    const auto shown = [&](const QString& start) {
        for (const Box& b : boxes)
            if (b.text.startsWith(start)) return true;
        return false;
    };
    // The question of each saved month, in the employee's own words, "No" preselected.
    EXPECT_TRUE(shown(QStringLiteral("가나님은 급여계산이 된 자료 입니다.   \r\n\r\n그래도 전달급여를 가져오시겠습니까 ?   ")))
        << texts.join(QStringLiteral(" / ")).toStdString();
    for (const Box& b : boxes)
        if (b.text.startsWith(QStringLiteral("가나님은"))) {
            EXPECT_EQ(b.title, QStringLiteral("전달급여가져오기"));
            EXPECT_EQ(b.defaultButton, 2);
        }
    EXPECT_TRUE(shown(QStringLiteral("다라님은 급여계산이 된 자료 입니다.")));
    EXPECT_TRUE(shown(QStringLiteral("[사아]님의 전달 급여내역이 없습니다.")));
    EXPECT_TRUE(shown(QStringLiteral("[자차]님의 입사일보다 이전급여년월 입니다.")));
    EXPECT_TRUE(shown(QStringLiteral("수습만료일이거나 지났습니다.")));   // in 카타's turn, for the new month
    EXPECT_EQ(otherPc.query(QStringLiteral("SELECT COUNT(*) FROM other_pc"))->value(0).toInt(), boxes.size());

    // 가나 kept January as it was (not even its e-mail mark cleared).
    EXPECT_EQ(stored(kept, QStringLiteral("2026-01")), keptBefore);
    // 다라's January was replaced in place and 마바's added, both with December's lines and the
    // premiums at the 2026 rates: pension 2,123,000 x 4.75 %, health and employment on 2,250,000,
    // care 13.14 % of the health premium.
    const QString lines2026 = QStringLiteral("2:100840.0@4.75 3:80880.0@3.595 4:20250.0@0.9 5:0.0@0.0 6:0.0@10.0 7:10620.0@13.14");
    EXPECT_EQ(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(replaced)), replacedCode);
    EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(replaced)), 2'000'000);
    for (const long who : {replaced, copied}) {
        SCOPED_TRACE(who);
        const QString s = stored(who, QStringLiteral("2026-01"));
        EXPECT_TRUE(s.endsWith(lines2026)) << s.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT sucost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(who)), 250'000);
        EXPECT_EQ(value(QStringLiteral("SELECT gocost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(who)), 212'590);
        EXPECT_EQ(value(QStringLiteral("SELECT recost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(who)), 2'037'410);
    }
    // 사아 has January with a new month's defaults; 자차, hired in March, has nothing.
    EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE scode = %1 AND sdate = '2026-01'").arg(noDecember)), 2'000'000);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(hiredLater)), 0);
    // 카타's January is saved and the answer after it (Yes, preselected) put the insurances on.
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1 AND sdate = '2026-01'").arg(probation)), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT goyong FROM staff WHERE code = %1").arg(probation)), 7);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-01'")), 5);
    EXPECT_FALSE(g_cnMain->inTransaction());
    // The pay records are written in one transaction, opened once every question was answered.
    const auto writesPay = [](const QString& sql) {
        return sql.startsWith(QStringLiteral("INSERT INTO PAYLIST")) || sql.startsWith(QStringLiteral("UPDATE PAYLIST"))
               || sql.contains(QStringLiteral("GEJUNGLIST")) && !sql.startsWith(QStringLiteral("SELECT"));
    };
    int first = -1, last = -1;
    for (int i = 0; i < statements.size(); ++i)
        if (writesPay(statements[i])) {
            if (first < 0) first = i;
            last = i;
        }
    ASSERT_GE(first, 0);
    int begin = first;
    while (begin >= 0 && !statements[begin].startsWith(QStringLiteral("BEGIN"))) --begin;
    ASSERT_GE(begin, 0);
    for (int i = begin + 1; i <= last; ++i)
        EXPECT_FALSE(statements[i].startsWith(QStringLiteral("COMMIT")) || statements[i].startsWith(QStringLiteral("BEGIN")))
            << statements[i].toStdString();
    delete w;
}

// Each month the run copies is calculated for its own month with 공제수동입력 as the box stands, as a
// copy the clerk saves by hand is: with the box ticked the deductions of the month before stay as
// they stood there, with it unticked they are worked out. The copied month says which, whatever the
// month it was copied from said, so that a list that recomputes it later does as the window did.
TEST(WholeStaffCopy, TheCopiedMonthsSayHowTheirDeductionsWereMade)
{
    TestEnv env{true};
    kwtest::PayWindowOptions options;   // the insurances computed
    env.setToday(QDate(2026, 1, 20));
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    const auto employee = [](const QString& name) {
        Seed::Employee e;
        e.name = name;
        e.basicmon = 2'000'000;
        e.gugnum = 2'000'000;
        e.goyong = 7;
        return Seed::employee(e);
    };
    const long typed = employee(QStringLiteral("가나")), computed = employee(QStringLiteral("다라"));
    // December: 가나's health premium typed (55,550), 다라's as the window computed it (71,900,
    // 3.595 % of 2,000,000); care 13.14 % of each.
    for (const auto& [who, health, care, mark] : {std::tuple{typed, 55'550.0, 7'290.0, 2}, std::tuple{computed, 71'900.0, 9'440.0, 1}}) {
        const long code = Seed::payMonth({.staff = who, .month = QStringLiteral("2025-12"), .workday = 31, .basicost = 2'000'000,
                                          .cost = QStringLiteral("월급 :2,000,000"),
                                          .lines = Seed::statutoryDeductions(95'000, health, care, 18'000, 0, 0)});
        ASSERT_GT(code, 0);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET gocalcmode = %1 WHERE code = %2").arg(mark).arg(code)), 1);
    }
    const auto january = [](long who, const char* column) {
        return value(QStringLiteral("SELECT %1 FROM paylist WHERE scode = %2 AND sdate = '2026-01'").arg(QLatin1String(column)).arg(who));
    };
    const auto januaryHealth = [](long who) {
        return value(QStringLiteral("SELECT gcost FROM gejunglist WHERE scode = %1 AND sdate = '2026-01' AND gcode = 3").arg(who));
    };
    // Every question of the run (the saved January of the second round) answered Yes.
    kw::ui::setMsgBoxHandler([](const kw::ui::MsgBoxRequest& r) {
        const bool question = r.buttons == kw::ui::Buttons::YesNo || r.buttons == kw::ui::Buttons::YesNoCancel;
        return question ? int(kw::ui::vbYes) : kw::ui::defaultAnswer(r);
    });
    struct Case {
        bool manual;
        double typedHealth, computedHealth;   // 가나's and 다라's January health premium
        int mark;
    };
    for (const Case& c : {Case{false, 71'900, 71'900, 1}, Case{true, 55'550, 71'900, 2}}) {
        SCOPED_TRACE(c.manual ? "box ticked" : "box unticked");
        frmPay* w = kwtest::openActivePayWindow();
        if (w->chkGoManualCalYn->isChecked() != c.manual) {
            QTest::mouseClick(w->chkGoManualCalYn, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->chkGoManualCalYn->height() / 2));
            kwtest::pump();
        }
        ASSERT_EQ(w->chkGoManualCalYn->isChecked(), c.manual);
        QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
        kwtest::pump();
        delete w;
        EXPECT_EQ(januaryHealth(typed), c.typedHealth);
        EXPECT_EQ(januaryHealth(computed), c.computedHealth);
        for (const long who : {typed, computed}) {
            EXPECT_EQ(january(who, "gocalcmode"), c.mark) << who;
            EXPECT_EQ(january(who, "basicost"), 2'000'000) << who;
        }
    }
    kw::ui::setMsgBoxHandler([&env](const kw::ui::MsgBoxRequest& r) { return env.boxes().answer(r); });
}
