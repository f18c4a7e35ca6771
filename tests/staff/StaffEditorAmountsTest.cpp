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
