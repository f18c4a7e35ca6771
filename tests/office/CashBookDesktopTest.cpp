// The cash book inside the main window on a desktop with a window manager, typed at with real keys:
// after its pickers and their editors close, the keys land in the cash book's cell again.
#include "DesktopScript.h"
#include "MainWindowWith.h"
#include "OfficeFixtures.h"
#include "builders/CashBookBuilders.h"
#include "controls/HCDate.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/modFrmCtrl.h"
#include "office/ui/Install.h"
#include "office/ui/frmCashFindAcnt.h"
#include "office/ui/frmCashFindSTL.h"
#include "office/ui/frmCashbook.h"
#include "office/ui/frmCashbookList.h"
#include "office/ui/frmCashbookListSum.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypeAhead.h"
#include "shell/frmMain.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using C = frmCashbook::Col;
using kwtest::DesktopScript;

namespace {

struct CashBookOnDesktop : ::testing::Test {
    TestEnv env{true};
    frmMain* main = nullptr;
    frmCashbook* book = nullptr;

    void SetUp() override
    {
        kw::office::CashBookStore::ResetLastCheckedMonth();
        env.setToday(QDate(2027, 2, 10));
        kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    }
    void TearDown() override
    {
        if (main) {
            main->mdiArea()->closeAllSubWindows();
            pump();
            delete main;
            pump();
            kw::ui::setMainWindowFactory({});
        }
    }
    // The program's main window with the cash book opened from its menu.
    void openCashBook()
    {
        book = OpenFromMenu<frmCashbook>(main, kw::office::install, QStringLiteral("mnuCashbook"));
        ASSERT_NE(book, nullptr);
    }
    // 집계현황 opened by its button once the cash book has the keys, and taking them; `sums` is that window.
    DesktopScript& sumsOpened(DesktopScript& clerk, QPointer<frmCashbookListSum>& sums)
    {
        return clerk.waitFor(QStringLiteral("the cash book"), [this] { return DesktopScript::keysReach(book->spList); })
            .then([this] { book->btnSelSum->click(); })
            .waitFor(QStringLiteral("집계현황 with the keyboard"), [&sums] {
                sums = DesktopScript::activeModal<frmCashbookListSum>();
                return sums && DesktopScript::managedOnScreen(sums);
            });
    }
    // The cash book is the active window and its grid has the focus, on this cell.
    bool bookTypesInto(int col, int row) const
    {
        return DesktopScript::keysReach(book->spList) && book->spList->activeCol() == col && book->spList->activeRow() == row;
    }
    QVariant stored(const QString& sql) { return GetSQLValue(sql); }
};

} // namespace

// A title typed into the blank row and not yet registered: Enter → "등록된 계정이 없습니다." 예 → the
// new-title box opens with the caret in the name it was given → F2 saves it, and the box and the
// picker under it close together. The cash book is then the active window with the focus on the
// entry's 내역 cell, and what the clerk types there is stored. Three rounds, one entry each.
TEST_F(CashBookOnDesktop, AfterANewTitleIsRegisteredTheKeysGoToTheCashBook)
{
    openCashBook();
    const QStringList titles{QStringLiteral("office"), QStringLiteral("postage"), QStringLiteral("travel")};
    DesktopScript clerk;
    for (int i = 0; i < titles.size(); ++i) {
        const int row = 2 + i;   // the blank entry row of the round
        const QString title = titles[i], detail = QStringLiteral("paper%1").arg(i);
        clerk.waitFor(QStringLiteral("the cash book with the focus on the account cell of row %1").arg(row),
                      [=, this] { return bookTypesInto(C::colAcnt, row); })
            .type(title)
            .keys({QStringLiteral("Return")})
            .waitFor(QStringLiteral("the question to register %1").arg(title), [] { return DesktopScript::boxSays(QStringLiteral("등록된 계정이 없습니다.")); })
            .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 아니요 is preselected
            .waitFor(QStringLiteral("the new-title box with the focus on the name %1").arg(title), [=] {
                auto* e = DesktopScript::activeModal<frmCashEditAcnt>();
                return e && QApplication::focusWidget() == e->htField && e->htField->text() == title;
            })
            .keys({QStringLiteral("F2")})
            .waitFor(QStringLiteral("the cash book with the focus on the detail cell of row %1").arg(row),
                     [=, this] { return bookTypesInto(C::colDetail, row); })
            .type(detail)
            .keys({QStringLiteral("Down")})   // saves the cell; the cursor goes to the next blank row's account
            .waitFor(QStringLiteral("the detail of %1 stored").arg(title), [=, this] {
                return stored(QStringLiteral("SELECT detail FROM cashbook WHERE AcntName = '%1'").arg(title)).toString() == detail;
            });
    }
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE section = 1")).toLongLong(), 3);
}

// A settlement type not yet registered, typed into a saved entry: Enter → " 등록된 구분상세가 없습니다." →
// the list of all types → F2: the new-type box takes the name typed at once (통장 preset) → F2 saves →
// Enter picks the new row. The cash book is then active with the focus on the entry's next cell, the
// account, and a title typed there is stored.
TEST_F(CashBookOnDesktop, ANewSettlementTypeTakesItsNameTypedAtOnce)
{
    const long code = Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("lunch"), 0, 5000);
    openCashBook();
    const int row = 2;
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the cash book with the focus on the blank row"), [&] { return bookTypesInto(C::colAcnt, row + 1); })
        .keys({QStringLiteral("Up"), QStringLiteral("shift+Tab")})
        .waitFor(QStringLiteral("the type cell of the entry"), [&] { return bookTypesInto(C::colTypeName, row); })
        .type(QStringLiteral("kakao"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the message that no type matches"), [] { return DesktopScript::boxSays(QStringLiteral("등록된 구분상세가 없습니다.")); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the type picker listing every type"), [] {
            auto* p = DesktopScript::activeModal<frmCashFindSTL>();
            return p && p->spList->maxRows() > 0 && p->spList->isAncestorOf(QApplication::focusWidget());
        })
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the new-type box with the focus on the name"), [] {
            auto* e = DesktopScript::activeModal<frmCashEditSTL>();
            return e && QApplication::focusWidget() == e->htField && e->cmbGubun->currentText() == QStringLiteral("통장");
        })
        .type(QStringLiteral("kakaobank"))
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the type picker on the new type"), [] {
            auto* p = DesktopScript::activeModal<frmCashFindSTL>();
            return p && p->spList->isAncestorOf(QApplication::focusWidget()) &&
                   p->spList->cellText(3, p->spList->activeRow()) == QStringLiteral("kakaobank");
        })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the cash book with the focus on the account cell beside the new type"), [&] {
            return bookTypesInto(C::colAcnt, row) && book->spList->cellText(C::colTypeName, row) == QStringLiteral("kakaobank");
        })
        .type(QStringLiteral("taxi"))
        .keys({QStringLiteral("Tab")})
        .waitFor(QStringLiteral("the title stored"), [&] {
            return stored(QStringLiteral("SELECT AcntName FROM cashbook WHERE code = %1").arg(code)).toString() == QStringLiteral("taxi");
        });
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    EXPECT_EQ(stored(QStringLiteral("SELECT s.name FROM cashbook c INNER JOIN stltypes s ON c.ctype = s.code WHERE c.code = %1").arg(code)).toString(),
              QStringLiteral("kakaobank"));
}

// A title no account has, typed into the blank row: Enter → "등록된 계정이 없습니다." → Enter (아니요 is
// preselected): the entry is stored with the typed title and the keys go to its 내역 cell at once, no
// second question. Then a title half typed in the new blank row and Esc: nothing is stored and the
// blank row's account cell is empty again.
TEST_F(CashBookOnDesktop, AnUnknownTitleAsksOnceAndEscInTheBlankRowMakesNoEntry)
{
    openCashBook();
    const auto entries = [this] { return stored(QStringLiteral("SELECT COUNT(*) FROM cashbook")).toLongLong(); };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the cash book on the blank row's account cell"), [this] { return bookTypesInto(C::colAcnt, 2); })
        .type(QStringLiteral("sundry"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the question to register sundry"), [] { return DesktopScript::boxSays(QStringLiteral("등록된 계정이 없습니다.")); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the cash book on the entry's detail cell"), [this] { return bookTypesInto(C::colDetail, 2); })
        .type(QStringLiteral("misc"))
        .keys({QStringLiteral("Down")})
        .waitFor(QStringLiteral("the detail stored, the cursor on the new blank row"), [&, this] {
            return stored(QStringLiteral("SELECT detail FROM cashbook WHERE AcntName = 'sundry'")).toString() == QStringLiteral("misc") &&
                   bookTypesInto(C::colAcnt, 3);
        })
        .type(QStringLiteral("hal"))
        .waitFor(QStringLiteral("the half typed title in the blank row"), [this] { return book->spList->editText() == QStringLiteral("hal"); })
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the blank row empty again"), [this] {
            return bookTypesInto(C::colAcnt, 3) && book->spList->editText().isEmpty() && book->spList->cellText(C::colAcnt, 3).isEmpty();
        });
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    pump();
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(book->spList->maxRows(), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM accounts")).toLongLong(), 0);
}

// The new-title box of an unknown title, its name typed on: 닫기 (Alt+C) and Alt+F4 each ask
// "저장하지 않은 입력 내용은 없어집니다. 창을 닫으시겠습니까?" once, and 아니요 leaves the caret in the name,
// where the next keys go on typing; F2 then stores the name as typed and the keys go to the cash book.
TEST_F(CashBookOnDesktop, ClosingTheNewTitleBoxWithANameTypedAsksOnce)
{
    openCashBook();
    const auto nameHolds = [](const QString& text) {
        return [text] {
            auto* e = DesktopScript::activeModal<frmCashEditAcnt>();
            return e && QApplication::focusWidget() == e->htField && e->htField->text() == text;
        };
    };
    const auto asked = [] { return DesktopScript::boxSays(QStringLiteral("창을 닫으시겠습니까?")); };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the cash book on the blank row's account cell"), [this] { return bookTypesInto(C::colAcnt, 2); })
        .type(QStringLiteral("fuel"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the question to register fuel"), [] { return DesktopScript::boxSays(QStringLiteral("등록된 계정이 없습니다.")); })
        .keys({QStringLiteral("Tab"), QStringLiteral("Return")})   // 예
        .waitFor(QStringLiteral("the new-title box on the name fuel"), nameHolds(QStringLiteral("fuel")))
        .keys({QStringLiteral("End")})
        .type(QStringLiteral("oil"))
        .waitFor(QStringLiteral("the name typed on"), nameHolds(QStringLiteral("fueloil")))
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("the question of Alt+C"), asked)
        .keys({QStringLiteral("Return")})   // 아니요 is preselected
        .waitFor(QStringLiteral("the name kept, the caret in it"), nameHolds(QStringLiteral("fueloil")))
        .type(QStringLiteral("s"))
        .waitFor(QStringLiteral("the name typed on after 아니요"), nameHolds(QStringLiteral("fueloils")))
        .keys({QStringLiteral("alt+F4")})
        .waitFor(QStringLiteral("the question of Alt+F4"), asked)
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the name kept after Alt+F4"), nameHolds(QStringLiteral("fueloils")))
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the cash book on the entry's detail cell"), [this] { return bookTypesInto(C::colDetail, 2); });
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    EXPECT_EQ(stored(QStringLiteral("SELECT name FROM accounts")).toString(), QStringLiteral("fueloils"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM accounts")).toLongLong(), 1);
}

// Keys typed right after the menu key that opens the cash book, on their way while it opens, land in
// its account cell, all of them and in order: the window is drawn before it fills its list without
// handing those keys to the window that had them before.
TEST_F(CashBookOnDesktop, KeysTypedAsTheCashBookOpensLandInItsAccountCell)
{
    main = ShowMainWindowWith(kw::office::install);
    ASSERT_NE(main, nullptr);
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the main window with the keyboard"), [this] { return DesktopScript::hasTheKeyboard(main); });
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    // The keys reach the program's queue while it is busy and nothing handles them yet (the X server
    // has taken them when xdotool ends).
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                                                             QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("y")}),
              0);
    main->runItem(QStringLiteral("mnuCashbook"));
    book = kw::ui::FindForm<frmCashbook>();
    ASSERT_NE(book, nullptr);
    QTest::qWaitFor([] {
        auto* typed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return typed && typed->text().size() >= 3;
    }, DesktopScript::kHangGuardMs);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << qPrintable(DesktopScript::describeFocus());
    EXPECT_EQ(editor->text().toStdString(), "key");
    EXPECT_EQ(book->spList->activeCol(), int(C::colAcnt));
}

// F6 F6 typed at the cash book while the program reads neither: the first opens the account picker,
// the second reaches the picker (where it does nothing) and the F2 typed next opens the picker's
// new-title box, once. Where the cash book, still the active window as the picker opened, took the
// second F6 too and opened a second picker over the first.
TEST_F(CashBookOnDesktop, AnF6ReadInOneGoWithTheF6ThatOpensThePickerDoesNotOpenAnother)
{
    Seed::account(QStringLiteral("office"), 1);
    openCashBook();
    kwtest::ShownCount<frmCashFindAcnt> pickers;
    kwtest::ShownCount<frmCashEditAcnt> editors;
    int pickersShown = 0, editorsShown = 0;
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the cash book on the blank row's account cell"), [this] { return bookTypesInto(C::colAcnt, 2); })
        .keysUnread({QStringLiteral("F6"), QStringLiteral("F6")})
        .waitFor(QStringLiteral("the account picker with the keyboard"), [] { return DesktopScript::activeModal<frmCashFindAcnt>() != nullptr; })
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the new-title box"), [] { return DesktopScript::activeModal<frmCashEditAcnt>() != nullptr; })
        .then([&] {
            pickersShown = pickers.shown;
            editorsShown = editors.shown;
            // Not the clerk's close (no question), innermost first.
            while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->QDialog::done(QDialog::Rejected);
        })
        .waitFor(QStringLiteral("the cash book again"), [this] { return DesktopScript::keysReach(book->spList); });
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    EXPECT_EQ(pickersShown, 1);
    EXPECT_EQ(editorsShown, 1);
}

// 현금출납 집계현황 opened by its button and minimised by the window manager (its title bar's button sends
// the same request): it comes straight back over the cash book, taking the keys (Alt+C closes it).
// Where 집계현황 stayed minimised and left the main window on screen refusing every click and key.
TEST_F(CashBookOnDesktop, TheSumsWindowMinimisedComesBackOnTop)
{
    openCashBook();
    QPointer<frmCashbookListSum> sums;
    std::unique_ptr<kwtest::OffScreenCount> offScreen;
    DesktopScript clerk;
    sumsOpened(clerk, sums)
        .then([&] {
            offScreen = std::make_unique<kwtest::OffScreenCount>(sums);
            EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(sums->winId())}), 0);
        })
        .waitFor(QStringLiteral("the window manager taking 집계현황 off the screen"), [&] { return offScreen->count > 0; })
        .waitFor(QStringLiteral("집계현황 back over the main window, taking the keys"), [&] {
            return sums && !DesktopScript::minimisedOnScreen(sums) && !DesktopScript::minimisedOnScreen(main) &&
                   DesktopScript::activeModal<frmCashbookListSum>() == sums;
        })
        .then([&] { offScreen.reset(); })
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("the cash book again"), [this] { return DesktopScript::keysReach(book->spList); });
    ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
}

// A title not yet registered, typed into the blank row, and Enter: the picker finds no title and asks
// "등록된 계정이 없습니다.". Two boxes close together with the picker under them, and the keys typed at
// once after the closing key (p p l b N Down) land in the entry's 내역 cell, every one in order:
// 아니요 (Enter), the question and the picker closing, the entry keeping the typed title; and 예, then
// F2 in the new-title box, the box and the picker closing as the title is saved. The window manager is
// held from the closing key until the last key is typed (the mouse resting on the main window's title
// bar), as a busy one that has not yet activated the main window; where the keys typed after the
// picker closed went to no window of the program and the entry kept no detail.
TEST_F(CashBookOnDesktop, KeysTypedAsABoxAndThePickerUnderItCloseLandInTheCashBook)
{
    openCashBook();
    struct Case {
        QString title;
        QStringList toTheClosingKey;   // after the question, waiting for the box they open
        QString closingKey;
    };
    const std::vector<Case> cases{{QStringLiteral("sundry"), {}, QStringLiteral("Return")},   // 아니요 is preselected
                                  {QStringLiteral("stamps"), {QStringLiteral("Tab"), QStringLiteral("Return")}, QStringLiteral("F2")}};
    const auto detail = [this](const QString& title) {
        return stored(QStringLiteral("SELECT detail FROM cashbook WHERE AcntName = '%1'").arg(title)).toString();
    };
    DesktopScript clerk;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int row = 2 + int(i);
        clerk.waitFor(QStringLiteral("the cash book on the account cell of row %1").arg(row), [=, this] { return bookTypesInto(C::colAcnt, row); })
            .type(c.title)
            .keys({QStringLiteral("Return")})
            .waitFor(QStringLiteral("the question to register %1").arg(c.title), [] { return DesktopScript::boxSays(QStringLiteral("등록된 계정이 없습니다.")); });
        if (!c.toTheClosingKey.isEmpty())
            clerk.keys(c.toTheClosingKey).waitFor(QStringLiteral("the new-title box"), [] { return DesktopScript::activeModal<frmCashEditAcnt>() != nullptr; });
        clerk.pointAt(QStringLiteral("the main window's title bar"), [this] {
                 return QPoint(main->frameGeometry().center().x(), (main->frameGeometry().top() + main->geometry().top()) / 2);
             })
            .holdTheWindowManager()
            .keys({c.closingKey, QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("l"), QStringLiteral("b"), QStringLiteral("N"), QStringLiteral("Down")})
            .releaseTheWindowManager()
            .waitFor(QStringLiteral("the detail of %1 stored, the cursor on the next blank row").arg(c.title),
                     [=, this] { return detail(c.title) == QStringLiteral("pplbN") && bookTypesInto(C::colAcnt, row + 1); });
    }
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << "; details \"" << qPrintable(detail(cases[0].title)) << "\", \""
                     << qPrintable(detail(cases[1].title)) << '"';
}

// 계정현황 clicked and a date typed at once, without waiting for 현금출납 조회 to open, then F5: the digits
// replace the date of the box that has the focus as the window opens, and F5 lists the period from
// that date (an entry of January, before the month the box opened on). Where the caret stood behind
// the box's date and the digits went nowhere.
TEST_F(CashBookOnDesktop, ADateTypedAsTheInquiryOpensReplacesItsFromDate)
{
    Seed::account(QStringLiteral("office"), 1);
    Seed::cashEntry(QStringLiteral("2027-01-07"), QStringLiteral("office"), 0, 5000);
    openCashBook();
    const auto inquiry = [] { return qobject_cast<frmCashbookList*>(QApplication::activeModalWidget()); };
    const auto listsJanuary = [&] {
        frmCashbookList* w = inquiry();
        if (!w) return false;
        for (int row = 1; row <= w->spList->maxRows(); ++row)
            if (w->spList->cellText(frmCashbookList::colDate, row) == QStringLiteral("2027-01-07")) return true;
        return false;
    };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the cash book"), [this] { return DesktopScript::keysReach(book->spList); })
        .click(QStringLiteral("계정현황"), [this] { return book->btnSel->mapToGlobal(book->btnSel->rect().center()); })
        .type(QStringLiteral("20270105"))
        .keys({QStringLiteral("F5")})
        .waitFor(QStringLiteral("현금출납 조회 listing January"), listsJanuary)
        .then([&] {
            frmCashbookList* w = inquiry();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->DTPicker[0]->Text().toStdString(), "2027-01-05");
            EXPECT_EQ(w->DTPicker[1]->Text().toStdString(), "2027-02-10");
            w->QDialog::done(QDialog::Rejected);
        });
    QString from;   // what the box held when the script ended
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (frmCashbookList* w = inquiry()) from = w->DTPicker[0]->meDate->displayText();
    });
    watch.start(20);
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << " from \"" << qPrintable(from) << '"';
}

// The program minimised (its main window's button) with 현금출납 집계현황 or 현금출납 조회 open over the
// cash book, and brought back as a taskbar does: the keys typed at once act in the window on top,
// once. Alt+C closes 집계현황 and the cash book stays open, taking the next key in its cell; digits land
// in 조회's 내역 box and Alt+C closes it. Where the keys were held for the main window, which the
// modal window keeps the keyboard from, until the hold ran out (about 3 s), and a second Alt+C typed
// meanwhile closed the cash book too. The hold's wait is made longer than the test's own waits here,
// so a key held at all never acts.
TEST_F(CashBookOnDesktop, KeysTypedAtOnceAfterTheProgramIsBroughtBackActInTheWindowOnTop)
{
    struct LongHold {
        LongHold() { kw::ui::setTypeAheadFocusWaitMs(10 * DesktopScript::kHangGuardMs); }
        ~LongHold() { kw::ui::setTypeAheadFocusWaitMs(0); }
    } longHold;
    openCashBook();
    QPointer<frmCashbook> cashBook = book;
    const auto askWindowManager = [this](const char* action) {
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QString::fromLatin1(action), QString::number(main->winId())}), 0) << action;
    };
    // The main window minimised, then the taskbar's button asks the window manager to activate it.
    const auto minimisedAndBroughtBack = [&](DesktopScript& clerk) -> DesktopScript& {
        return clerk.then([&] { askWindowManager("windowminimize"); })
            .waitFor(QStringLiteral("the main window minimised"), [this] { return DesktopScript::minimisedOnScreen(main); })
            .then([&] { askWindowManager("windowactivate"); })
            .waitFor(QStringLiteral("the main window back on the screen"), [this] { return DesktopScript::managedOnScreen(main); });
    };
    QPointer<frmCashbookListSum> sums;
    QPointer<frmCashbookList> list;
    DesktopScript clerk;
    sumsOpened(clerk, sums);
    minimisedAndBroughtBack(clerk)
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("집계현황 closed, the cash book with the keyboard"), [&] { return !sums && DesktopScript::keysReach(book->spList); })
        .type(QStringLiteral("k"))
        .waitFor(QStringLiteral("the key after Alt+C in the cash book's cell"), [this] { return book->spList->editText() == QStringLiteral("k"); })
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the cash book's cell empty again"), [this] { return DesktopScript::keysReach(book->spList) && book->spList->editText().isEmpty(); })
        .then([this] { book->btnSel->click(); })
        .waitFor(QStringLiteral("조회 with the keyboard"), [&] {
            list = DesktopScript::activeModal<frmCashbookList>();
            return list && DesktopScript::managedOnScreen(list);
        })
        .then([&] { list->htfield->setFocus(); })
        .waitFor(QStringLiteral("the focus in 조회's 내역 box"), [&] { return list && QApplication::focusWidget() == list->htfield; });
    minimisedAndBroughtBack(clerk)
        .type(QStringLiteral("2024"))
        .waitFor(QStringLiteral("the digits in 조회's 내역 box"), [&] { return list && list->htfield->text() == QStringLiteral("2024"); })
        .keys({QStringLiteral("alt+c")})
        .waitFor(QStringLiteral("조회 closed, the cash book with the keyboard"), [&] { return !list && DesktopScript::keysReach(book->spList); });
    EXPECT_TRUE(clerk.run()) << qPrintable(clerk.failure());
    EXPECT_TRUE(cashBook) << "the cash book was closed";
}
