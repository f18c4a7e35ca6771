// The staff editor's checks look at what is stored, in the form it is stored: the next number of a
// series stored in lower case, a resident number typed without its dash, the hours of an hourly
// employee saved unchanged, numbers no field can hold (a damaged row) shown as stored or marked and
// refused by the save. Driven by keys and clicks, then read back from the database.
#include "StaffEditorFocus.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "platform/spread/fpSpread.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include <QLineEdit>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using staffeditor::pump;

namespace {

QString value(const QString& sql) { return GetSQLValue(sql).toString(); }

class StaffEditorStoredForm : public ::testing::Test {
protected:
    void TearDown() override { delete ed; }
    // The editor as the staff list opens it: mode 1 a new employee, mode 2 the employee `code`.
    void open(long mode, long code = 0)
    {
        ed = new frmStaff_sub;
        ed->setAttribute(Qt::WA_DeleteOnClose, false);
        ed->SetFormMode(mode, nullptr, code);
        ed->show();
        QApplication::setActiveWindow(ed);
        pump();
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        pump();
    }
    void typeInto(HCText* box, const QString& text)
    {
        box->SetFocus();
        pump();
        kwtest::typeKeys(text);
    }
    int boxesTitled(const QString& title)
    {
        int n = 0;
        for (const ShownBox& b : env.boxes().shown())
            if (b.title == title) ++n;
        return n;
    }
    TestEnv env{true};
    frmStaff_sub* ed = nullptr;
};

} // namespace

TEST_F(StaffEditorStoredForm, NumberCompletionContinuesASeriesStoredInLowerCase)
{
    // An older program stored the series in lower case; the clerk types the prefix as "b" (shown as B).
    Seed::employee({.sacode = QStringLiteral("b00001"), .name = QStringLiteral("Kim")});
    open(1);
    click(ed->chkAuto);   // manual numbering: the focus goes to the number
    kwtest::typeKeys(QStringLiteral("b"));
    env.boxes().queue(kw::ui::vbYes);   // "코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?"
    typeInto(ed->htField[2], QStringLiteral("Lee"));
    EXPECT_EQ(ed->htField[1]->Text(), QStringLiteral("B00002"));
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT sacode FROM staff WHERE hname = 'Lee'")), QStringLiteral("B00002"));
}

TEST_F(StaffEditorStoredForm, ResidentNumberIsComparedAsItIsStored)
{
    // Kim holds the number with its dash, Han an older row without it.
    Seed::employee({.name = QStringLiteral("Kim"), .staffId = QStringLiteral("780101-1122336")});
    Seed::employee({.name = QStringLiteral("Han"), .staffId = QStringLiteral("8001011234568")});
    const QString question = QStringLiteral("동일 주민번호 발견");
    struct Case {
        const char* typed;
        const char* shown;   // the number in the question
    };
    for (const Case c : {Case{"7801011122336", "780101-1122336"}, Case{"780101-1122336", "780101-1122336"},
                         Case{"800101-1234568", "800101-1234568"}}) {
        SCOPED_TRACE(c.typed);
        env.boxes().clear();
        open(1);
        typeInto(ed->htField[2], QStringLiteral("Park"));
        typeInto(ed->htField[3], QString::fromLatin1(c.typed));
        env.boxes().queue(kw::ui::vbNo);   // not again: the box is emptied
        kwtest::pressKey(Qt::Key_Tab);
        ASSERT_EQ(boxesTitled(question), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("『%1』는 이미 등록된 주민번호입니다.\r\n\r\n그래도, 등록하시겠습니까?")
                                               .arg(QString::fromLatin1(c.shown)));
        EXPECT_EQ(ed->htField[3]->Text(), QString());
        delete ed;
        ed = nullptr;
    }
    // Editing Kim's own number does not count Kim.
    env.boxes().clear();
    open(2, long(GetSQLValue(QStringLiteral("SELECT code FROM staff WHERE hname = 'Kim'")).toLongLong()));
    ed->htField[3]->setText(QString());
    typeInto(ed->htField[3], QStringLiteral("7801011122336"));
    kwtest::pressKey(Qt::Key_Tab);
    EXPECT_EQ(boxesTitled(question), 0);
    EXPECT_EQ(ed->htField[3]->Text(), QStringLiteral("780101-1122336"));
    // Yes registers the number anyway, stored with its dash.
    delete ed;
    env.boxes().clear();
    open(1);
    typeInto(ed->htField[2], QStringLiteral("Park"));
    typeInto(ed->htField[3], QStringLiteral("7801011122336"));
    env.boxes().queue(kw::ui::vbYes);
    kwtest::pressKey(Qt::Key_Tab);
    EXPECT_EQ(boxesTitled(question), 1);
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT staff_id FROM staff WHERE hname = 'Park'")), QStringLiteral("780101-1122336"));
}

TEST_F(StaffEditorStoredForm, UnchangedSaveKeepsTheHoursOfAnHourlyEmployee)
{
    // 123.5 hours a month in a box without decimals (근로시간소수점수 0) reads 124 on the screen.
    const long kim = Seed::employee({.name = QStringLiteral("Kim"), .paynum = 2, .basictime = 11320, .paytime = 123.5,
                                     .gugmin = 20, .gugnum = 1398020});
    const QString stored = QStringLiteral("SELECT paytime & '/' & gugnum & '/' & gugmin FROM staff WHERE code = %1").arg(kim);
    struct Case {
        const char* what;
        bool walkThroughHours;   // the clerk passes through the hours box without typing
        const char* typedHours;  // typed over the hours, or nullptr
        const char* expected;
    };
    for (const Case c : {Case{"F2 at once", false, nullptr, "123.5/1398020/20"},
                         Case{"through the hours box", true, nullptr, "123.5/1398020/20"},
                         Case{"hours typed", false, "130", nullptr}}) {
        SCOPED_TRACE(c.what);
        open(2, kim);
        ASSERT_EQ(ed->htField[29]->Text(), QStringLiteral("124"));
        if (c.walkThroughHours) {
            ed->htField[29]->SetFocus();
            pump();
            kwtest::pressKey(Qt::Key_Tab);
        }
        if (c.typedHours) {
            ed->htField[29]->SetFocus();
            ed->htField[29]->txtBox->selectAll();
            pump();
            kwtest::typeKeys(QString::fromLatin1(c.typedHours));
            kwtest::pressKey(Qt::Key_Tab);
        }
        kwtest::pressKey(Qt::Key_F2);
        if (c.expected) {
            EXPECT_EQ(value(stored), QString::fromLatin1(c.expected));
        } else {
            // 11,320 x 130 = 1,471,600: the hourly rule priced the typed hours.
            EXPECT_EQ(value(stored).section(QLatin1Char('/'), 0, 1), QStringLiteral("130/1471600"));
        }
        delete ed;
        ed = nullptr;
    }
}

TEST_F(StaffEditorStoredForm, NumbersNoFieldHoldsAreShownAsStoredAndRefusedByName)
{
    // Another program left numbers no field holds in Kim's row.
    const long kim = Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 2000000});
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET gugmin = 1e308, family = -1e308, gugnum = 1e308, "
                                        "gugnum2 = -9223372036854775808, basictime = 1e308 WHERE code = %1").arg(kim)),
              1);
    open(2, kim);
    // Shown as stored, in its digits, where the box holds the text, else marked over the box: never
    // wrapped, never with an exponent.
    const QString e308 = QStringLiteral("1") + QString(308, QLatin1Char('0'));   // 1E+308 in its digits
    EXPECT_EQ(ed->htField[15]->Text(), QStringLiteral("###"));
    EXPECT_EQ(ed->htField[19]->Text(), QStringLiteral("##"));
    EXPECT_EQ(ed->htField[20]->Text(), e308);
    EXPECT_EQ(ed->htField[18]->Text(), QStringLiteral("##########"));
    EXPECT_EQ(ed->txtFamilySum->text(), QStringLiteral("#"));
    const QString stored = QStringLiteral("SELECT gugmin & '/' & gugnum2 & '/' & family & '/' & gugnum FROM staff WHERE code = %1").arg(kim);
    const QString before = value(stored);
    struct Step {
        const char* field;   // named by the refusal
        QString shown;       // the value as stored in the refusal
        int box;             // where the focus goes, and the clerk types
        const char* typed;
    };
    for (const Step& st : {Step{"국민연금등급", e308, 15, "5"}, Step{"건강보험증번호", QStringLiteral("-9223372036854780000"), 18, "5678"},
                           Step{"기타부양가족수", QLatin1Char('-') + e308, 19, "1"}, Step{"기준소득월액", e308, 20, "2000000"}}) {
        SCOPED_TRACE(st.field);
        env.boxes().clear();
        kwtest::pressKey(Qt::Key_F2);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("[%1]의 값 %2은(는) 이 항목에 저장할 수 없는 값입니다.\n값을 다시 입력하세요.")
                                               .arg(QString::fromUtf8(st.field), st.shown));
        EXPECT_EQ(value(stored), before);
        EXPECT_EQ(staffeditor::focusedControl(staffeditor::Option::Button), QStringLiteral("htField_%1").arg(st.box));
        kwtest::typeKeys(QString::fromLatin1(st.typed));   // the box's text is selected: typed over
    }
    env.boxes().clear();
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(value(stored), QStringLiteral("5/5678/1/2000000"));
    // The hourly wage of another pay type is not on the window: kept as it was read.
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT basictime FROM staff WHERE code = %1").arg(kim)).toDouble(), 1e308);
}

TEST_F(StaffEditorStoredForm, StaffListShowsHugePaysInTheirDigitsAndMarksAnOverflowedTotal)
{
    Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 1e308});
    Seed::employee({.name = QStringLiteral("Lee"), .basicmon = 1e308});
    frmStaff list;
    kw::spread::fpSpread* g = list.spList;
    ASSERT_EQ(g->maxRows(), 3);
    QString e308 = QStringLiteral("1") + QString(308, QLatin1Char('0'));
    for (qsizetype p = e308.size() - 3; p > 0; p -= 3) e308.insert(p, QLatin1Char(','));
    EXPECT_EQ(g->displayText(frmStaff::ColPay, 1), e308);
    EXPECT_EQ(g->displayText(frmStaff::ColPay, 3), QStringLiteral("범위초과"));   // the total row, not 0
}

// Infinity and NaN left by another program are shown with the overflow mark (or the box's "#" where
// the mark does not fit), not as 0; walking through a box keeps the mark; the save names the field
// and the clerk types the value again. The staff list marks them too.
TEST_F(StaffEditorStoredForm, InfinityAndNaNAreShownAndRefusedByName)
{
    const long kim = Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 2000000});
    const long lee = Seed::employee({.name = QStringLiteral("Lee"), .basicmon = 2000000});
    // 1e999 is stored as a real Infinity; NaN reaches a number column only as a text.
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = 1e999, family = 'NaN' WHERE code = %1").arg(kim)), 1);
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = 'NaN' WHERE code = %1").arg(lee)), 1);
    {
        frmStaff list;
        ASSERT_EQ(list.spList->maxRows(), 3);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(list.spList->displayText(frmStaff::ColPay, row).toStdString(), "범위초과") << row;
    }

    open(2, kim);
    EXPECT_EQ(ed->htField[27]->Text(), QStringLiteral("범위초과"));
    EXPECT_EQ(ed->htField[19]->Text(), QStringLiteral("##"));
    for (int box : {27, 19}) {
        ed->htField[box]->SetFocus();
        pump();
        kwtest::pressKey(Qt::Key_Tab);
    }
    EXPECT_EQ(ed->htField[27]->Text(), QStringLiteral("범위초과"));
    EXPECT_EQ(ed->htField[19]->Text(), QStringLiteral("##"));
    const QString stored = QStringLiteral("SELECT basicmon & '/' & family FROM staff WHERE code = %1").arg(kim);
    const QString before = value(stored);
    for (const auto& [field, box, typed] : {std::tuple{"기타부양가족수", 19, "1"}, std::tuple{"월기본금", 27, "2500000"}}) {
        SCOPED_TRACE(field);
        env.boxes().clear();
        kwtest::pressKey(Qt::Key_F2);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text, QStringLiteral("[%1]의 값 범위초과은(는) 이 항목에 저장할 수 없는 값입니다.\n값을 다시 입력하세요.")
                                               .arg(QString::fromUtf8(field)));
        EXPECT_EQ(value(stored), before);
        EXPECT_EQ(staffeditor::focusedControl(staffeditor::Option::Button), QStringLiteral("htField_%1").arg(box));
        kwtest::typeKeys(QString::fromLatin1(typed));
    }
    env.boxes().clear();
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(value(stored), QStringLiteral("2500000/1"));
}

// Another program's spellings of an infinity or a not-a-number left as texts in number columns
// ('Infinity', '-Infinity', '1.#INF', '-nan', ...): the editor shows the mark, not 0, and the save
// names each field in turn; the staff list marks the pay and its total.
TEST_F(StaffEditorStoredForm, InfinityOrNaNInAnySpellingIsShownAndRefusedByName)
{
    const long kim = Seed::employee({.name = QStringLiteral("Kim"), .paynum = 0, .payyear = 24'000'000, .basicyear = 2'000'000,
                                     .gugnum = 2'000'000});
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET payyear = 'Infinity', gugnum = '-Infinity', paymon = '-nan' WHERE code = %1").arg(kim)), 1);
    for (const char* spelling : {"Infinity", "-Infinity", "1.#INF", "-nan", "∞"}) {
        SCOPED_TRACE(spelling);
        const long other = Seed::employee({.name = QStringLiteral("Lee"), .basicmon = 2'000'000});
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = '%1' WHERE code = %2").arg(QString::fromUtf8(spelling)).arg(other)), 1);
        frmStaff list;
        const int row = list.spList->searchCol(frmStaff::ColName, 0, list.spList->maxRows(), QStringLiteral("Lee"), 0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(list.spList->displayText(frmStaff::ColPay, row).toStdString(), "범위초과");
        EXPECT_EQ(list.spList->displayText(frmStaff::ColPay, list.spList->maxRows()).toStdString(), "범위초과");   // the total
        ExecuteSQL(QStringLiteral("DELETE FROM staff WHERE code = %1").arg(other));
    }

    open(2, kim);
    EXPECT_EQ(ed->htField[24]->Text().toStdString(), "범위초과");
    EXPECT_EQ(ed->htField[20]->Text().toStdString(), "범위초과");
    const QString stored = QStringLiteral("SELECT gugnum & '/' & payyear FROM staff WHERE code = %1").arg(kim);
    const QString before = value(stored);
    for (const auto& [field, box, typed] : {std::tuple{"기준소득월액", 20, "2000000"}, std::tuple{"연봉", 24, "30000000"}}) {
        SCOPED_TRACE(field);
        env.boxes().clear();
        kwtest::pressKey(Qt::Key_F2);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text.toStdString(),
                  QStringLiteral("[%1]의 값 범위초과은(는) 이 항목에 저장할 수 없는 값입니다.\n값을 다시 입력하세요.")
                      .arg(QString::fromUtf8(field))
                      .toStdString());
        EXPECT_EQ(value(stored), before);
        EXPECT_EQ(staffeditor::focusedControl(staffeditor::Option::Button), QStringLiteral("htField_%1").arg(box));
        kwtest::typeKeys(QString::fromLatin1(typed));
    }
    env.boxes().clear();
    kwtest::pressKey(Qt::Key_F2);
    // The annual pay typed sets the pension base from the monthly base again (30,000,000 / 12).
    EXPECT_EQ(value(stored), QStringLiteral("2500000/30000000"));
}
