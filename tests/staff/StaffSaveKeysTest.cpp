// The staff editor saved right after the monthly pay is typed: F2 (no field left) and the save
// button store the insurances and the income-tax mark that leaving the pay box sets.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "WindowKeys.h"
#include "builders/StatementBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "staff/ui/frmStaff_sub.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void pump()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void type(const QString& text)
{
    kwtest::typeKeys(text);
    pump();
}

QString value(const QString& sql) { return GetSQLValue(sql).toString(); }

} // namespace

TEST(StaffSaveKeys, SaveRightAfterTheMonthlyPayRunsItsRules)
{
    TestEnv env(true);
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "save button" : "F2");
        const QString name = byButton ? QStringLiteral("Choi") : QStringLiteral("Park");
        auto* ed = new frmStaff_sub;
        ed->setAttribute(Qt::WA_DeleteOnClose, false);
        ed->SetFormMode(1, nullptr, 0);
        ed->show();
        QApplication::setActiveWindow(ed);
        pump();
        ed->htField[2]->SetFocus();
        pump();
        type(name);
        ed->optPay[1]->click();
        ed->htField[27]->SetFocus();
        pump();
        type(QStringLiteral("2500000"));
        if (byButton) {
            const QPoint c = ed->btnSave->rect().center();
            QTest::mousePress(ed->btnSave, Qt::LeftButton, Qt::NoModifier, c);
            QTest::qWait(60);
            QTest::mouseRelease(ed->btnSave, Qt::LeftButton, Qt::NoModifier, c);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        }
        pump();
        const QString where = QStringLiteral(" FROM staff WHERE hname = '%1'").arg(name);
        ASSERT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = '%1'").arg(name)), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT basicmon") + where), QStringLiteral("2500000"));
        EXPECT_EQ(value(QStringLiteral("SELECT goyong") + where), QStringLiteral("7"));
        EXPECT_EQ(value(QStringLiteral("SELECT poptax") + where), QStringLiteral("1"));
        EXPECT_EQ(value(QStringLiteral("SELECT gugnum") + where), QStringLiteral("2500000"));
        delete ed;
        pump();
    }
}

// F2 saves from every control of the editor, as 저장 does, a list dropped down included: a new employee without a name is refused
// by the save's message whichever control held the keys.
TEST(StaffSaveKeys, F2SavesFromEveryControl)
{
    TestEnv env(true);
    frmStaff_sub ed;
    ed.SetFormMode(1, nullptr, 0);
    ed.show();
    QApplication::setActiveWindow(&ed);
    pump();
    const long staff = GetRecordCount(QStringLiteral("staff"), QString());
    const QStringList kept = kwtest::controlsKeepingKey(&ed, Qt::Key_F2, [&] {
        const bool told = env.boxes().count() > 0 && env.boxes().shown().first().text.contains(QStringLiteral("[이름]은(는) 필수 입력 사항입니다."));
        env.boxes().clear();
        return told;
    });
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QString()), staff);
}

// A list dropped down as the focus arrives, or opened by F4 or Alt+Down (the department, position and
// class lists, which don't drop down on arrival, and a list closed by Esc and opened again), a row
// highlighted with the arrow keys, then F2: the save stores the highlighted row, as Enter or Tab
// would have taken it, where the list closed without it and the row shown on arrival (a blank) was
// stored, or the open department, position or class list kept F2 and nothing was saved. Esc closes
// the list without its highlighted row.
TEST(StaffSaveKeys, F2InADroppedListStoresTheHighlightedRow)
{
    TestEnv env(true);
    const long sales = StatementSeed::department(QStringLiteral("영업부"));
    const long manager = StatementSeed::position(QStringLiteral("과장"));
    ExecuteSQL(QStringLiteral("INSERT INTO gubun (code, gname) VALUES (2, '계약직')"));
    const QKeyCombination altDown(Qt::AltModifier, Qt::Key_Down);
    struct Case {
        const char* list;
        QList<QKeyCombination> keys;   // pressed where the focus is once it is in the list, F2 last
        QString stored;
        const char* column;
    };
    const Case cases[] = {
        {"cmbStyle", {Qt::Key_Down, Qt::Key_Down, Qt::Key_F2}, QStringLiteral("비정규직"), "style"},
        {"cmbSex", {Qt::Key_Down, Qt::Key_Down, Qt::Key_F2}, QStringLiteral("여"), "sex"},
        {"cmbBlood", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_F2}, QStringLiteral("AB형"), "blood"},
        {"cmbMarry", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_F2}, QStringLiteral("기 혼"), "marry"},
        {"cmbStyle", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape, Qt::Key_F2}, QStringLiteral(" "), "style"},
        {"cmbSex", {Qt::Key_Escape, Qt::Key_F4, Qt::Key_Down, Qt::Key_Down, Qt::Key_F2}, QStringLiteral("여"), "sex"},
        {"cmbStation", {Qt::Key_F4, Qt::Key_Down, Qt::Key_F2}, QString::number(sales), "f_station"},
        {"cmbPromotion", {altDown, Qt::Key_Down, Qt::Key_F2}, QString::number(manager), "f_promotion"},
        {"cmbGubun", {Qt::Key_F4, Qt::Key_Down, Qt::Key_F2}, QStringLiteral("2"), "f_gubun"},
        {"cmbGubun", {altDown, Qt::Key_Down, Qt::Key_Escape, Qt::Key_F2}, QStringLiteral("1"), "f_gubun"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Lee%1").arg(++n);
        SCOPED_TRACE(name.toStdString() + " " + c.list);
        frmStaff_sub ed;
        ed.SetFormMode(1, nullptr, 0);
        ed.show();
        QApplication::setActiveWindow(&ed);
        pump();
        ed.htField[2]->SetFocus();
        pump();
        type(name);
        // The lists with a code column drop down as the focus arrives; the plain ones stay closed.
        auto* hc = ed.findChild<HCCombo*>(QString::fromLatin1(c.list));
        QComboBox* list = hc ? hc->cmbMain : ed.findChild<QComboBox*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        list->setFocus(Qt::OtherFocusReason);
        pump();
        ASSERT_EQ(list->view()->isVisible(), hc != nullptr);
        for (QKeyCombination k : c.keys) kwtest::pressKey(k.key(), k.keyboardModifiers());
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(env.boxes().count(), 0);
        EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = '%1'").arg(name)), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM staff WHERE hname = '%2'").arg(QString::fromLatin1(c.column), name)).toStdString(),
                  c.stored.toStdString());
    }
}
