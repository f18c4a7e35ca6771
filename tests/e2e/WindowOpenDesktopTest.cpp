// Windows opening over the main window on a desktop with a window manager, at 1,024 x 768 and at
// 1,600 x 1,000 (the same tests, KW_DESKTOP_SCREEN): a list comes back at the size its layout file
// holds, also the staff list the start opens while the window manager is still maximising the main
// window; a list that shows more columns than it did widens to them; the pay window shows every
// column and figure of its line grids; and the keys a clerk types right after the key that opens a
// window all land in that window's first field, in order.
// KW_SHOT_DIR names a folder that gets a picture of the screen for each list.
#include "DesktopScript.h"
#include "FakeSecretStore.h"
#include "GridFigures.h"
#include "MenuWindows.h"
#include "builders/PayListBuilders.h"
#include "builders/StatementBuilders.h"
#include "controls/HCText.h"
#include "core/ui/modFrmCtrl.h"
#include "office/ui/FrmTool_SCED.h"
#include "office/ui/FrmTool_SCED_sub.h"
#include "office/ui/frmCashbook.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmGejung_sub.h"
#include "pay/ui/frmPay.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/MainWindowPlacement.h"
#include "shell/frmOption.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QWindow>

using kwtest::DesktopScript;

namespace {

class WindowOpen : public kwe2e::WindowFitBase {
protected:
    void TearDown() override
    {
        closeMain();
        kwe2e::WindowFitBase::TearDown();
    }
    // Nine employees in three departments with their March pay.
    void seed()
    {
        env->setToday(QDate(2024, 3, 5));
        const long departments[] = {PaySeed::department(QStringLiteral("총무부")), PaySeed::department(QStringLiteral("영업부")),
                                    PaySeed::department(QStringLiteral("생산부"))};
        const char* names[] = {"김철수", "이영희", "박민수", "최지훈", "정수빈", "강동원", "윤서연", "장민호", "한지민"};
        for (int i = 0; i < 9; ++i)
            PaySeed::simplePay(PaySeed::staff(QString::fromUtf8(names[i]), departments[i % 3]), QStringLiteral("2024-03"),
                               2500000 + 100000 * i, 150000, 0, 260000);
    }
    // The main window as the start opens it, its normal size smaller than the staff list's: the window
    // manager maximises it only after the list has opened in it.
    void startSmall(const QString& bizNo = QStringLiteral("123-45-67890"))
    {
        RememberMainGeometry(QRect(60, 60, 800, 560));
        start(bizNo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void closeMain()
    {
        if (!main) return;
        main->mdiArea()->closeAllSubWindows();
        kwtest::pump();
        delete main.data();
        kwtest::pump();
    }
    // The child window of that class once the main window is maximised and the window's place has
    // stood still for a moment; null when none opened.
    QMdiSubWindow* settled(const char* window)
    {
        QWidget* w = kwe2e::openedWindow(window);
        QMdiSubWindow* sub = w ? kw::ui::MdiFrame(w) : nullptr;
        if (!sub) return nullptr;
        const QRect screen = main->screen()->availableGeometry();
        QElapsedTimer clock;
        clock.start();
        QRect last;
        while (clock.elapsed() < 8000) {
            const QRect now = sub->geometry();
            const bool maximised = main->isMaximized() && main->frameGeometry().width() >= screen.width() - 8;
            if (maximised && now == last) break;
            last = now;
            QTest::qWait(400);
        }
        return sub;
    }
    static void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QLatin1Char('_') +
                                                             qEnvironmentVariable("KW_DESKTOP_SCREEN") + QStringLiteral(".png"));
    }
};

// The controls that lie over one another: two shown controls side by side in one layout whose places
// meet.
QStringList overlaps(QWidget* window)
{
    QStringList out;
    QList<QWidget*> holders = window->findChildren<QWidget*>();
    holders << window;
    for (QWidget* holder : holders) {
        QLayout* layout = holder->layout();
        if (!layout || !holder->isVisible()) continue;
        QList<QWidget*> shown;
        for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && layout->indexOf(w) >= 0 && !w->geometry().isEmpty()) shown << w;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    out << kwtest::controlName(shown[i]) + QStringLiteral(" over ") + kwtest::controlName(shown[j]);
    }
    return out;
}

// Each shown table shows its last column whole, unless the window fills the client area's width; no
// control lies over another and no caption is cut.
void expectWhole(QMdiSubWindow* sub)
{
    QWidget* w = sub->widget();
    const int room = sub->mdiArea()->viewport()->width();
    SCOPED_TRACE(QStringLiteral("window at %1,%2 %3x%4 in a client area %5 wide")
                     .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height()).arg(room).toStdString());
    for (QTableView* v : w->findChildren<QTableView*>()) {
        if (!v->isVisible()) continue;
        const QAbstractItemModel* m = v->model();
        int lastCol = -1;
        for (int col = 0; col < m->columnCount(); ++col)
            if (!v->isColumnHidden(col)) lastCol = col;
        if (lastCol < 0 || m->rowCount() == 0 || sub->width() >= room) continue;
        const QRect cell = v->visualRect(m->index(0, lastCol));
        EXPECT_LE(cell.right(), v->viewport()->rect().right())
            << "last column " << m->headerData(lastCol, Qt::Horizontal).toString().toStdString() << " out of view";
    }
    const QStringList over = overlaps(w);
    EXPECT_TRUE(over.isEmpty()) << over.join('\n').toStdString();
    const QStringList faults = kwtest::windowFitFaults(w);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The first start grows the staff list to its columns and the exit saves that size; every later start
// opens it at that size again, fitted to the maximised main window, however late the window manager
// maximises the main window, with its controls side by side and its columns in view.
TEST_F(WindowOpen, TheStaffListTheStartOpensComesBackAtTheSizeTheExitSaved)
{
    seed();
    startSmall();
    QMdiSubWindow* first = settled("frmStaff");
    ASSERT_NE(first, nullptr);
    const QRect grown = first->geometry();
    ASSERT_TRUE(kw::ui::UnloadForm(first->widget()));   // the exit closes the list, which saves its layout
    kwtest::pump();
    const QString ini = kw::os::programDataFolder() + QStringLiteral("/FormIni/frmStaff.ini");
    ASSERT_EQ(kw::settings::IniRead(ini, QStringLiteral("FormPosition"), QStringLiteral("Width"), QString()).toInt(),
              grown.width() * 15);
    closeMain();

    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        startSmall();
        QMdiSubWindow* again = settled("frmStaff");
        ASSERT_NE(again, nullptr);
        shot(QStringLiteral("start%1_frmStaff").arg(start));
        EXPECT_EQ(again->geometry(), grown);
        expectWhole(again);
        closeMain();
    }
}

// A list that shows more columns than when it opened, or than when its size was saved, widens to
// them as far as the client area has room: 급여집계현황 broken down by employee (its department and
// position columns), and the staff list saved before the business number was the one company's.
TEST_F(WindowOpen, AListWidensToColumnsItGains)
{
    seed();
    startSmall();
    settled("frmStaff");
    main->runItem(QStringLiteral("mnuPays_Total"));
    QMdiSubWindow* totals = settled("frmTotalList");
    ASSERT_NE(totals, nullptr);
    expectWhole(totals);
    const int before = totals->width();
    auto* byEmployee = totals->widget()->findChild<QRadioButton*>(QStringLiteral("optSelect_3"));
    ASSERT_NE(byEmployee, nullptr);
    byEmployee->click();
    QTest::qWait(600);
    shot(QStringLiteral("frmTotalList_by_employee"));
    EXPECT_GE(totals->width(), before);
    expectWhole(totals);

    QMdiSubWindow* staff = settled("frmStaff");
    ASSERT_NE(staff, nullptr);
    ASSERT_TRUE(kw::ui::UnloadForm(staff->widget()));
    closeMain();
    startSmall(QStringLiteral("000-00-00000"));
    staff = settled("frmStaff");
    ASSERT_NE(staff, nullptr);
    shot(QStringLiteral("frmStaff_one_company"));
    expectWhole(staff);
}

// 급여계산 on a month of the largest amounts at 금액소수점수 2 with more deduction lines than the grid
// shows at once: the allowance and deduction grids show every column beside their scroll bars (the
// rate too) and every figure whole.
TEST_F(WindowOpen, ThePayWindowShowsEveryColumnAndFigureOfItsLines)
{
    env->setToday(QDate(2024, 3, 5));
    // The stored amounts as they are: nothing computed again.
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = false;
    PaySeed::Pay p;
    p.staffCode = PaySeed::staff(QStringLiteral("김철수"));
    p.sdate = QStringLiteral("2024-03");
    p.basicost = 100'000'000'000.0;
    p.lines << PaySeed::Line{PaySeed::account(QStringLiteral("직책수당"), 0), 99'999'999'999.99, 0}
            << PaySeed::Line{PaySeed::account(QStringLiteral("가족수당"), 0), 1'234'567'890.45, 0};
    const std::pair<long, double> statutory[] = {{2, 4.5}, {3, 3.595}, {7, 13.14}, {4, 0.9}, {5, 0}, {6, 0}};
    for (const auto& [code, rate] : statutory) p.lines << PaySeed::Line{code, 55'555'555'555.55, 1, 0, rate};
    for (int i = 1; i <= 12; ++i)
        p.lines << PaySeed::Line{PaySeed::account(QStringLiteral("공제%1").arg(i), 1), -100'000'000'000.0 + i, 1};
    PaySeed::pay(p);
    startSmall();
    settled("frmStaff");
    g_lAmountDecimals = 2;
    main->runItem(QStringLiteral("mnuPays_Count"));
    QPointer<frmPay> pay;
    ASSERT_TRUE(QTest::qWaitFor([&pay] {
        pay = kw::ui::FindForm<frmPay>();
        return pay && pay->isVisible() && pay->spList[1]->maxRows() >= 18;
    }, DesktopScript::kHangGuardMs));
    QTest::qWait(300);
    shot(QStringLiteral("frmPay_large"));
    EXPECT_TRUE(pay->spList[1]->view()->verticalScrollBar()->isVisible());
    ASSERT_EQ(pay->spList[1]->displayText(2, 1).toStdString(), "55,555,555,555.55");
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        const QStringList faults = kwtest::gridFigureFaults(pay->spList[g], g == 0 ? QVector<int>{2} : QVector<int>{2, 6});
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    delete pay.data();   // not the clerk's close: no question
    kwtest::pump();
    g_lAmountDecimals = 0;
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = true;
}

// Keys typed at 40 ms a key right after the keys that open a window land in its first field, all of
// them and in order, while the program reads none of them until the last is typed (a busy program
// reads them in one go, those after the opening key still addressed to the window they opened it
// from, which took them): the pay window opened by 급여계산's keys over 사원관리 and over the bare
// main window, the cash book (a child window inside the main window) by its keys, and the
// schedule's day editor (Enter on a day, its note).
TEST_F(WindowOpen, KeysTypedAsAWindowOpensReachItsFirstField)
{
    kw::ui::setMsgBoxHandler({});   // real boxes: none is expected
    seed();
    startSmall();
    QMdiSubWindow* staff = settled("frmStaff");
    ASSERT_NE(staff, nullptr);
    for (const bool overTheStaffList : {true, false}) {
        if (!overTheStaffList) {
            ASSERT_TRUE(kw::ui::UnloadForm(staff->widget()));
            kwtest::pump();
        }
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(QStringLiteral("%1, round %2").arg(overTheStaffList ? "over 사원관리" : "over the main window").arg(round).toStdString());
            QPointer<frmPay> pay;
            DesktopScript clerk;
            clerk.waitFor(QStringLiteral("the main window active"), [this] { return DesktopScript::hasTheKeyboard(main); })
                .keysUnread({QStringLiteral("alt+p"), QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("N"), QStringLiteral("N"),
                             QStringLiteral("y")})
                .waitFor(QStringLiteral("the pay window active"), [&pay] {
                    pay = kw::ui::FindForm<frmPay>();
                    return pay && pay->isActiveWindow();
                });
            ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
            // The keys held for the window come in one after another: waited for, not for a time.
            QTest::qWaitFor([&pay] { return !pay || pay->htField[0]->Text().size() >= 4; }, DesktopScript::kHangGuardMs);
            ASSERT_TRUE(pay);
            ASSERT_EQ(pay->htField[0]->Text().toStdString(), "pNNy") << qPrintable(DesktopScript::describeFocus());
            delete pay.data();   // not the clerk's close: no question
            kwtest::pump();
        }
    }

    {
        SCOPED_TRACE("the cash book");
        DesktopScript clerk;
        clerk.waitFor(QStringLiteral("the main window active"), [this] { return DesktopScript::hasTheKeyboard(main); })
            .keysUnread({QStringLiteral("alt+t"), QStringLiteral("m"), QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("y")})
            .waitFor(QStringLiteral("the cash book with the keys"), [] {
                auto* book = kw::ui::FindForm<frmCashbook>();
                return book && DesktopScript::keysReach(book->spList);
            });
        ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
        QTest::qWaitFor([] {
            auto* typed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return typed && typed->text().size() >= 3;
        }, DesktopScript::kHangGuardMs);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << qPrintable(DesktopScript::describeFocus());
        EXPECT_EQ(editor->text().toStdString(), "key");
        EXPECT_EQ(kw::ui::FindForm<frmCashbook>()->spList->activeCol(), int(frmCashbook::Col::colAcnt));
        editor->clear();
        ASSERT_TRUE(kw::ui::UnloadForm(kw::ui::FindForm<frmCashbook>()));
        kwtest::pump();
    }

    // A day with many entries: its editor takes a moment to fill its list before it shows.
    ExecuteSQL(QStringLiteral("INSERT INTO schedules (ocode, sdate, stime, note) VALUES (%1, '2024-03-05', '09:00', 'visit')")
                   .arg(g_lOwnerCode));
    for (int i = 0; i < 9; ++i)
        ExecuteSQL(QStringLiteral("INSERT INTO schedules (ocode, sdate, stime, note) SELECT ocode, sdate, stime, note FROM schedules"));
    main->runItem(QStringLiteral("mnuSchedule"));
    auto* cal = kw::ui::FindForm<FrmTool_SCED>();
    ASSERT_NE(cal, nullptr);
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        QString typed;
        DesktopScript clerk;
        clerk.waitFor(QStringLiteral("the calendar with the keys in it"), [cal] { return DesktopScript::keysReach(cal->spList); })
            .keysUnread({QStringLiteral("Return"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")})
            .waitFor(QStringLiteral("the day editor active"), [] { return DesktopScript::activeModal<FrmTool_SCED_sub>(); })
            .then([&typed] {
                QTest::qWaitFor([] {
                    auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>();
                    return !d || d->txtMemo->toPlainText().size() >= 4;
                }, DesktopScript::kHangGuardMs);
                if (auto* d = DesktopScript::activeModal<FrmTool_SCED_sub>()) {
                    typed = d->txtMemo->toPlainText();
                    d->QDialog::done(QDialog::Rejected);   // not the clerk's close: no question
                }
            })
            .waitFor(QStringLiteral("the calendar again"), [cal] { return DesktopScript::keysReach(cal->spList); });
        ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
        EXPECT_EQ(typed.toStdString(), "5678");
    }
}

// Keys typed at 40 ms a key right after the keys that open a modal window land in its first field,
// all of them, in order and once, while the program reads none of them until the last is typed:
// 환경설정 over 사원관리 (the company name, its text chosen as the box takes the keyboard; the window
// asks the desktop's secret store as it opens, which answers a moment later), the department and
// account registers (their list's entry row, the search box), and the account editor F2 opens
// over the account register.
TEST_F(WindowOpen, KeysTypedAsAModalWindowOpensReachItsFirstField)
{
    kw::ui::setMsgBoxHandler({});   // real boxes: none is expected
    seed();
    StatementSeed::company();
    auto store = std::make_shared<FakeSecretStore>(false);
    store->answersLater = true;
    kw::secret::setSecretStore(store);
    startSmall();
    ASSERT_NE(settled("frmStaff"), nullptr);
    struct Opening {
        QStringList over;    // the keys that open the window it opens over, typed before (none: the main window)
        const char* overWindow;
        QStringList keys;    // the keys that open it
        const char* window;  // its name
        std::function<QWidget*(QWidget*)> firstField;
    };
    const Opening openings[] = {
        {{}, nullptr, {QStringLiteral("alt+i"), QStringLiteral("o")}, "frmOption",
         [](QWidget* w) -> QWidget* { return static_cast<frmOption*>(w)->htUser[0]->hwnd(); }},
        {{}, nullptr, {QStringLiteral("alt+i"), QStringLiteral("s")}, "frmStation",
         [](QWidget* w) -> QWidget* { return static_cast<kw::staff::frmStation*>(w)->spList; }},
        {{}, nullptr, {QStringLiteral("alt+i"), QStringLiteral("j")}, "frmGejung",
         [](QWidget* w) -> QWidget* { return static_cast<frmGejung*>(w)->htField->hwnd(); }},
        {{QStringLiteral("alt+i"), QStringLiteral("j")}, "frmGejung", {QStringLiteral("F2")}, "frmGejung_sub",
         [](QWidget* w) -> QWidget* { return static_cast<frmGejung_sub*>(w)->htField[0]->hwnd(); }},
    };
    const auto active = [](const char* name) {
        return [name] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == QLatin1String(name) && DesktopScript::hasTheKeyboard(modal);
        };
    };
    for (const Opening& opening : openings) {
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(QStringLiteral("%1, round %2").arg(QString::fromLatin1(opening.window)).arg(round).toStdString());
            QString typed, where;
            DesktopScript clerk;
            clerk.waitFor(QStringLiteral("the main window active"), [this] { return DesktopScript::hasTheKeyboard(main); });
            if (opening.overWindow) clerk.keys(opening.over).waitFor(QStringLiteral("the window under it active"), active(opening.overWindow));
            clerk.keysUnread(opening.keys + QStringList{QStringLiteral("k"), QStringLiteral("w"), QStringLiteral("s")})
                .waitFor(QStringLiteral("the window active"), active(opening.window))
                // A key typed once the window has the keyboard comes after the held ones: when it is
                // in, every key held has had its turn.
                .keys({QStringLiteral("x")})
                .waitFor(QStringLiteral("a box with the keys"), [] {
                    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    return box && box->text().endsWith(QLatin1Char('x'));
                })
                .then([&opening, &typed, &where] {
                    QWidget* modal = QApplication::activeModalWidget();
                    QWidget* focus = QApplication::focusWidget();
                    where = DesktopScript::describeFocus();
                    if (!modal) return;
                    QWidget* first = opening.firstField(modal);
                    if (focus == first || first->isAncestorOf(focus)) typed = static_cast<QLineEdit*>(focus)->text();
                    // Not the clerk's close (no question), innermost first.
                    while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->QDialog::done(QDialog::Rejected);
                })
                .waitFor(QStringLiteral("the window closed"), [] { return !QApplication::activeModalWidget(); });
            ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
            EXPECT_EQ(typed.toStdString(), "kwsx") << qPrintable(where);
        }
    }
}

// Keys typed at 40 ms a key right after the key that closes a window, read by the program in one go
// with it, land in the window under it, all of them, in order and once: the search box of 사원관리,
// which had them before the window opened. The pay window closes by Esc and by 닫기's access key
// (which clicks a moment later, once shown held down), the cash book (a child window inside the
// main window, beside 사원관리) by its 닫기's access key, which 사원관리's 닫기 shares.
TEST_F(WindowOpen, KeysTypedAsAWindowClosesReachTheWindowUnderIt)
{
    kw::ui::setMsgBoxHandler({});   // real boxes: none is expected
    seed();
    startSmall();
    QMdiSubWindow* sub = settled("frmStaff");
    ASSERT_NE(sub, nullptr);
    auto* staff = qobject_cast<frmStaff*>(sub->widget());
    ASSERT_NE(staff, nullptr);
    struct Closing {
        const char* item;                     // the menu item that opens the window
        std::function<QWidget*()> firstStop;  // where the window takes the keys once open
        QStringList keys;                     // the key that closes it
    };
    const auto payWindow = []() -> QWidget* {
        auto* pay = kw::ui::FindForm<frmPay>();
        return pay ? pay->htField[0]->hwnd() : nullptr;
    };
    const auto cashBook = []() -> QWidget* {
        auto* book = kw::ui::FindForm<frmCashbook>();
        return book ? book->spList : nullptr;
    };
    const Closing closings[] = {
        {"mnuPays_Count", payWindow, {QStringLiteral("Escape")}},
        {"mnuPays_Count", payWindow, {QStringLiteral("alt+c")}},
        {"mnuCashbook", cashBook, {QStringLiteral("alt+c")}},
    };
    for (const Closing& closing : closings) {
        SCOPED_TRACE(QStringLiteral("%1 closed by %2").arg(QString::fromLatin1(closing.item), closing.keys.join(u' ')).toStdString());
        staff->htData->setText(QString());
        DesktopScript clerk;
        clerk.then([staff] {
                 FormFocus(staff);
                 staff->htData->hwnd()->setFocus();
             })
            .waitFor(QStringLiteral("the staff search box with the keys"), [staff] { return DesktopScript::keysReach(staff->htData->hwnd()); })
            .then([this, &closing] { main->runItem(QString::fromLatin1(closing.item)); })
            .waitFor(QStringLiteral("the window open with the keys"), [&closing] { return DesktopScript::keysReach(closing.firstStop()); })
            .keysUnread(closing.keys + QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")})
            .waitFor(QStringLiteral("the window closed"), [&closing] { return !closing.firstStop(); });
        ASSERT_TRUE(clerk.run()) << qPrintable(clerk.failure());
        QTest::qWaitFor([staff] { return staff->htData->Text().size() >= 3; }, DesktopScript::kHangGuardMs);
        ASSERT_EQ(staff->htData->Text().toStdString(), "567") << qPrintable(DesktopScript::describeFocus());
    }
}

} // namespace
