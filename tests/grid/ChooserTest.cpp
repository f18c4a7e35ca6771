// The report column chooser: what it lists, what it stores, and the print-time hiding it drives.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "core/ui/modFormIni.h"
#include "grid/FrmSprRPTCol.h"
#include "grid/modSpread60.h"
#include "platform/settings/IniFile.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kw::spread;
using kw::settings::IniRead;
using kw::settings::IniWrite;

namespace {
// Gives the grid four columns and two rows, with the header texts in row 0; columns count from 1,
// so column c takes names[c - 1].
void headers(fpSpread& g)
{
    CommonSpreadDesign(g, true, false, true, true, true);
    g.setMaxCols(4);
    g.setMaxRows(2);
    const char* names[] = {"사번", "성명", "부서", "기본급"};
    for (int c = 1; c <= 4; ++c) g.setText(c, 0, QString::fromUtf8(names[c - 1]));
}

// One character per list entry, in list order: "101" means the first and third entries are ticked
// and the second is not.
QString ticks(const FrmSprRPTCol& dlg)
{
    QString s;
    for (int i = 0; i < dlg.List1->count(); ++i) s += dlg.List1->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return s;
}

QStringList entries(const FrmSprRPTCol& dlg)
{
    QStringList s;
    for (int i = 0; i < dlg.List1->count(); ++i) s << dlg.List1->item(i)->text();
    return s;
}

// The file the chooser's settings are read from and written to in these tests; its absence shows
// that nothing was saved.
QString iniPath(const TestEnv& env) { return env.programFolder() + QStringLiteral("/FormIni/frmStaff.ini"); }
} // namespace

TEST(ReportColumns, FirstUseListsVisibleColumnsAllTickedAndSavesByPosition)
{
    TestEnv env;
    QDir(env.programFolder() + "/FormIni").removeRecursively();   // a missing folder is made on save
    gridtest::ListWindow w;
    headers(*w.spList);
    // Hiding column 3 leaves it out of the list, so the list has three entries while the grid has
    // four columns.
    w.spList->setCol(3);
    w.spList->setColHidden(true);

    FrmSprRPTCol dlg;
    dlg.SetParam(&w.form, w.spList);
    dlg.show();
    dlg.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("보고서용 컬럼설정"));
    EXPECT_EQ(entries(dlg), QStringList({"사번", "성명", "기본급"}));
    EXPECT_EQ(ticks(dlg), QStringLiteral("111"));

    // Untick 성명 with the keyboard: second entry, Space.
    dlg.List1->setFocus();
    QTest::keyClick(dlg.List1, Qt::Key_Down);
    QTest::keyClick(dlg.List1, Qt::Key_Space);
    EXPECT_EQ(ticks(dlg), QStringLiteral("101"));
    QTest::keyClick(&dlg, Qt::Key_S, Qt::AltModifier);   // 저장(&S)
    QTRY_VERIFY(!dlg.isVisible());
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("저장을 완료하였습니다."));

    const QString path = iniPath(env);
    // Keys are grid column positions, not list positions: 기본급 is the third entry but is stored
    // under "4".
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "1"), QStringLiteral("1"));
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "2"), QStringLiteral("0"));
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "3", "absent"), QStringLiteral("absent"));   // hidden: not written
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "4"), QStringLiteral("1"));

    // Around a print the unticked column is hidden and shown again.
    SetSpreadRPTCol(&w.form, w.spList, true);
    EXPECT_TRUE(w.spList->isColHidden(2));
    SetSpreadRPTCol(&w.form, w.spList, false);
    EXPECT_FALSE(w.spList->isColHidden(2));
}

TEST(ReportColumns, StoredValuesFirstCharacterCountsAndHiddenColumnKeepsItsValue)
{
    TestEnv env;
    gridtest::ListWindow w;
    headers(*w.spList);
    const QString path = iniPath(env);
    // Only the first character decides: "1x" counts as ticked, "0zz" as unticked, and the empty
    // value for column 2 shows as ticked, giving "110" for columns 1 to 3.
    IniWrite(path, "spList_RPTCOL", "1", "1x");
    IniWrite(path, "spList_RPTCOL", "2", "");
    IniWrite(path, "spList_RPTCOL", "3", "0zz");
    // Column 4 is hidden, so it is not listed, and its stored "0" must survive the save untouched.
    w.spList->setCol(4);
    w.spList->setColHidden(true);
    IniWrite(path, "spList_RPTCOL", "4", "0");

    FrmSprRPTCol dlg;
    dlg.SetParam(&w.form, w.spList);
    dlg.show();
    EXPECT_EQ(ticks(dlg), QStringLiteral("110"));
    dlg.cmdSave->click();   // nothing changed: still writes every listed column
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "1"), QStringLiteral("1"));
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "3"), QStringLiteral("0"));
    EXPECT_EQ(IniRead(path, "spList_RPTCOL", "4"), QStringLiteral("0"));
}

TEST(ReportColumns, ClosingWithUnsavedChangesAsks)
{
    TestEnv env;
    gridtest::ListWindow w;
    headers(*w.spList);
    FrmSprRPTCol dlg;
    dlg.SetParam(&w.form, w.spList);
    dlg.show();
    dlg.chkAll->click();   // ticks every entry (they were ticked already)
    EXPECT_EQ(ticks(dlg), QStringLiteral("1111"));
    dlg.chkAll->click();   // clears every entry
    EXPECT_EQ(ticks(dlg), QStringLiteral("0000"));

    // The queued answer is given to the next box, so Escape is answered No and the dialog must
    // stay open with its changes.
    env.boxes().queue(kw::ui::vbNo);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?"));
    // The box's default is its second button, so a stray Enter does not close the dialog and lose
    // the changes.
    EXPECT_EQ(env.boxes().last().defaultButton, 2);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ticks(dlg), QStringLiteral("0000"));

    // Answering Yes closes the dialog without saving, so the settings file is never created.
    env.boxes().queue(kw::ui::vbYes);
    dlg.cmdClose->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(QFile::exists(iniPath(env)));
}
