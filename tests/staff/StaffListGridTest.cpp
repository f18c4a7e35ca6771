// The staff list and the department register through keys: every total cell of the one company's
// staff list shows its figure whole, the printed list keeps a long memo in its column, the one company's editor names its pay box "급여", and Esc in the register's grid ends a cell edit, keeping what
// was typed, before it closes the window.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "ClerkAtBoxes.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/cFpPreview.h"
#include "platform/print/Printer.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffCommon.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include "controls/HCText.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kw::staff;
using kw::spread::fpSpread;

namespace {

class StaffListGrid : public ::testing::Test {
protected:
    TestEnv env{true};
};

} // namespace

// With the one company's columns, 합계액 is a row formula; its total of 13,519,200 and every other
// total of the row show whole in the width the clerk sees.
TEST_F(StaffListGrid, EveryTotalCellOfTheCompanyListIsWhole)
{
    g_sBizNo = OneCompanyBizNo();
    for (const char* name : {"Kim", "Lee"})
        Seed::employee({.name = QString::fromUtf8(name), .basicmon = 6'100'000, .notax = {200'000, 100'000, 100'000, 259'600}});
    frmStaff list;
    ASSERT_TRUE(list.companyFeatures());
    list.show();
    kwtest::pump();
    fpSpread* g = list.spList;
    const int total = g->maxRows();
    ASSERT_EQ(total, 3);
    ASSERT_EQ(g->displayText(frmStaff::ColSum, total), QStringLiteral("13,519,200"));
    for (int c = frmStaff::ColPay; c <= frmStaff::ColThisMonth; ++c) {
        SCOPED_TRACE(c);
        g->setLeftCol(c);
        kwtest::pump();
        const QRect cell = g->cellRect(c, total);
        ASSERT_FALSE(cell.isNull());
        EXPECT_GE(cell.width(), kw::spread::cellTextPixels(*g, c, total));
    }
}

// Esc in a name or memo being typed over in the department register puts back what the cell held
// and stores nothing; the next Esc closes the window.
TEST_F(StaffListGrid, EscPutsBackTheCellBeingTypedThenClosesTheRegister)
{
    for (const int col : {1, 2}) {
        SCOPED_TRACE(col == 1 ? "name" : "memo");
        ExecuteSQL(QStringLiteral("DELETE FROM bstation WHERE code <> 1"));
        const long sales = Seed::department(QStringLiteral("Sales"));
        ExecuteSQL(QStringLiteral("UPDATE bstation SET bigo = 'day shift' WHERE code = %1").arg(sales));
        const auto stored = [sales] {
            return GetSQLValue(QStringLiteral("SELECT bname & '|' & bigo FROM bstation WHERE code = %1").arg(sales)).toString();
        };
        QPointer<frmStation> reg = new frmStation;
        reg->show();
        QApplication::setActiveWindow(reg);
        fpSpread* g = reg->spList;
        ASSERT_EQ(g->maxRows(), 2);
        g->setFocus();
        g->setActiveCell(col, 1);
        kwtest::pump();
        ASSERT_TRUE(g->isEditing());
        kwtest::typeKeys(QStringLiteral("Night"));
        ASSERT_EQ(g->editText(), QStringLiteral("Night"));
        kwtest::pressKey(Qt::Key_Escape);
        EXPECT_FALSE(g->isEditing());
        EXPECT_EQ(g->cellText(1, 1), QStringLiteral("Sales"));
        EXPECT_EQ(g->cellText(2, 1), QStringLiteral("day shift"));
        EXPECT_EQ(stored(), QStringLiteral("Sales|day shift"));
        EXPECT_EQ(env.boxes().count(), 0);
        ASSERT_FALSE(reg.isNull());
        EXPECT_TRUE(reg->isVisible());

        kwtest::pressKey(Qt::Key_Escape);
        EXPECT_TRUE(reg.isNull() || !reg->isVisible());
        EXPECT_EQ(stored(), QStringLiteral("Sales|day shift"));
        delete reg.data();
    }
}

// With nothing typed into the open cell, one Esc closes each register at once: on arrival on a
// name, and after a new name was typed and stored with Enter.
TEST_F(StaffListGrid, EscWithNothingTypedClosesTheRegisterAtOnce)
{
    Seed::department(QStringLiteral("Sales"));
    Seed::position(QStringLiteral("Manager"));
    const std::function<frmCodeRegister*()> registers[] = {[] { return new frmStation; },
                                                           [] { return new frmPromotion; },
                                                           [] { return new frmGubun; }};
    for (const bool typedFirst : {false, true})
        for (const auto& make : registers) {
            QPointer<frmCodeRegister> reg = make();
            SCOPED_TRACE(reg->objectName().toStdString() + (typedFirst ? " after a stored name" : " on arrival"));
            reg->show();
            QApplication::setActiveWindow(reg);
            fpSpread* g = reg->spList;
            g->setFocus();
            g->setActiveCell(1, typedFirst ? g->maxRows() : 1);   // the entry row, or the first name
            kwtest::pump();
            ASSERT_TRUE(g->isEditing());
            if (typedFirst) {
                kwtest::typeKeys(QStringLiteral("Night"));
                kwtest::pressKey(Qt::Key_Return);
                ASSERT_EQ(GetRecordCount(reg->table().table, QStringLiteral("%1 = 'Night'").arg(reg->table().nameColumn)), 1);
            }
            kwtest::pressKey(Qt::Key_Escape);
            EXPECT_TRUE(reg.isNull() || !reg->isVisible());
            delete reg.data();
        }
}

// A name typed into a register's entry row and not yet ended is stored when the window closes, by
// 닫기 (Alt+C or a click) or by its close box, as leaving the cell would store it.
TEST_F(StaffListGrid, ANameBeingTypedIsStoredWhenTheRegisterCloses)
{
    const std::pair<const char*, std::function<void(frmCodeRegister*)>> closes[] = {
        {"Alt+C", [](frmCodeRegister*) { kwtest::pressKey(Qt::Key_C, Qt::AltModifier); }},
        {"닫기 clicked", [](frmCodeRegister* r) { QTest::mouseClick(r->btnClose, Qt::LeftButton); }},
        {"close box", [](frmCodeRegister* r) { r->close(); }}};
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        const QString name = QStringLiteral("Night %1").arg(GetRecordCount(QStringLiteral("bstation"), QString()));
        QPointer<frmCodeRegister> reg = new frmStation;
        reg->show();
        QApplication::setActiveWindow(reg);
        fpSpread* g = reg->spList;
        g->setFocus();
        g->setActiveCell(1, g->maxRows());   // the entry row
        kwtest::pump();
        ASSERT_TRUE(g->isEditing());
        kwtest::typeKeys(name);
        close(reg);
        // 닫기's Alt+C presses the button after its press animation.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reg.isNull() || !reg->isVisible(); }, 2000));
        kwtest::pump();
        EXPECT_EQ(GetRecordCount(QStringLiteral("bstation"), QStringLiteral("bname = ?"), {name}), 1);
        delete reg.data();
    }
}

// In the one company's setup the editor's pay box holds a month's pay (the hidden divisor is 1) and
// is named "급여": for an employee opened with F3, after the pay type is chosen again, and for a new
// employee opened with F2.
TEST_F(StaffListGrid, OneCompanyEditorNamesAMonthsPayNotAYearsPay)
{
    g_sBizNo = OneCompanyBizNo();
    Seed::employee({.name = QStringLiteral("Kim"), .paynum = 0, .payyear = 36'000'000, .yeardiv = 1,
                    .basicyear = 36'000'000});
    frmStaff list;
    list.show();
    QApplication::setActiveWindow(&list);
    list.spList->setFocus();
    list.spList->setActiveCell(1, 1);
    kwtest::pump();
    struct Seen {
        QString loaded, again, divisor;
    } edit, add;
    const auto look = [](Seen& seen) {
        kwtest::onNextModal<frmStaff_sub>([&seen](frmStaff_sub* ed) {
            kwtest::pump();
            seen.loaded = ed->pnlLabel_15->text();
            seen.divisor = ed->htField[25]->Text();
            QTest::mouseClick(ed->optPay[1], Qt::LeftButton, {}, QPoint(5, ed->optPay[1]->height() / 2));
            QTest::mouseClick(ed->optPay[0], Qt::LeftButton, {}, QPoint(5, ed->optPay[0]->height() / 2));
            kwtest::pump();
            seen.again = ed->pnlLabel_15->text();
            ed->close();
        });
    };
    look(edit);
    kwtest::pressKey(Qt::Key_F3);
    kwtest::pump();
    EXPECT_EQ(edit.divisor, QStringLiteral("1"));
    EXPECT_EQ(edit.loaded, QStringLiteral(" 급      여"));
    EXPECT_EQ(edit.again, QStringLiteral(" 급      여"));

    look(add);
    QApplication::setActiveWindow(&list);
    list.spList->setFocus();
    kwtest::pressKey(Qt::Key_F2);
    kwtest::pump();
    EXPECT_EQ(add.divisor, QStringLiteral("1"));
    EXPECT_EQ(add.loaded, QStringLiteral(" 급      여"));
    EXPECT_EQ(add.again, QStringLiteral(" 급      여"));
}

namespace {
using kwtest::PdfWord;
using kwtest::pdfWords;
} // namespace

// 인쇄 F7 on the staff list: a memo longer than its column ends where the column ends, in the picture
// and in the PDF's text, and does not run on into 사원구분 beside it.
TEST_F(StaffListGrid, PrintedListKeepsALongMemoInItsColumn)
{
    const QString memo = QStringLiteral("연장근무 수당은 다음 달 급여에 함께 지급하기로 본인과 합의함 (인사팀 확인 완료)");
    Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 2'000'000, .bigo = memo});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("staff.pdf"));
    kw::print::setTestPrinters({{QStringLiteral("Office Laser"), QString(), QString(), false}},
                               [&pdf](const QString&) { return pdf; });
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    g_oPreview = &svc;
    frmStaff list;
    list.show();
    QApplication::setActiveWindow(&list);
    list.spList->setFocus();
    kwtest::pump();
    kwtest::whenShown<FrmSPPrint_Preview>([](FrmSPPrint_Preview* pv) {
        kwtest::whenShown<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) { d->cmdPrint->click(); });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    kwtest::pressKey(Qt::Key_F7);
    g_oPreview = nullptr;
    kw::print::setTestPrinters({}, {});

    const QList<PdfWord> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    // The class name of Kim's row, and the memo's words on that row.
    const PdfWord* gubun = nullptr;
    for (const PdfWord& w : words)
        if (w.text == QStringLiteral("미지정") && (!gubun || w.xMin > gubun->xMin)) gubun = &w;
    ASSERT_NE(gubun, nullptr);
    int memoWords = 0;
    for (const PdfWord& w : words) {
        if (std::abs(w.yMin - gubun->yMin) > 2 || !memo.contains(w.text) || w.text == QStringLiteral("미지정")) continue;
        ++memoWords;
        EXPECT_LT(w.xMax, gubun->xMin) << w.text.toStdString();
    }
    EXPECT_GE(memoWords, 2);   // the memo's start is printed
}

// A name refused in a register (emptied, or renamed to the name of another row) comes back as
// stored once its box is answered, and the name typed next goes into that name cell, the memo
// untouched: the refused name is never written. The boxes are real dialogs answered with Enter.
TEST_F(StaffListGrid, ARefusedNameComesBackAndTheNextEditOfItsRowKeepsItOut)
{
    struct Register {
        const CodeTableDef& def;
        std::function<frmCodeRegister*()> make;
        std::function<long(const QString&)> seed;
        QString word;
    };
    const Register registers[] = {
        {StationTable(), [] { return new frmStation; }, [](const QString& n) { return Seed::department(n); },
         QStringLiteral("부서명")},
        {PromotionTable(), [] { return new frmPromotion; }, [](const QString& n) { return Seed::position(n); },
         QStringLiteral("직급명")},
        {GubunTable(), [] { return new frmGubun; }, [](const QString& n) { return Seed::staffClass(n); },
         QStringLiteral("사원구분")}};
    // An emptied name comes back, and a name another row has is refused (on a stored row its name
    // back, on the entry row emptied); either way the name cell stays active, so the next thing
    // typed is a name again and never lands in the memo.
    enum class Refusal { Emptied, DuplicateOnStoredRow, DuplicateOnEntryRow };
    for (const Register& kind : registers)
        for (const Refusal refusal : {Refusal::Emptied, Refusal::DuplicateOnStoredRow, Refusal::DuplicateOnEntryRow}) {
            const CodeTableDef& def = kind.def;
            const bool duplicate = refusal != Refusal::Emptied;
            ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE code <> 1").arg(def.table));
            const long regular = kind.seed(QStringLiteral("Regular"));
            kind.seed(QStringLiteral("Other"));
            ExecuteSQL(QStringLiteral("UPDATE %1 SET bigo = 'early' WHERE code = %2").arg(def.table).arg(regular));
            QPointer<frmCodeRegister> reg = kind.make();
            SCOPED_TRACE(def.table.toStdString() + (refusal == Refusal::Emptied                ? ": name emptied"
                                                    : refusal == Refusal::DuplicateOnStoredRow ? ": renamed to another row's name"
                                                                                               : ": another row's name on the entry row"));
            kwtest::Clerk clerk({});
            reg->show();
            QApplication::setActiveWindow(reg);
            fpSpread* g = reg->spList;
            const int row = refusal == Refusal::DuplicateOnEntryRow ? 3 : 1;
            const QString shown = refusal == Refusal::DuplicateOnEntryRow ? QString() : QStringLiteral("Regular");
            g->setFocus();
            g->setActiveCell(1, row);
            kwtest::pump();
            ASSERT_TRUE(g->isEditing());
            ASSERT_EQ(g->cellText(1, row), shown);
            if (duplicate)
                kwtest::typeKeys(QStringLiteral("Other"));   // typing replaces the name
            else
                kwtest::pressKey(Qt::Key_Backspace);
            kwtest::pressKey(Qt::Key_Return);
            clerk.waitUntilAnswered();
            const QString refused = duplicate ? QStringLiteral("%1 [Other]는(은) 이미 등록되어있습니다.").arg(kind.word)
                                              : QStringLiteral("%1을 입력하지 않았습니다.").arg(kind.word);
            EXPECT_EQ(clerk.seen, QStringList{refused});
            EXPECT_EQ(g->cellText(1, row), shown);
            const QString where = QStringLiteral("code = %1").arg(regular);
            const auto storedName = [&] {
                return GetSQLValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(def.nameColumn, def.table, where)).toString();
            };
            const auto storedMemo = [&] {
                return GetSQLValue(QStringLiteral("SELECT bigo FROM %1 WHERE %2").arg(def.table, where)).toString();
            };

            // The name cell stays active, open for a new name; the memo is not touched.
            EXPECT_EQ(g->activeCol(), 1);
            EXPECT_EQ(g->activeRow(), row);
            EXPECT_TRUE(g->isEditing());
            kwtest::typeKeys(QStringLiteral("Third"));
            kwtest::pressKey(Qt::Key_Return);
            kwtest::pump();
            EXPECT_EQ(clerk.seen.size(), 1);
            EXPECT_EQ(g->cellText(1, row), QStringLiteral("Third"));
            EXPECT_EQ(GetRecordCount(def.table, QStringLiteral("%1 = 'Third'").arg(def.nameColumn)), 1);
            EXPECT_EQ(storedName(), refusal == Refusal::DuplicateOnEntryRow ? QStringLiteral("Regular") : QStringLiteral("Third"));
            EXPECT_EQ(g->cellText(2, 1), QStringLiteral("early"));
            EXPECT_EQ(storedMemo(), QStringLiteral("early"));
            EXPECT_EQ(GetRecordCount(def.table, QStringLiteral("%1 = 'Other'").arg(def.nameColumn)), 1);
            EXPECT_EQ(GetRecordCount(def.table, QStringLiteral("%1 = ''").arg(def.nameColumn)), 0);
            // The focus is back in the grid.
            QWidget* f = QApplication::focusWidget();
            EXPECT_TRUE(f && (f == g || g->isAncestorOf(f)));
            reg->close();
            kwtest::pump();
            delete reg.data();
        }
}

// In the one company's list, a month's figure typed into its cell (no Enter) is stored before a key
// opens a window over the list: F3 (the employee's editor) and F7 (the list's preview). The figure
// is in the employee's record and in the cell when the window is up, and is still there after it.
TEST_F(StaffListGrid, AKeyThatOpensAWindowStoresTheMonthsFigureBeingTypedFirst)
{
    g_sBizNo = OneCompanyBizNo();
    const long kim = Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 2'000'000});
    cFpPreview svc;
    svc.SetAppName(g_sAppTitle);
    g_oPreview = &svc;
    frmStaff list;
    ASSERT_TRUE(list.companyFeatures());
    list.show();
    QApplication::setActiveWindow(&list);
    kwtest::pump();
    fpSpread* g = list.spList;
    const auto stored = [kim] {
        return GetSQLValue(QStringLiteral("SELECT thismonthtotal FROM staff WHERE code = %1").arg(kim)).toDouble();
    };
    const struct {
        Qt::Key key;
        const char* typed;
        double figure;
    } cases[] = {{Qt::Key_F3, "150000", 150000}, {Qt::Key_F7, "275000", 275000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        g->setFocus();
        g->setActiveCell(frmStaff::ColThisMonth, 1);
        kwtest::pump();
        kwtest::typeKeys(QString::fromLatin1(c.typed));
        ASSERT_TRUE(g->isEditing());
        double seen = -1;
        if (c.key == Qt::Key_F3) {
            kwtest::onNextModal<frmStaff_sub>([&](frmStaff_sub* e) {
                seen = stored();
                e->close();
            });
        } else {
            kwtest::whenShown<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* pv) {
                seen = stored();
                pv->button(FrmSPPrint_Preview::ColClose)->click();
            });
        }
        kwtest::pressKey(c.key);
        EXPECT_EQ(seen, c.figure);
        EXPECT_EQ(stored(), c.figure);
        EXPECT_EQ(kw::text::Val(g->cellText(frmStaff::ColThisMonth, 1)), c.figure);
    }
    g_oPreview = nullptr;
}
