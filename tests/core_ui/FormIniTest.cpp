/*
 * Tests the saving and restoring of form placement and grid layout in per-form settings files
 * under the program folder's FormIni folder. Each file is named after the form's object name. A
 * test writes a file by hand or saves a form, then loads a fresh form and reads its position, size
 * and state back. Grid settings go through FakeGrid, which keeps widths, hidden flags, ids and the
 * order of column moves where the tests can inspect them. Positions are stored at 15 per pixel.
 */
#include "TestEnv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/LayoutGrid.h"
#include "core/ui/frmMainStandIn.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/settings/IniFile.h"
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextStream>
#include "QtPrint.h"
#include <gtest/gtest.h>

using namespace kw::ui;
using kw::settings::IniRead;
using kw::settings::IniWrite;

namespace {

// A grid stand-in: columns with ids, widths and hidden flags, and a record of the other calls.
class FakeGrid : public QWidget, public LayoutGrid {
public:
    FakeGrid(QWidget* parent, const QString& name, QStringList idList) : QWidget(parent), ids(std::move(idList))
    {
        setObjectName(name);
        // The vectors have one slot more than there are columns, so they can be indexed from 1 as
        // the interface is; slot 0 goes unused. Every width starts at 10, which the tests read as
        // "not restored".
        widths = QVector<double>(ids.size() + 1, 10);
        hidden = QVector<bool>(ids.size() + 1, false);
    }
    int maxCols() const override { return int(ids.size()); }
    double colWidth(int c) const override { return widths[c]; }
    void setColWidth(int c, double w) override { widths[c] = w; }
    QString colId(int c) const override { return ids[c - 1]; }
    int colById(const QString& id) const override
    {
        // The result is the 1-based column, or -1 for an unknown id.
        const int i = int(ids.indexOf(id));
        return i < 0 ? -1 : i + 1;
    }
    void setColHidden(int c, bool h) override { hidden[c] = h; }
    bool colHidden(int c) const override { return hidden[c]; }
    void setFontSize(double pt) override { fontSize = pt; }
    void setRowHeights(double data, double header) override
    {
        rowHeight = data;
        headerHeight = header;
    }
    // Only c1 moves; c2 is just recorded. With a b c d e, moveCols(1, 1, 3) takes a out and
    // inserts it at index 1, giving b a c d e.
    void moveCols(int c1, int c2, int dest) override
    {
        moves << QStringLiteral("%1-%2>%3").arg(c1).arg(c2).arg(dest);
        // move c1 before dest (destination counted before the removal)
        const QString id = ids.takeAt(c1 - 1);
        const int to = dest > c1 ? dest - 2 : dest - 1;
        ids.insert(to, id);
    }
    QStringList ids;
    QVector<double> widths;
    QVector<bool> hidden;
    double fontSize = 0, rowHeight = 0, headerHeight = 0;
    QStringList moves;
};

// The object name picks the settings file. The 30, 40 position and 400x300 size are the placement
// that an absent or rejected value leaves in place.
class frmLayout : public QWidget {
public:
    explicit frmLayout(const char* name = "frmLayout")
    {
        setObjectName(QString::fromLatin1(name));
        resize(400, 300);
        move(30, 40);
    }
};

void writeFile(const QString& path, const QString& text)
{
    // The folder is made before opening. The ASSERT below returns only from this helper, so a
    // failed open lets the calling test run on.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&f) << text;
}

} // namespace

TEST(FormIni, FirstOpenKeepsPlacementAndCloseWritesPosition)
{
    TestEnv env;
    // Removing the folder makes this a first open, with no file to read.
    QDir(env.programFolder() + "/FormIni").removeRecursively();
    frmLayout form;
    LoadFormIni(&form);
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    form.show();
    form.move(60, 80);
    form.resize(500, 320);
    SaveFormIni(&form);
    const QString path = env.programFolder() + "/FormIni/frmLayout.ini";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(IniRead(path, "FormPosition", "WindowState"), "0");
    // At 15 per pixel, x 60 is written as 900 and y 80 as 1200.
    EXPECT_EQ(IniRead(path, "FormPosition", "Left"), "900");
    EXPECT_EQ(IniRead(path, "FormPosition", "Top"), "1200");
    EXPECT_EQ(IniRead(path, "FormPosition", "Width"), QString::number(FormWidth(&form)));
    EXPECT_EQ(IniRead(path, "FormPosition", "Height"), QString::number(FormHeight(&form)));

    frmLayout again;
    LoadFormIni(&again);
    EXPECT_EQ(again.pos(), QPoint(60, 80));
    EXPECT_EQ(FormWidth(&again), FormWidth(&form));
}

TEST(FormIni, MaximisedAndMinimisedWindows)
{
    TestEnv env;
    const QString path = env.programFolder() + "/FormIni/frmLayout.ini";
    frmLayout form;
    form.showMaximized();
    SaveFormIni(&form);
    // A maximised window saves state 2 and does not write Left.
    EXPECT_EQ(IniRead(path, "FormPosition", "WindowState"), "2");
    EXPECT_EQ(IniRead(path, "FormPosition", "Left"), "");

    IniWrite(path, "FormPosition", "Left", "1500");
    IniWrite(path, "FormPosition", "WindowState", "0");
    form.showMinimized();
    SaveFormIni(&form);
    form.hide();
    SaveFormIni(&form);
    // Neither the minimised save nor the hidden save changed the hand-written state 0.
    EXPECT_EQ(IniRead(path, "FormPosition", "WindowState"), "0");

    IniWrite(path, "FormPosition", "WindowState", "2");
    frmLayout reopened;
    LoadFormIni(&reopened);
    // Left 1500 becomes x 100 (1500 / 15); the saved state 2 takes effect once the window is
    // shown.
    EXPECT_EQ(reopened.pos().x(), 100);
    reopened.show();
    EXPECT_TRUE(reopened.isMaximized());
}

TEST(FormIni, ChildWindowIsMaximisedOnlyWhenAlone)
{
    TestEnv env;
    auto* main = new frmMainStandIn;
    IniWrite(env.programFolder() + "/FormIni/frmLayout.ini", "FormPosition", "WindowState", "2");
    IniWrite(env.programFolder() + "/FormIni/frmOther.ini", "FormPosition", "WindowState", "2");
    auto* first = new frmLayout;
    SetMDIChild(first);
    AttachMdiChild(first);
    LoadFormIni(first);
    FormFocus(first);
    // The first child's saved state 2 maximises it because it is the only child.
    EXPECT_TRUE(MdiFrame(first)->isMaximized());

    MdiFrame(first)->showNormal();
    auto* second = new frmLayout("frmOther");
    SetMDIChild(second);
    AttachMdiChild(second);
    LoadFormIni(second);
    FormFocus(second);
    // The second child's file also says 2, but with another child open it stays normal.
    EXPECT_FALSE(MdiFrame(second)->isMaximized());
    delete main;
}

TEST(FormIni, ValuesThatAreNotRestored)
{
    TestEnv env;
    const QString path = env.programFolder() + "/FormIni/frmLayout.ini";
    writeFile(path, "[FormPosition]\nLeft=0\nTop=-300\nWidth=abc\nHeight=3000\n");
    frmLayout form;
    LoadFormIni(&form);
    // Left 0, the negative Top and the non-numeric Width are ignored, while Height 3000 is
    // applied.
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    EXPECT_EQ(form.width(), 400);
    EXPECT_EQ(FormHeight(&form), 3000);

    writeFile(path, "[FormPosition]\nLeft=-1200\n");
    LoadFormIni(&form);
    EXPECT_EQ(form.pos().x(), 30);
    // A negative Left is refused unless the fourth argument is true; then -1200 becomes -80.
    LoadFormIni(&form, false, QString(), true);
    EXPECT_EQ(form.pos().x(), -80);

    // a value of 12 characters counts with its first 9
    writeFile(path, "[FormPosition]\nTop=000001500xyz\n");
    LoadFormIni(&form, true);
    EXPECT_EQ(FormTop(&form), 1500);

    // position only: the size stays
    writeFile(path, "[FormPosition]\nLeft=1500\nWidth=3000\n");
    LoadFormIni(&form, true);
    EXPECT_EQ(form.pos().x(), 100);
    EXPECT_EQ(form.width(), 400);
}

TEST(FormIni, GridWidthsFontAndRows)
{
    TestEnv env;
    const QString path = env.programFolder() + "/FormIni/frmLayout.ini";
    writeFile(path, "[spList_1_ColsWidth]\n1=8.5\n2=abc\n3=12\n[spList_1_General]\nFontSize=0\nRowHeight=20\n"
                    "[spSum_ColsWidth]\n1=30\n");
    frmLayout form;
    auto* grid = new FakeGrid(&form, "spList_1", {"a", "b", "c"});
    auto* sum = new FakeGrid(&form, "spSum", {"a"});
    LoadFormIni(&form);
    // Widths are read from "<grid name>_ColsWidth", keyed by column number; the non-numeric "abc"
    // leaves column 2 at its starting 10.
    EXPECT_EQ(grid->widths[1], 8.5);
    EXPECT_EQ(grid->widths[2], 10);
    EXPECT_EQ(grid->widths[3], 12);
    EXPECT_EQ(grid->fontSize, 0);      // 0 keeps the design font
    EXPECT_EQ(grid->rowHeight, 20);
    // With RowHeight 20 the header height becomes 22.
    EXPECT_EQ(grid->headerHeight, 22);
    EXPECT_EQ(sum->widths[1], 30);

    form.show();
    grid->widths[2] = 7.25;
    // Column 2's width goes to the grid's own section and, through the last argument, to the sum
    // grid's section under the same key.
    SaveSpreadIni(&form, grid, 2, QString(), 1, true, sum);
    EXPECT_EQ(IniRead(path, "spList_1_ColsWidth", "2"), "7.25");
    EXPECT_EQ(IniRead(path, "spSum_ColsWidth", "2"), "7.25");
    SaveSpreadIni_Gn(&form, grid, "FontSize", "11", QString(), true);
    EXPECT_EQ(IniRead(path, "spList_1_General", "FontSize"), "11");
    SaveSpreadIni_Gn(&form, sum, "RowHeight", "18");
    EXPECT_EQ(IniRead(path, "spSum_General", "RowHeight"), "18");
}

TEST(FormIni, PrintoutColumns)
{
    TestEnv env;
    frmLayout form;
    auto* grid = new FakeGrid(&form, "spList", {"a", "b", "c", "d"});
    SetSpreadRPTCol(&form, grid, true);   // no file: every column prints
    EXPECT_EQ(grid->hidden, QVector<bool>(5, false));
    // A 0 under key 3 in "<grid>_RPTCOL" hides column 3 while the last argument is true; false
    // shows it again.
    IniWrite(env.programFolder() + "/FormIni/frmLayout.ini", "spList_RPTCOL", "3", "0");
    SetSpreadRPTCol(&form, grid, true);
    EXPECT_TRUE(grid->hidden[3]);
    EXPECT_FALSE(grid->hidden[2]);
    SetSpreadRPTCol(&form, grid, false);
    EXPECT_FALSE(grid->hidden[3]);
}

TEST(FormIni, FullModeHidesAndMovesColumns)
{
    TestEnv env;
    const QString path = env.programFolder() + "/FormIni/frmLayout.ini";
    writeFile(path, "[spList_ColsWidth]\ne=33\n[spList_FILEDHIDE]\nb=1\n[spList_FILEDHIDE_INIT]\nc=1\n"
                    "[spList_ColsLocation]\ne=2\na=2\n");
    frmLayout form;
    auto* grid = new FakeGrid(&form, "spList", {"a", "b", "c", "d", "e"});
    // The fifth argument turns on the full mode: widths are keyed by column id, FILEDHIDE and
    // FILEDHIDE_INIT each hide a column, and ColsLocation moves columns.
    LoadFormIni(&form, false, QString(), false, true);
    EXPECT_EQ(grid->widths[5], 33);
    EXPECT_TRUE(grid->hidden[2]);
    EXPECT_TRUE(grid->hidden[3]);
    EXPECT_FALSE(grid->hidden[1]);
    // a at 1 moves with destination 3 and ends at 2; e at 5 moves with destination 2 and ends at 2
    EXPECT_EQ(grid->moves, QStringList({"1-1>3", "5-5>2"}));
    EXPECT_EQ(grid->ids, QStringList({"b", "e", "a", "c", "d"}));
}

TEST(FormIni, DelFormIniRemovesTheFile)
{
    TestEnv env;
    const QString path = env.programFolder() + "/FormIni/frmLayoutX.ini";
    IniWrite(path, "FormPosition", "Left", "15");
    DelFormIni("frmLayoutX");
    EXPECT_FALSE(QFile::exists(path));
    DelFormIni("frmLayoutX");   // gone already: nothing to do
    // Neither call, including the one on the missing file, shows a message box.
    EXPECT_EQ(env.boxes().count(), 0);
}
