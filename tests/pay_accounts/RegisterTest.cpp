// The accounts register and the account editor through their widgets: query and filter, delete
// with its refusals, the statutory rows, the editor's add and change paths, and the picker exchange
// with the pay entry window.
#include "CloseQuestion.h"
#include "TestEnv.h"
#include "WindowKeys.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modSQLLog.h"
#include "core/ui/FormWindow.h"
#include "pay/ui/AccountsPayLink.h"
#include "pay/ui/Install.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "pay/ui/frmTaxInCome.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/spread/fpSpread.h"
#include "shell/frmAnswer.h"
#include "shell/frmMain.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The pay entry window's side of the picker exchange.
class FakePay : public QWidget, public kw::pay::PayAccountHost {
public:
    FakePay()
    {
        setObjectName(QStringLiteral("frmPay"));
        setAttribute(Qt::WA_DontShowOnScreen);
    }
    int payCallForm() const override { return m_PayCallForm; }
    int passCheck() const override { return m_PassCheck; }
    void setPassCheck(int v) override { m_PassCheck = v; }
    int m_PayCallForm = 0;
    int m_PassCheck = 0;
};

class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override { Seed::exampleRates(); }
    TestEnv env{true};

    QString cell(frmGejung& g, int col, int row) { return g.spList->cellText(col, row); }
    QStringList names(frmGejung& g)
    {
        QStringList out;
        for (int r = 1; r <= g.RowCount(); ++r) out << cell(g, frmGejung::ColName, r);
        return out;
    }
    int rowOf(frmGejung& g, const QString& name)
    {
        for (int r = 1; r <= g.RowCount(); ++r)
            if (cell(g, frmGejung::ColName, r) == name) return r;
        return 0;
    }
    QString sql(const QString& q) { return GetSQLValue(q).toString(); }
    ShownBox lastBox() { return env.boxes().last(); }
    // The editor as the pay window opens it to add an allowance, with the name it was given.
    static void openFromThePayWindow(frmGejung_sub& ed, FakePay& pay, const QString& name)
    {
        pay.m_PayCallForm = kw::pay::kPayCallFormPicker;
        ed.SelectSection(0);
        ed.SetFormMode(1, &pay, QString());
        ed.SetName(name);
    }
};

TEST_F(RegisterTest, OptionsFilterAndTheSearchBoxQueriesOnEnter)
{
    Seed::allowance(U("식대"), 1, U("비과세 식대"));
    frmGejung g;
    EXPECT_EQ(g.windowTitle(), U("계정관리"));
    EXPECT_EQ(g.RowCount(), 0);   // the load does not query
    g.optGejung[2]->click();
    EXPECT_EQ(g.RowCount(), 10);
    EXPECT_EQ(cell(g, 1, 1), U("국민연금"));
    EXPECT_EQ(cell(g, 2, 1), U("적용률 : 4.5%"));
    EXPECT_EQ(cell(g, 6, 1), "2");
    for (int c = 3; c <= 6; ++c) EXPECT_TRUE(g.spList->isColHidden(c));

    g.optGejung[0]->click();
    EXPECT_EQ(names(g), (QStringList{U("연장근로수당"), U("야간근로가산수당"), U("휴일근로시간수"), U("식대")}));

    g.show();
    g.htField->txtBox->setFocus();
    g.htField->setText(U("비과세"));
    QTest::keyClick(g.htField->txtBox, Qt::Key_Return);
    EXPECT_EQ(names(g), QStringList{U("식대")});
}

TEST_F(RegisterTest, DeleteRefusalsKeepTheRowAndAPlainAccountGoesAfterYes)
{
    const long used = Seed::allowance(U("직책수당"));
    Seed::accountLine(used, 30000);
    const long meal = Seed::allowance(U("식대"));
    frmGejung g;
    g.show();
    g.RecDelete();   // empty grid
    EXPECT_EQ(lastBox().text, U("삭제할 자료를 선택하세요."));

    g.SelectSection(2);
    const int before = g.RowCount();
    g.spList->setActiveCell(1, 1);   // 국민연금
    g.RecDelete();
    EXPECT_EQ(lastBox().text, U(" 삭제를 할수 없는 항목입니다.   "));

    g.spList->setActiveCell(1, rowOf(g, U("직책수당")));
    g.RecDelete();
    EXPECT_EQ(lastBox().text, U("해당 데이터가 「급여내역」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(g.RowCount(), before);

    g.spList->setActiveCell(1, rowOf(g, U("식대")));
    env.boxes().queue(kw::ui::vbNo);
    g.RecDelete();
    EXPECT_EQ(lastBox().text, U("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(lastBox().title, U("삭제"));
    EXPECT_EQ(g.RowCount(), before);

    env.boxes().queue(kw::ui::vbYes);
    g.RecDelete();
    EXPECT_EQ(g.RowCount(), before - 1);
    EXPECT_EQ(rowOf(g, U("식대")), 0);
    EXPECT_EQ(GetRecordCount("gejung", QStringLiteral("code = %1").arg(meal)), 0);
}

TEST_F(RegisterTest, SeveralSelectedRowsAreDeletedTogetherOrNotAtAll)
{
    const long a = Seed::allowance(U("수당A"));
    const long b = Seed::allowance(U("수당B"));
    const long used = Seed::allowance(U("수당C"));
    Seed::accountLine(used, 1000);
    frmGejung g;
    g.SelectSection(0);
    g.spList->setRowSelected(rowOf(g, U("수당A")), true);
    g.spList->setRowSelected(rowOf(g, U("수당C")), true);
    g.RecDelete();
    EXPECT_EQ(lastBox().text, U("해당 데이터가 「급여내역」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(GetRecordCount("gejung", QStringLiteral("code IN (%1, %2)").arg(a).arg(used)), 2);

    g.spList->clearSelection();
    g.spList->setRowSelected(rowOf(g, U("수당A")), true);
    g.spList->setRowSelected(rowOf(g, U("수당B")), true);
    env.boxes().queue(kw::ui::vbYes);
    g.RecDelete();
    EXPECT_EQ(GetRecordCount("gejung", QStringLiteral("code IN (%1, %2)").arg(a).arg(b)), 0);
    EXPECT_EQ(rowOf(g, U("수당A")) + rowOf(g, U("수당B")), 0);
    EXPECT_GT(rowOf(g, U("수당C")), 0);
}

TEST_F(RegisterTest, StatutoryRowsOnlyChangeTheirRateAndIncomeTaxRowsAreRefused)
{
    frmGejung g;
    g.SelectSection(1);
    // Change of 국민연금: the notice, then the editor with the name locked and the rate shown.
    g.spList->setActiveCell(1, 1);
    kwtest::whenTopLevelShown<frmGejung_sub>([](frmGejung_sub* ed) {
        EXPECT_FALSE(ed->htField[0]->Enabled());
        EXPECT_FALSE(ed->optGejung[0]->isEnabled());
        EXPECT_TRUE(ed->optGejung[1]->isChecked());
        EXPECT_TRUE(ed->htPercent->isVisible());
        EXPECT_EQ(ed->htPercent->Text(), "4.5");
        ed->htPercent->setText(QStringLiteral("4.75"));
        ed->Save();
    });
    g.RecEdit();
    EXPECT_EQ(env.boxes().shown().first().text, U("기본공제는 적용률만 수정할수 있습니다.   "));
    EXPECT_EQ(sql("SELECT ipercent FROM gejung WHERE code = 2").toDouble(), 4.75);
    EXPECT_EQ(sql("SELECT slist FROM gejung WHERE code = 2"), U("국민연금"));
    EXPECT_EQ(cell(g, 2, 1), U("적용률 : 4.75%"));

    // In picker mode the statutory row is not changed at all.
    FakePay pay;
    pay.m_PayCallForm = kw::pay::kPayCallFormPicker;
    env.boxes().clear();
    g.RecEdit();
    ASSERT_EQ(env.boxes().count(), 2);
    EXPECT_EQ(lastBox().text, U("급여계산 중에 적용률을 수정할 수 없습니다.  "));
}

// A rate is stored as the keys leave it in the account editor: typed over the selected rate it is the
// typed rate; Backspace right after the point changes nothing (one key never multiplies a rate by 100).
TEST_F(RegisterTest, ARateIsStoredAsTheKeysLeaveIt)
{
    const struct {
        const char* what;
        double stored;
        int caret;          // -1: as arriving leaves it (the whole rate selected)
        const char* keys;   // typed characters; "\b" is Backspace
        double expected;
    } cases[] = {
        {"typed over the selected rate", 11.52, -1, "12.95", 12.95},
        {"Backspace right after the point", 13.14, 3, "\b", 13.14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long code = Seed::account({.name = U("산재보험") + QString::number(c.stored), .section = 1, .rate = c.stored, .isystem = 1});
        frmGejung g;
        g.SelectSection(1);
        frmGejung_sub ed;
        ed.SetFormMode(2, &g, QString::number(code));
        ed.show();
        QApplication::setActiveWindow(&ed);
        ASSERT_TRUE(ed.htPercent->isVisible());
        ed.htPercent->SetFocus();
        QApplication::processEvents();
        QLineEdit* box = ed.htPercent->txtBox;
        if (c.caret < 0) ASSERT_EQ(box->selectedText(), QString::number(c.stored));
        else box->setCursorPosition(c.caret);
        for (char k : std::string(c.keys)) {
            if (k == '\b') QTest::keyClick(box, Qt::Key_Backspace);
            else QTest::keyClick(box, k);
        }
        QTest::keyClick(box, Qt::Key_F2);
        EXPECT_EQ(sql(QStringLiteral("SELECT ipercent FROM gejung WHERE code = %1").arg(code)).toDouble(), c.expected);
    }
}

// A statutory insurance account's remark in its standard form is restated with the rate the clerk
// saves, and the next start leaves it so; a remark in the clerk's own words stays as written.
TEST_F(RegisterTest, AStatutoryRemarkInItsStandardFormStatesTheSavedRate)
{
    const struct {
        const char* account;
        const char* remark;   // before the change
        const char* keys;     // typed over the selected rate
        const char* saved;    // the remark stored
    } cases[] = {
        {"고용보험", "과세임금*0.9%", "1.0", "과세임금*1%"},
        {"요양보험", "건강보험*11.52%", "12.95", "건강보험*12.95%"},
        {"국민연금", "기준소득월액*4.5%", "4.75", "기준소득월액*4.75%"},
        {"건강보험", "과세임금*3.43%", "0", "과세임금*0%"},
        {"고용보험", "고용보험 요율표", "1.1", "고용보험 요율표"},
        // The local income tax is 10 % of the income tax whatever rate the account holds.
        {"지방소득세", "근로소득세*10%", "12", "근로소득세*10%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.remark);
        ExecuteSQL(U("UPDATE gejung SET bigo = '%1' WHERE slist = '%2'").arg(U(c.remark), U(c.account)));
        const QString code = sql(U("SELECT code FROM gejung WHERE slist = '%1'").arg(U(c.account)));
        frmGejung g;
        g.SelectSection(1);
        frmGejung_sub ed;
        ed.SetFormMode(2, &g, code);
        ed.show();
        QApplication::setActiveWindow(&ed);
        ed.htPercent->SetFocus();
        QApplication::processEvents();
        QTest::keyClicks(ed.htPercent->txtBox, QString::fromUtf8(c.keys));
        QTest::keyClick(ed.htPercent->txtBox, Qt::Key_F2);
        EXPECT_EQ(sql(U("SELECT ipercent FROM gejung WHERE code = %1").arg(code)).toDouble(), QString::fromUtf8(c.keys).toDouble());
        EXPECT_EQ(sql(U("SELECT bigo FROM gejung WHERE code = %1").arg(code)), U(c.saved));
        FillStatutoryRemarks(true);   // the main window's start
        EXPECT_EQ(sql(U("SELECT bigo FROM gejung WHERE code = %1").arg(code)), U(c.saved));
    }
}

// A new deduction takes no tax-type remark along from the allowance it was begun as: the switch to
// 공제 drops it, while a remark in the clerk's own words stays.
TEST_F(RegisterTest, SwitchingToDeductionDropsATaxTypeRemark)
{
    const struct {
        const char* name;
        int taxType;          // chosen before the switch; 0 leaves the combo alone
        const char* typed;    // remark typed after the choice, or nullptr
        const char* saved;
    } cases[] = {
        {"가불금", 1, nullptr, ""},
        {"식대공제", 3, nullptr, ""},
        {"조합비", 1, "노동조합 회비", "노동조합 회비"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmGejung g;
        g.SelectSection(2);
        kwtest::whenTopLevelShown<frmGejung_sub>([&c](frmGejung_sub* ed) {
            EXPECT_TRUE(ed->optGejung[0]->isChecked());
            ed->chkCun->setChecked(false);
            ed->htField[0]->setText(U(c.name));
            ed->hcmbFree->setListIndex(c.taxType);
            if (c.typed) ed->htField[1]->setText(U(c.typed));
            QTest::mouseClick(ed->optGejung[1], Qt::LeftButton, {}, QPoint(4, ed->optGejung[1]->height() / 2));
            EXPECT_TRUE(ed->optGejung[1]->isChecked());
            EXPECT_EQ(ed->htField[1]->Text(), U(c.saved));
            QTest::mouseClick(ed->btnSave, Qt::LeftButton);
        });
        g.RecAdd();
        EXPECT_EQ(sql(U("SELECT isection || '/' || freetax || '/' || bigo FROM gejung WHERE slist = '%1'").arg(U(c.name))),
                  U("1/0/") + U(c.saved));
    }
}

TEST_F(RegisterTest, ANewNonTaxableAllowanceBecomesTheLastRowWithItsMark)
{
    frmGejung g;
    g.SelectSection(2);
    const int before = g.RowCount();
    kwtest::whenTopLevelShown<frmGejung_sub>([](frmGejung_sub* ed) {
        EXPECT_EQ(ed->windowTitle(), U("거래내용등록"));
        EXPECT_TRUE(ed->optGejung[0]->isChecked());
        EXPECT_TRUE(ed->chkCun->isChecked());
        ed->chkCun->setChecked(false);
        ed->htField[0]->setText(U("식대"));
        ed->hcmbFree->setListIndex(1);   // the clerk's choice names the remark
        EXPECT_EQ(ed->htField[1]->Text(), U("비과세(4대보험,갑근세 미적용)"));
        ed->Save();
    });
    g.RecAdd();
    ASSERT_EQ(g.RowCount(), before + 1);
    EXPECT_EQ(cell(g, 1, before + 1), U("식대 (비과세)"));
    EXPECT_EQ(cell(g, 4, before + 1), "0");
    EXPECT_EQ(sql(U("SELECT freetax FROM gejung WHERE slist = '식대'")), "1");
    g.SelectSection(2);
    EXPECT_EQ(cell(g, 1, before + 1), U("식대"));
}

TEST_F(RegisterTest, EditorRefusesEmptyAndDuplicateNamesAndKeepsAddingWhileTicked)
{
    frmGejung g;
    g.optGejung[1]->setChecked(true);   // the 공제 filter presets the editor's section
    frmGejung_sub ed;
    ed.SelectSection(1);
    ed.SetFormMode(1, &g, QString());
    EXPECT_FALSE(ed.hcmbFree->isVisible() && ed.isVisible());
    EXPECT_FALSE(ed.Save());
    EXPECT_EQ(lastBox().text, U("계정명이 입력되지 않았습니다"));
    ed.htField[0]->setText(U("국민연금"));
    EXPECT_FALSE(ed.Save());
    EXPECT_EQ(lastBox().text, U("계정명 [국민연금]는(은) 이미 등록되어있습니다."));

    for (const char* name : {"가불금", "O'Brien 공제"}) {
        ed.htField[0]->setText(U(name));
        ed.htField[1]->setText(U("메모"));
        EXPECT_TRUE(ed.Save());
        EXPECT_EQ(ed.htField[0]->Text(), "");   // emptied for the next one
        EXPECT_EQ(ed.htField[1]->Text(), "");
    }
    EXPECT_EQ(sql(U("SELECT COUNT(*) FROM gejung WHERE isection = 1 AND freetax = 0 AND regularpay = 0 AND ipercent = 0 "
                    "AND slist IN ('가불금', 'O''Brien 공제')")),
              "2");
    EXPECT_EQ(g.RowCount(), 2);
}

TEST_F(RegisterTest, ChangeSkipsTheDuplicateTestForTheSameNameAndRefusesAnotherAccountsName)
{
    const long meal = Seed::allowance(U("식대"), 1, U("식대 보조"));
    Seed::allowance(U("교통비"));
    frmGejung g;
    g.SelectSection(0);
    g.spList->setActiveCell(1, rowOf(g, U("식대")));
    {
        frmGejung_sub ed;
        ed.SetFormMode(2, &g, QString::number(meal));
        // A stored tax type does not touch the stored remark.
        EXPECT_EQ(ed.hcmbFree->ListIndex(), 1);
        EXPECT_EQ(ed.htField[1]->Text(), U("식대 보조"));
        ed.chkSpecificationHiddin->setChecked(true);
        EXPECT_TRUE(ed.Save());
    }
    EXPECT_EQ(sql(QStringLiteral("SELECT specificationhidden FROM gejung WHERE code = %1").arg(meal)), "1");
    frmGejung_sub ed;
    ed.SetFormMode(2, &g, QString::number(meal));
    ed.htField[0]->setText(U("교통비"));
    EXPECT_FALSE(ed.Save());
    EXPECT_EQ(lastBox().text, U("계정명 [교통비]는(은) 이미 등록되어있습니다."));
}

TEST_F(RegisterTest, HelpButtonShowsTheTaxTypeTextReadOnly)
{
    frmGejung_sub ed;
    QString text;
    bool readOnly = false;
    kwtest::whenTopLevelShown<frmAnswer>([&](frmAnswer* a) {
        text = a->txtAnswer->toPlainText();
        readOnly = a->txtAnswer->isReadOnly();
        a->btnClose->click();
    });
    ed.btnAnswer->click();
    EXPECT_TRUE(readOnly);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 33);
    EXPECT_EQ(lines[1], QString(49, ' ') + U("수당에 대한 세금 설정 "));
    EXPECT_EQ(lines[2], QString(86, '-'));
    EXPECT_EQ(lines[32], U(" -즉, 국민연금에는 포함되지 않는 수당입니다."));
}

TEST_F(RegisterTest, PickerHandsBackTheAccountOfTheWantedSectionOnly)
{
    FakePay pay;
    pay.m_PayCallForm = kw::pay::kPayCallFormPicker;
    Seed::allowance(U("식대"), 1);
    Seed::allowance(U("식대보조"), 2);
    frmGejung g;
    g.SetSearchText(U("식대"));
    g.SelectSection(2);
    ASSERT_EQ(g.RowCount(), 2);
    pay.m_PassCheck = 1;   // a deduction line wants a deduction
    g.spList->setActiveCell(1, 1);
    g.PickGejungRow();
    EXPECT_EQ(lastBox().text, U("수당과 공제 항목을 올바르게 선택하여 주십시요  "));
    EXPECT_EQ(g.g_ssSelText, "");
    EXPECT_EQ(g.g_lFcode, 0);

    pay.m_PassCheck = 0;
    g.show();
    g.spList->setActiveCell(1, 2);
    g.spList->setFocus();
    QTest::keyClick(g.spList->view(), Qt::Key_Return);
    EXPECT_EQ(g.g_ssSelText, U("식대보조"));
    EXPECT_EQ(g.g_iFree, 2);
    EXPECT_EQ(g.g_lFcode, sql(U("SELECT code FROM gejung WHERE slist = '식대보조'")).toLong());
    EXPECT_EQ(pay.m_PassCheck, kw::pay::kPassCheckPicked);
    EXPECT_FALSE(g.isVisible());

    // Outside picker mode Enter does nothing.
    pay.m_PayCallForm = 0;
    frmGejung again;
    again.SelectSection(2);
    again.g_ssSelText.clear();
    again.PickGejungRow();
    EXPECT_EQ(again.g_ssSelText, "");
}

TEST_F(RegisterTest, EditorSavingForThePayWindowHandsTheAccountOverAndCloses)
{
    FakePay pay;
    frmGejung_sub ed;
    openFromThePayWindow(ed, pay, U("야근식대"));
    ed.hcmbFree->setListIndex(4);
    ed.show();
    ASSERT_TRUE(ed.chkCun->isChecked());
    EXPECT_TRUE(ed.Save());
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(ed.g_TemTxt, U("야근식대"));
    EXPECT_EQ(ed.g_TemFree, 4);
    EXPECT_EQ(ed.g_TemCode, sql(U("SELECT code FROM gejung WHERE slist = '야근식대'")).toLong());

    frmGejung_sub closed;
    EXPECT_EQ(closed.g_TemTxt, "");
    EXPECT_EQ(closed.g_TemCode, 0);
}

TEST_F(RegisterTest, MenuItemsOpenTheRegisterAndTheTaxTable)
{
    kw::pay::install();
    {
        frmMain main;
        ASSERT_TRUE(main.menuItem(QStringLiteral("mnuBasic_Gejung"))->isEnabled());
        ASSERT_TRUE(main.menuItem(QStringLiteral("mnuPays_InComeTax"))->isEnabled());
        int rows = -1;
        bool all = false;
        kwtest::whenTopLevelShown<frmGejung>([&](frmGejung* g) {
            rows = g->RowCount();
            all = g->optGejung[2]->isChecked();
            QTest::keyClick(g, Qt::Key_Escape);
        });
        main.runItem(QStringLiteral("mnuBasic_Gejung"));
        EXPECT_EQ(rows, 9);
        EXPECT_TRUE(all);

        main.runItem(QStringLiteral("mnuPays_InComeTax"));
        auto* tax = kw::ui::FindForm<frmTaxInCome>();
        ASSERT_TRUE(tax);
        EXPECT_EQ(tax->spList->maxRows(), 647);
        main.runItem(QStringLiteral("mnuPays_InComeTax"));
        EXPECT_EQ(kw::ui::FindForm<frmTaxInCome>(), tax);
        delete tax;
    }
    SetMainMenuAction(QStringLiteral("mnuBasic_Gejung"), {});
    SetMainMenuAction(QStringLiteral("mnuPays_InComeTax"), {});
}
} // namespace

// A save on a full disk: one box, the cause in the clerk's words without the engine's error number,
// which goes to the error log.
TEST_F(RegisterTest, SaveOnAFullDiskShowsOneBoxWithTheCauseAndLogsTheNumber)
{
    frmGejung g;
    frmGejung_sub ed;
    ed.SelectSection(1);
    ed.SetFormMode(1, &g, QString());
    ed.htField[0]->setText(U("가불금"));
    // No page left, and the accounts' own pages filled to the last row.
    ASSERT_TRUE(env.fillDiskAfterPages(0));
    for (int i = 0; i < 10000 && g_cnMain->execute(QStringLiteral("INSERT INTO gejung (slist, bigo, isection) VALUES "
                                                                      "(hex(randomblob(8)), hex(randomblob(40)), 9)"));
         ++i) {
    }
    env.boxes().clear();
    EXPECT_FALSE(ed.Save());
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(lastBox().text.startsWith(U("디스크 공간이 부족해 저장할 수 없습니다."))) << lastBox().text.toStdString();
    EXPECT_FALSE(lastBox().text.contains(QString::number(kw::db::errFail)));
    QFile log(ErrorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QString::number(kw::db::errFail)));
    EXPECT_EQ(sql(U("SELECT COUNT(*) FROM gejung WHERE slist = '가불금'")), "0");
}

// The account editor asks before a close drops typing: a name typed, then 닫기 (clicked or Alt+C) or Esc asks
// once, 아니요 keeps the name and the caret in it, 예 closes and stores nothing. A name the pay window
// put in, left as it was, is no typing: 닫기 closes at once.
// The editor opens in the middle of the screen at the size it shows with.
TEST_F(RegisterTest, EditorOpensCentredOnTheScreen)
{
    frmGejung g;
    g.show();
    kwtest::pump();
    QPoint centre, screenCentre;
    kwtest::whenTopLevelShown<frmGejung_sub>([&](frmGejung_sub* ed) {
        kwtest::pump();
        centre = ed->frameGeometry().center();
        screenCentre = ed->screen()->geometry().center();
        ed->done(QDialog::Rejected);
    });
    g.RecAdd();
    EXPECT_NEAR(centre.x(), screenCentre.x(), 2);
    EXPECT_NEAR(centre.y(), screenCentre.y(), 2);
}

TEST_F(RegisterTest, EditorAsksBeforeAClosingDropsTyping)
{
    const QString question = U("저장하지 않은 입력 내용은 없어집니다.\r\n창을 닫으시겠습니까?");
    frmGejung g;
    g.show();
    QApplication::setActiveWindow(&g);
    kwtest::pump();
    const QString accounts = sql(QStringLiteral("SELECT COUNT(*) FROM gejung"));
    bool closedAtLast = false;
    kwtest::whenTopLevelShown<frmGejung_sub>([&](frmGejung_sub* ed) {
        QApplication::setActiveWindow(ed);
        kwtest::pump();
        QWidget* name = ed->htField[0]->hwnd();
        ASSERT_TRUE(name->hasFocus());
        kwtest::typeText(name, U("야간수당"));
        kwtest::expectEachCloseAsks(env.boxes(), ed, name, ed->btnClose, question, [ed, name] {
            EXPECT_EQ(ed->htField[0]->Text(), U("야간수당"));
            EXPECT_TRUE(name->hasFocus());
        });
        env.boxes().queue(kw::ui::vbYes);
        QTest::keyClick(name, Qt::Key_Escape);
        kwtest::pump();
        closedAtLast = !ed->isVisible();
        if (!closedAtLast) ed->done(QDialog::Rejected);
    });
    g.RecAdd();
    EXPECT_TRUE(closedAtLast);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM gejung")), accounts);

    FakePay pay;
    frmGejung_sub ed;
    openFromThePayWindow(ed, pay, U("야근식대"));
    ed.show();
    QApplication::setActiveWindow(&ed);
    kwtest::pump();
    const int boxes = env.boxes().count();
    QTest::keyClick(ed.htField[0]->hwnd(), Qt::Key_C, Qt::AltModifier);
    kwtest::waitForKeyClicks();
    kwtest::pump();
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(env.boxes().count(), boxes);
    EXPECT_EQ(ed.g_TemTxt, "");
}

// F2 saves from every control of the account editor, the 비과세구분 list dropped down included: a
// new account without a name is refused by the save's message whichever control held the keys.
TEST_F(RegisterTest, EditorF2SavesFromEveryControl)
{
    frmGejung g;
    frmGejung_sub ed;
    ed.SelectSection(0);
    ed.SetFormMode(1, &g, QString());
    ed.show();
    QApplication::setActiveWindow(&ed);
    kwtest::pump();
    const QStringList kept = kwtest::controlsKeepingKey(&ed, Qt::Key_F2, [&] {
        const bool told = env.boxes().count() > 0 && env.boxes().shown().first().text == U("계정명이 입력되지 않았습니다");
        env.boxes().clear();
        return told;
    });
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QStringLiteral(", ")).toStdString();
}

// Shift+Tab from the name into 비과세구분, which drops down, Down Down to 미공제 and F2: the account is
// stored as 미공제 with the type's text as its remark (from the pay window also handed over as 미공제),
// where the list closed without the highlighted row and the save stored 과세.
TEST_F(RegisterTest, EditorF2InTheDroppedTaxListStoresTheHighlightedType)
{
    const QString chosen = U("미공제(세금과 무관하게 지급되는 급여)");
    for (const bool fromPay : {false, true}) {
        SCOPED_TRACE(fromPay ? "from the pay window" : "from the register");
        const QString name = fromPay ? U("출장비") : U("경조비");
        frmGejung g;
        FakePay pay;
        frmGejung_sub ed;
        if (fromPay) {
            openFromThePayWindow(ed, pay, name);
        } else {
            ed.SelectSection(0);
            ed.SetFormMode(1, &g, QString());
        }
        ed.show();
        QApplication::setActiveWindow(&ed);
        kwtest::pump();
        ASSERT_TRUE(ed.htField[0]->hwnd()->hasFocus());
        if (!fromPay) kwtest::typeKeys(name);
        kwtest::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(ed.hcmbFree->cmbMain->view()->isVisible());
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_F2}) kwtest::pressKey(k);
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(sql(QStringLiteral("SELECT freetax FROM gejung WHERE slist = '%1'").arg(name)).toStdString(), "2");
        EXPECT_EQ(sql(QStringLiteral("SELECT bigo FROM gejung WHERE slist = '%1'").arg(name)).toStdString(), chosen.toStdString());
        if (fromPay) EXPECT_EQ(ed.g_TemFree, 2);
    }
}
