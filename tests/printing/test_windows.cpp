// The statement window, the printer choice and the label-sheet settings, driven through their
// controls.
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "controls/HCCombo.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "grid/modSpread60.h"
#include "platform/print/Printer.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "printing/ui/FrmPrn_selPRT.h"
#include "printing/ui/frmBarCodePrintSet.h"
#include "printing/ui/frmPrintList.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kw::printing;
namespace Seed = StatementSeed;

namespace {

QString config(const QString& key, const QString& def = QStringLiteral("<none>"))
{
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), key, def);
}
QString shared(const QString& key, const QString& def = QStringLiteral("<none>"))
{
    return kw::settings::GetSetting(QStringLiteral("키웬공통"), QStringLiteral("바코드프린터"), key, def);
}
// Saves a PNG of the widget only when KW_SHOT_DIR is set, so an ordinary run writes no files.
void shot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Each test gets a fixed today, two fake installed printers and a test environment; TearDown
// clears the fake printers so no later test inherits them.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the current date so results that depend on today do not change with the day the
        // tests run.
        env.setToday(QDate(2024, 5, 20));
        // The printer dialog lists these two plus a PDF printer; the callback maps a printer to
        // out.pdf under the program folder.
        kw::print::setTestPrinters({{QStringLiteral("Office Laser"), QString(), QString(), false},
                                    {QStringLiteral("Label Printer"), QString(), QString(), false}},
                                   [this](const QString&) { return env.programFolder() + QStringLiteral("/out.pdf"); });
    }
    void TearDown() override { kw::print::setTestPrinters({}, {}); }
    // Seeds a staff member, a department named after them plus "부" and one pay record for the
    // month with a basic pay of 1,000,000, and returns the pay record's code, which the tests hand
    // to GetPayList.
    long record(const QString& name, const QString& month, int payNum = 1)
    {
        Seed::Staff s;
        s.name = name;
        s.payNum = payNum;
        s.department = Seed::department(name + QStringLiteral("부"));
        Seed::PayRecord p;
        p.staff = Seed::staff(s);
        p.month = month;
        p.basic = 1000000;
        return Seed::payRecord(p);
    }
    TestEnv env{true};
};

TEST_F(WindowTest, StatementWindowListsTheHandedInRecordsAndTheReturnsMonth)
{
    const long a = record(QStringLiteral("김철수"), QStringLiteral("2024-05"));
    const long b = record(QStringLiteral("이영희"), QStringLiteral("2024-04"));
    record(QStringLiteral("안뽑힘"), QStringLiteral("2024-05"));
    frmPrintList w(nullptr, 6);
    auto* grid = w.findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
    // Before any code is handed in the sheet stays empty; the third record is never handed in, so
    // it never appears in any listing below.
    w.Refresh_Sheet();   // nothing handed in: empty, and no floating message while hidden
    EXPECT_EQ(grid->maxRows(), 0);
    EXPECT_FALSE(w.codesGiven());

    // Each call stores the code in the given slot of payCodes; slots left at zero add no row, so
    // two slots give two rows.
    w.GetPayList(2, 0, a);
    w.GetPayList(5, 0, b);
    EXPECT_EQ(w.payCodes()[2], a);
    EXPECT_EQ(w.payCodes()[5], b);
    w.Refresh_Sheet();
    ASSERT_EQ(grid->maxRows(), 2);
    w.show();
    QTest::qWaitForWindowExposed(&w);
    shot(w, "frmPrintList_rows");
    EXPECT_TRUE(grid->isColHidden(colPayCode));
    EXPECT_EQ(grid->headerText(colGross, 0), QStringLiteral("총지급총액"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbStartPos"))->count(), 2);

    // The return: the month's records only; a year alone does not re-query, a month does.
    auto* layout = w.findChild<HCCombo*>(QStringLiteral("hcmbPrint"));
    auto* year = w.findChild<HCCombo*>(QStringLiteral("hcmbDate_0"));
    auto* month = w.findChild<HCCombo*>(QStringLiteral("hcmbDate_1"));
    EXPECT_EQ(layout->ListIndex(), 2);
    EXPECT_EQ(year->Text(), QStringLiteral("2024"));
    EXPECT_EQ(month->Text(), QStringLiteral("05"));
    // Switching to the return layout re-queries by the shown month 2024-05, which keeps only the
    // first record; the second is April's.
    layout->setListIndex(1);
    EXPECT_EQ(grid->maxRows(), 1);
    EXPECT_FALSE(year->isHidden());
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("chkStartMonth"))->isHidden());
    // Changing the year alone does not re-query, so the row from the earlier query stays.
    year->setListIndex(23);
    EXPECT_EQ(grid->maxRows(), 1);
    month->setListIndex(3);   // 2023-04
    EXPECT_EQ(grid->maxRows(), 0);
    // The month must change after the year for a query to run: index 2 and then 3 makes the second
    // change query 2024-04, which finds the April record.
    year->setListIndex(24);
    month->setListIndex(2);
    month->setListIndex(3);   // 2024-04
    ASSERT_EQ(grid->maxRows(), 1);
    EXPECT_EQ(GetCellText(*grid, colName, 1), QStringLiteral("이영희"));
    // Going back to a statement layout runs no query and hides the year box again.
    layout->setListIndex(2);   // back to a statement: no new query
    EXPECT_EQ(grid->maxRows(), 1);
    EXPECT_TRUE(year->isHidden());
}

TEST_F(WindowTest, DeletedRowsAreNotPrintedAndTypedCellsAre)
{
    const long a = record(QStringLiteral("김철수"), QStringLiteral("2024-05"));
    const long b = record(QStringLiteral("이영희"), QStringLiteral("2024-05"));
    frmPrintList w(nullptr, 2);
    w.GetPayList(1, 0, a);
    w.GetPayList(2, 0, b);
    w.Refresh_Sheet();
    auto* grid = w.findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
    ASSERT_EQ(grid->maxRows(), 2);
    // The typed department must come back from gridRows, showing that printing uses the cell text
    // and not the stored record.
    grid->setText(colDept, 1, QStringLiteral("바뀐부서"));
    // The queued answer 7 makes the confirmation return No, so the row is kept.
    env.boxes().queue(7);   // No keeps the row
    // Row 2 is active, so the confirmed delete removes the second person's row and leaves the
    // edited row 1.
    grid->setActiveCell(1, 2);
    w.RecDelete();
    EXPECT_EQ(grid->maxRows(), 2);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(env.boxes().last().title, QStringLiteral("삭제"));
    // The queued answer 6 confirms the delete this time.
    env.boxes().queue(6);
    w.RecDelete();
    ASSERT_EQ(grid->maxRows(), 1);
    const QList<StatementRow> rows = w.gridRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].t(colDept), QStringLiteral("바뀐부서"));
    // Deleting only removes the row from the sheet; both pay records stay in paylist.
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM paylist")).toInt(), 2);   // nothing deleted in the database
}

TEST_F(WindowTest, OptionsAreStoredOnlyWhenTheClerkChangesThem)
{
    // A stored margin with trailing junk loads as its leading number, 3, in the box below.
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("P_여백T"), QStringLiteral("3abc"));
    {
        frmPrintList w(nullptr, 0);
        EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtTopMG"))->text(), QStringLiteral("3"));
        EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("Check1_3"))->isChecked());
        // Constructing the window reads its options without writing any of them back, so an unset
        // option stays absent.
        EXPECT_EQ(config(QStringLiteral("급여명세서_설정_3")), QStringLiteral("<none>"));   // loading writes nothing
        w.show();
        QTest::qWaitForWindowExposed(&w);
        shot(w, "frmPrintList");
        auto* left = w.findChild<QLineEdit*>(QStringLiteral("txtLeftMG"));
        left->selectAll();
        QTest::keyClicks(left, QStringLiteral("12"));
        QTest::mouseClick(w.findChild<QCheckBox*>(QStringLiteral("Check1_0")), Qt::LeftButton);
        // Closing the window stores only the margin and check box the clerk changed; the next
        // window reads them back.
        w.close();
    }
    EXPECT_EQ(config(QStringLiteral("P_여백L")), QStringLiteral("12"));
    EXPECT_EQ(config(QStringLiteral("급여명세서_설정_0")), QStringLiteral("1"));
    frmPrintList again(nullptr, 0);
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("txtLeftMG"))->text(), QStringLiteral("12"));
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("Check1_0"))->isChecked());
    // The reopened window's print options follow the stored values: a left margin of 12, and the
    // checked Check1_0 shows as printMemo.
    EXPECT_DOUBLE_EQ(again.printOptions().left, 12);
    EXPECT_TRUE(again.printOptions().printMemo);
}

TEST_F(WindowTest, PrinterChoiceIsKeptPerDocumentKind)
{
    {
        FrmPrn_selPRT dlg;
        // Kind 3 titles the dialog "A4일반" and stores its choice under "A4일반_Printer".
        dlg.initForm(3, QString());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("프린터 드라이버 선택 A4일반"));
        auto* list = dlg.findChild<QListWidget*>(QStringLiteral("List1"));
        ASSERT_EQ(list->count(), 3);   // the installed printers and the PDF printer
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Office Laser"));   // nothing stored: the current one
        list->setCurrentRow(1);
        shot(dlg, "FrmPrn_selPRT");
        // OK stores the selected row's name for this kind only; the barcode label kind stays
        // unwritten.
        dlg.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    EXPECT_EQ(config(QStringLiteral("A4일반_Printer")), QStringLiteral("Label Printer"));
    EXPECT_EQ(config(QStringLiteral("바코드라벨_Printer")), QStringLiteral("<none>"));
    {
        FrmPrn_selPRT dlg;
        dlg.initForm(3, QString());
        EXPECT_EQ(dlg.findChild<QListWidget*>(QStringLiteral("List1"))->currentItem()->text(), QStringLiteral("Label Printer"));
        dlg.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
        // Cancel leaves the stored choice as it was, though another row was selected.
        dlg.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    }
    EXPECT_EQ(config(QStringLiteral("A4일반_Printer")), QStringLiteral("Label Printer"));
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("바코드라벨_Printer"), QStringLiteral("label printer"));
    {
        FrmPrn_selPRT dlg;
        // Kind 6 stores under "바코드라벨_Printer"; the stored name must match exactly, so the current
        // printer is selected instead.
        dlg.initForm(6, QString());   // a stored name differing in case selects nothing of its own
        EXPECT_EQ(dlg.findChild<QListWidget*>(QStringLiteral("List1"))->currentItem()->text(), QStringLiteral("Office Laser"));
        // The default printer button stores an empty name for kind 6, and leaves kind 3's stored
        // choice as it was.
        dlg.findChild<QPushButton*>(QStringLiteral("btnDefaultPrn"))->click();
    }
    EXPECT_EQ(config(QStringLiteral("바코드라벨_Printer")), QString());
    EXPECT_EQ(config(QStringLiteral("A4일반_Printer")), QStringLiteral("Label Printer"));
    // A kind with no built-in name takes the name passed in; kind 8 without one gives an empty
    // name.
    EXPECT_EQ(FrmPrn_selPRT::KindName(10, QStringLiteral("특별")), QStringLiteral("특별"));
    EXPECT_EQ(FrmPrn_selPRT::KindName(8), QString());
}

TEST_F(WindowTest, LabelSheetSettingsFirstUseAndSaving)
{
    {
        frmBarCodePrintSet dlg;
        // Opening the dialog writes the first-use defaults to the shared settings, unlike the
        // statement window, which writes nothing on load.
        EXPECT_EQ(shared(QStringLiteral("CUSTOM_용지")), QStringLiteral("1"));
        EXPECT_EQ(shared(QStringLiteral("기타출력5")), QStringLiteral("4"));
        auto* paper = dlg.findChild<QComboBox*>(QStringLiteral("cmbPaperList"));
        // Sheet 1 is a predefined sheet: its width shows 40 and the measurement boxes are locked.
        EXPECT_EQ(paper->currentIndex(), 1);
        auto* width = dlg.findChild<QLineEdit*>(QStringLiteral("txtField_0"));
        EXPECT_EQ(width->text(), QStringLiteral("40"));
        EXPECT_FALSE(width->isEnabled());
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("txtField_6"))->text(), QStringLiteral("4.6"));
        const auto note = [&](int i) { return dlg.findChild<QComboBox*>(QStringLiteral("cmbNote_%1").arg(i)); };
        EXPECT_EQ(note(2)->currentText(), QStringLiteral("상품명"));
        EXPECT_EQ(note(3)->currentText(), QStringLiteral("금액"));
        EXPECT_EQ(note(4)->currentText(), QStringLiteral("바코드"));
        EXPECT_EQ(note(5)->currentIndex(), -1);
        shot(dlg, "frmBarCodePrintSet");

        // Index 0 is the user's own sheet: the boxes unlock, show 0 where nothing is stored, and
        // the font zoom check box is hidden.
        paper->setCurrentIndex(0);   // the user's own sheet: boxes enabled, nothing stored gives 0
        EXPECT_TRUE(width->isEnabled());
        EXPECT_EQ(width->text(), QStringLiteral("0"));
        EXPECT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("chkFontZoom"))->isHidden());

        // Only row 4 holds entries: the start list 6 becomes 4.
        for (int i = 0; i < 8; ++i)
            note(i)->setCurrentIndex(0);
        note(6)->setCurrentIndex(1);
        note(7)->setCurrentIndex(3);
        // Saving stores the entries of notes 6 and 7 as 기타출력3 and 기타출력4, leaves 1 and 2 empty, and
        // stores 6 in 기타출력5.
        dlg.btnSave_Click();
    }
    EXPECT_EQ(shared(QStringLiteral("CUSTOM_용지")), QStringLiteral("0"));
    EXPECT_EQ(shared(QStringLiteral("CUSTOM_폭")), QStringLiteral("0"));
    EXPECT_EQ(shared(QStringLiteral("기타출력1")), QString());
    EXPECT_EQ(shared(QStringLiteral("기타출력2")), QString());
    EXPECT_EQ(shared(QStringLiteral("기타출력3")), QStringLiteral("상품명"));
    EXPECT_EQ(shared(QStringLiteral("기타출력4")), QStringLiteral("금액"));
    EXPECT_EQ(shared(QStringLiteral("기타출력5")), QStringLiteral("6"));
    {
        frmBarCodePrintSet dlg;
        const auto note = [&](int i) { return dlg.findChild<QComboBox*>(QStringLiteral("cmbNote_%1").arg(i)); };
        // Reopening puts the saved entries back into notes 6 and 7.
        EXPECT_EQ(note(6)->currentText(), QStringLiteral("상품명"));
        EXPECT_EQ(note(7)->currentText(), QStringLiteral("금액"));
        // A predefined sheet saved leaves the stored own measurements alone.
        dlg.findChild<QComboBox*>(QStringLiteral("cmbPaperList"))->setCurrentIndex(2);
        for (int i = 0; i < 8; ++i)
            note(i)->setCurrentIndex(0);
        note(1)->setCurrentIndex(1);
        // A width written while the dialog is open must survive the save, since a predefined sheet
        // does not store the own-sheet measurements.
        kw::settings::SaveSetting(QStringLiteral("키웬공통"), QStringLiteral("바코드프린터"), QStringLiteral("CUSTOM_폭"), QStringLiteral("33"));
        dlg.btnSave_Click();
    }
    EXPECT_EQ(shared(QStringLiteral("CUSTOM_폭")), QStringLiteral("33"));
    EXPECT_EQ(shared(QStringLiteral("기타출력1")), QString());
    EXPECT_EQ(shared(QStringLiteral("기타출력2")), QStringLiteral("상품명"));
    // With only note 1 set, its entry lands in 기타출력2 and 기타출력5 becomes 2.
    EXPECT_EQ(shared(QStringLiteral("기타출력5")), QStringLiteral("2"));
}

} // namespace
