// The income-tax table view: the whole table with its three header rows, the two filters, the
// formula message, the printout (paged, header rows on every page) and the Excel export.
#include "../grid_print/PrintFixture.h"
#include "TestEnv.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "pay/AccountsTaxTable.h"
#include "pay/ui/frmTaxInCome.h"
#include "platform/os/Launcher.h"
#include "platform/spread/fpSpread.h"
#include <QLabel>
#include <QToolButton>
#include "platform/print/SpreadPreviewView.h"
#include <QPushButton>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

using namespace printtest;
using kw::spread::headerRow;

namespace {
// Turns a UTF-8 literal into a QString, so the Korean titles and headers in these tests compare as
// text.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class TaxInComeTest : public ::testing::Test {
protected:
    // Each test gets its own environment; its recorded message boxes are read and cleared by the
    // formula test, and the Excel test queues an answer on them.
    TestEnv env{true};
    // `where` must begin with a space or be empty: " WHERE upcost >= 1500" gives "SELECT COUNT(*)
    // FROM incometax WHERE upcost >= 1500", and "" counts the whole table.
    long count(const QString& where)
    {
        return GetTaxSQLValue(QStringLiteral("SELECT COUNT(*) FROM incometax") + where).toLongLong();
    }
    // Both inputs are set before Refresh_Sheet. As the filter cases show, index 0 keeps bands
    // whose upcost is at or above the amount, and index 1 keeps bands whose downcost is below it.
    void query(frmTaxInCome& w, int index, const QString& amount)
    {
        w.hcmbSelect->setListIndex(index);
        w.htSelect->setText(amount);
        w.Refresh_Sheet();
    }
};

TEST_F(TaxInComeTest, OpensWithTheWholeTableUnderThreeHeaderRows)
{
    frmTaxInCome w;
    EXPECT_EQ(w.windowTitle(), U("근로소득간이세액표"));
    EXPECT_EQ(w.lblDate->text(), U("(세액표 개정일 : 2024-03-01)"));
    kw::spread::fpSpread& g = *w.spList;
    // 647 is the whole table; the Excel test expects the same count after its three header rows.
    ASSERT_EQ(g.maxRows(), 647);
    EXPECT_EQ(g.maxCols(), 22);
    EXPECT_FALSE(g.rowHeadersShow());
    EXPECT_EQ(g.colHeaderRows(), 3);
    // Code order: the first and last bands, and the row of 1,500 thousand won with its taxes.
    EXPECT_EQ(g.cellText(1, 1), "770");
    EXPECT_EQ(g.cellText(1, 647), GetTaxSQLValue("SELECT upcost FROM incometax ORDER BY code DESC").toString());
    // ASSERT_GT stops the test on a non-positive result, so the cell reads below never use row 0
    // or a negative row.
    const int r = g.searchCol(1, 0, -1, QStringLiteral("1500"), 0);
    ASSERT_GT(r, 0);
    // Grid column 3 holds tax1, 6 holds taxc3 and 22 holds taxc11, so the 20 tax columns run from
    // 3 to 22, under the span checked at (3, 0, 20, 1).
    EXPECT_EQ(g.cellText(3, r), GetTaxSQLValue("SELECT tax1 FROM incometax WHERE upcost = 1500").toString());
    EXPECT_EQ(g.cellText(6, r), GetTaxSQLValue("SELECT taxc3 FROM incometax WHERE upcost = 1500").toString());
    EXPECT_EQ(g.cellText(22, r), GetTaxSQLValue("SELECT taxc11 FROM incometax WHERE upcost = 1500").toString());

    EXPECT_EQ(g.headerText(1, 0), U("월급여액(천원)"));
    EXPECT_EQ(g.headerText(3, 0), U("공제대상가족의 수"));
    EXPECT_EQ(g.headerText(1, 1), U("[비과세 제외]"));
    EXPECT_EQ(g.headerText(4, 1), "2");
    EXPECT_EQ(g.headerText(21, 1), "11");
    EXPECT_EQ(g.headerText(2, 2), U("미만"));
    EXPECT_EQ(g.headerText(5, 2), U("일반"));
    EXPECT_EQ(g.headerText(22, 2), U("다자녀"));
    const auto spans = g.headerSpans();
    // Matches a span exactly: its start column, its header row (through headerRow), its width and
    // its height.
    auto has = [&](int col, int h, int ncols, int nrows) {
        for (const auto& s : spans)
            if (s.col == col && s.row == headerRow(h) && s.cols == ncols && s.rows == nrows)
                return true;
        return false;
    };
    EXPECT_TRUE(has(1, 0, 2, 1));
    EXPECT_TRUE(has(3, 0, 20, 1));
    // Family counts 1 and 2 fill two header rows each; from count 3 on, each count splits into
    // 일반/다자녀 below it, and count 11 covers columns 21 and 22.
    EXPECT_TRUE(has(3, 1, 1, 2));
    EXPECT_TRUE(has(4, 1, 1, 2));
    EXPECT_TRUE(has(21, 1, 2, 1));
}

TEST_F(TaxInComeTest, FiltersListBandsFromOrBelowTheAmount)
{
    frmTaxInCome w;
    const struct {
        int index;
        const char* amount;
        const char* where;
    } cases[] = {
        {1, "1500", " WHERE downcost < 1500"}, {0, "1500", " WHERE upcost >= 1500"},
        {0, "10000", " WHERE upcost >= 10000"}, {1, "0", ""}, {0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " index " + std::to_string(c.index));
        query(w, c.index, QString::fromLatin1(c.amount));
        EXPECT_EQ(w.spList->maxRows(), count(QString::fromLatin1(c.where)));
    }
    query(w, 0, QStringLiteral("10000"));
    EXPECT_GE(w.spList->maxRows(), 1);
    // With upcost >= 10000, the first listed band starts at "10000".
    EXPECT_EQ(w.spList->cellText(1, 1), "10000");
}

TEST_F(TaxInComeTest, AboveTheTableTheFormulaShowsAndTheGridStays)
{
    frmTaxInCome w;
    query(w, 1, QStringLiteral("1500"));
    const int rows = w.spList->maxRows();
    // Clearing first makes the count of 1 below cover only the message from the 10001 query.
    env.boxes().clear();
    query(w, 0, QStringLiteral("10001"));
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, U("근로소득 간이세액 기준"));
    EXPECT_EQ(env.boxes().last().text, kw::pay::TaxFormulaMessage());
    EXPECT_EQ(env.boxes().last().text.split(QStringLiteral("\r\n")).size(), 23);
    // An amount above the table shows the formula but leaves the rows of the previous query in
    // place.
    EXPECT_EQ(w.spList->maxRows(), rows);
}

TEST_F(TaxInComeTest, NoBandFoundEmptiesTheGridAndANarrowerQueryMovesToRowOne)
{
    frmTaxInCome w;
    // The active cell starts at row 600, so the next check shows that the query moves it to row 1
    // and keeps column 3.
    w.spList->setActiveCell(3, 600);
    query(w, 1, QStringLiteral("1000"));
    EXPECT_EQ(w.spList->activeRow(), 1);
    EXPECT_EQ(w.spList->activeCol(), 3);
    query(w, 1, QStringLiteral("500"));   // no band ends below 500 thousand won
    EXPECT_EQ(w.spList->maxRows(), 0);
}

TEST_F(TaxInComeTest, PrintoutPagesRepeatTheThreeHeaderRows)
{
    TestPrinters printers;
    PdfAnswers pdf;
    frmTaxInCome w;
    int pages = 0;
    // The print-dialog handler is registered before ColPrint is clicked, so it is in place when
    // that click opens the dialog.
    whenShown<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* pv) {
        pages = pv->previewControl()->pageCount();
        whenShown<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) { d->cmdPrint->click(); });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    w.btnPrint->click();
    EXPECT_GT(pages, 5);
    ASSERT_EQ(pdf.requests.size(), 1);
    // The PDF must have as many pages as the preview counted.
    ASSERT_EQ(pdfPages(pdf.last()), pages);
    // Pages run down the rows first; every page of the left columns repeats the three header rows.
    for (int p : {1, 2}) {
        const QString text = pdfText(pdf.last(), p);
        SCOPED_TRACE(text.toStdString());
        for (const char* expected : {"근로소득간이세액표", "월급여액(천원)", "공제대상가족의 수", "[비과세 제외]", "이상", "미만",
                                     "일반", "다자녀"})
            EXPECT_TRUE(text.contains(U(expected))) << expected << " on page " << p;
    }
    // Pages run down the rows first, so the last page holds the rightmost columns: the 다자녀 header
    // and family count 11.
    const QString last = pdfText(pdf.last(), pages);
    EXPECT_TRUE(last.contains(U("다자녀")));
    EXPECT_TRUE(last.contains(QStringLiteral("11")));
    EXPECT_TRUE(pdfText(pdf.last(), 1).contains(QStringLiteral("770")));
}

// Gives an empty array when the archive cannot be opened, or when the entry cannot be found or
// opened; otherwise it reads st.size bytes of the entry.
QByteArray zipEntry(const QString& file, const char* entry)
{
    int err = 0;
    zip_t* z = zip_open(file.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, entry, 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(z, entry, 0)) {
            out.resize(int(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    zip_close(z);
    return out;
}

TEST_F(TaxInComeTest, ExcelExportKeepsTheHeaderSpansMerged)
{
    QStringList opened;
    // Records the program instead of starting it, and reports it as started.
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        opened << r.program;
        kw::os::LaunchResult res;
        res.started = true;
        return res;
    });
    frmTaxInCome w;
    // The queued vbYes answers the export confirmation that is checked below.
    env.boxes().queue(kw::ui::vbYes);
    w.btnExcel->click();
    // The handler captures the local `opened` by reference, so it is cleared before the test ends.
    kw::os::setLaunchHandler({});
    EXPECT_EQ(env.boxes().last().text, U("엑셀로 자료를 내보내기 하시겠습니까?"));
    const QDir out(env.programFolder() + QStringLiteral("/ExpExcel"));
    const QStringList books = out.entryList({QStringLiteral("*.xlsx")});
    ASSERT_EQ(books.size(), 1);
    const QString path = out.filePath(books[0]);
    EXPECT_EQ(opened.size(), 1);
    QStringList merges;
    int lastRow = 0;
    QXmlStreamReader x(zipEntry(path, "xl/worksheets/sheet1.xml"));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("mergeCell")) merges << x.attributes().value(QLatin1String("ref")).toString();
        if (x.name() == QLatin1String("row")) lastRow = x.attributes().value(QLatin1String("r")).toInt();
    }
    // The merges mirror the grid spans: C1:V1 is grid columns 3 to 22, and C2:C3 is column 3 over
    // two header rows.
    for (const char* m : {"A1:B1", "C1:V1", "A2:B2", "C2:C3", "D2:D3", "E2:F2", "U2:V2"})
        EXPECT_TRUE(merges.contains(QString::fromLatin1(m))) << m;
    // The last row is the 3 header rows plus the 647 bands, which is 650.
    EXPECT_EQ(lastRow, 3 + 647);
    // The grid is put back as it was.
    EXPECT_EQ(w.spList->maxRows(), 647);
}
} // namespace
