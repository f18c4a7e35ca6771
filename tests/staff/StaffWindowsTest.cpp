// The staff register's windows through their widgets: the staff list, the editor's main path by
// keyboard and the code registers' add, rename and delete.
#include "ChildRun.h"
#include "MainWindowWith.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "core/modGlobal.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "staff/StaffRecord.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include "staff/ui/Install.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kw::staff;
using kw::spread::fpSpread;

namespace {

void pump()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void focus(HCText* box)
{
    QApplication::setActiveWindow(box->window());
    box->SetFocus();
    pump();
}

QString value(const QString& sql) { return GetSQLValue(sql).toString(); }

// Each file of the data folder by name, with a hash of its bytes.
QMap<QString, QByteArray> dataFolderHashes(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(fi.absoluteFilePath());
        hashes[fi.fileName()] = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                                             : QByteArray("unreadable");
    }
    return hashes;
}

class StaffWindows : public ::testing::Test {
protected:
    TestEnv env{true};
};

} // namespace

TEST_F(StaffWindows, ListShowsEmployeesWithTotalsAndActsOnTheActiveRow)
{
    const long sales = Seed::department(QStringLiteral("Sales"));
    Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000, sales);
    const long lee = Seed::hourlyEmployee(QStringLiteral("Lee"), 10000, 209, sales);
    Seed::employee({.name = QStringLiteral("Odd"), .paynum = 7, .basicmon = 5});
    frmStaff list;
    fpSpread* g = list.spList;
    ASSERT_EQ(g->maxRows(), 4);
    EXPECT_EQ(g->cellText(frmStaff::ColName, 1), QStringLiteral("Odd"));   // reserved department 1 first
    EXPECT_EQ(g->cellText(frmStaff::ColPay, 1), QString());                   // unknown pay type: empty
    EXPECT_EQ(g->cellText(frmStaff::ColPay, 3), QStringLiteral("2090000"));  // hourly: wage x hours
    EXPECT_EQ(g->cellText(frmStaff::ColDiv, 3), QString());
    EXPECT_EQ(g->cellText(frmStaff::ColIns, 2), QStringLiteral("대상자"));
    EXPECT_EQ(g->cellText(frmStaff::ColIns, 3), QStringLiteral("비대상"));
    EXPECT_EQ(g->cellText(frmStaff::ColDept, 4), QStringLiteral("[합 계]"));
    EXPECT_EQ(g->cellText(frmStaff::ColPay, 4), QStringLiteral("4090000"));
    EXPECT_TRUE(g->isColHidden(frmStaff::ColNotax1));
    EXPECT_FALSE(list.cmbBusu->isVisible());
    EXPECT_EQ(list.CodeFind(3), lee);
    EXPECT_EQ(list.CodeFind(4), 0);

    // The total row carries no employee: edit asks to choose one.
    g->setActiveCell(1, 4);
    list.RecEdit();
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));

    // Hide: the row goes at once and the total sums the rows left.
    g->setActiveCell(1, 3);
    env.boxes().queue(kw::ui::vbYes);
    list.RecHide();
    EXPECT_EQ(value(QStringLiteral("SELECT hidden FROM staff WHERE code = %1").arg(lee)), QStringLiteral("1"));
    EXPECT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->cellText(frmStaff::ColPay, 3), QStringLiteral("2000000"));
    // Restore needs the hidden list; then the row comes back.
    list.RecShow();
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("숨김처리된 사원보기를 체크해 주십시요.   "));
    list.chkHStaffShow->setChecked(true);
    list.SearchStaff();
    ASSERT_EQ(g->maxRows(), 2);
    g->setActiveCell(1, 1);
    env.boxes().queue(kw::ui::vbYes);
    list.RecShow();
    EXPECT_EQ(value(QStringLiteral("SELECT hidden FROM staff WHERE code = %1").arg(lee)), QStringLiteral("0"));

    // Delete: refused while a pay record exists, then asked and done.
    list.chkHStaffShow->setChecked(false);
    list.SearchStaff();
    ExecuteSQL(QStringLiteral("INSERT INTO paylist (scode, sdate) VALUES (%1, '2026-11')").arg(lee));
    g->setActiveCell(1, 3);
    ASSERT_EQ(list.CodeFind(3), lee);
    list.RecDelete();
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("해당 데이터가 「급여내역」에서 사용중이기 때문에 삭제할 수 없습니다."));
    ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
    Seed::familyMember(lee, QStringLiteral("Son"));
    env.boxes().queue(kw::ui::vbYes);
    list.RecDelete();
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("code = %1").arg(lee)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("family"), QStringLiteral("scode = %1").arg(lee)), 0);
    EXPECT_EQ(g->maxRows(), 3);

    // An empty search: no total row.
    list.cmbMenu->setCurrentIndex(4);
    list.htData->setText(QStringLiteral("nobody"));
    list.SearchStaff();
    EXPECT_EQ(g->maxRows(), 0);
}

TEST_F(StaffWindows, EditorMainPathByKeyboard)
{
    Seed::monthlyEmployee(QStringLiteral("First"), 1000000);
    frmStaff list;
    list.show();
    auto* ed = new frmStaff_sub;
    ed->SetFormMode(1, &list, 0);
    ed->show();
    pump();
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("사원등록 - 『신규등록』"));
    EXPECT_TRUE(ed->chkAuto->isChecked());
    EXPECT_TRUE(ed->chkCun->isChecked());
    EXPECT_EQ(ed->htField[25]->Text(), QStringLiteral("12"));
    EXPECT_FALSE(ed->btnVector[1]->isVisible());

    // New: name, monthly pay (grade and marks follow when it is left), save with F2.
    focus(ed->htField[2]);
    kwtest::typeKeys(QStringLiteral("Park"));
    ed->optPay[1]->click();
    focus(ed->htField[27]);
    kwtest::typeKeys(QStringLiteral("2500000"));
    focus(ed->htField[13]);
    EXPECT_FALSE(ed->htField[15]->Text().isEmpty());
    EXPECT_EQ(ed->htField[20]->Text(), QStringLiteral("2500000"));
    EXPECT_TRUE(ed->optPopTax[1]->isChecked());
    EXPECT_TRUE(ed->chk4Bohum[2]->isChecked());
    EXPECT_EQ(ed->htField[23]->Text(), QStringLiteral("Park"));   // account holder follows the name
    kwtest::pressKey(Qt::Key_F2);
    const long park = long(GetSQLValue(QStringLiteral("SELECT code FROM staff WHERE hname = 'Park'")).toDouble());
    ASSERT_GT(park, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT sacode FROM staff WHERE code = %1").arg(park)), QStringLiteral("000001"));
    EXPECT_EQ(value(QStringLiteral("SELECT goyong FROM staff WHERE code = %1").arg(park)), QStringLiteral("7"));
    EXPECT_EQ(value(QStringLiteral("SELECT payselect FROM staff WHERE code = %1").arg(park)), QStringLiteral("월급"));
    // Continued entry: cleared for the next one; the list behind searched again.
    EXPECT_EQ(ed->htField[2]->Text(), QString());
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("사원등록 - 『신규등록』"));
    EXPECT_EQ(list.spList->maxRows(), 3);

    // Without "계속 등록하기" a second save updates the row it made.
    ed->chkCun->setChecked(false);
    focus(ed->htField[2]);
    kwtest::typeKeys(QStringLiteral("Choi"));
    kwtest::pressKey(Qt::Key_F2);
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = 'Choi'")), 1);
    EXPECT_TRUE(ed->btnVector[1]->isVisible());
    ed->close();
    pump();

    // Edit from the list: F12 / F11 walk the rows; the total row is never loaded.
    list.SearchStaff();
    ASSERT_EQ(list.spList->maxRows(), 4);
    list.spList->setActiveCell(1, 1);
    auto* ed2 = new frmStaff_sub;
    ed2->SetFormMode(2, &list, list.CodeFind(1));
    ed2->show();
    pump();
    EXPECT_EQ(ed2->windowTitle(), QStringLiteral("사원수정 - 『수정』"));
    EXPECT_TRUE(ed2->chkClose->isVisible());
    EXPECT_FALSE(ed2->chkCun->isVisible());
    EXPECT_EQ(ed2->htField[2]->Text(), QStringLiteral("Park"));   // numbers 000001, 000002 before S00001
    QApplication::setActiveWindow(ed2);
    kwtest::pressKey(Qt::Key_F12);
    EXPECT_EQ(list.spList->activeRow(), 2);
    EXPECT_EQ(ed2->htField[2]->Text(), QStringLiteral("Choi"));
    kwtest::pressKey(Qt::Key_F12);
    EXPECT_EQ(ed2->htField[2]->Text(), QStringLiteral("First"));
    EXPECT_FALSE(ed2->btnVector[1]->isEnabled());
    kwtest::pressKey(Qt::Key_F12);   // the last data row: nothing
    EXPECT_EQ(list.spList->activeRow(), 3);
    kwtest::pressKey(Qt::Key_F11);
    EXPECT_EQ(ed2->htField[2]->Text(), QStringLiteral("Choi"));
    // Edit and save; "저장후 닫기" closes the editor.
    const long choi = list.CodeFind(2);
    ed2->htField[13]->setText(QStringLiteral("it's"));
    QPointer<frmStaff_sub> guard(ed2);
    kwtest::pressKey(Qt::Key_F2);
    pump();
    EXPECT_EQ(value(QStringLiteral("SELECT bigo FROM staff WHERE code = %1").arg(choi)), QStringLiteral("it's"));
    EXPECT_TRUE(guard.isNull());
}

TEST_F(StaffWindows, EditorRefusesATakenNumberAndKeepsLunarFlags)
{
    Seed::employee({.sacode = QStringLiteral("A00001"), .name = QStringLiteral("Kim")});
    auto* ed = new frmStaff_sub;
    ed->SetFormMode(1, nullptr, 0);
    ed->chkAuto->click();   // manual numbering
    ed->htField[1]->setText(QStringLiteral("A00001"));
    ed->htField[2]->setText(QStringLiteral("Lee"));
    ed->btnSave_Click();
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("『A00001』는 이미 등록된 사원코드입니다."));
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = 'Lee'")), 0);
    ed->htField[1]->setText(QStringLiteral("A00002"));
    ed->btnOX[0]->click();
    ed->btnOX[1]->click();
    EXPECT_EQ(ed->btnOX[0]->text(), QStringLiteral("음 "));
    ed->btnSave_Click();
    StaffRecord r;
    ASSERT_TRUE(LoadStaffRecord(ed->lastSavedCode(), r));
    EXPECT_EQ(r.birthsm, 1);
    EXPECT_EQ(r.etcsm, 1);
    EXPECT_EQ(r.marrysm, 0);
    EXPECT_EQ(r.f_station, 1);   // nothing chosen: the reserved code
    delete ed;
}

// A staff-code width a data folder edited by hand or damaged holds is read at the start in the range
// the options window takes (below it as 1, above it as 20): new employees saved by F2 with 자동
// ticked get the next numbers of that width, one after the other, without a box.
TEST_F(StaffWindows, AutomaticNumbersFollowADamagedWidthAsTheStartReadsIt)
{
    const struct {
        const char* stored;
        const char* first;
        const char* second;
    } cases[] = {{"-3", "1", "2"}, {"0", "1", "2"}, {"99", "00000000000000000001", "00000000000000000002"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ExecuteSQL(QStringLiteral("DELETE FROM staff WHERE code <> 1"));
        SetOption(QStringLiteral("사원코드자리수"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(ReadOptions());
        const int boxes = int(env.boxes().count());
        auto* ed = new frmStaff_sub;
        ed->SetFormMode(1, nullptr, 0);
        ed->show();
        pump();
        ASSERT_TRUE(ed->chkAuto->isChecked());
        for (const QString& name : {QStringLiteral("Han"), QStringLiteral("Yoon")}) {
            focus(ed->htField[2]);
            kwtest::typeKeys(name);
            kwtest::pressKey(Qt::Key_F2);
            pump();
        }
        EXPECT_EQ(value(QStringLiteral("SELECT sacode FROM staff WHERE hname = 'Han'")), QString::fromLatin1(c.first));
        EXPECT_EQ(value(QStringLiteral("SELECT sacode FROM staff WHERE hname = 'Yoon'")), QString::fromLatin1(c.second));
        EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("code <> 1")), 2);
        EXPECT_EQ(env.boxes().count(), boxes);
        delete ed;
    }
}

TEST_F(StaffWindows, EditorShowsEveryStoredFieldAndGivesItBack)
{
    // A record with a value of its own in every field the editor shows.
    StaffRecord r;
    r.sacode = QStringLiteral("A00007");
    r.hname = QStringLiteral("Han");
    r.cname = QStringLiteral("韓");
    r.ename = QStringLiteral("Han Gil");
    r.staff_id = QStringLiteral("800101-1234567");
    r.hp = QStringLiteral("010-1234-5678");
    r.tel = QStringLiteral("02-123-4567");
    r.fax = QStringLiteral("02-765-4321");
    r.zipcode = QStringLiteral("06236");
    r.add1 = QStringLiteral("Seoul");
    r.add2 = QStringLiteral("Gangnam 1");
    r.email = QStringLiteral("han@example.com");
    r.bigo = QStringLiteral("memo");
    r.outreason = QStringLiteral("moved");
    r.style = QStringLiteral("정규직");
    r.sex = QStringLiteral("남");
    r.blood = QStringLiteral("A형");
    r.marry = QStringLiteral("기 혼");
    r.f_gubun = Seed::staffClass(QStringLiteral("상용"));
    r.f_station = Seed::department(QStringLiteral("영업부"));
    r.f_promotion = Seed::position(QStringLiteral("과장"));
    r.staff_in = QStringLiteral("2019-03-02");
    r.staff_out = QStringLiteral("2025-06-30");
    r.suendday = QStringLiteral("2021-01-01");
    r.birth = QStringLiteral("1980-01-01");
    r.etcday = QStringLiteral("2010-05-05");
    r.marryday = QStringLiteral("2009-10-10");
    r.picload = QStringLiteral("/nowhere/han.jpg");
    r.birthsm = 1;
    r.marrysm = 1;
    r.paynum = 2;
    r.payyear = 36000000;
    r.yeardiv = 13;
    r.basicyear = 2769231;
    r.basicmon = 2500000;
    r.basictime = 12000;
    r.paytime = 209;
    r.gugmin = 12;
    r.gugnum = 2000000;
    r.gugnum1 = 123;
    r.gugnum2 = 5678;
    r.goyong = 5;
    r.bank = QStringLiteral("KB");
    r.bankself = QStringLiteral("Han");
    r.banknum = QStringLiteral("123-45");
    r.wife = 1;
    r.children = 2;
    r.family = 1;
    r.poptax = 1;
    r.quitjob = 1;
    r.in_retire_pay = 1;
    r.notax = {100000, 200000, 0, 50000};
    r.regularpay = 1;
    r.thismonthyn = 1;
    ASSERT_EQ(SaveStaffRecord(r, true), 1);

    auto* ed = new frmStaff_sub;
    ed->SetFormMode(2, nullptr, r.code);
    EXPECT_EQ(ed->htField[2]->Text(), QStringLiteral("Han"));
    EXPECT_EQ(ed->cmbStation->currentText(), QStringLiteral("영업부"));
    EXPECT_TRUE(ed->optPay[2]->isChecked());
    EXPECT_EQ(ed->btnOX[0]->text(), QStringLiteral("음 "));
    StaffRecord back = ed->recordFromControls();
    back.payselect = r.payselect;   // written from paynum by the save, not shown
    StaffRecord loaded;
    ASSERT_TRUE(LoadStaffRecord(r.code, loaded));
    back.hidden = loaded.hidden;
    back.thismonthtotal = loaded.thismonthtotal;
    const auto fields = [](const StaffRecord& x) {
        QStringList f{QString::number(x.code), x.sacode, x.hname, x.cname, x.ename, x.staff_id, x.hp, x.tel, x.fax,
                      x.zipcode, x.add1, x.add2, x.email, x.bigo, x.outreason, x.style, x.sex, x.blood, x.marry,
                      x.staff_in, x.staff_out, x.suendday, x.birth, x.etcday, x.marryday, x.picload, x.bank,
                      x.bankself, x.banknum};
        for (double v : {double(x.f_gubun), double(x.f_station), double(x.f_promotion), double(x.birthsm),
                         double(x.etcsm), double(x.marrysm), double(x.paynum), x.payyear, x.yeardiv, x.basicyear,
                         x.basicmon, x.basictime, x.paytime, double(x.gugmin), x.gugnum, double(x.gugnum1), x.gugnum2,
                         double(x.goyong), double(x.wife), double(x.children), double(x.family), double(x.poptax),
                         double(x.quitjob), double(x.in_retire_pay), x.notax[0], x.notax[1], x.notax[2], x.notax[3],
                         double(x.regularpay), double(x.thismonthyn)})
            f << QString::number(v, 'g', 15);
        return f.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(fields(back), fields(loaded));
    EXPECT_EQ(fields(back), fields(r));
    delete ed;
}

TEST_F(StaffWindows, RegisterAddsRenamesAndDeletesByKeyboard)
{
    auto* reg = new frmStation;
    reg->show();
    QApplication::setActiveWindow(reg);
    fpSpread* g = reg->spList;
    ASSERT_EQ(g->maxRows(), 1);   // only the entry row
    g->setFocus();
    g->setActiveCell(1, 1);
    pump();
    kwtest::typeKeys(QStringLiteral("Sales"));
    kwtest::pressKey(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT bname FROM bstation WHERE code = 2")), QStringLiteral("Sales"));
    EXPECT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->cellText(3, 1), QStringLiteral("2"));

    // A duplicate on the entry row is refused and emptied.
    g->setActiveCell(1, 2);
    pump();
    kwtest::typeKeys(QStringLiteral("sales"));
    kwtest::pressKey(Qt::Key_Return);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("부서명 [sales]는(은) 이미 등록되어있습니다."));
    EXPECT_EQ(GetRecordCount(QStringLiteral("bstation")), 2);

    // Rename row 1, only letter case: goes through.
    g->setActiveCell(1, 1);
    pump();
    kwtest::typeKeys(QStringLiteral("SALES"));
    kwtest::pressKey(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT bname FROM bstation WHERE code = 2")), QStringLiteral("SALES"));

    // A plain c is a letter; F4 on a used department is refused, on a free one asked and done.
    const long used = Seed::department(QStringLiteral("Used"));
    Seed::employee({.name = QStringLiteral("X"), .station = used, .hidden = 1});
    reg->RefreshSheet();
    ASSERT_EQ(g->maxRows(), 3);
    g->setActiveCell(1, 2);
    kwtest::pressKey(Qt::Key_F4);
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("해당 데이터가 「사원정보」에서 사용중이기 때문에 삭제할 수 없습니다."));
    g->setActiveCell(1, 1);
    env.boxes().queue(kw::ui::vbYes);
    kwtest::pressKey(Qt::Key_F4);
    EXPECT_EQ(GetRecordCount(QStringLiteral("bstation"), QStringLiteral("code = 2")), 0);
    EXPECT_EQ(g->maxRows(), 2);
    EXPECT_TRUE(reg->isVisible());
    reg->close();
}

// The list shows its figures whole: the [합 계] under 월급여 (12,200,000, bold), the telephone and the
// resident numbers and the position "미지정", each in the cell the clerk sees.
TEST_F(StaffWindows, ListShowsTotalsTelephoneAndResidentNumbersWhole)
{
    for (const char* name : {"Kim", "Lee"})
        Seed::employee({.name = QString::fromUtf8(name), .basicmon = 6100000, .staffId = QStringLiteral("900101-1234567"),
                        .hp = QStringLiteral("010-1234-5678")});
    frmStaff list;
    list.show();
    pump();
    fpSpread* g = list.spList;
    ASSERT_EQ(g->maxRows(), 3);
    ASSERT_EQ(g->displayText(frmStaff::ColPay, 3), QStringLiteral("12,200,000"));
    struct Cell { int col, row; };
    ASSERT_EQ(g->displayText(frmStaff::ColPos, 1), QStringLiteral("미지정"));
    for (const Cell& c : {Cell{frmStaff::ColPay, 3}, Cell{frmStaff::ColHp, 1}, Cell{frmStaff::ColId, 2},
                          Cell{frmStaff::ColIn, 1}, Cell{frmStaff::ColPos, 1}}) {
        SCOPED_TRACE(g->displayText(c.col, c.row).toStdString());
        g->setLeftCol(c.col);
        pump();
        const QRect cell = g->cellRect(c.col, c.row);
        ASSERT_FALSE(cell.isNull());
        EXPECT_GE(cell.width(), kw::spread::cellTextPixels(*g, c.col, c.row));
    }
}

// 사원숨김 and 사원살림 clicked on the list: the [합 계] row sums the rows that stay, so the export and
// the printout carry the right figure.
TEST_F(StaffWindows, HideAndRestoreLeaveATotalOfTheRowsShown)
{
    Seed::monthlyEmployee(QStringLiteral("Kim"), 1500000);
    Seed::monthlyEmployee(QStringLiteral("Lee"), 1500000);
    const long park = Seed::monthlyEmployee(QStringLiteral("Park"), 5000000);
    frmStaff list;
    list.show();
    pump();
    fpSpread* g = list.spList;
    ASSERT_EQ(g->maxRows(), 4);
    ASSERT_EQ(g->displayText(frmStaff::ColPay, 4), QStringLiteral("8,000,000"));
    const auto rowOf = [&](long code) {
        for (int r = 1; r <= g->maxRows(); ++r)
            if (list.CodeFind(r) == code) return r;
        return 0;
    };
    g->setActiveCell(1, rowOf(park));
    env.boxes().queue(kw::ui::vbYes);
    QTest::mouseClick(list.btnHide, Qt::LeftButton);
    pump();
    ASSERT_EQ(g->maxRows(), 3);
    EXPECT_EQ(g->cellText(frmStaff::ColDept, 3), QStringLiteral("[합 계]"));
    EXPECT_EQ(g->displayText(frmStaff::ColPay, 3), QStringLiteral("3,000,000"));

    // The hidden list shows Park alone; restored, the list of hidden employees is empty and the
    // list of the others totals all three again.
    QTest::mouseClick(list.chkHStaffShow, Qt::LeftButton, {}, QPoint(5, list.chkHStaffShow->height() / 2));
    pump();
    ASSERT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->displayText(frmStaff::ColPay, 2), QStringLiteral("5,000,000"));
    g->setActiveCell(1, 1);
    env.boxes().queue(kw::ui::vbYes);
    QTest::mouseClick(list.btnShow, Qt::LeftButton);
    pump();
    EXPECT_EQ(g->maxRows(), 0);
    QTest::mouseClick(list.chkHStaffShow, Qt::LeftButton, {}, QPoint(5, list.chkHStaffShow->height() / 2));
    pump();
    ASSERT_EQ(g->maxRows(), 4);
    EXPECT_EQ(g->displayText(frmStaff::ColPay, 4), QStringLiteral("8,000,000"));
}

// The program started, the register open: a named pipe (or a link to one) put at the main
// database's journal place, then F5. SQLite looks for a hot journal on that read: the search stops
// with one box naming the file and what lies there, at once, the data folder stays as it was, and
// F5 lists the employees again once the thing is gone.
TEST_F(StaffWindows, AJournalPlaceThatIsNoFileStopsTheSearchWithOneBox)
{
    Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000);
    frmMain* main = nullptr;
    auto* list = OpenFromMenu<frmStaff>(main, kw::staff::install, QStringLiteral("mnuBasic_Staff"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->spList->maxRows(), 2);
    const QString journal = QFileInfo(QDir(env.dataFolder()).filePath(QStringLiteral("dbMain.mdb"))).canonicalFilePath() +
                            QStringLiteral("-journal");
    const QString pipe = QDir(env.homeFolder()).filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto before = dataFolderHashes(env.dataFolder());
    QApplication::setActiveWindow(list->window());
    list->spList->setFocus();
    pump();
    for (const auto& [what, named] : {std::pair{"a named pipe", "이름 있는 파이프가 있어"},
                                      std::pair{"a link to a named pipe", "다른 곳을 가리키는 링크가 있어"}}) {
        SCOPED_TRACE(what);
        // A search that waits for good ends the child.
        const ChildRun run = runInChild([&](QByteArray& said) {
            const bool made = std::string(what) == "a named pipe" ? ::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0
                                                                   : QFile::link(pipe, journal);
            if (!made) return 1;
            env.boxes().clear();
            // No events are run here: a child has none of the painting threads its parent drew with.
            QTest::keyClick(list->spList, Qt::Key_F5);
            for (const ShownBox& box : env.boxes().shown()) said += box.text.toUtf8() + "\n--\n";
            const QList<ShownBox>& shown = env.boxes().shown();
            return shown.size() == 1 && shown[0].text.contains(QString::fromUtf8(named)) &&
                           shown[0].text.contains(QStringLiteral("dbMain.mdb")) && shown[0].text.endsWith(kw::ui::nameInText(journal))
                       ? 0
                       : 2;
        }, 20);
        ASSERT_TRUE(run.ended) << "the search waited on the journal's place";
        EXPECT_EQ(run.exitCode, 0) << run.said.constData();
        QFile::remove(journal);
        EXPECT_EQ(dataFolderHashes(env.dataFolder()), before);
    }
    env.boxes().clear();
    QTest::keyClick(list->spList, Qt::Key_F5);
    pump();
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(list->spList->maxRows(), 2);
    delete main;
    pump();
    kw::ui::setMainWindowFactory({});
}

// The same file in the way of every read of one key press is told once: F2 reads the editor's three
// code lists (부서, 직위, 사원구분) and each stops on the journal's place. One box names it, the
// editor opens with empty lists as a failed list leaves them; a name typed there and left is the
// next action, whose duplicate check stops on it too: one box again, in the clerk's words alone.
// The data folder stays as it was, and F2 opens the editor with its lists once the thing is gone.
TEST_F(StaffWindows, F2WithTheJournalPlaceTakenShowsOneBoxForTheFile)
{
    Seed::department(QStringLiteral("Sales"));
    frmMain* main = nullptr;
    auto* list = OpenFromMenu<frmStaff>(main, kw::staff::install, QStringLiteral("mnuBasic_Staff"));
    ASSERT_NE(list, nullptr);
    const QString journal = QFileInfo(QDir(env.dataFolder()).filePath(QStringLiteral("dbMain.mdb"))).canonicalFilePath() +
                            QStringLiteral("-journal");
    const auto before = dataFolderHashes(env.dataFolder());
    QApplication::setActiveWindow(list->window());
    list->spList->setFocus();
    pump();
    // The editor opens in its own loop: there the boxes of F2 are counted, its lists read, a name
    // typed and left (with the pipe in place), and the editor closed.
    struct Seen {
        int boxesOfF2 = -1;
        int boxesOfName = -1;
        int lists = -1;
    };
    const auto inEditor = [this](Seen* seen, bool typeAName) {
        kwtest::onNextModal<frmStaff_sub>([this, seen, typeAName](frmStaff_sub* ed) {
            seen->boxesOfF2 = env.boxes().count();
            seen->lists = ed->cmbStation->count() + ed->cmbPromotion->count() + ed->cmbGubun->count();
            if (typeAName) {
                kwtest::untilTheLoopWaits();   // the clerk reads the box, then types
                focus(ed->htField[2]);
                kwtest::typeKeys(QStringLiteral("Kim"));
                focus(ed->htField[13]);
                seen->boxesOfName = env.boxes().count() - seen->boxesOfF2;
                env.boxes().queue(kw::ui::vbYes);   // the typing is dropped as the editor closes
            }
            QTest::mouseClick(ed->btnClose, Qt::LeftButton);
        });
    };
    const ChildRun run = runInChild([&](QByteArray& said) {
        if (::mkfifo(QFile::encodeName(journal).constData(), 0600) != 0) return 1;
        env.boxes().clear();
        const kwtest::NoPainting noPainting;   // the editor's loop runs here
        Seen seen;
        inEditor(&seen, true);
        QTest::keyClick(list->spList, Qt::Key_F2);
        said += "boxes of F2: " + QByteArray::number(seen.boxesOfF2) + ", of the name: " +
                QByteArray::number(seen.boxesOfName) + ", lists: " + QByteArray::number(seen.lists) + "\n";
        for (const ShownBox& box : env.boxes().shown()) said += box.text.toUtf8() + "\n--\n";
        const QList<ShownBox>& shown = env.boxes().shown();
        const bool told = seen.boxesOfF2 == 1 && seen.boxesOfName == 1 && shown.size() >= 2 &&
                          shown[0].text.contains(QStringLiteral("이름 있는 파이프가 있어")) &&
                          shown[0].text.endsWith(kw::ui::nameInText(journal)) && shown[1].text == shown[0].text;
        return told && seen.lists == 0 ? 0 : 2;
    }, 20);
    ASSERT_TRUE(run.ended) << "F2 waited on the journal's place";
    EXPECT_EQ(run.exitCode, 0) << run.said.constData();
    QFile::remove(journal);
    EXPECT_EQ(dataFolderHashes(env.dataFolder()), before);

    env.boxes().clear();
    Seen seen;
    inEditor(&seen, false);
    QTest::keyClick(list->spList, Qt::Key_F2);
    pump();
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_GT(seen.lists, 3);   // the reserved rows of the three lists and the department Sales
    delete main;
    pump();
    kw::ui::setMainWindowFactory({});
}
