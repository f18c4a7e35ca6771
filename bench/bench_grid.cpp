// The grid against its floor: a shown grid (the widget the windows use, ReDraw on) filled with
// 10,000 rows x 20 columns (10 text, 10 number columns) through the grid kit, then its grand-total
// row and column sums, beside a QTableView over a plain vector model filled cell by cell through
// setData() and summed by a loop. Memory is the heap each filled grid holds over its empty window.
// Run: ./build/bench/bench_grid [--rounds N]
#include "BenchRatio.h"
#include "grid/modSpread60.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/Fonts.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <memory>
#include <vector>

using namespace kw::spread;

namespace {
int kRows = 10000;   // rows of the run (10,000, then 100,000)
constexpr int kTextCols = 10;
constexpr int kCols = 20;

QString textOf(int r, int c) { return QStringLiteral("부서%1-%2").arg(r % 37).arg(c); }
double numberOf(int r, int c) { return double(r * 1000 + c); }

void fillGrid(fpSpread& g)
{
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setMaxCols(kCols);
    for (int c = kTextCols + 1; c <= kCols; ++c) SetCellTypeNumber(g, c, 0, true, -1, true, false);
    g.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kTextCols; ++c) g.setText(c, r, textOf(r, c));
        for (int c = kTextCols + 1; c <= kCols; ++c) g.setText(c, r, numberOf(r, c));
    }
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
    for (int c = kTextCols + 1; c <= kCols; ++c) SetColSumFormula(g, c, true, -1);
}

// The floor's model: one QVariant a cell in a vector, set cell by cell as a plain model is.
class VectorModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        const QVariant& v = m_cells[size_t(i.row()) * kCols + size_t(i.column())];
        if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double) return QLocale::c().toString(v.toDouble(), 'f', 0);
        return v;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (role != Qt::EditRole) return false;
        m_cells[size_t(i.row()) * kCols + size_t(i.column())] = v;
        emit dataChanged(i, i);
        return true;
    }
    void setRows(int rows)
    {
        beginInsertRows({}, m_rows, rows - 1);
        m_cells.resize(size_t(rows) * kCols);
        m_rows = rows;
        endInsertRows();
    }
    const QVariant& at(int r, int c) const { return m_cells[size_t(r) * kCols + size_t(c)]; }

private:
    std::vector<QVariant> m_cells;
    int m_rows = 0;
};

void fillFloor(VectorModel& m)
{
    m.setRows(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kTextCols; ++c) m.setData(m.index(r, c), textOf(r + 1, c + 1), Qt::EditRole);
        for (int c = kTextCols; c < kCols; ++c) m.setData(m.index(r, c), numberOf(r + 1, c + 1), Qt::EditRole);
    }
    m.setRows(kRows + 1);
    m.setData(m.index(kRows, 0), QStringLiteral("[합 계]"), Qt::EditRole);
    for (int c = kTextCols; c < kCols; ++c) {
        double sum = 0;
        for (int r = 0; r < kRows; ++r) sum += m.at(r, c).toDouble();
        m.setData(m.index(kRows, c), sum, Qt::EditRole);
    }
}

struct Subject {
    std::unique_ptr<fpSpread> grid;
    void make()
    {
        grid = std::make_unique<fpSpread>();
        grid->resize(1000, 700);
        grid->show();
        QApplication::processEvents();
    }
};
struct Floor {
    std::unique_ptr<QTableView> view;
    std::unique_ptr<VectorModel> model;
    void make()
    {
        view = std::make_unique<QTableView>();
        model = std::make_unique<VectorModel>();
        view->setModel(model.get());
        view->resize(1000, 700);
        view->show();
        QApplication::processEvents();
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    const int rounds = kwbench::roundsFromArgs(argc, argv);

    // Time: each round builds an empty shown window (not timed), fills it and lets it paint.
    const auto timeFill = [](int rows, int roundCount, double target, const char* name) {
        kRows = rows;
        std::vector<double> subjectMs, floorMs, ratio;
        for (int i = -1; i < roundCount; ++i) {
            Subject s;
            Floor f;
            s.make();
            f.make();
            auto runS = [&] { return kwbench::timeOnce([&] { fillGrid(*s.grid); QApplication::processEvents(); }); };
            auto runF = [&] { return kwbench::timeOnce([&] { fillFloor(*f.model); QApplication::processEvents(); }); };
            kwbench::Timing ts, tf;
            if (i % 2 == 0) { ts = runS(); tf = runF(); } else { tf = runF(); ts = runS(); }
            if (i < 0) continue;   // warm-up
            subjectMs.push_back(ts.cpuMs);
            floorMs.push_back(tf.cpuMs);
            ratio.push_back(ts.cpuMs / tf.cpuMs);
            if (qEnvironmentVariableIsSet("KW_BENCH_VERBOSE")) std::printf("round %d: %.1f / %.1f ms\n", i, ts.cpuMs, tf.cpuMs);
        }
        kwbench::PairResult pair{subjectMs, floorMs, ratio};
        kwbench::printPair(name, pair, target);
        std::printf("%-42s %30s %8.2fx   (target: every round <= %.2fx: %s)\n", "", "max", *std::max_element(ratio.begin(), ratio.end()),
                    target, *std::max_element(ratio.begin(), ratio.end()) <= target ? "met" : "NOT MET");
    };
    kwbench::printHeader();
    timeFill(10000, rounds, 1.5, "grid fill + totals 10,000 rows");
    timeFill(100000, std::max(3, rounds / 3), 2.0, "grid fill + totals 100,000 rows");
    kRows = 10000;

    // Memory: heap held by the filled grid over its empty shown window, against the same for the floor.
    double subjectBytes = 0, floorBytes = 0;
    {
        Subject s;
        s.make();
        const double before = kwbench::heapBytes();
        fillGrid(*s.grid);
        QApplication::processEvents();
        subjectBytes = kwbench::heapBytes() - before;
    }
    {
        Floor f;
        f.make();
        const double before = kwbench::heapBytes();
        fillFloor(*f.model);
        QApplication::processEvents();
        floorBytes = kwbench::heapBytes() - before;
    }
    kwbench::printMemory("grid fill, heap held / vector", subjectBytes, floorBytes, 1.3);
    return 0;
}
