// Layout files reach the grid through the kit: widths by number or id, font size, row height,
// hidden columns and a column order found again by column id.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "core/ui/modFormIni.h"
#include "grid/modSpread60.h"
#include "platform/settings/IniFile.h"

using namespace kw::spread;
using kw::settings::IniRead;
using kw::settings::IniWrite;

namespace {
// Applies the common design, then gives five columns the texts A–E, the ids a–e and width 8. The
// layout file keys columns by these ids.
void design(fpSpread& g)
{
    CommonSpreadDesign(g, true, false, false, true, false);
    gridtest::fill(g, {{"A", "B", "C", "D", "E"}});
    for (int c = 1; c <= 5; ++c) {
        g.setCol(c);
        g.setColID(QString(QChar('a' + c - 1)));
        g.setColWidth(c, 8);
    }
}

QString order(const SpreadSheet& g)
{
    QString s;
    for (int c = 1; c <= g.maxCols(); ++c) s += g.cellText(c, 1);
    return s;
}

// The layout file is named after the form's object name, frmStaff, inside FormIni under the
// program folder.
QString ini(const TestEnv& env) { return env.programFolder() + QStringLiteral("/FormIni/frmStaff.ini"); }
} // namespace

TEST(GridLayoutFile, WidthsFontAndRowHeightRoundTrip)
{
    TestEnv env;
    {
        gridtest::ListWindow w;
        design(*w.spList);
        w.spList->setColWidth(2, 13.5);
        SaveSpreadIni(&w.form, w.spList, 2);
        // The width is stored under the key "2" in a section named from the grid object name plus
        // "_ColsWidth".
        EXPECT_EQ(IniRead(ini(env), "spList_ColsWidth", "2"), QStringLiteral("13.5"));
    }
    // FontSize and RowHeight are written directly into the file so LoadFormIni applies them to a
    // fresh window.
    IniWrite(ini(env), "spList_General", "FontSize", "11");
    IniWrite(ini(env), "spList_General", "RowHeight", "20");
    gridtest::ListWindow w;
    design(*w.spList);
    LoadFormIni(&w.form);
    EXPECT_DOUBLE_EQ(w.spList->colWidth(2), 13.5);
    EXPECT_DOUBLE_EQ(w.spList->colWidth(3), 8);
    EXPECT_DOUBLE_EQ(w.spList->rowHeight(1), 20);
    // Data rows take the stored height of 20, while header row 0 keeps 22.
    EXPECT_DOUBLE_EQ(w.spList->rowHeight(0), 22);
    w.spList->setCol(3);
    w.spList->setRow(1);
    // The font size is read with the cursor on a data cell and then on header row 0, and both are
    // expected to be 11.
    EXPECT_DOUBLE_EQ(w.spList->fontSize(), 11);
    w.spList->setRow(0);
    EXPECT_DOUBLE_EQ(w.spList->fontSize(), 11);
}

TEST(GridLayoutFile, FullModeMovesColumnsAndFindsThemByID)
{
    TestEnv env;
    const QString path = ini(env);
    // Moves apply in column order. a goes from 1 to 3, giving BCADE, and then e goes from 5 to 2,
    // giving BECAD.
    IniWrite(path, "spList_ColsLocation", "a", "3");   // first in column order: from 1 to 3 (BCADE)
    IniWrite(path, "spList_ColsLocation", "e", "2");   // then from 5 to 2
    IniWrite(path, "spList_ColsWidth", "e", "21");
    IniWrite(path, "spList_FILEDHIDE", "b", "1");
    // The test expects this "1x" value to hide column d.
    IniWrite(path, "spList_FILEDHIDE_INIT", "d", "1x");
    gridtest::ListWindow w;
    design(*w.spList);
    LoadFormIni(&w.form, false, QString(), false, true);
    EXPECT_EQ(order(*w.spList), QStringLiteral("BECAD"));
    // Width and hiding are looked up by id, so they follow the columns to their moved places.
    EXPECT_DOUBLE_EQ(w.spList->colWidth(w.spList->colFromID("e")), 21);
    EXPECT_TRUE(w.spList->isColHidden(w.spList->colFromID("b")));
    EXPECT_TRUE(w.spList->isColHidden(w.spList->colFromID("d")));
    EXPECT_FALSE(w.spList->isColHidden(w.spList->colFromID("e")));
    EXPECT_EQ(w.spList->maxCols(), 5);
    EXPECT_EQ(env.boxes().count(), 0);
}
