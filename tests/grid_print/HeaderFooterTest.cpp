// The header and footer editor: reading the service's code strings into the edit grid, writing them
// back without losing what they print, page-number parts, fonts, and the editor's buttons.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include "PrintFixture.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "platform/os/Clock.h"
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "platform/print/HeaderFooter.h"
#include "platform/spread/SpreadModel.h"

using namespace printtest;
using Font = FrmSPPrint_HeaderFooter::PartFont;

namespace {

// Every piece a code string prints: line, part, text and the font it prints in.
QStringList printed(const QString& codes)
{
    // One entry per printed run, in line order and then left, centre and right part order, so two
    // code strings compare equal exactly when they print the same pieces in the same fonts,
    // however they are spelt.
    QStringList out;
    const auto lines = kw::print::parseHeaderFooter(codes, kw::print::twipsFont(QStringLiteral("굴림"), 10));
    for (int i = 0; i < lines.size(); ++i)
        for (int a = 0; a < 3; ++a)
            for (const kw::print::HFRun& r : lines[i].parts[a]) {
                // Page-number and page-count runs become "#" and "##", because what they print
                // depends on the page being printed.
                const QString text = r.kind == kw::print::HFRun::PageNumber ? QStringLiteral("#")
                                     : r.kind == kw::print::HFRun::PageCount ? QStringLiteral("##")
                                                                             : r.text;
                out << QStringLiteral("%1.%2 %3 [%4 %5%6%7%8]")
                           .arg(i + 1)
                           .arg(a)
                           .arg(text, r.font.family())
                           .arg(kw::print::fontPoints(r.font))
                           .arg(r.font.bold() ? "b" : "")
                           .arg(r.font.italic() ? "i" : "")
                           .arg(r.font.underline() ? "u" : "");
            }
    // Trailing empty lines print nothing.
    return out;
}

// Builds the editor over a fresh model whose header and footer are the given code strings; the
// test environment is declared first, so it outlives the grid, job and dialog.
struct Editor {
    TestEnv env;
    kw::spread::SpreadModel grid;
    kw::grid::PrintJobPtr job = std::make_shared<kw::grid::PrintJob>();
    std::unique_ptr<FrmSPPrint_HeaderFooter> dlg;
    Editor(const QString& header, const QString& footer)
    {
        // The reading state is static, so it is cleared before each dialog is built; a parse left
        // over from an earlier test then cannot change what this one reads.
        FrmSPPrint_HeaderFooter::resetReadingState();
        grid.printSettings().header = header;
        grid.printSettings().footer = footer;
        // The job must point at the grid before construction, because the dialog fills its cells
        // from the grid's settings as it is built.
        job->grid = &grid;
        dlg = std::make_unique<FrmSPPrint_HeaderFooter>(job);
    }
    ~Editor()
    {
        // The dialog goes while the grid it writes still exists, then the static font-dialog
        // handler is cleared so a lambda set by one test is never called in another.
        dlg.reset();
        FrmSPPrint_HeaderFooter::setFontDialogHandler({});
    }
    // The model's own settings, so a test sees what SaveConfiguration or OK wrote.
    PrintSettings& ps() { return grid.printSettings(); }
};

Font font(const char* name, double size, bool bold)
{
    Font f;
    f.name = QString::fromUtf8(name);
    f.size = size;
    f.bold = bold;
    return f;
}

} // namespace

TEST(GridHeaderFooter, ReadsTheBuiltHeaderAndFooterWithTheirFonts)
{
    // The footer takes the day it is built on.
    const QString printDate = kw::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    Editor e(BuildPrintHeader(QStringLiteral("급여/대장"), QStringLiteral("키웬상사"), QStringLiteral("12월"), 16),
             BuildPrintFooter(true, QStringLiteral("비고"), 16, true, true));
    FrmSPPrint_HeaderFooter& d = *e.dlg;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Change Header/Footer Attributes"));
    EXPECT_EQ(d.grid()->rowCount(), 9);
    EXPECT_EQ(d.cellText(3, 1), QStringLiteral("급여/대장"));
    EXPECT_EQ(d.cellFont(3, 1), font("굴림체", 16, true));
    EXPECT_EQ(d.cellText(1, 3), QStringLiteral("키웬상사"));
    EXPECT_EQ(d.cellFont(1, 3), font("굴림체", 10, true));
    EXPECT_EQ(d.cellText(3, 3), QStringLiteral("12월"));
    EXPECT_TRUE(d.cellText(1, 2).isEmpty());

    // Switching to the footer relabels the save button, bolds the chosen option and loads the
    // footer's parts into the same grid.
    d.Option3[1]->click();
    EXPECT_EQ(d.cmdSave->text(), QStringLiteral("Save Footer Text"));
    EXPECT_TRUE(d.Option3[1]->font().bold());
    EXPECT_EQ(d.cellText(1, 3), QStringLiteral("비고"));
    EXPECT_EQ(d.cellText(1, 4), QStringLiteral("Page: <Page Number>/<Page Count>"));
    EXPECT_EQ(d.cellFont(1, 4), font("굴림체", 10, false));
    EXPECT_EQ(d.cellText(3, 4), QStringLiteral("출력일:") + printDate);
    EXPECT_EQ(d.cellFont(3, 4), font("굴림체", 9, false));
}

TEST(GridHeaderFooter, WritingBackKeepsWhatThePageShows)
{
    const QString header = BuildPrintHeader(QStringLiteral("급여/대장"), QStringLiteral("키웬상사"), QStringLiteral("12월"), 18);
    const QString footer = BuildPrintFooter(true, QStringLiteral("첫째\r\n둘째"), 16, true, true);
    Editor e(header, footer);
    FrmSPPrint_HeaderFooter& d = *e.dlg;
    // OK writes the header back; its spelling may differ from the built string, so only what it
    // prints is compared.
    d.cmdOK->click();
    EXPECT_EQ(printed(e.ps().header), printed(header));
    EXPECT_TRUE(printed(header).contains(QStringLiteral("1.1 급여/대장 [굴림체 18b]")));

    d.Option3[1]->click();
    d.SaveConfiguration();
    EXPECT_EQ(printed(e.ps().footer), printed(footer));

    // What the editor wrote reads back into the same parts and writes the same string again.
    const QString written = e.ps().footer;
    // The editor's own output is read back and written again, and the second pass must give the
    // identical string, so repeated saves never drift.
    d.GetHeaderDetail(written);
    d.SaveConfiguration();
    EXPECT_EQ(e.ps().footer, written);
}

TEST(GridHeaderFooter, PartsWriteAsTheyPrint)
{
    Editor e{QString(), QString()};
    FrmSPPrint_HeaderFooter& d = *e.dlg;
    // Rows after the last text are not written; empty rows before it are.
    d.setCellText(5, 3, QStringLiteral("a/b"));
    d.setCellText(1, 2, QStringLiteral("<Page Number>c"));
    d.SaveConfiguration();
    const QString codes = e.ps().header;
    EXPECT_TRUE(codes.startsWith(QStringLiteral("/n/fn")));
    EXPECT_TRUE(codes.endsWith(QStringLiteral("/ra//b/n")));
    EXPECT_EQ(codes.count(QStringLiteral("/n")), 3 + 0);
    const auto lines = kw::print::parseHeaderFooter(codes, kw::print::twipsFont(QStringLiteral("굴림"), 10));
    ASSERT_EQ(lines.size(), 3);
    // The "<Page Number>" placeholder is saved as a page-number run, so on page 7 of 9 the part
    // prints "7c".
    EXPECT_EQ(kw::print::partText(lines[1].parts[0], 7, 9), QStringLiteral("7c"));
    EXPECT_EQ(kw::print::partText(lines[2].parts[2], 7, 9), QStringLiteral("a/b"));
}

TEST(GridHeaderFooter, PageNumberPartsByRightClick)
{
    Editor e{QString(), QString()};
    FrmSPPrint_HeaderFooter& d = *e.dlg;
    d.grid()->setCurrentCell(0, 2);   // line 1, centre
    d.TogglePageNumber();
    EXPECT_TRUE(d.isPageNumberCell(3, 1));
    EXPECT_EQ(d.cellText(3, 1), QStringLiteral("<Page Number>"));
    EXPECT_FALSE(d.grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
    d.SaveConfiguration();
    EXPECT_TRUE(e.ps().header.endsWith(QStringLiteral("/c/p/n")));
    d.TogglePageNumber();
    EXPECT_FALSE(d.isPageNumberCell(3, 1));
    EXPECT_TRUE(d.cellText(3, 1).isEmpty());

    // A part with text asks first; No keeps the text.
    d.setCellText(3, 1, QStringLiteral("쪽"));
    // The answer is queued before the call because the question box is modal.
    e.env.boxes().queue(kw::ui::vbNo);
    d.TogglePageNumber();
    EXPECT_EQ(d.cellText(3, 1), QStringLiteral("쪽"));
    EXPECT_EQ(e.env.boxes().last().title, QStringLiteral("Replace Existing Text"));
    EXPECT_EQ(e.env.boxes().last().icon, kw::ui::Icon::Question);
    e.env.boxes().queue(kw::ui::vbYes);
    d.TogglePageNumber();
    EXPECT_TRUE(d.isPageNumberCell(3, 1));
}

TEST(GridHeaderFooter, FontNameWithoutClosingQuoteStopsReading)
{
    // The closing quote lies 120 characters after the opening one; the test expects this to be
    // reported as a missing quote and reading to stop there.
    const QString bad = QStringLiteral("/lLeft/c/fn\"") + QString(120, QLatin1Char('x')) + QStringLiteral("\"/rRight");
    Editor e(bad, QString());
    ASSERT_EQ(e.env.boxes().count(), 1);
    EXPECT_EQ(e.env.boxes().last().text, QStringLiteral("Error parsing FONT NAME"));
    EXPECT_EQ(e.env.boxes().last().title, QStringLiteral("GetHeaderDetail"));
    EXPECT_EQ(e.dlg->cellText(1, 1), QStringLiteral("Left"));
    EXPECT_TRUE(e.dlg->cellText(5, 1).isEmpty());
}

TEST(GridHeaderFooter, ButtonsSaveResetAndChangeFonts)
{
    Editor e(BuildPrintHeader(QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("C"), 16), QStringLiteral("/cF"));
    FrmSPPrint_HeaderFooter& d = *e.dlg;
    EXPECT_FALSE(d.cmdSave->isEnabled());
    d.grid()->setCurrentCell(1, 0);
    d.grid()->editItem(d.grid()->item(1, 0));
    EXPECT_TRUE(d.cmdSave->isEnabled());

    // The font button takes the dialog's font; a cancelled dialog leaves the part as it was.
    FrmSPPrint_HeaderFooter::setFontDialogHandler([](QWidget*, QFont& f) {
        f.setPointSizeF(12);
        f.setItalic(true);
        return true;
    });
    d.FontButton_Click(1, 3);
    EXPECT_EQ(d.cellFont(1, 3).size, 12);
    EXPECT_TRUE(d.cellFont(1, 3).italic);
    EXPECT_TRUE(d.cellFont(1, 3).bold);
    // Returning false means cancelled, so the 30-point change is thrown away.
    FrmSPPrint_HeaderFooter::setFontDialogHandler([](QWidget*, QFont& f) {
        f.setPointSizeF(30);
        return false;
    });
    d.FontButton_Click(1, 3);
    EXPECT_EQ(d.cellFont(1, 3).size, 12);

    // Reset with Yes empties the job's header at once, even when the editor is then cancelled.
    e.env.boxes().queue(kw::ui::vbYes);
    d.cmdReset->click();
    EXPECT_EQ(e.env.boxes().last().title, QStringLiteral("Clear Text"));
    // Reset writes the empty header into the job's settings at once; the later Cancel does not
    // bring it back, and the unselected footer is untouched.
    EXPECT_TRUE(e.ps().header.isEmpty());
    EXPECT_TRUE(d.cellText(3, 1).isEmpty());
    d.cmdCancel->click();
    EXPECT_TRUE(e.ps().header.isEmpty());
    EXPECT_EQ(e.ps().footer, QStringLiteral("/cF"));
}
