// The desktop program's look: Qt's own texts in Korean, one font family for Hangul and Latin, Alt
// keys that never type, and the main window's restored size.
#include "ShellFixture.h"
#include "WidgetTestUtil.h"
#include "platform/ui/Desktop.h"
#include "shell/MainWindowPlacement.h"
#include "shell/frmMain.h"
#include "shell/frmMsgBackUp.h"
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

namespace {
// Matches any precomposed Hangul syllable in U+AC00–U+D7A3. Lone jamo do not count.
bool hasHangul(const QString& s) { return s.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"))); }

TEST(DesktopLook, TextBoxRightClickMenuSpeaksKorean)
{
    // A null result means Qt's Korean translation could not be loaded. The test then stops before
    // reading the menu.
    QTranslator* translator = kw::ui::installQtKoreanTexts();
    ASSERT_NE(translator, nullptr) << "Qt's Korean translations are not installed";
    QLineEdit box(QStringLiteral("김철수"));
    // createStandardContextMenu hands ownership of the menu to the caller, so unique_ptr deletes
    // it.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    // Separators are skipped because they carry no text.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    // The translator is removed and deleted before the assertions below, so a failure cannot leave
    // it installed for the tests that follow.
    QCoreApplication::removeTranslator(translator);
    delete translator;

    // At least six text entries are required, and every one must contain Hangul.
    ASSERT_GE(texts.size(), 6);
    for (const QString& t : texts) EXPECT_TRUE(hasHangul(t)) << t.toStdString();
}

TEST(DesktopLook, HangulDigitsAndLatinShareTheFontGulimMapsTo)
{
    // The application font and the current substitutes are saved before installUiFont, so both can
    // be compared with what it leaves behind.
    const QFont saved = QApplication::font();
    const QStringList substitutes = QFont::substitutes(U("굴림"));
    kw::ui::installUiFont();
    // The label mixes digits, Hangul and Latin. QFontInfo reports the family actually resolved for
    // that font, not the requested one.
    QLabel label(U("2026-12-14 김철수 Kim 1,500,000"));
    const QString family = QFontInfo(label.font()).family();
    const QFont applied = QApplication::font();
    // The saved font is restored before any EXPECT, so a failure here does not change the font for
    // later tests.
    QApplication::setFont(saved);

    EXPECT_EQ(kw::ui::uiFontFamily(), QStringLiteral("NanumGothic"));
    EXPECT_EQ(family, QStringLiteral("NanumGothic"));
    // installUiFont changes the family only. The point size stays what it was.
    EXPECT_EQ(applied.pointSizeF(), saved.pointSizeF());
    EXPECT_EQ(QFont::substitutes(U("굴림")), substitutes);   // asking again adds nothing
}

// Alt with a letter types nothing in any kind of text input, whether or not an enabled button
// answers to it: a greyed button's letter goes on to the window, an enabled button's presses it.
TEST(DesktopLook, AltLetterTypesNothingAndStillReachesTheWindow)
{
    // Records every key pressed with Alt held, except Alt itself, then passes the event on to
    // QWidget's default handling.
    struct Window : QWidget {
        QList<int> altKeys;
        void keyPressEvent(QKeyEvent* e) override
        {
            if ((e->modifiers() & Qt::AltModifier) && e->key() != Qt::Key_Alt) altKeys << e->key();
            QWidget::keyPressEvent(e);
        }
    } w;
    // The layout reparents every widget into w, which lives on the stack and deletes them at the
    // end of the test.
    auto* lay = new QVBoxLayout(&w);
    auto* greyed = new QPushButton(U("신규(&N)"));
    greyed->setEnabled(false);
    auto* save = new QPushButton(U("저장(&S)"));
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&saves] { ++saves; });
    auto* combo = new QComboBox;
    combo->setEditable(true);
    const QList<QWidget*> inputs = {new QLineEdit, new QPlainTextEdit, new QTextEdit, combo};
    for (QWidget* x : inputs) lay->addWidget(x);
    lay->addWidget(greyed);
    lay->addWidget(save);
    w.show();
    // Access keys act only in the active window, so w is made active before any key is sent.
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    for (QWidget* input : inputs) {
        SCOPED_TRACE(input->metaObject()->className());
        input->setFocus();
        QCoreApplication::processEvents();
        // Keys go to whichever widget Qt reports as focused after setFocus, as a real key press
        // would.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(target, Qt::Key_K);
        QString typed;
        if (auto* l = qobject_cast<QLineEdit*>(input)) typed = l->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(input)) typed = p->toPlainText();
        else if (auto* t = qobject_cast<QTextEdit*>(input)) typed = t->toPlainText();
        else typed = combo->currentText();
        // Only the plain K may be typed. Alt+N must leave no character in any of the four inputs.
        EXPECT_EQ(typed, QStringLiteral("k"));
    }
    // Each of the four Alt+N presses reaches the window, because the greyed button does not take
    // its access key.
    EXPECT_EQ(w.altKeys, QList<int>(inputs.size(), Qt::Key_N));
    // The enabled button's access key presses it exactly once and types nothing into the line
    // edit, which keeps its earlier "k".
    inputs.first()->setFocus();
    QTest::keyClick(inputs.first(), Qt::Key_S, Qt::AltModifier);
    kwtest::waitForKeyClicks();   // a button's access key presses it for a moment
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(static_cast<QLineEdit*>(inputs.first())->text(), QStringLiteral("k"));
}

TEST(DesktopLook, RestoredSizeFitsTheScreenWithRoomForTheTitleBar)
{
    // Every case is checked against a 1280x1024 screen at the origin.
    const QRect screen(0, 0, 1280, 1024);
    const QRect fits(100, 100, 900, 600);
    struct Case {
        const char* name;
        QRect remembered;
        bool kept;
    };
    const Case cases[] = {
        {"nothing remembered", QRect(), false},
        {"a remembered size that fits", fits, true},
        {"the whole work area", screen, false},
        {"title bar above the screen", QRect(100, 0, 900, 600), false},
        {"off the screen", QRect(1200, 900, 900, 600), false},
        {"too small to use", QRect(100, 100, 50, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = SaneNormalGeometry(c.remembered, screen);
        if (c.kept) {
            EXPECT_EQ(r, c.remembered);
            continue;
        }
        // A replaced size must lie inside the screen minus its top 30 pixels, which leaves room
        // for the title bar. It must also be smaller than the screen, at least 897x569 (13455 / 15
        // and 8535 / 15 in integer division), and centred horizontally within one pixel.
        EXPECT_TRUE(screen.adjusted(0, 30, 0, 0).contains(r));
        EXPECT_LT(r.width(), screen.width());
        EXPECT_LT(r.height(), screen.height());
        EXPECT_GE(r.width(), 13455 / 15);
        EXPECT_GE(r.height(), 8535 / 15);
        EXPECT_LE(std::abs(r.center().x() - screen.center().x()), 1);
    }
    // A small screen still gets a window inside it.
    const QRect small(0, 0, 800, 600);
    // An 800x600 screen is narrower than the 897 minimum above, so only containment is checked
    // here.
    EXPECT_TRUE(small.contains(SaneNormalGeometry(QRect(), small)));
}

class MainWindowPlacementTest : public ShellTest {};

TEST_F(MainWindowPlacementTest, TheRestoredSizeIsSaneAndRememberedBetweenRuns)
{
    ShowMainWindow();
    frmMain* form = MainForm();
    ASSERT_NE(form, nullptr);
    const QRect work = form->screen()->availableGeometry();
    // The first run starts maximised, and its normal geometry is the one SaneNormalGeometry gives
    // for an empty rectangle on the work area, so it is not the whole work area.
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->normalGeometry(), SaneNormalGeometry(QRect(), work));
    EXPECT_NE(form->normalGeometry().size(), work.size());

    // The clerk restores the window, moves and sizes it, and quits.
    form->showNormal();
    const QRect chosen(work.x() + 20, work.y() + 60, 500, 400);
    form->setGeometry(chosen);
    // A zero-delay timer runs once the exit path's dialog is up. It clicks the third result button
    // of each frmMsgBackUp window found, so the exit goes on without waiting.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmMsgBackUp*>(w)) d->cmdResult[2]->click();
    });
    form->menuItem("mnuExit")->trigger();
    QApplication::processEvents();
    // Runs the pending deferred deletions, so the closed main window is gone and MainForm() can
    // return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(MainForm(), nullptr);

    // The next run starts maximised and comes back to that place.
    ASSERT_TRUE(env->openMainDb());
    ASSERT_TRUE(env->openTaxDb());
    ShowMainWindow();
    form = MainForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isMaximized());
    // The chosen geometry fits the work area, so it comes back unchanged, as in the "a remembered
    // size that fits" case.
    EXPECT_EQ(form->normalGeometry(), chosen);
}
} // namespace
