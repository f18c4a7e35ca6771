#include "TestEnv.h"
#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/SSPanel.h"
#include "core/ui/frmMainStandIn.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modmain.h"
#include "core/ui/modFormIni.h"
#include "platform/settings/IniFile.h"
#include "platform/db/DbError.h"
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include "QtPrint.h"
#include <gtest/gtest.h>
#include <memory>

using namespace kw::ui;

namespace {

// A main window whose client area is a given number of twips wide.
class WideMain : public frmMainStandIn {
public:
    double scale = 20000;
    double ScaleWidth() const override { return scale; }
};

// A main window whose image list lacks "닫기".
class MainWithoutClose : public frmMainStandIn {
public:
    QIcon imageListIcon(const QString& key) const override
    {
        return key == QStringLiteral("닫기") ? QIcon() : frmMainStandIn::imageListIcon(key);
    }
};

class frmList : public QWidget {
public:
    explicit frmList(const char* name = "frmList")
    {
        setObjectName(QString::fromLatin1(name));
        SetMDIChild(this);
        resize(1020, 613);   // 15300 x 9195 twips
    }
};

class frmEditor : public QWidget {
public:
    explicit frmEditor(const char* name = "frmEditor")
    {
        setObjectName(QString::fromLatin1(name));
        resize(300, 200);
    }
};

class frmBroken : public QWidget {
public:
    frmBroken() { throw kw::db::DbException(3011, QStringLiteral("load failed")); }
};

struct MainWindowFixture : ::testing::Test {
    TestEnv env;
    void TearDown() override
    {
        setMainWindowFactory({});
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("frm") || qobject_cast<MainWindowBase*>(w)) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(MainWindowFixture, ChildWindowIsCentredInTheClientWidthAtTheTop)
{
    auto* main = new WideMain;
    auto* list = new frmList;
    InitFormStyle(list, true);
    ASSERT_NE(MdiFrame(list), nullptr);
    EXPECT_EQ(FormTop(list), 0);
    EXPECT_NEAR(FormLeft(list), 2350, 15);   // (20000 - 15300) / 2
    EXPECT_EQ(list->windowIcon().cacheKey(), main->windowIcon().cacheKey());

    auto* wide = new frmList("frmWide");
    wide->resize(1500, 400);                 // 22500 twips: wider than the client area
    InitFormStyle(wide, true);
    EXPECT_NEAR(FormLeft(wide), -1250, 15);
}

// A child window wider than the client area as it stands (the main window not yet maximised) but
// narrower than the screen opens at the client area's left edge, so no scroll bar appears.
TEST_F(MainWindowFixture, ChildWindowThatFitsTheScreenOpensNoFurtherLeftThanTheClientArea)
{
    auto* main = new WideMain;
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    main->scale = (screenWidth - 200) * 15.0;
    auto* list = new frmList("frmNarrowClient");
    list->resize(screenWidth - 100, 400);
    InitFormStyle(list, true);
    EXPECT_EQ(FormLeft(list), 0);
}

// A child window restored from its layout file while the client area is still small (the main window
// not yet maximised) is fitted into it, comes back at its saved place and size once the area has
// grown, and stays where the clerk moved it when the area changes again.
TEST_F(MainWindowFixture, ARestoredChildWindowFollowsTheClientAreaUntilTheClerkMovesIt)
{
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    auto* main = new frmMainStandIn;
    main->resize(500, 350);
    main->show();
    settle();
    const QString ini = env.programFolder() + "/FormIni/frmSaved.ini";
    for (auto [key, value] : {std::pair{"Left", "1500"}, {"Top", "300"}, {"Width", "10500"}, {"Height", "6750"}})
        kw::settings::IniWrite(ini, "FormPosition", key, value);
    auto* list = new frmList("frmSaved");
    InitFormStyle(list, true);
    LoadFormIni(list);
    FormFocus(list);
    settle();
    QMdiSubWindow* sub = MdiFrame(list);
    ASSERT_NE(sub, nullptr);
    EXPECT_LE(sub->width(), main->mdiArea()->viewport()->width());

    main->resize(1000, 700);
    settle();
    EXPECT_EQ(sub->geometry(), QRect(100, 20, 700, 450));

    sub->move(30, 10);   // the clerk
    main->resize(500, 350);
    settle();
    EXPECT_EQ(sub->geometry(), QRect(30, 10, 700, 450));
}

// A list window whose table shows `columns` columns of 90 pixels.
class frmColumns : public QWidget {
public:
    explicit frmColumns(int columns)
    {
        setObjectName(QStringLiteral("frmColumns"));
        SetMDIChild(this);
        auto* table = new QTableWidget(3, columns, this);
        for (int c = 0; c < columns; ++c) table->setColumnWidth(c, 90);
        (new QVBoxLayout(this))->addWidget(table);
        resize(400, 300);
    }
};

// A list window the clerk made narrower than its columns comes back at that width on the next
// opening, as the layout file holds it; it widens only when its list shows more columns than when
// the size was saved (as the staff list does when the program turns to one company's books).
TEST_F(MainWindowFixture, AListWindowKeepsTheWidthTheClerkSavedUnlessItGainsColumns)
{
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    auto* main = new frmMainStandIn;
    main->resize(1400, 800);
    main->show();
    settle();
    const auto open = [&](int columns) {
        auto* list = new frmColumns(columns);
        InitFormStyle(list, true);
        LoadFormIni(list);
        FormFocus(list);
        settle();
        return list;
    };
    QWidget* list = open(10);
    QMdiSubWindow* sub = MdiFrame(list);
    ASSERT_NE(sub, nullptr);
    ASSERT_GT(sub->width(), 900);   // grown to its ten columns
    sub->resize(600, 400);          // the clerk
    settle();
    SaveFormIni(list);
    delete sub;
    settle();

    list = open(10);
    sub = MdiFrame(list);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->size(), QSize(600, 400));
    SaveFormIni(list);
    delete sub;
    settle();

    list = open(12);
    sub = MdiFrame(list);
    ASSERT_NE(sub, nullptr);
    EXPECT_GT(sub->width(), 12 * 90);
    EXPECT_EQ(sub->height(), 400);
    delete sub;
    settle();

    // A layout file that doesn't say how many columns its size was for (written before they were
    // counted, perhaps at a size squeezed by an older start): the window widens to its columns.
    const QString ini = env.programFolder() + "/FormIni/frmColumns.ini";
    QFile::remove(ini);
    for (auto [key, value] : {std::pair{"Left", "1500"}, {"Top", "300"}, {"Width", "9000"}, {"Height", "6000"}})
        kw::settings::IniWrite(ini, "FormPosition", key, value);
    list = open(10);
    sub = MdiFrame(list);
    ASSERT_NE(sub, nullptr);
    EXPECT_GT(sub->width(), 10 * 90);
    EXPECT_EQ(sub->height(), 400);
}

TEST_F(MainWindowFixture, OtherWindowsAreCentredOnTheScreenUnlessPlacedByThePlatform)
{
    new frmMainStandIn;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    frmEditor editor;
    InitFormStyle(&editor, false);
    EXPECT_NEAR(FormLeft(&editor), (screen.width() - 300) * 15 / 2.0, 15);
    EXPECT_NEAR(FormTop(&editor), (screen.height() - 200) * 15 / 2.0, 15);
    EXPECT_TRUE(editor.windowIcon().isNull());   // set-icon flag False

    frmEditor placed("frmPlaced");
    placed.setProperty("StartUpPosition", 2);
    placed.move(7, 9);
    InitFormStyle(&placed, true);
    EXPECT_EQ(placed.pos(), QPoint(7, 9));
}

// A window whose controls need more room than its set size opens at that room, centred by it;
// one wider or taller than the screen opens at the screen's top left, never beyond it.
TEST_F(MainWindowFixture, AWindowGrownByItsControlsIsCentredByItsGrownSizeAndKeptOnTheScreen)
{
    new frmMainStandIn;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        int needWidth, needHeight;
        double left, top;   // twips
    } cases[] = {{500, 260, (screen.width() - 500) * 15 / 2.0, (screen.height() - 260) * 15 / 2.0},
                 {screen.width() + 200, screen.height() + 100, free.x() * 15.0, free.y() * 15.0}};
    for (const Case& c : cases) {
        frmEditor form;
        auto* layout = new QVBoxLayout(&form);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* inner = new QWidget(&form);
        inner->setMinimumSize(c.needWidth, c.needHeight);
        layout->addWidget(inner);
        InitFormStyle(&form, false);
        EXPECT_GE(form.width(), c.needWidth);
        EXPECT_NEAR(FormLeft(&form), c.left, 15) << c.needWidth;
        EXPECT_NEAR(FormTop(&form), c.top, 15) << c.needWidth;
    }
}

// A dialog whose layout fixes its size takes that size before it is centred: it opens in the middle
// of the screen, not where a window of its size before the layout ran would have been centred.
TEST_F(MainWindowFixture, ADialogSizedByItsLayoutIsCentredByThatSize)
{
    new frmMainStandIn;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    frmEditor form;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* inner = new QWidget(&form);
    inner->setFixedSize(150, 80);
    layout->addWidget(inner);
    InitFormStyle(&form, false);
    EXPECT_EQ(form.size(), QSize(150, 80));
    EXPECT_NEAR(FormLeft(&form), (screen.width() - 150) * 15 / 2.0, 15);
    EXPECT_NEAR(FormTop(&form), (screen.height() - 80) * 15 / 2.0, 15);
}

TEST_F(MainWindowFixture, ThemeDressesCaptionPanelsAndStandardButtons)
{
    auto* main = new frmMainStandIn;
    frmEditor form;
    auto* layout = new QVBoxLayout(&form);
    auto* required = new SSPanel("*계정명", &form);
    auto* plain = new SSPanel("계정명", &form);
    auto* teal = new SSPanel("부서", &form);
    auto* white = new SSPanel("*비고", &form);
    required->setBackColor(RGB(185, 220, 185));
    plain->setBackColor(RGB(185, 220, 185));
    teal->setBackColor(RGB(0, 128, 128));
    white->setBackColor(RGB(255, 255, 255));
    auto* close = new QPushButton("닫기", &form);
    close->setObjectName("btnClose");
    auto* lower = new QPushButton("닫기", &form);
    lower->setObjectName("btnclose");
    auto* saveArray = new QPushButton("저장", &form);
    saveArray->setObjectName("btnSave_1");
    close->setCursor(Qt::PointingHandCursor);
    for (QWidget* w : {static_cast<QWidget*>(required), static_cast<QWidget*>(plain), static_cast<QWidget*>(teal),
                       static_cast<QWidget*>(white), static_cast<QWidget*>(close), static_cast<QWidget*>(lower),
                       static_cast<QWidget*>(saveArray)})
        layout->addWidget(w);

    InitFormStyle(&form, true);
    EXPECT_EQ(required->BackColor(), RGB(204, 226, 244));
    EXPECT_EQ(required->ForeColor(), RGB(0, 0, 255));
    EXPECT_EQ(plain->BackColor(), RGB(204, 226, 244));
    EXPECT_EQ(plain->ForeColor(), 0);
    EXPECT_EQ(teal->BackColor(), RGB(204, 226, 244));
    EXPECT_EQ(white->BackColor(), RGB(255, 255, 255));
    EXPECT_EQ(white->ForeColor(), 0);
    EXPECT_EQ(close->icon().cacheKey(), main->imageListIcon("닫기").cacheKey());
    EXPECT_FALSE(close->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(lower->icon().isNull());
    EXPECT_EQ(saveArray->icon().cacheKey(), main->imageListIcon("저장").cacheKey());
}

TEST_F(MainWindowFixture, ThemeOffLeavesPanelsAndMissingPictureFails)
{
    new MainWithoutClose;
    frmEditor form;
    auto* panel = new SSPanel("*계정명", &form);
    panel->setBackColor(RGB(185, 220, 185));
    g_bColorTheme = false;
    InitFormStyle(&form, true);
    g_bColorTheme = true;
    EXPECT_EQ(panel->BackColor(), RGB(185, 220, 185));

    auto* close = new QPushButton(&form);
    close->setObjectName("btnClose");
    try {
        InitFormStyle(&form, true);
        FAIL() << "a missing picture key must reach the caller";
    } catch (const kw::db::DbException& e) {
        EXPECT_EQ(e.number(), 35601);
    }
}

TEST_F(MainWindowFixture, ShowModalFormOwner)
{
    int created = 0;
    setMainWindowFactory([&created] {
        ++created;
        return new frmMainStandIn;
    });
    auto* staff = new frmList("frmStaff");
    InitFormStyle(staff, true);   // creates the main window through the factory
    ASSERT_EQ(created, 1);
    MainWindowBase* main = MainWindow();
    FormFocus(staff);

    frmEditor editor("frmStaffEdit");
    frmEditor picker("frmPicker");
    QWidget* editorOwner = nullptr;
    QWidget* pickerOwner = nullptr;
    bool editorModal = false;
    QTimer::singleShot(0, [&] {
        editorOwner = editor.parentWidget();
        editorModal = editor.isModal();
        QTimer::singleShot(0, [&] {
            pickerOwner = picker.parentWidget();
            picker.hide();
        });
        ShowModalForm(&picker, &editor);
        editor.close();
    });
    ShowModalForm(&editor, staff);
    EXPECT_EQ(editorOwner, main);
    EXPECT_TRUE(editorModal);
    EXPECT_EQ(pickerOwner, &editor);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(created, 1);
    picker.setParent(nullptr);
    editor.setParent(nullptr);
}

TEST_F(MainWindowFixture, ShowModalFormCalledByMainWindowCreatesItFirst)
{
    setMainWindowFactory([] { return new frmMainStandIn; });
    frmEditor options("frmOption");
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        owner = options.parentWidget();
        options.close();
    });
    ShowModalForm(&options, nullptr);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(owner, MainWindow());
    options.setParent(nullptr);
}

namespace {
class frmStaffList : public frmList {
public:
    frmStaffList() : frmList("frmStaffList") { ++instances; }
    static inline int instances = 0;
};
class frmPayList : public frmList {
public:
    frmPayList() : frmList("frmPayList") {}
};
} // namespace

TEST_F(MainWindowFixture, FormFocusOpensOnceThenActivates)
{
    auto* main = new frmMainStandIn;
    frmStaffList::instances = 0;
    frmStaffList* first = FormFocus<frmStaffList>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(MdiFrame(first), nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), MdiFrame(first));

    frmPayList* other = FormFocus<frmPayList>();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), MdiFrame(other));
    MdiFrame(first)->showMinimized();

    EXPECT_EQ(FormFocus<frmStaffList>(), first);
    EXPECT_EQ(frmStaffList::instances, 1);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), MdiFrame(first));
    EXPECT_FALSE(MdiFrame(first)->isMinimized());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
}

TEST_F(MainWindowFixture, FormFocusReportsALoadFailure)
{
    new frmMainStandIn;
    EXPECT_EQ(FormFocus<frmBroken>(), nullptr);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "Error 3011 (load failed) in procedure FormFocus of Module modFrmCtrl - frmBroken");
    EXPECT_EQ(env.boxes().last().icon, Icon::None);
    EXPECT_EQ(env.boxes().last().title, g_sAppTitle);
}

TEST_F(MainWindowFixture, UnloadFormsExceptLeavesOnlyTheNamedWindow)
{
    auto* main = new frmMainStandIn;
    FormFocus<frmStaffList>();
    FormFocus<frmPayList>();
    auto* editor = new frmEditor("frmStaffEdit");
    editor->show();
    auto* hidden = new frmEditor("frmPicker");
    QPointer<QWidget> watchEditor(editor);
    ASSERT_EQ(Forms().size(), 5);

    UnloadFormsExcept("FRMMAIN");
    const QList<QWidget*> left = Forms();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first(), main);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watchEditor.isNull());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    Q_UNUSED(hidden);
}

TEST(ControlHelpers, IndexAndSafeFocus)
{
    QWidget form;
    auto* opt = new QPushButton(&form);
    opt->setObjectName("optDate_1");
    auto* text = new QPushButton(&form);
    text->setObjectName("txtName");
    EXPECT_TRUE(HasControlIndex(opt));
    EXPECT_EQ(ControlIndex(opt), 1);
    EXPECT_EQ(ControlArrayName(opt), "optDate");
    EXPECT_FALSE(HasControlIndex(text));
    EXPECT_EQ(ControlIndex(text), -1);

    form.show();
    text->setEnabled(false);
    SafeSetFocus(text);
    EXPECT_FALSE(text->hasFocus());
    opt->hide();
    SafeSetFocus(opt);
    EXPECT_FALSE(opt->hasFocus());
}
