// Number cells show their figures whole, read from what the grid draws: a column narrower than its
// widest number (the width the window set, a saved layout's) draws it whole all the same, at the
// font's own width, and goes back to the width set when the number goes; a column that gives way
// lets the others show beside the scroll bar.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include "DrawnText.h"
#include "platform/spread/fpSpread.h"
#include "WidgetTestUtil.h"

using namespace kw::spread;

namespace {

// A shown window with one grid of `cols` columns.
struct GridWindow {
    GridWindow(int cols, int rows, QSize size = QSize(700, 300))
    {
        win.resize(size);
        auto* lay = new QVBoxLayout(&win);
        lay->setContentsMargins(0, 0, 0, 0);
        grid = new fpSpread(&win);
        lay->addWidget(grid);
        grid->setMaxCols(cols);
        grid->setMaxRows(rows);
        win.show();
        kwtest::pump();
    }
    // A number column as the windows make one: separators and `decimals` decimals.
    void numberColumn(int col, int decimals, double width)
    {
        grid->setCursor(col, -1);
        grid->setCellType(CellType::Number);
        grid->setTypeNumberDecPlaces(decimals);
        grid->setTypeNumberShowSep(true);
        grid->setTypeNegRed(true);
        grid->setColWidth(col, width);
    }
    QWidget win;
    fpSpread* grid;
};

// What a clerk reads in a cell: the texts drawn whose centre lies in it.
QVector<kwtest::DrawnText> drawnIn(fpSpread* g, int col, int row)
{
    const QRect cell = g->cellRect(col, row);
    QVector<kwtest::DrawnText> in;
    if (cell.isNull()) return in;
    for (const kwtest::DrawnText& t : kwtest::drawnTexts(g))
        if (cell.contains(t.rect.center().toPoint())) in << t;
    return in;
}

// The cell draws its figure once, whole, inside the cell and at the font's own width (not narrowed
// to fit).
void expectWhole(fpSpread* g, int col, int row)
{
    const QString figure = g->displayText(col, row);
    const QRect cell = g->cellRect(col, row);
    ASSERT_FALSE(cell.isNull());
    const QVector<kwtest::DrawnText> in = drawnIn(g, col, row);
    ASSERT_EQ(in.size(), 1) << figure.toStdString();
    EXPECT_EQ(in[0].text, figure);
    EXPECT_GE(in[0].rect.left(), cell.left() - 0.5) << figure.toStdString();
    EXPECT_LE(in[0].rect.right(), cell.right() + 1.5) << figure.toStdString();
    EXPECT_GE(cell.width(), cellTextPixels(*g, col, row)) << figure.toStdString();
}

} // namespace

// The largest figures the program holds, at the decimals in force, in a column set to 6 characters:
// each shows whole, a negative one and a bold total row too, and so does the figure written after
// the column took a narrow width from a saved layout.
TEST(FigureWidth, ANarrowNumberColumnShowsEveryFigureWhole)
{
    struct Case {
        int decimals;
        double value;
        bool bold;
    };
    const Case cases[] = {{0, 999'999'999'999.0, false}, {2, 999'999'999'999.99, false}, {2, -999'999'999'999.99, false},
                          {2, 100'000'000'000.0, true},  {3, 1'234'567.125, false},     {2, 1'234'567'890.45, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
        GridWindow w(3, 3);
        w.grid->setColWidth(1, 8);
        w.numberColumn(2, c.decimals, 6);
        w.grid->setText(1, 1, QStringLiteral("기본급"));
        w.grid->setText(2, 1, 1000.0);
        w.grid->setText(2, 2, c.value);
        if (c.bold) {
            w.grid->setCursor(-1, 2);
            w.grid->setFontBold(true);
        }
        kwtest::pump();
        expectWhole(w.grid, 2, 2);
        // A layout file read after the rows were filled sets the column narrower still.
        w.grid->setColWidth(2, 3);
        kwtest::pump();
        expectWhole(w.grid, 2, 2);
        expectWhole(w.grid, 2, 1);
    }
}

// The column is as wide as its widest figure only while it holds it: the width set comes back
// when the figure goes, and it is what a hidden column keeps. A column set wider stays wider.
TEST(FigureWidth, TheWidthSetComesBackWhenTheWideFigureGoes)
{
    GridWindow w(3, 2);
    w.numberColumn(2, 2, 6);
    w.numberColumn(3, 2, 30);
    w.grid->setText(2, 1, 999'999'999'999.99);
    w.grid->setText(3, 1, 999'999'999'999.99);
    kwtest::pump();
    EXPECT_GT(w.grid->colWidth(2), 6.0);
    EXPECT_EQ(w.grid->cellRect(2, 1).width(), SpreadSheet::colWidthToPixels(w.grid->colWidth(2)));
    EXPECT_EQ(w.grid->colWidth(3), 30.0);
    w.grid->setText(2, 1, 12.0);
    kwtest::pump();
    EXPECT_EQ(w.grid->colWidth(2), 6.0);
    EXPECT_EQ(w.grid->cellRect(2, 1).width(), SpreadSheet::colWidthToPixels(6));
    w.grid->setText(2, 1, 999'999'999'999.99);
    w.grid->setCursor(2, -1);
    w.grid->setColHidden(true);
    EXPECT_EQ(w.grid->colWidth(2), 6.0);
}

// A narrow grid whose name column gives way: with the amount widened to 1,234,567,890.45 every
// column lies inside the view, clear of the vertical scroll bar, the name no narrower than its
// least width; in a wide grid the name keeps the width set.
TEST(FigureWidth, AColumnThatGivesWayLetsEveryColumnShow)
{
    struct Case {
        int gridWidth;
        int rows;
    };
    for (const Case c : {Case{250, 3}, Case{250, 40}, Case{700, 40}}) {
        SCOPED_TRACE(std::to_string(c.gridWidth) + " wide, rows " + std::to_string(c.rows));
        GridWindow w(3, c.rows, QSize(c.gridWidth, 300));
        w.grid->setRowHeadersShow(false);
        w.grid->setColWidth(1, 14);
        w.numberColumn(2, 2, 11);
        w.numberColumn(3, 3, 7);
        w.grid->setFillCol(1, 8);
        w.grid->setText(1, 1, QStringLiteral("국민연금"));
        w.grid->setText(2, 1, 1'234'567'890.45);
        w.grid->setText(3, 1, 4.5);
        kwtest::pump();
        const QWidget* vp = w.grid->view()->viewport();
        const int room = w.grid->width() - 2 * w.grid->view()->frameWidth() - w.grid->view()->verticalScrollBar()->sizeHint().width();
        ASSERT_LE(vp->width(), w.grid->width());
        int right = 0;
        for (int col = 1; col <= 3; ++col) {
            const QRect cell = w.grid->cellRect(col, 1);
            ASSERT_FALSE(cell.isNull()) << col;
            right = std::max(right, cell.right() + 1 - vp->mapTo(w.grid, QPoint(0, 0)).x());
        }
        EXPECT_LE(right, std::min(room, vp->width()));
        expectWhole(w.grid, 2, 1);
        const int name = w.grid->cellRect(1, 1).width();
        EXPECT_GE(name, SpreadSheet::colWidthToPixels(8));
        EXPECT_LE(name, SpreadSheet::colWidthToPixels(14));
        if (c.gridWidth == 700) EXPECT_EQ(name, SpreadSheet::colWidthToPixels(14));
        EXPECT_EQ(w.grid->colWidth(1), 14.0);   // the sheet keeps the width set
        EXPECT_FALSE(w.grid->view()->horizontalScrollBar()->isVisible());
    }
}

// Where a figure is wider than the room it is drawn in (a printed page's own font), it is drawn
// whole, narrowed into the room, never cut or replaced by a mark.
TEST(FigureWidth, AFigureWiderThanItsRoomIsDrawnWholeNarrowed)
{
    struct Paint : QWidget {
        QRectF room;
        int flags = Qt::AlignRight | Qt::AlignVCenter;
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            drawNumberText(&p, room, flags, QStringLiteral("-999,999,999,999.99"));
        }
    } w;
    w.resize(200, 40);
    const double needed = QFontMetricsF(w.font()).horizontalAdvance(QStringLiteral("-999,999,999,999.99"));
    for (const double width : {needed + 20, needed / 2}) {
        SCOPED_TRACE(width);
        w.room = QRectF(10, 5, width, 30);
        const QVector<kwtest::DrawnText> drawn = kwtest::drawnTexts(&w);
        ASSERT_EQ(drawn.size(), 1);
        EXPECT_EQ(drawn[0].text, QStringLiteral("-999,999,999,999.99"));
        EXPECT_GE(drawn[0].rect.left(), w.room.left() - 0.5);
        EXPECT_LE(drawn[0].rect.right(), w.room.right() + 0.5);
        EXPECT_NEAR(drawn[0].rect.width(), std::min(width, needed), 1.0);
    }
}

// A column is as wide as the widest shape among its figures (each digit its font's widest), worked
// out from the texts the cells show: the same for whole numbers of every length and sign, at every
// number of decimals, grouped or not, whether their cells take the column's settings or carry a
// setting of their own (a note), and for a column of the Integer type.
TEST(FigureWidth, AColumnIsAsWideAsTheWidestShapeOfTheFiguresItShows)
{
    const QVector<double> wholes = {0.0, -0.0, 7, -7, 99, -100, 999, 1000, -1000, 999'999, 1'000'000, -12'345'678,
                                    99'999'999'999'999.0, 100'000'000'000'000.0, -999'999'999'999'999.0, 999'999'999'999'999.0};
    struct Look {
        CellType type;
        int decimals;
        bool grouped;
    };
    const Look looks[] = {{CellType::Number, 0, true}, {CellType::Number, 2, true}, {CellType::Number, 2, false},
                          {CellType::Number, 15, true}, {CellType::Integer, 2, true}, {CellType::Currency, 4, false}};
    for (const Look& look : looks) {
        for (bool ownSettings : {false, true}) {
            // Every figure alone in a column, and then all of them in one.
            for (int alone = 0; alone <= wholes.size(); ++alone) {
                SCOPED_TRACE(testing::Message() << "decimals " << look.decimals << (look.grouped ? " grouped" : "") << " type "
                                                << int(look.type) << (ownSettings ? " own settings" : "") << " case " << alone);
                SpreadSheet sheet;
                sheet.setMaxCols(1);
                sheet.setMaxRows(int(wholes.size()));
                sheet.setCursor(1, -1);
                sheet.setCellType(look.type);
                sheet.setTypeNumberDecPlaces(look.decimals);
                sheet.setTypeNumberShowSep(look.grouped);
                sheet.setColWidth(1, 0);
                for (int i = 0; i < wholes.size(); ++i) {
                    if (alone < wholes.size() && i != alone) continue;
                    sheet.setText(1, i + 1, wholes[i]);
                    if (ownSettings) {
                        sheet.setCursor(1, i + 1);
                        sheet.setCellNote(QStringLiteral("메모"));
                    }
                }
                QFont font(SpreadSheet::defaultFontName());
                font.setPointSizeF(SpreadSheet::defaultFontSize());
                const QFontMetricsF fm(font);
                QChar widest = QLatin1Char('0');
                for (char d = '1'; d <= '9'; ++d)
                    if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest)) widest = QLatin1Char(d);
                int pixels = 0;
                for (int r = 1; r <= sheet.maxRows(); ++r) {
                    QString shape = sheet.displayText(1, r);
                    for (QChar& ch : shape)
                        if (ch.isDigit()) ch = widest;
                    pixels = std::max(pixels, figureRoomPixels(fm.horizontalAdvance(shape)));
                }
                ASSERT_GT(pixels, 0);
                EXPECT_EQ(sheet.colWidth(1), colWidthForPixels(pixels));
            }
        }
    }
}

// The row-number column shows the last row's number whole, drawn inside the column, however many
// digits it has: at 9, 99,999 and 100,000 rows, and after the rows grow to 100,000 and shrink back
// (the column then takes its own width again).
TEST(FigureWidth, TheRowNumberColumnShowsTheLastRowNumberWhole)
{
    const auto expectLastNumberWhole = [](fpSpread* g) {
        const int rows = g->maxRows();
        SCOPED_TRACE(std::to_string(rows) + " rows");
        g->view()->scrollToBottom();
        kwtest::pump();
        const QHeaderView* vh = g->view()->verticalHeader();
        ASSERT_TRUE(vh->isVisible());
        const QRectF column(vh->mapTo(g, QPoint(0, 0)), QSizeF(vh->width(), vh->height()));
        int found = 0;
        for (const kwtest::DrawnText& t : kwtest::drawnTexts(g)) {
            if (t.text != QString::number(rows)) continue;
            ++found;
            EXPECT_GE(t.rect.left(), column.left() + 2 - 0.5);
            EXPECT_LE(t.rect.right(), column.right() - 3 + 0.5);
            EXPECT_GE(vh->width(), t.rect.width() + kCellPadding);
        }
        EXPECT_EQ(found, 1);
    };
    for (const int rows : {9, 99'999, 100'000}) {
        GridWindow w(2, rows);
        expectLastNumberWhole(w.grid);
        if (rows == 9) {
            const int own = w.grid->view()->verticalHeader()->width();
            w.grid->setMaxRows(100'000);
            expectLastNumberWhole(w.grid);
            w.grid->setMaxRows(9);
            expectLastNumberWhole(w.grid);
            EXPECT_EQ(w.grid->view()->verticalHeader()->width(), own);
            EXPECT_EQ(w.grid->colWidth(0), 4.0);
        }
    }
}
