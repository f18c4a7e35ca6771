// The Excel export of a grid: the workbook read back from its XML (numbers as numbers, header rows,
// merged ranges, column widths), the log beside it, and the grid put back as it was.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <zip.h>
#include "PrintFixture.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/Launcher.h"
#include "platform/spread/SpreadModel.h"

using namespace printtest;

namespace {

// Returns an empty array when the file cannot be opened or has no such entry; an empty array makes
// the XML readers below finish at once, so readWorkbook gives an empty workbook.
QByteArray readZipEntry(const QString& file, const char* entry)
{
    int err = 0;
    zip_t* z = zip_open(file.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, entry, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, entry, 0);
        if (f) {
            out.resize(int(st.size));
            // The buffer is sized from the entry's stat size and filled with one read.
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

struct Cell {
    QString value;
    bool number = false;
};

struct Workbook {
    QMap<QString, Cell> cells;   // "B3" -> cell
    QStringList merges;          // "A1:A2"
    QMap<int, double> widths;    // 1-based column -> width
};

Workbook readWorkbook(const QString& file)
{
    Workbook wb;
    QStringList shared;
    QXmlStreamReader ss(readZipEntry(file, "xl/sharedStrings.xml"));
    QString cur;
    bool inSi = false;
    // A shared string's <si> may hold several <t> runs, and they are joined into one string; the
    // list index is what t="s" cells refer to.
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == QLatin1String("si")) {
            inSi = true;
            cur.clear();
        } else if (ss.isStartElement() && ss.name() == QLatin1String("t") && inSi) {
            cur += ss.readElementText();
        } else if (ss.isEndElement() && ss.name() == QLatin1String("si")) {
            shared << cur;
            inSi = false;
        }
    }
    QXmlStreamReader x(readZipEntry(file, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // The reference and type are remembered from the <c> start element and used when its <v>
        // is met. A cell with no t or with t="n" counts as a number, and t="s" turns the value
        // into an index into the shared strings.
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            Cell c;
            c.number = type.isEmpty() || type == QLatin1String("n");
            c.value = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
            wb.cells[ref] = c;
        } else if (x.name() == QLatin1String("mergeCell")) {
            wb.merges << x.attributes().value(QLatin1String("ref")).toString();
        } else if (x.name() == QLatin1String("col")) {
            const int min = x.attributes().value(QLatin1String("min")).toInt();
            // Widths are keyed only by the first column of each <col> range.
            wb.widths[min] = x.attributes().value(QLatin1String("width")).toDouble();
        }
    }
    return wb;
}

struct Export {
    TestEnv env;
    kw::spread::SpreadModel grid;
    LaunchRecorder launched;
    // Refers to the recorder's list, so the tests read what was launched directly.
    QStringList& opened = launched.opened;
};

} // namespace

TEST(GridExcelExport, WorkbookHoldsHeaderRowsNumbersAndMerges)
{
    Export e;
    buildPayList(e.grid, 4);   // two header rows with spans, number cells, a total row
    // The reference style is changed first, so the check at the end shows the export leaves it as
    // it was.
    e.grid.setRefStyle(RefStyle::R1C1);
    const int rows = e.grid.maxRows();
    const auto spans = e.grid.cellSpans();
    // The queued answer says yes to the question the export asks before writing.
    e.env.boxes().queue(kw::ui::vbYes);

    const QString path = ExportToExcelFile(e.grid);
    EXPECT_EQ(e.env.boxes().last().text, QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?"));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Exp261214_100000.xlsx"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(e.env.programFolder() + "/ExpExcel").absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(e.env.programFolder() + "/ExpExcel/Exp261214_100000LOG.TXT"));
    EXPECT_EQ(e.opened, QStringList{path});

    const Workbook wb = readWorkbook(path);
    // The two header rows become sheet rows 1 and 2, so data starts on row 3.
    EXPECT_EQ(wb.cells.value("A1").value, QStringLiteral("부서"));
    EXPECT_EQ(wb.cells.value("C1").value, QStringLiteral("지급내역"));
    EXPECT_EQ(wb.cells.value("C2").value, QStringLiteral("기본급"));
    EXPECT_EQ(wb.cells.value("D2").value, QStringLiteral("수당"));
    EXPECT_FALSE(wb.cells.value("A1").number);
    EXPECT_EQ(wb.cells.value("A3").value, QStringLiteral("관리부"));
    EXPECT_TRUE(wb.cells.value("C3").number);
    EXPECT_EQ(wb.cells.value("C3").value, QStringLiteral("2001000"));
    EXPECT_EQ(wb.cells.value("B7").value, QStringLiteral("[합 계]"));
    EXPECT_TRUE(wb.cells.value("F7").number);
    // The total on grid row 5 lands on sheet row 7, two header rows below, and must hold the same
    // text.
    EXPECT_EQ(wb.cells.value("F7").value, e.grid.cellText(6, 5));
    for (const char* m : {"A1:A2", "B1:B2", "C1:D1", "E1:E2", "F1:F2"})
        EXPECT_TRUE(wb.merges.contains(QString::fromLatin1(m))) << m;
    // The width only has to be within 1 of 13.
    EXPECT_NEAR(wb.widths.value(3), 13, 1);

    // The grid is as it was, apart from its printing of headers.
    EXPECT_EQ(e.grid.maxRows(), rows);
    EXPECT_EQ(e.grid.cellText(1, 1), QStringLiteral("관리부"));
    EXPECT_EQ(e.grid.cellSpans(), spans);
    EXPECT_EQ(e.grid.refStyle(), RefStyle::R1C1);
    EXPECT_TRUE(e.grid.reDraw());
    // The grid's header printing is switched off and stays off after the export.
    EXPECT_FALSE(e.grid.printSettings().colHeaders);
    EXPECT_FALSE(e.grid.printSettings().rowHeaders);
}

// No program takes the workbook: the clerk is told where it was written instead of seeing nothing.
TEST(GridExcelExport, AWorkbookNothingOpensIsReportedWithItsPlace)
{
    Export e;
    // The handler records the program and returns a default LaunchResult, which counts as not
    // started.
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        e.opened << r.program;
        return kw::os::LaunchResult{};   // not started
    });
    buildPayList(e.grid, 2);
    e.env.boxes().queue(kw::ui::vbYes);
    const QString path = ExportToExcelFile(e.grid);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(e.opened, QStringList{path});
    // Nothing opened, so a second box follows the question and names the file's absolute path.
    ASSERT_EQ(e.env.boxes().count(), 2);   // the question, then where the file is
    EXPECT_TRUE(e.env.boxes().last().text.contains(QFileInfo(path).absoluteFilePath()));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(GridExcelExport, TitleRowAndNamedFile)
{
    Export e;
    buildPayList(e.grid, 2);
    const int rows = e.grid.maxRows();
    const QString path = ExportToExcelFile(e.grid, QStringLiteral("급여"), true, true, false, false, true, false,
                                           QStringLiteral("급여대장"), QString(), true, QStringLiteral("2024-01-01"),
                                           QStringLiteral("2024-01-31"));
    // No message box appears with these arguments.
    EXPECT_EQ(e.env.boxes().count(), 0);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ExpExcel/급여대장.xlsx")));
    EXPECT_TRUE(e.opened.isEmpty());
    const Workbook wb = readWorkbook(path);
    // The title row pushes everything down a row: B1 holds the period caption built from the two
    // given dates, the header starts on row 2 and the first data row is row 4.
    EXPECT_EQ(wb.cells.value("B1").value, QStringLiteral("일자:2024-01-01~2024-01-31"));
    EXPECT_EQ(wb.cells.value("A2").value, QStringLiteral("부서"));
    EXPECT_TRUE(wb.merges.contains(QStringLiteral("C2:D2")));
    EXPECT_EQ(wb.cells.value("A4").value, QStringLiteral("관리부"));
    EXPECT_EQ(e.grid.maxRows(), rows);
    EXPECT_EQ(e.grid.cellText(2, 1).isEmpty(), false);
}

TEST(GridExcelExport, NothingIsWrittenForAnEmptyGridOrAnAnsweredNo)
{
    Export e;
    e.grid.setMaxCols(3);
    e.grid.setMaxRows(5);
    // A grid with rows but no text writes nothing and shows one box under the program's title.
    EXPECT_TRUE(ExportToExcelFile(e.grid).isEmpty());
    ASSERT_EQ(e.env.boxes().count(), 1);
    EXPECT_EQ(e.env.boxes().last().text, QStringLiteral("엑셀로 보낼 데이터가 없습니다.\r\n자료 조회 후 엑셀로 보내세요."));
    EXPECT_EQ(e.env.boxes().last().title, g_sAppTitle);

    buildPayList(e.grid, 2);
    e.env.boxes().queue(kw::ui::vbNo);
    EXPECT_TRUE(ExportToExcelFile(e.grid).isEmpty());
    // Answering no leaves the export folder without files, and header printing is left on.
    EXPECT_TRUE(QDir(e.env.programFolder() + "/ExpExcel").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(e.grid.printSettings().colHeaders);
    EXPECT_EQ(e.grid.maxRows(), 3);
}

TEST(GridExcelExport, FolderThatCannotBeMadeFailsAndRestoresTheGrid)
{
    Export e;
    buildPayList(e.grid, 2);
    const int rows = e.grid.maxRows();
    const QString path = ExportToExcelFile(e.grid, QStringLiteral("Sheet1"), true, true, false, true, true, false,
                                           QString(), e.env.programFolder() + "/없는폴더/하위");
    EXPECT_TRUE(path.isEmpty());
    ASSERT_EQ(e.env.boxes().count(), 2);
    // Two boxes follow: first the error naming the procedure, then the failure message; the grid's
    // rows and text are put back and nothing is launched.
    EXPECT_TRUE(e.env.boxes().shown()[0].text.contains(QStringLiteral("in procedure ExportToExcelFile of Module modExcel_sp")));
    EXPECT_EQ(e.env.boxes().shown()[1].text, QStringLiteral("엑셀로 내보내기에 실패했습니다."));
    EXPECT_EQ(e.grid.maxRows(), rows);
    EXPECT_EQ(e.grid.cellText(1, 1), QStringLiteral("관리부"));
    EXPECT_TRUE(e.opened.isEmpty());
}

namespace {

// A list of every kind of figure a grid holds: whole amounts of every length and sign, amounts with
// more decimals than shown, the Integer and Currency types, a figure past fifteen digits, a text in
// a number cell, a row formula, and the grid kit's total row (bold, coloured) with column sums.
void buildFigureList(kw::spread::SpreadSheet& g)
{
    g.setMaxCols(7);
    CommonSpreadDesign(g, true, true, false, true, true);
    g.setText(1, headerRow(0), QStringLiteral("성명"));
    for (int c = 2; c <= 7; ++c) g.setText(c, headerRow(0), QStringLiteral("금액%1").arg(c));
    SetCellTypeNumber(g, 2, 0, true, -1, true, false);
    SetCellTypeNumber(g, 3, 2, true, -1, true, false);
    SetCellTypeNumber(g, 4, 0, true, -1, false, false);
    g.setCursor(4, -1);
    g.setCellType(CellType::Integer);
    SetCellTypeNumber(g, 5, 4, true, -1, false, false);
    g.setCursor(5, -1);
    g.setCellType(CellType::Currency);
    g.setTypeNumberShowSep(false);
    SetCellTypeNumber(g, 6, 2, true, -1, true, false);
    SetCellTypeNumber(g, 7, 15, true, -1, false, false);
    // The three arrays give one value per row, eight rows in all, for columns 2, 3 and 4-5; the
    // lists include negative zero, figures past fifteen digits and very small fractions.
    const double whole[] = {0.0, -0.0, 7, -1'234'567, 999'999'999'999, 1e14, -99'999'999'999'999.0, 100'000'000'000'000.0};
    const double parts[] = {150'000'000.015, 2.675, -1.005, 1'234'567.5, 1e12, 0.125, -0.004, 999'999'999'999.99};
    const double other[] = {1234.5, 0.000123456789012345, 3.1e16, -5, 913'636'144'504'609.88, 1e-20, 12.5, -0.5};
    const int rows = int(std::size(whole));
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        g.setText(1, r, QStringLiteral("사원%1").arg(r));
        g.setText(2, r, whole[r - 1]);
        g.setText(3, r, parts[r - 1]);
        g.setText(4, r, other[r - 1]);
        g.setText(5, r, other[r - 1]);
        // Column 6 holds text: the figure whole / 3 with six decimals, and the word 미정 on row 3,
        // which makes a number cell hold text that is not a number.
        g.setText(6, r, r == 3 ? QStringLiteral("미정") : QString::number(whole[r - 1] / 3, 'f', 6));
        g.setCursor(7, r);
        // RC2/7+RC3 is a relative R1C1 formula that divides column 2 of the same row by 7 and adds
        // column 3.
        g.setFormula(QStringLiteral("RC2/7+RC3"));
    }
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), kw::spread::rgb(224, 240, 224), -1);
    for (int c = 3; c <= 7; ++c) SetColSumFormula(g, c, true, -1);   // the whole amounts' column as wide as they need
}

struct WorkbookParts {
    QByteArray sheet, styles;
};

WorkbookParts exportParts(Export& e, kw::spread::SpreadSheet& grid, const QString& name)
{
    const QString path = ExportToExcelFile(grid, QStringLiteral("Sheet1"), true, true, false, false, true, false, name);
    // Both parts are read from the returned path; an empty path gives empty parts.
    return {readZipEntry(path, "xl/worksheets/sheet1.xml"), readZipEntry(path, "xl/styles.xml")};
}

} // namespace

// Every figure reaches the workbook as the number the grid holds for it (a number cell as the number
// its plain text gives, a text as its text), each column as wide as the grid draws it; the same
// workbook, cell for cell, format for format, whether the cells take their column's settings or each
// carries a setting of its own.
TEST(GridExcelExport, EveryFigureReachesTheWorkbookAsTheGridHoldsIt)
{
    Export e;
    buildFigureList(e.grid);
    const WorkbookParts plain = exportParts(e, e.grid, QStringLiteral("plain"));
    const Workbook wb = readWorkbook(e.env.programFolder() + "/ExpExcel/plain.xlsx");
    ASSERT_FALSE(plain.sheet.isEmpty());
    for (int r = 1; r <= e.grid.maxRows(); ++r)
        for (int c = 1; c <= e.grid.maxCols(); ++c) {
            // The column letter is built as A + c - 1, which covers the seven columns here; the
            // sheet row is r + 1 because there is one header row.
            const QString ref = QChar(u'A' + c - 1) + QString::number(r + 1);   // below the header row
            SCOPED_TRACE(ref.toStdString());
            const Cell& cell = wb.cells.value(ref);
            double held = 0;
            // A cell the grid holds as a number must be a number in the sheet, equal to the held
            // double and to the double parsed from the grid's own text.
            if (e.grid.cellNumber(c, r, &held)) {
                ASSERT_TRUE(cell.number);
                EXPECT_EQ(cell.value.toDouble(), held);
                double fromText = 0;
                ASSERT_TRUE(kw::spread::parseNumber(e.grid.cellText(c, r), &fromText));
                EXPECT_EQ(held, fromText);
            } else {
                EXPECT_FALSE(cell.number);
                EXPECT_EQ(cell.value, e.grid.cellText(c, r));
            }
        }
    // Every amount column must be wider than the name column.
    for (int c = 2; c <= e.grid.maxCols(); ++c) EXPECT_GT(wb.widths.value(c), wb.widths.value(1)) << c;

    kw::spread::SpreadModel noted;
    buildFigureList(noted);
    for (int r = 1; r <= noted.maxRows(); ++r)
        for (int c = 1; c <= noted.maxCols(); ++c) {
            noted.setCursor(c, r);
            // A note on each cell makes every cell carry a setting of its own, so the export reads
            // the cells one by one rather than by column.
            noted.setCellNote(QStringLiteral("메모"));
        }
    const WorkbookParts own = exportParts(e, noted, QStringLiteral("noted"));
    // The raw XML bytes are compared, so any difference in cell order, values or style indexes
    // fails.
    EXPECT_EQ(own.sheet, plain.sheet);
    EXPECT_EQ(own.styles, plain.styles);
}
