// Amounts pasted into the pay window, into the base-pay box and into a line's 금액 cell, by Ctrl+V,
// Shift+Insert or the Paste of the context menu, or dragged in from another program and dropped
// there: a paste or drop is taken whole as the number it plainly is (marks of direction dropped,
// full-width digits read as digits, separators in their places) or refused whole, the box or cell
// unchanged; what F2 stores is what the window shows, and no amount reaches 1,000억 won.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/ControlSupport.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

using kw::spread::fpSpread;
using namespace std::literals;

namespace {

enum How { CtrlV, ShiftInsert, Menu };
enum { ColAmount = 2 };
constexpr long kPositionAllowance = 20;   // 직책수당, a taxable allowance

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

QString text(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

class PastedAmounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (20, '직책수당', 'POS', 0, 0)"));
        staff = Seed::monthlyEmployee(QStringLiteral("김철수"), 3'000'000);
        ASSERT_GT(staff, 0);
        QList<Seed::PayLineSeed> lines{Seed::allowance(kPositionAllowance, 300'000)};
        lines += Seed::statutoryDeductions(0, 0, 0, 0, 0, 0);
        payCode = Seed::payMonth({.staff = staff, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 3'000'000,
                                  .lines = lines});
        ASSERT_GT(payCode, 0);
    }
    void TearDown() override { kwtest::pump(); }

    // Pastes the clipboard into the line edit that has the focus, the way `how` says, and lets the
    // window have the focus back where the menu took it.
    static void paste(QWidget* window, QLineEdit* edit, How how)
    {
        if (how == CtrlV) {
            paywindow::key(Qt::Key_V, Qt::ControlModifier);
        } else if (how == ShiftInsert) {
            paywindow::key(Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            ASSERT_TRUE(kwtest::pasteFromContextMenu(edit));
            QApplication::processEvents();
            // The offscreen platform gives the window back no focus when the menu closes.
            QApplication::setActiveWindow(window);
            edit->setFocus(Qt::PopupFocusReason);
            kwtest::settle();
        }
    }

    double storedBasePay() const { return value(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(payCode)); }
    double stored(const char* column) const
    {
        return value(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QLatin1String(column)).arg(payCode));
    }
    double storedLine() const
    {
        return value(QStringLiteral("SELECT gcost FROM gejunglist WHERE paycode = %1 AND gcode = %2").arg(payCode).arg(kPositionAllowance));
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long staff = 0;
    long payCode = 0;
};

} // namespace

TEST_F(PastedAmounts, TheBasePayBoxShowsAndStoresThePlainNumberOrRefusesThePasteWhole)
{
    struct Case {
        const char* what;
        std::u16string_view pasted;
        How how;
        const char* shown;   // null: refused, the box keeps 3,000,000
        double stored;
    };
    const Case cases[] = {
        {"marks of direction around the digits", u"\u200F1234567\u200E"sv, CtrlV, "1,234,567", 1'234'567},
        {"full-width digits", u"１２３４５"sv, ShiftInsert, "12,345", 12'345},
        {"separators", u"1,234,567"sv, Menu, "1,234,567", 1'234'567},
        {"a cell copied with its line end", u" 2500000\r\n"sv, CtrlV, "2,500,000", 2'500'000},
        {"decimals of zeros", u"1,234.00"sv, ShiftInsert, "1,234", 1'234},
        {"the largest amount", u"99,999,999,999"sv, Menu, "99,999,999,999", 99'999'999'999},
        {"the pay amount limit", u"100,000,000,000"sv, CtrlV, nullptr, 3'000'000},
        {"Arabic-Indic digits", u"\u0661\u0662\u0663\u0664"sv, ShiftInsert, nullptr, 3'000'000},
        {"a NUL inside", u"12\0" u"34"sv, Menu, nullptr, 3'000'000},
        {"an accountant's brackets", u"(1,234)"sv, CtrlV, nullptr, 3'000'000},
        {"a letter", u"12a"sv, ShiftInsert, nullptr, 3'000'000},
        {"decimals in a box of whole won", u"1234.56"sv, Menu, nullptr, 3'000'000},
        {"an exponent", u"1e20"sv, CtrlV, nullptr, 3'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the allowance the largest base pay is the gross as well.
        ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = 3000000, sucost = 0 WHERE code = %1").arg(payCode));
        ExecuteSQL(QStringLiteral("UPDATE gejunglist SET gcost = 0 WHERE paycode = %1").arg(payCode));
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, payCode);
        HCText* box = w->htField[2];
        ASSERT_EQ(box->txtBox->text().toStdString(), "3,000,000");
        box->SetFocus();
        kwtest::settle();
        ASSERT_TRUE(box->txtBox->hasFocus());
        ASSERT_EQ(box->txtBox->selectedText(), box->txtBox->text());
        QApplication::clipboard()->setText(text(c.pasted));
        const int beeps = kw::controls::beepCount();
        paste(w, box->txtBox, c.how);
        const std::string shown = c.shown ? c.shown : "3,000,000";
        EXPECT_EQ(box->txtBox->text().toStdString(), shown);
        EXPECT_EQ(kw::controls::beepCount() - beeps, c.shown ? 0 : 1);
        paywindow::key(Qt::Key_Tab);
        EXPECT_EQ(box->txtBox->text().toStdString(), shown);
        paywindow::key(Qt::Key_F2);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(storedBasePay(), c.stored);
        delete w;
    }
}

// The 금액 cell of a saved allowance line, its text selected when a click opens it.
TEST_F(PastedAmounts, ALinesAmountCellStoresThePlainNumberOrRefusesThePasteWhole)
{
    struct Case {
        std::u16string_view pasted;
        How how;
        const char* editor;   // null: refused, the cell keeps 300000
        double stored;
    };
    const Case cases[] = {
        {u"\u202A250,000\u202C"sv, CtrlV, "250,000", 250'000},
        {u"３００"sv, ShiftInsert, "300", 300},
        {u"99999999999"sv, Menu, "99999999999", 99'999'999'999},
        {u"100,000,000,000"sv, CtrlV, nullptr, 300'000},
        {u"1234.5"sv, ShiftInsert, nullptr, 300'000},
        {u"\u0661\u0662\u0663"sv, Menu, nullptr, 300'000},
        {u"1e5"sv, CtrlV, nullptr, 300'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.pasted).toStdString());
        ExecuteSQL(QStringLiteral("UPDATE gejunglist SET gcost = 300000 WHERE paycode = %1 AND gcode = %2").arg(payCode).arg(kPositionAllowance));
        ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = 0 WHERE code = %1").arg(payCode));
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, payCode);
        fpSpread* g = w->spList[0];
        ASSERT_EQ(g->cellText(ColAmount, 1), QStringLiteral("300000"));
        paywindow::clickCell(g, ColAmount, 1);
        ASSERT_TRUE(g->isEditing());
        auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(le, nullptr);
        le->selectAll();
        QApplication::clipboard()->setText(text(c.pasted));
        paste(w, le, c.how);
        EXPECT_EQ(g->editText().toStdString(), c.editor ? c.editor : "300000");
        paywindow::key(Qt::Key_Return);
        paywindow::key(Qt::Key_F2);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(storedLine(), c.stored);
        delete w;
    }
}

// A figure dropped on 기본급, emptied or holding what the clerk typed, goes in where it is dropped
// as the number it plainly is, or not at all; F2 stores what the box shows, and the gross and net
// pay computed from it.
TEST_F(PastedAmounts, AFigureDroppedOnTheBasePayIsStoredAsShown)
{
    struct Case {
        const char* what;
        const char* typed;   // typed over the saved 3,000,000 first; null: the box emptied
        std::u16string_view dropped;
        const char* shown;   // null: refused, the box keeps what it showed
        double stored;
    };
    const Case cases[] = {
        {"marks of direction", nullptr, u"\u200F1234567\u200E"sv, "1,234,567", 1'234'567},
        {"full-width digits behind 300,000", "300000", u"１２３４５"sv, "30,000,012,345", 30'000'012'345},
        {"a letter", "300000", u"12a"sv, nullptr, 300'000},
        {"the pay amount limit", "300000", u"000000"sv, nullptr, 300'000},
        {"on the box while the clerk is in 상여금", "", u"０"sv, "30,000,000", 30'000'000},
    };
    const double tocost = stored("tocost"), recost = stored("recost");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = 3000000, tocost = %1, recost = %2 WHERE code = %3")
                       .arg(tocost, 0, 'f', 0).arg(recost, 0, 'f', 0).arg(payCode));
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, payCode);
        HCText* box = w->htField[2];
        box->SetFocus();
        kwtest::settle();
        ASSERT_TRUE(box->txtBox->hasFocus());
        if (c.typed && !*c.typed) {
            w->htField[3]->SetFocus();
            kwtest::settle();
        } else if (c.typed) {
            paywindow::type(QString::fromLatin1(c.typed));
        } else {
            paywindow::key(Qt::Key_Delete);
        }
        const QString before = box->txtBox->text();
        const bool taken = kwtest::dropText(box->txtBox, text(c.dropped), kwtest::pointAt(box->txtBox, int(before.size())));
        kwtest::settle();
        EXPECT_EQ(taken, c.shown != nullptr);
        EXPECT_EQ(box->txtBox->text().toStdString(), c.shown ? std::string(c.shown) : before.toStdString());
        paywindow::key(Qt::Key_F2);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(storedBasePay(), c.stored);
        EXPECT_EQ(stored("tocost"), c.stored + 300'000);
        EXPECT_EQ(stored("recost"), stored("tocost") - stored("gocost"));
        delete w;
    }
}

// A figure dropped on the open 금액 cell of a saved allowance line: F2 stores what the cell showed,
// and the month's allowances and gross pay with it.
TEST_F(PastedAmounts, AFigureDroppedOnALinesAmountIsStoredAsShown)
{
    struct Case {
        bool emptied;   // the cell's 300000 deleted first; else the figure is dropped behind it
        std::u16string_view dropped;
        const char* editor;   // null: refused, the cell keeps what it showed
        double stored;
    };
    const Case cases[] = {
        {true, u"\u202A250,000\u202C"sv, "250,000", 250'000},
        {false, u"５"sv, "3000005", 3'000'005},
        {false, u"00000000"sv, nullptr, 300'000},
        {false, u"1e5"sv, nullptr, 300'000},
    };
    const double sucost = stored("sucost"), tocost = stored("tocost"), recost = stored("recost");
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.dropped).toStdString());
        ExecuteSQL(QStringLiteral("UPDATE gejunglist SET gcost = 300000 WHERE paycode = %1 AND gcode = %2").arg(payCode).arg(kPositionAllowance));
        ExecuteSQL(QStringLiteral("UPDATE paylist SET sucost = %1, tocost = %2, recost = %3 WHERE code = %4")
                       .arg(sucost, 0, 'f', 0).arg(tocost, 0, 'f', 0).arg(recost, 0, 'f', 0).arg(payCode));
        env.boxes().clear();
        frmPay* w = kwtest::openActivePayWindow(2, payCode);
        fpSpread* g = w->spList[0];
        paywindow::clickCell(g, ColAmount, 1);
        ASSERT_TRUE(g->isEditing());
        auto* le = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(le, nullptr);
        if (c.emptied) paywindow::key(Qt::Key_Delete);
        const QString before = le->text();
        EXPECT_EQ(kwtest::dropText(le, text(c.dropped), kwtest::pointAt(le, int(before.size()))), c.editor != nullptr);
        EXPECT_EQ(g->editText().toStdString(), c.editor ? std::string(c.editor) : before.toStdString());
        paywindow::key(Qt::Key_Return);
        paywindow::key(Qt::Key_F2);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(storedLine(), c.stored);
        EXPECT_EQ(stored("sucost"), c.stored);
        EXPECT_EQ(stored("tocost"), storedBasePay() + c.stored);
        delete w;
    }
}
