// The staff register inside the main window on a desktop with a window manager, typed at with real
// keys: when the editor closes together with its question, the keys land in the register again; a
// name the class register refuses comes back as stored.
#include "DesktopScript.h"
#include "MainWindowWith.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMain.h"
#include "staff/ui/Install.h"
#include "platform/spread/fpSpread.h"
#include "staff/ui/frmCodeRegister.h"
#include "staff/ui/frmStaff.h"
#include "staff/ui/frmStaff_sub.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using kwtest::DesktopScript;

namespace {

// The staff register opened from the menu over a new main window, with real message boxes, answered
// by the clerk's keys.
frmStaff* openTheRegister(frmMain*& main)
{
    kw::ui::setMsgBoxHandler({});
    return OpenFromMenu<frmStaff>(main, kw::staff::install, QStringLiteral("mnuBasic_Staff"));
}

} // namespace

// F2 opens a new record, a name typed, Esc asks "저장하지 않은 입력 내용은 없어집니다. 창을 닫으시겠습니까?",
// 예 closes the box and the editor at once: the register is the active window again, and its F2 opens
// the next record. Two rounds.
TEST(StaffOnDesktop, AfterTheEditorClosesWithItsQuestionTheKeysGoToTheRegister)
{
    TestEnv env{true};
    Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000);
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);

    const auto registerActive = [list] { return DesktopScript::keysReach(list); };
    DesktopScript clerk;
    for (int round = 1; round <= 2; ++round) {
        clerk.waitFor(QStringLiteral("the register active (round %1)").arg(round), registerActive)
            .keys({QStringLiteral("F2")})
            .waitFor(QStringLiteral("the editor of a new record"), [] { return DesktopScript::activeModal<frmStaff_sub>() != nullptr; })
            .type(QStringLiteral("Lee"))
            .keys({QStringLiteral("Escape")})
            .waitFor(QStringLiteral("the question before the typed name is dropped"),
                     [] { return DesktopScript::boxSays(QStringLiteral("창을 닫으시겠습니까?")); })
            .keys({QStringLiteral("Tab"), QStringLiteral("Return")});   // 아니요 is preselected
    }
    clerk.waitFor(QStringLiteral("the register active at the end"), registerActive);
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    main->mdiArea()->closeAllSubWindows();
    kwtest::pump();
    delete main;
    kwtest::pump();
    kw::ui::setMainWindowFactory({});
}

namespace {

// Types real keys at the moment a window of type W shows, before the program has gone on: the keys
// reach the X server while the window is not yet on the screen, as a clerk's keys typed right after
// the key that opened it (the program does nothing until xdotool has ended).
template <class W>
class TypesAsItShows : public QObject {
public:
    explicit TypesAsItShows(QStringList keys) : m_keys(std::move(keys)) { qApp->installEventFilter(this); }
    ~TypesAsItShows() override { qApp->removeEventFilter(this); }
    void arm() { m_armed = true; }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (m_armed && e->type() == QEvent::Show && qobject_cast<W*>(watched)) {
            m_armed = false;
            EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + m_keys), 0);
        }
        return false;
    }

private:
    QStringList m_keys;
    bool m_armed = false;
};

// The staff editor when it is the modal window on top again (the box over it closed). Whether the
// window manager has already made it the active window is no matter of where the keys went.
frmStaff_sub* editorOnTop()
{
    auto* editor = qobject_cast<frmStaff_sub*>(QApplication::activeModalWidget());
    return editor && editor->isVisible() ? editor : nullptr;
}

// The clerk's script begins with F2 typed at the staff register once it has the keys.
DesktopScript& pressF2OnTheRegister(DesktopScript& clerk, frmStaff* list)
{
    return clerk.waitFor(QStringLiteral("the register active"), [list] { return DesktopScript::keysReach(list); })
        .keys({QStringLiteral("F2")});
}

// Ends a script by closing the staff editor on top without saving.
void closeTheEditorOnTop()
{
    if (auto* editor = editorOnTop()) editor->QDialog::done(QDialog::Rejected);
}

// Runs the clerk's script over the staff editor, tells the name the editor holds when it fails, then
// closes whatever box and editor it left open and the main window.
void runAndCloseTheEditor(DesktopScript& clerk, frmMain* main)
{
    const bool ran = clerk.run();
    auto* left = qobject_cast<frmStaff_sub*>(QApplication::activeModalWidget());
    EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << " name: " << qPrintable(left ? left->htField[2]->Text() : QString());
    if (QWidget* box = QApplication::activeModalWidget(); box && !qobject_cast<frmStaff_sub*>(box)) box->close();
    if (auto* editor = qobject_cast<frmStaff_sub*>(QApplication::activeModalWidget())) editor->QDialog::done(QDialog::Rejected);
    kwtest::pump();
    main->mdiArea()->closeAllSubWindows();
    kwtest::pump();
    delete main;
    kwtest::pump();
    kw::ui::setMainWindowFactory({});
}

} // namespace

// Keys typed at once after F2 opens the editor, one of which opens a box: F2 Enter z z at 40 ms a
// key as the editor shows. The F2 saves a record without a name, "[이름]은(는) 필수 입력 사항입니다."
// comes, Enter closes it and z z land in the name, where the keys held for the editor and given to
// it went on to the editor under the box, which takes none, and the box stayed with the keys lost.
// Three rounds.
TEST(StaffOnDesktop, KeysTypedAsTheEditorOpensFollowTheBoxOneOfThemOpens)
{
    TestEnv env{true};
    Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000);
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);

    TypesAsItShows<frmStaff_sub> typing({QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("z"), QStringLiteral("z")});
    DesktopScript clerk;
    for (int round = 1; round <= 3; ++round) {
        clerk.waitFor(QStringLiteral("the register active (round %1)").arg(round), [list] { return DesktopScript::keysReach(list); })
            .then([&typing] { typing.arm(); })
            // Typed while the program reads nothing, so that the F2 is up again when the editor
            // shows: an F2 typed while it is still held down makes no key press.
            .keysUnread({QStringLiteral("F2")})
            .waitFor(QStringLiteral("the box closed and zz in the name"), [] {
                auto* editor = editorOnTop();
                return editor && editor->htField[2]->Text() == QStringLiteral("zz");
            })
            .then([] {
                if (auto* editor = editorOnTop()) editor->QDialog::done(QDialog::Rejected);
            });
    }
    runAndCloseTheEditor(clerk, main);
}

// A key typed as a box closes, before the window system has handed the keyboard back to the editor
// under it, goes to the editor: F2 on an empty editor brings "[이름]은(는) 필수 입력 사항입니다.", and
// a z typed while the box still has the keyboard but read by the program only once the box has
// closed (as on a busy machine) lands in the name, where it went to the closed box and was lost.
TEST(StaffOnDesktop, AKeyTypedAsABoxClosesGoesToTheEditorUnderIt)
{
    TestEnv env{true};
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);

    DesktopScript clerk;
    pressF2OnTheRegister(clerk, list)
        .waitFor(QStringLiteral("the editor of a new record"), [] { return DesktopScript::activeModal<frmStaff_sub>() != nullptr; })
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the box on the empty name"), [] { return DesktopScript::boxSays(QStringLiteral("[이름]은(는) 필수 입력 사항입니다.")); })
        .then([] {
            // The X server has queued the key for the box when xdotool ends; the box closes before
            // the program reads it.
            auto* box = DesktopScript::activeModal<QMessageBox>();
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("z")}), 0);
            box->accept();
        })
        .waitFor(QStringLiteral("z in the name of the editor"), [] {
            auto* editor = editorOnTop();
            return editor && editor->htField[2]->Text() == QStringLiteral("z");
        })
        .then(closeTheEditorOnTop);
    runAndCloseTheEditor(clerk, main);
}

namespace {

using BoxCount = kwtest::ShownCount<QMessageBox>;

} // namespace

// A burst typed at the staff editor of a new record, one key of which opens a box and the next
// closes it: the keys after them reach the editor under the box, in order and once, and the box
// comes once. The program reads the burst in one go either from the key that opens the box (the
// keys read with it go to the box first) or from the key that closes it (the keys read with it
// went to the closed box and were lost: the box closed, the editor on top, its name without them).
TEST(StaffOnDesktop, KeysReadInOneGoWithTheKeysOfABoxGoToTheBoxThenToTheEditorUnderIt)
{
    TestEnv env{true};
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);

    struct Burst {
        QString typedFirst;   // the name typed before the burst
        QStringList opening;  // the keys that open the box
        QString box;          // what it says
        QStringList closing;  // the key that closes it and those after
        QString name;         // the name then
    };
    const QString noName = QStringLiteral("[이름]은(는) 필수 입력 사항입니다.");
    const QList<Burst> bursts = {
        {{}, {QStringLiteral("F2")}, noName, {QStringLiteral("Return"), QStringLiteral("z"), QStringLiteral("z")}, QStringLiteral("zz")},
        {{}, {QStringLiteral("F2")}, noName, {QStringLiteral("Escape"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("abc")},
        // The close question answered 아니요 (the button Enter presses there).
        {QStringLiteral("Lee"), {QStringLiteral("Escape")}, QStringLiteral("창을 닫으시겠습니까?"),
         {QStringLiteral("Return"), QStringLiteral("q"), QStringLiteral("7")}, QStringLiteral("Leeq7")},
    };
    BoxCount boxes;
    DesktopScript clerk;
    int rounds = 0;
    for (const Burst& burst : bursts)
        for (const bool fromTheClosingKey : {false, true}) {
            ++rounds;
            const QString round = QStringLiteral("%1, read from %2").arg(burst.opening.join(QLatin1Char(' ')) + QLatin1Char(' ') + burst.closing.join(QLatin1Char(' ')),
                                                                         fromTheClosingKey ? QStringLiteral("the closing key") : QStringLiteral("the opening key"));
            pressF2OnTheRegister(clerk, list)
                .waitFor(QStringLiteral("the editor of a new record with the keyboard (%1)").arg(round), [] {
                    auto* editor = editorOnTop();
                    return editor && DesktopScript::hasTheKeyboard(editor) && editor->isAncestorOf(QApplication::focusWidget());
                });
            if (!burst.typedFirst.isEmpty())
                clerk.type(burst.typedFirst).waitFor(QStringLiteral("the name typed (%1)").arg(round), [name = burst.typedFirst] {
                    auto* editor = editorOnTop();
                    return editor && editor->htField[2]->Text() == name;
                });
            if (fromTheClosingKey)
                clerk.keys(burst.opening)
                    .waitFor(QStringLiteral("the box (%1)").arg(round), [box = burst.box] { return DesktopScript::boxSays(box); })
                    .keysUnread(burst.closing);
            else
                clerk.keysUnread(burst.opening + burst.closing);
            clerk.waitFor(QStringLiteral("the box closed and %1 in the name (%2)").arg(burst.name, round), [name = burst.name] {
                     auto* editor = editorOnTop();
                     return editor && editor->htField[2]->Text() == name;
                 })
                .then(closeTheEditorOnTop);
        }
    runAndCloseTheEditor(clerk, main);
    EXPECT_EQ(boxes.shown, rounds);
}

// Keys typed right after the F2 that opens the editor of a new record over the register, while the
// program reads none of them, each act once, in the editor: F2 F2 Return z brings the editor's
// "[이름]은(는) 필수 입력 사항입니다.", closes it and puts z in the name; F2 F4 z puts z in the name (the
// editor has no F4). Where the register, still the active window as the editor opened, took the
// second key too: a second editor opened over the first, and the delete question of the employee
// highlighted behind came over the editor.
TEST(StaffOnDesktop, KeysReadInOneGoWithTheKeyThatOpensTheEditorActOnceInIt)
{
    TestEnv env{true};
    Seed::monthlyEmployee(QStringLiteral("Kim"), 2000000);
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);

    struct Burst {
        QStringList keys;   // typed after the F2 that opens the editor
        int boxes;          // the boxes they bring, each closed by a key of theirs
    };
    const Burst bursts[] = {
        {{QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("z")}, 1},
        {{QStringLiteral("F4"), QStringLiteral("z")}, 0},
    };
    kwtest::ShownCount<frmStaff_sub> editors;
    BoxCount boxes;
    DesktopScript clerk;
    for (const Burst& burst : bursts) {
        const QString round = QStringLiteral("F2 ") + burst.keys.join(QLatin1Char(' '));
        clerk.waitFor(QStringLiteral("the register active (%1)").arg(round), [list] { return DesktopScript::keysReach(list); })
            .then([&] { editors.shown = boxes.shown = 0; })
            .keysUnread(QStringList{QStringLiteral("F2")} + burst.keys)
            .waitFor(QStringLiteral("one editor, z in its name, the box of its F2 alone (%1)").arg(round), [&editors, &boxes, &burst] {
                auto* editor = editorOnTop();
                return editor && editor->htField[2]->Text() == QStringLiteral("z") && editors.shown == 1 && boxes.shown == burst.boxes;
            })
            .then(closeTheEditorOnTop);
    }
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure()) << "; editors shown " << editors.shown << ", boxes " << boxes.shown;
    EXPECT_EQ(GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = 'Kim'")), 1);
    main->mdiArea()->closeAllSubWindows();
    kwtest::pump();
    delete main;
    kwtest::pump();
    kw::ui::setMainWindowFactory({});
}

// The staff-class register opened from the main menu, typed at with real keys: a name emptied and
// ended with Enter → "사원구분을 입력하지 않았습니다." → Enter: the name is back in its cell, which stays
// the one typed at; Enter there goes on to the memo, which stores beside it; the name renamed to
// another class's → "… 이미 등록되어있습니다." → Enter: the name is back in its cell, which stays the
// one typed at, so the next name typed renames the class.
// Esc then closes the register at once. No empty or doubled name is ever stored.
TEST(StaffOnDesktop, ARefusedClassNameComesBackAndTheNextMemoKeepsItOut)
{
    TestEnv env{true};
    kw::ui::setMsgBoxHandler({});   // real boxes, answered by keys
    const long regular = Seed::staffClass(QStringLiteral("Regular"));
    Seed::staffClass(QStringLiteral("Other"));
    frmMain* main = ShowMainWindowWith(kw::staff::install);
    ASSERT_NE(main, nullptr);
    const auto stored = [regular](const char* column) {
        return GetSQLValue(QStringLiteral("SELECT %1 FROM gubun WHERE code = %2").arg(QString::fromLatin1(column)).arg(regular)).toString();
    };
    // The register is active with the keys going to its grid, on this cell.
    const auto typingAt = [](int col, int row) {
        auto* reg = DesktopScript::activeModal<kw::staff::frmGubun>();
        QWidget* f = QApplication::focusWidget();
        return reg && f && reg->spList->isAncestorOf(f) && reg->spList->activeCol() == col && reg->spList->activeRow() == row;
    };
    const auto nameShown = [] {
        auto* reg = qobject_cast<kw::staff::frmGubun*>(QApplication::activeModalWidget());
        return reg && reg->spList->cellText(1, 1) == QStringLiteral("Regular");
    };
    // The register is opened as from the menu: once the main window has the keyboard. Shown before
    // that, the window manager may hand the keyboard to the main window after the register, and the
    // register's own request for it then goes unanswered. It runs modally: opened from the script's loop.
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the main window with the keyboard"), [main] { return DesktopScript::hasTheKeyboard(main); })
        .then([main] { QTimer::singleShot(0, main, [main] { main->runItem(QStringLiteral("mnuBasic_Gubun")); }); })
        .waitFor(QStringLiteral("the register on the first name"), [&] { return typingAt(1, 1); })
        .keys({QStringLiteral("BackSpace"), QStringLiteral("Return")})
        .waitFor(QStringLiteral("the box on the empty name"), [] { return DesktopScript::boxSays(QStringLiteral("사원구분을 입력하지 않았습니다.")); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the name of the row, the name back"), [&] { return typingAt(1, 1) && nameShown(); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the memo of the row"), [&] { return typingAt(2, 1) && nameShown(); })
        .type(QStringLiteral("day"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the memo stored"), [&] { return stored("bigo") == QStringLiteral("day"); })
        .keys({QStringLiteral("Up")})
        .waitFor(QStringLiteral("the first name again"), [&] { return typingAt(1, 1); })
        .type(QStringLiteral("Other"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the box on the doubled name"), [] { return DesktopScript::boxSays(QStringLiteral("이미 등록되어있습니다.")); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the name of the row again, the name back"), [&] { return typingAt(1, 1) && nameShown(); })
        .type(QStringLiteral("Tidy"))
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the new name stored"), [&] { return stored("gname") == QStringLiteral("Tidy"); })
        .keys({QStringLiteral("Escape")})
        .waitFor(QStringLiteral("the register closed"), [] { return QApplication::activeModalWidget() == nullptr; });
    const bool ran = clerk.run();
    EXPECT_TRUE(ran) << qPrintable(clerk.failure());
    EXPECT_EQ(stored("gname"), QStringLiteral("Tidy"));
    EXPECT_EQ(stored("bigo"), QStringLiteral("day"));
    EXPECT_EQ(GetRecordCount(QStringLiteral("gubun"), QStringLiteral("gname = 'Other'")), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gubun"), QStringLiteral("gname = ''")), 0);
    delete main;
    kwtest::pump();
    kw::ui::setMainWindowFactory({});
}

// F2 while a list of the editor is dropped down, as it is when the focus arrives there: the list
// closes and the save runs ("[이름]은(는) 필수 입력 사항입니다." on an empty editor), where the open list
// kept the key and nothing happened. With a name typed and 비정규직 highlighted in the dropped-down
// 고용형태 by Down Down, F2 stores 비정규직, where the list closed without it and a blank was stored.
TEST(StaffOnDesktop, F2InADroppedListSaves)
{
    TestEnv env{true};
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);

    DesktopScript clerk;
    pressF2OnTheRegister(clerk, list)
        .waitFor(QStringLiteral("the editor of a new record"), [] { return DesktopScript::activeModal<frmStaff_sub>() != nullptr; })
        .then([] {
            if (auto* editor = editorOnTop()) editor->cmbSex->cmbMain->setFocus(Qt::TabFocusReason);
        })
        .waitFor(QStringLiteral("the 성별 list dropped down"), [] {
            auto* editor = editorOnTop();
            return editor && editor->cmbSex->cmbMain->view()->isVisible() && QApplication::activePopupWidget();
        })
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the box on the empty name"), [] { return DesktopScript::boxSays(QStringLiteral("[이름]은(는) 필수 입력 사항입니다.")); })
        .keys({QStringLiteral("Return")})
        .waitFor(QStringLiteral("the editor on top, the list closed"), [] {
            auto* editor = editorOnTop();
            return editor && !editor->cmbSex->cmbMain->view()->isVisible() && !QApplication::activePopupWidget();
        })
        .then([] {
            if (auto* editor = editorOnTop()) editor->htField[2]->SetFocus();
        })
        .waitFor(QStringLiteral("the name box with the keys"), [] {
            auto* editor = editorOnTop();
            return editor && DesktopScript::hasTheKeyboard(editor) && editor->htField[2]->txtBox->hasFocus();
        })
        .type(QStringLiteral("Lee"))
        .waitFor(QStringLiteral("the name typed"), [] {
            auto* editor = editorOnTop();
            return editor && editor->htField[2]->Text() == QStringLiteral("Lee");
        })
        .then([] {
            if (auto* editor = editorOnTop()) editor->cmbStyle->cmbMain->setFocus(Qt::TabFocusReason);
        })
        .waitFor(QStringLiteral("the 고용형태 list dropped down"), [] {
            auto* editor = editorOnTop();
            return editor && editor->cmbStyle->cmbMain->view()->isVisible() && QApplication::activePopupWidget();
        })
        .keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("F2")})
        .waitFor(QStringLiteral("the employee stored"), [] {
            return GetRecordCount(QStringLiteral("staff"), QStringLiteral("hname = 'Lee'")) == 1;
        })
        .then(closeTheEditorOnTop);
    runAndCloseTheEditor(clerk, main);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT style FROM staff WHERE hname = 'Lee'")).toString().toStdString(), "비정규직");
}

// An employee's 입사일자 typed as 20201345 and Tab: the date message. The clerk answers it and types
// the right date and F2 at once, without waiting for the box to come back: the digits replace the
// date the box put in place of the wrong one, and F2 stores the date typed, never today.
TEST(StaffOnDesktop, AnEntryDateRetypedAtOnceAfterTheDateMessageIsTheOneStored)
{
    TestEnv env{true};
    env.setToday(QDate(2024, 5, 20));
    const long kim = Seed::employee({.name = QStringLiteral("Kim"), .basicmon = 2'000'000, .staffIn = QStringLiteral("2020-01-01")});
    ASSERT_GT(kim, 0);
    const auto stored = [kim] { return GetSQLValue(QStringLiteral("SELECT staff_in FROM staff WHERE code = %1").arg(kim)).toString(); };
    frmMain* main = nullptr;
    auto* list = openTheRegister(main);
    ASSERT_NE(list, nullptr);
    const auto entryDate = [] {
        auto* editor = editorOnTop();
        return editor ? editor->hdDay[0]->meDate : nullptr;
    };
    DesktopScript clerk;
    clerk.waitFor(QStringLiteral("the register active"), [list] { return DesktopScript::keysReach(list); })
        .keys({QStringLiteral("F3")})
        .waitFor(QStringLiteral("the editor of the employee"), [&] {
            auto* editor = DesktopScript::activeModal<frmStaff_sub>();
            return editor && editor->hdDay[0]->Text() == QStringLiteral("2020-01-01");
        })
        .click(QStringLiteral("입사일자"), [&] { return entryDate()->mapToGlobal(entryDate()->rect().center()); })
        .waitFor(QStringLiteral("the caret in 입사일자"), [&] {
            return entryDate() && DesktopScript::hasTheKeyboard(editorOnTop()) && QApplication::focusWidget() == entryDate();
        })
        .keys({QStringLiteral("Home")})
        .type(QStringLiteral("20201345"))
        .keys({QStringLiteral("Tab")})
        .waitFor(QStringLiteral("the date message"), [] { return DesktopScript::boxSays(QStringLiteral("존재하지 않는 날짜입니다.")); })
        .keys({QStringLiteral("Return")})
        .type(QStringLiteral("20200315"))
        .keys({QStringLiteral("F2")})
        .waitFor(QStringLiteral("the entry date stored"), [&] { return stored() != QStringLiteral("2020-01-01"); });
    runAndCloseTheEditor(clerk, main);
    EXPECT_EQ(stored().toStdString(), "2020-03-15");
}
