// The staff editor's amount and date boxes worked as a clerk works them: Ctrl+A takes the whole
// figure, so a figure pasted or typed next replaces it; a figure dragged in from another program and
// dropped on a box is read as a paste is, and a whole date dropped on a date box replaces its date.
// F2 or 저장 stores what the boxes show.
#include "StaffEditorFocus.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/ControlSupport.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "platform/spread/fpSpread.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QClipboard>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

using staffeditor::pump;
using namespace std::literals;

namespace {

// 월기본금, the base pay of a monthly-paid employee.
constexpr int kBasePay = 27;

class StaffEditorAmounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 12, 14));
        kim = Seed::employee({.name = QStringLiteral("Kim"), .paynum = 1, .basicmon = 52'000'000});
        ASSERT_GT(kim, 0);
        list = new frmStaff;
        list->show();
        pump();
    }
    void TearDown() override
    {
        delete ed.data();
        delete list;
    }
    // Kim's record in the editor, the focus in 월기본금 with the caret behind its figure.
    HCText* openBasePay()
    {
        ed = new frmStaff_sub;
        for (int r = 1; r <= list->staffGrid()->maxRows(); ++r)
            if (list->CodeFind(r) == kim) list->staffGrid()->setActiveCell(1, r);
        ed->SetFormMode(2, list, kim);
        ed->show();
        QApplication::setActiveWindow(ed);
        ed->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ed));
        pump();
        HCText* box = ed->htField[kBasePay];
        box->SetFocus();
        pump();
        kwtest::pressKey(Qt::Key_End);
        return box;
    }
    double storedBasePay() const
    {
        return GetSQLValue(QStringLiteral("SELECT basicmon FROM staff WHERE code = %1").arg(kim)).toDouble();
    }
    void save()
    {
        kwtest::pressKey(Qt::Key_F2);
        pump();
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
    }

    TestEnv env{true};
    long kim = 0;
    frmStaff* list = nullptr;
    QPointer<frmStaff_sub> ed;
};

} // namespace

TEST_F(StaffEditorAmounts, CtrlATakesTheWholeFigureSoAPasteOrATypedFigureReplacesIt)
{
    for (const bool pasted : {true, false}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        HCText* box = openBasePay();
        ASSERT_EQ(box->txtBox->text(), QStringLiteral("52,000,000"));
        ASSERT_FALSE(box->txtBox->hasSelectedText());
        const int beeps = kw::controls::beepCount();
        kwtest::pressKey(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->txtBox->selectedText(), QStringLiteral("52,000,000"));
        EXPECT_EQ(kw::controls::beepCount(), beeps);
        if (pasted) {
            QApplication::clipboard()->setText(QStringLiteral("3,000"));
            kwtest::pressKey(Qt::Key_V, Qt::ControlModifier);
        } else {
            kwtest::typeKeys(QStringLiteral("3000"));
        }
        EXPECT_EQ(box->txtBox->text(), QStringLiteral("3,000"));
        save();
        EXPECT_EQ(storedBasePay(), 3'000);
        delete ed.data();
        ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = 52000000 WHERE code = %1").arg(kim));
    }
}

TEST_F(StaffEditorAmounts, AFigureDroppedOnTheBasePayIsReadAsAPaste)
{
    struct Case {
        const char* what;
        bool emptied;   // the box emptied first; else the figure is dropped behind 52,000,000
        std::u16string_view dropped;
        const char* shown;   // null: refused, the box keeps what it showed
        double stored;
    };
    const Case cases[] = {
        {"marks of direction", true, u"\u200F1234567\u200E"sv, "1,234,567", 1'234'567},
        {"full-width digits", false, u"１２"sv, "5,200,000,012", 5'200'000'012},
        {"a letter", false, u"12a"sv, nullptr, 52'000'000},
        {"Arabic-Indic digits", false, u"\u0661\u0662"sv, nullptr, 52'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.boxes().clear();
        HCText* box = openBasePay();
        if (c.emptied) {
            kwtest::pressKey(Qt::Key_A, Qt::ControlModifier);
            kwtest::pressKey(Qt::Key_Delete);
        }
        const QString before = box->txtBox->text();
        const QString dropped = QString::fromUtf16(c.dropped.data(), qsizetype(c.dropped.size()));
        EXPECT_EQ(kwtest::dropText(box->txtBox, dropped, kwtest::pointAt(box->txtBox, int(before.size()))), c.shown != nullptr);
        pump();
        EXPECT_EQ(box->txtBox->text().toStdString(), c.shown ? std::string(c.shown) : before.toStdString());
        save();
        EXPECT_EQ(storedBasePay(), c.stored);
        delete ed.data();
        ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = 52000000 WHERE code = %1").arg(kim));
    }
}

// A date dragged in from another program and dropped just after the first digit of 입사일자
// (2020-01-01) while the editor is not the active window: a whole date replaces the entry date, and
// one click on 저장, with 저장후 닫기 ticked, stores it and closes the editor; a text that is no date
// is refused whole and the record keeps its date. Never is today stored in its place.
TEST_F(StaffEditorAmounts, ADateDroppedOnTheEntryDateFromAnotherProgramIsStoredAsDropped)
{
    const struct {
        const char* dropped;
        const char* stored;
    } cases[] = {{"2026-11-30", "2026-11-30"}, {"2026-11", "2020-01-01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        env.boxes().clear();
        ExecuteSQL(QStringLiteral("UPDATE staff SET staff_in = '2020-01-01' WHERE code = %1").arg(kim));
        openBasePay();
        HCDate* entry = ed->hdDay[0];
        ASSERT_EQ(entry->Text(), QStringLiteral("2020-01-01"));
        ed->chkClose->setChecked(true);
        kwtest::dropFromAnotherProgram(entry->meDate, QString::fromLatin1(c.dropped), kwtest::pointAt(entry->meDate, 1));
        ASSERT_TRUE(kwtest::activate(ed));
        EXPECT_EQ(entry->meDate->displayText().toStdString(), c.stored);
        QTest::mouseClick(ed->btnSave, Qt::LeftButton);
        pump();
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_TRUE(ed.isNull() || !ed->isVisible());
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT staff_in FROM staff WHERE code = %1").arg(kim)).toString().toStdString(), c.stored);
        delete ed.data();
    }
}

// A date that does not exist typed into a date box, the box not left, and a date dragged in from
// another program and dropped on another, empty date box while the editor is not the active window:
// the drop enters that box and the box typed in is left, with the date message (the entry date, which
// may not stay empty, then shows today). A click on 저장 stores no date that does not exist: the
// other boxes keep the wrong text for correction, and the save refuses it with the message again.
TEST_F(StaffEditorAmounts, ADateTypedAndNotLeftIsCheckedWhenADropEntersAnotherBox)
{
    enum Day { In = 0, Birth = 3, Etc = 4, Marry = 5 };
    const struct {
        Day typedInto;
        const char* typed;
        Day droppedOn;
        const char* stored;   // 입사일자/생일/기타기념일/결혼기념일 afterwards
        int messages;
    } cases[] = {{In, "20200230", Birth, "2026-12-14/2026-11-30//", 1},
                 {Etc, "20231345", Birth, "2020-01-01///", 2},
                 {Birth, "19991332", Marry, "2020-01-01///", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        env.boxes().clear();
        ExecuteSQL(QStringLiteral("UPDATE staff SET staff_in = '2020-01-01', birth = '', etcday = '', marryday = '' WHERE code = %1").arg(kim));
        openBasePay();
        HCDate* typedInto = ed->hdDay[c.typedInto];
        HCDate* droppedOn = ed->hdDay[c.droppedOn];
        ASSERT_EQ(droppedOn->Text(), QString());
        typedInto->SetFocus();
        pump();
        typedInto->meDate->setCursorPosition(0);
        kwtest::typeKeys(QString::fromLatin1(c.typed));
        pump();
        const QString typed = QString::fromLatin1(c.typed);
        ASSERT_EQ(typedInto->meDate->displayText(), typed.left(4) + u'-' + typed.mid(4, 2) + u'-' + typed.mid(6));
        kwtest::dropFromAnotherProgram(droppedOn->meDate, QStringLiteral("2026-11-30"), kwtest::pointAt(droppedOn->meDate, 0));
        ASSERT_TRUE(kwtest::activate(ed));
        QTest::mouseClick(ed->btnSave, Qt::LeftButton);
        pump();
        const QString days = QStringLiteral("SELECT staff_in || '/' || birth || '/' || etcday || '/' || marryday FROM staff WHERE code = %1");
        EXPECT_EQ(GetSQLValue(days.arg(kim)).toString().toStdString(), c.stored);
        EXPECT_EQ(env.boxes().count(), c.messages);
        for (const auto& shown : env.boxes().shown())
            EXPECT_EQ(shown.text, QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다."));
        delete ed.data();
    }
}
