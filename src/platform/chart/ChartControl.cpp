#include "platform/chart/ChartControl.h"
#include "platform/os/NumberDigits.h"
#include "platform/print/Printer.h"
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace kw::chart {

QColor ColorFromWin(long value)
{
    return QColor(int(value & 255), int((value >> 8) & 255), int((value >> 16) & 255));
}

long ColorToWin(const QColor& c) { return long(c.red()) + 256L * c.green() + 65536L * c.blue(); }

ChartControl::ChartControl(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_view = new QChartView(new QChart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    lay->addWidget(m_view);
    rebuild(QString());
}

ChartControl::~ChartControl() = default;

void ChartControl::AddData(double value, const QString& label)
{
    m_values.push_back(value);
    m_labels.push_back(label);
}

void ChartControl::ClearData()
{
    m_values.clear();
    m_labels.clear();
}

int ChartControl::PageCount() const
{
    const int per = MaxCols < 1 ? 1 : MaxCols;
    const int n = int((m_values.size() + per - 1) / per);
    return n < 1 ? 1 : n;
}

void ChartControl::DrawGraph(int page)
{
    if (page > 0) m_page = page;
    if (m_page > PageCount()) m_page = PageCount();
    if (m_page < 1) m_page = 1;
    rebuild(QString());
}

QStringList ChartControl::pageLabels() const
{
    const int per = MaxCols < 1 ? 1 : MaxCols;
    return m_labels.mid((m_page - 1) * per, per);
}

QVector<double> ChartControl::pageValues() const
{
    const int per = MaxCols < 1 ? 1 : MaxCols;
    return m_values.mid((m_page - 1) * per, per);
}

double ChartControl::unitDivisor() const
{
    switch (DataUnit) {
    case 1: return 1000.0;
    case 2: return 10000.0;
    case 3: return 1000000.0;
    default: return 1.0;
    }
}

void ChartControl::FillGraphTypeList(QComboBox* combo) const
{
    combo->clear();
    combo->addItems({QStringLiteral("막대그래프"), QStringLiteral("꺾은선그래프"), QStringLiteral("막대+꺾은선")});
}

void ChartControl::FillDataUnitList(QComboBox* combo) const
{
    combo->clear();
    combo->addItems({QStringLiteral("원"), QStringLiteral("천원"), QStringLiteral("만원"), QStringLiteral("백만원")});
}

namespace {

constexpr qreal kLabelGap = 4;        // the least room between a label and anything beside it
constexpr qreal kSmallestLabelPt = 7; // a label is never written smaller

QSizeF textSize(const QString& text, const QFont& font)
{
    QGraphicsSimpleTextItem probe(text);
    probe.setFont(font);
    return probe.boundingRect().size();
}

// One size smaller, unless that is below the smallest a label is written in.
bool shrink(QFont& font)
{
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() - 0.5 < kSmallestLabelPt) return false;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    } else {
        if (font.pixelSize() - 1 < kSmallestLabelPt * 4 / 3) return false;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return true;
}

// How a row of labels, one over each column, is written.
struct LabelRun {
    QFont font;
    bool upright = false;   // turned a quarter, read from the bottom up
    int every = 1;          // only every so many columns labelled
    qreal widest = 0;       // the longest label's length along its text
    qreal thickness = 0;    // a label's size across its text
};

// Lays a row of labels out so that each shows whole and apart from the next: written across while the
// widest fits its column (and upright is not asked for), else upright, in a smaller size while even that
// does not fit, and with only every second, third... column labelled when not even the smallest does.
LabelRun fitLabels(const QStringList& texts, const QFont& font, qreal pitch, bool upright)
{
    LabelRun run{font, upright, 1, 0, 0};
    const auto measure = [&texts, &run] {
        run.widest = 0;
        for (const QString& t : texts) run.widest = std::max(run.widest, textSize(t, run.font).width());
        run.thickness = textSize(QStringLiteral("0"), run.font).height();
    };
    measure();
    if (!upright && run.widest + kLabelGap <= pitch) return run;
    run.upright = true;
    while (run.thickness + kLabelGap > pitch && shrink(run.font)) measure();
    if (run.thickness + kLabelGap > pitch) run.every = int(std::ceil((run.thickness + kLabelGap) / pitch));
    // Written across is as good when the labels shown have room for it.
    if (!upright && run.widest + kLabelGap <= pitch * run.every) run.upright = false;
    return run;
}

// A label's item at the box it takes: an upright item is turned about its own top left corner, which
// goes where the box's bottom left is.
void putLabel(QGraphicsSimpleTextItem* item, const LabelRun& run, const QRectF& box)
{
    item->setRotation(run.upright ? -90 : 0);
    item->setPos(run.upright ? box.bottomLeft() : box.topLeft());
    item->setVisible(true);
}

QSizeF labelBox(QGraphicsSimpleTextItem* item, const LabelRun& run)
{
    const QSizeF text = item->boundingRect().size();
    return run.upright ? QSizeF(text.height(), text.width()) : text;
}

// The heights (top, bottom) that the line, its points and the labels already placed take over the width
// [left, right], each with half the gap around it; a label with `labelPad` above and below.
QVector<QPair<qreal, qreal>> takenOver(qreal left, qreal right, const QVector<QLineF>& segments, const QVector<QRectF>& points,
                                       const QVector<QRectF>& labels, qreal labelPad)
{
    const qreal pad = kLabelGap / 2;
    left -= pad;
    right += pad;
    QVector<QPair<qreal, qreal>> taken;
    for (const QLineF& s : segments) {
        const qreal x1 = std::min(s.x1(), s.x2()), x2 = std::max(s.x1(), s.x2());
        if (x2 < left || x1 > right) continue;
        qreal a = s.y1(), b = s.y2();
        if (s.dx() != 0) {
            const auto yAt = [&s](qreal x) { return s.y1() + (x - s.x1()) * s.dy() / s.dx(); };
            a = yAt(std::max(x1, left));
            b = yAt(std::min(x2, right));
        }
        taken.push_back({std::min(a, b) - pad, std::max(a, b) + pad});
    }
    for (const QRectF& r : points)
        if (r.right() + pad >= left && r.left() - pad <= right) taken.push_back({r.top() - pad, r.bottom() + pad});
    for (const QRectF& r : labels)
        if (r.right() + pad >= left && r.left() - pad <= right) taken.push_back({r.top() - labelPad, r.bottom() + labelPad});
    return taken;
}

// The top, nearest `want`, of a box `height` high between `top` and `bottom` that meets nothing taken;
// none when no such room is left.
std::optional<qreal> freeTop(QVector<QPair<qreal, qreal>> taken, qreal top, qreal bottom, qreal height, qreal want)
{
    std::sort(taken.begin(), taken.end());
    std::optional<qreal> best;
    const auto consider = [&](qreal a, qreal b) {
        if (b - a < height) return;
        const qreal at = std::clamp(want, a, b - height);
        if (!best || std::abs(at - want) < std::abs(*best - want)) best = at;
    };
    qreal from = top;
    for (const auto& [a, b] : taken) {
        if (b <= from) continue;
        if (a >= bottom) break;
        consider(from, std::min(a, bottom));
        from = b;
        if (from >= bottom) return best;
    }
    consider(from, bottom);
    return best;
}

// The value axis from lo to hi in round steps, its figures in grouped digits however large: a category
// axis over the same range shows them at the value axis's ticks, whose own labels are hidden (they
// would write a large value with an exponent).
void setValueRange(QValueAxis* axis, QCategoryAxis* figures, double lo, double hi)
{
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
    for (const QString& label : figures->categoriesLabels()) figures->remove(label);
    figures->setRange(axis->min(), axis->max());
    const int ticks = axis->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = axis->min() + (axis->max() - axis->min()) * i / std::max(1, ticks - 1);
        figures->append(kw::os::FixedDigits(v, 0, true), v);   // rounded whole
    }
}

// A value label of the chart: the bar's figure or the figure of the line's point over a column.
struct ValueLabel {
    QGraphicsSimpleTextItem* item;
    int column;
    double value;   // in the chart's unit
    bool onLine;
};

// The labels of the page drawn and what they are laid out against.
struct PageLabels {
    QVector<QGraphicsSimpleTextItem*> months;   // one a column, under the plot
    QFont monthFont;
    QVector<ValueLabel> values;
    QFont valueFont;
    QBarSeries* bars = nullptr;
    QLineSeries* line = nullptr;
    QValueAxis* axis = nullptr;
    QCategoryAxis* axisFigures = nullptr;
    int columns = 0;
    bool uprightMonths = false;   // the month labels always upright
    qreal bottomMargin = 0;       // room under the month labels
    bool busy = false;
};

// Lays out the month labels and the value labels of a page by one rule, from the chart's geometry: the
// month labels in a band under the plot area that is made as deep as they need (written across,
// upright or on every k-th column, whichever shows each whole and apart), and each value label inside
// the plot area clear of its edges (the axes), of the line with its points and of the labels placed
// before it: a point's figure above the point (below a point under zero), the value axis reaching far
// enough for it, or with no room there on the other side; a bar's figure in the middle of its bar or,
// where the bar is too short, beyond its end. The line's labels are placed first. A label that finds no
// room stays out.
void layOutLabels(QChart* chart, PageLabels& page)
{
    if (page.busy || page.columns < 1) return;
    page.busy = true;
    QStringList monthTexts, figures;
    for (QGraphicsSimpleTextItem* m : page.months) monthTexts << m->text();
    for (const ValueLabel& l : page.values) figures << l.item->text();
    const qreal pad = kLabelGap / 2;
    const qreal marker = page.line ? std::max<qreal>(page.line->markerSize(), page.line->pen().widthF()) : 0;
    LabelRun months, run;
    const auto fit = [&](const QRectF& plot) {
        const qreal pitch = plot.width() / page.columns;
        months = fitLabels(monthTexts, page.monthFont, pitch, page.uprightMonths);
        if (!page.values.isEmpty()) run = fitLabels(figures, page.valueFont, pitch, false);
    };
    // The room the labels need: the band under the plot for the month labels, and the value axis reaching
    // far enough beyond the line's highest and lowest points for their labels. Each change moves the plot
    // area, so it is measured again (twice is as a rule enough).
    for (int pass = 0; pass < 4; ++pass) {
        const QRectF plot = chart->plotArea();
        if (plot.width() <= 0 || plot.height() <= 0) break;
        fit(plot);
        bool settled = true;
        const int bottom = int(std::ceil(page.bottomMargin + (months.upright ? months.widest : months.thickness) + kLabelGap));
        if (chart->margins().bottom() != bottom) {
            QMargins margins = chart->margins();
            margins.setBottom(bottom);
            chart->setMargins(margins);
            settled = false;
        }
        double lo = page.axis->min(), hi = page.axis->max();
        const qreal h = plot.height();
        for (const ValueLabel& l : page.values) {
            if (!l.onLine || l.column % run.every != 0) continue;
            l.item->setFont(run.font);
            const qreal need = labelBox(l.item, run).height() + marker / 2 + 2 * pad + kLabelGap;
            if (need >= h / 2) continue;   // no axis makes room for it: the label goes below its point
            if (l.value >= 0)
                hi = std::max(hi, (l.value * h - need * page.axis->min()) / (h - need));
            else
                lo = std::min(lo, (l.value * h - need * page.axis->max()) / (h - need));
        }
        if (lo < page.axis->min() || hi > page.axis->max()) {
            setValueRange(page.axis, page.axisFigures, lo, hi);
            settled = false;
        }
        if (settled) break;
        if (chart->layout()) chart->layout()->activate();
    }
    const QRectF plot = chart->plotArea();
    if (plot.width() <= 0 || plot.height() <= 0) {
        page.busy = false;
        return;
    }
    fit(plot);
    const qreal pitch = plot.width() / page.columns;
    const auto columnX = [&](int column) { return plot.left() + (column + 0.5) * pitch; };
    const QRectF room = chart->rect();
    for (int i = 0; i < page.months.size(); ++i) {
        QGraphicsSimpleTextItem* item = page.months[i];
        item->setFont(months.font);
        item->setVisible(false);
        if (i % months.every != 0 || item->text().isEmpty()) continue;
        const QSizeF size = labelBox(item, months);
        const qreal left = std::max(room.left(), std::min(columnX(i) - size.width() / 2, room.right() - size.width()));
        putLabel(item, months, QRectF(QPointF(left, plot.bottom() + kLabelGap), size));
    }
    if (page.values.isEmpty()) {
        page.busy = false;
        return;
    }
    // What a value label keeps clear of: the line's segments and points, and each label placed.
    QVector<QLineF> segments;
    QVector<QRectF> points, placed;
    if (page.line) {
        const QList<QPointF> values = page.line->points();
        for (int i = 0; i < values.size(); ++i) {
            const QPointF at = chart->mapToPosition(values[i], page.line);
            if (i > 0) segments.push_back({chart->mapToPosition(values[i - 1], page.line), at});
            points.push_back(QRectF(at.x() - marker / 2, at.y() - marker / 2, marker, marker));
        }
    }
    // Two upright labels one over the other are a letter's room apart, so that they read as two.
    const qreal labelPad = run.upright ? std::max(pad, run.thickness / 2) : pad;
    const QRectF inside = plot.adjusted(pad, pad, -pad, -pad);
    enum Want { Low, High, Middle };
    struct Zone {
        qreal top, bottom;
        Want want;
    };
    for (const bool lineLabels : {true, false}) {
        for (const ValueLabel& l : page.values) {
            if (l.onLine != lineLabels) continue;
            QGraphicsSimpleTextItem* item = l.item;
            item->setFont(run.font);
            item->setVisible(false);
            if (l.column % run.every != 0) continue;
            const QSizeF size = labelBox(item, run);
            if (size.width() > inside.width()) continue;
            QAbstractSeries* series = l.onLine ? static_cast<QAbstractSeries*>(page.line) : page.bars;
            const qreal end = chart->mapToPosition(QPointF(l.column, l.value), series).y();
            QVector<Zone> zones;
            // Where across the column the label may stand: over its middle, and a bar's figure also at
            // either side of its bar, where the line does not cross it.
            QVector<qreal> across{0};
            if (l.onLine) {
                const Zone above{inside.top(), end - pad, Low}, below{end + pad, inside.bottom(), High};
                zones = l.value < 0 ? QVector<Zone>{below, above} : QVector<Zone>{above, below};
            } else {
                const qreal zero = std::clamp(chart->mapToPosition(QPointF(l.column, 0), series).y(), plot.top(), plot.bottom());
                if (l.value < 0)
                    zones = {{zero + pad, end - pad, Middle}, {end + pad, inside.bottom(), High}};
                else
                    zones = {{end + pad, zero - pad, Middle}, {inside.top(), end - pad, Low}};
                const qreal aside = (pitch * page.bars->barWidth() - size.width()) / 2 - pad;
                if (aside > 0) across << aside << -aside;
            }
            const auto place = [&] {
                for (const Zone& z : zones) {
                    const qreal top = std::max(z.top, inside.top()), bottom = std::min(z.bottom, inside.bottom());
                    const qreal want = z.want == Low ? bottom - size.height() : z.want == High ? top : (top + bottom - size.height()) / 2;
                    for (const qreal shift : across) {
                        const qreal left = std::clamp(columnX(l.column) + shift - size.width() / 2, inside.left(), inside.right() - size.width());
                        const QVector<QPair<qreal, qreal>> taken = takenOver(left, left + size.width(), segments, points, placed, labelPad);
                        if (const std::optional<qreal> at = freeTop(taken, top, bottom, size.height(), want)) {
                            const QRectF box(QPointF(left, *at), size);
                            putLabel(item, run, box);
                            placed.push_back(box);
                            return;
                        }
                    }
                }
            };
            place();
        }
    }
    page.busy = false;
}

} // namespace

void ChartControl::rebuild(const QString& title)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setTitle(title);
    const QStringList labels = pageLabels();
    const QVector<double> values = pageValues();
    const double div = unitDivisor();
    const QColor bar = ColorFromWin(BarColor), line = ColorFromWin(LineColor);

    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels.isEmpty() ? QStringList{QString()} : labels);
    // The month labels are the chart's own, laid out with the value labels: the axis would cut a month
    // that does not fit its column down to its first letter.
    axisX->setLabelsVisible(false);
    auto* axisY = new QValueAxis;
    axisY->setGridLineVisible(HorzLine);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    double lo = 0, hi = 0;
    for (double v : values) {
        lo = std::min(lo, v / div);
        hi = std::max(hi, v / div);
    }
    if (hi == lo) hi = lo + 1;
    auto* labelsY = new QCategoryAxis;
    labelsY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labelsY->setGridLineVisible(false);
    labelsY->setLineVisible(false);
    setValueRange(axisY, labelsY, lo, hi * 1.1);
    axisY->setLabelsVisible(false);
    chart->addAxis(labelsY, Qt::AlignLeft);

    auto page = std::make_shared<PageLabels>();
    page->columns = int(values.size());
    page->uprightMonths = RotateVText;
    page->bottomMargin = MGBottom / 15.0;
    page->monthFont = axisX->labelsFont();
    page->valueFont = QGraphicsSimpleTextItem().font();
    page->axis = axisY;
    page->axisFigures = labelsY;
    for (const QString& label : labels) {
        auto* item = new QGraphicsSimpleTextItem(label, chart);
        item->setBrush(axisX->labelsBrush());
        item->setZValue(999);
        item->setVisible(false);   // until laid out
        page->months.push_back(item);
    }
    // The value labels are text items of their own, in grouped digits: the series' own labels write
    // a large value with an exponent (the line's at six significant digits).
    const auto addLabels = [&](bool onLine) {
        if (!ShowValue) return;
        for (int i = 0; i < values.size(); ++i) {
            auto* item = new QGraphicsSimpleTextItem(kw::os::PlainDigits(values[i] / div, true), chart);
            item->setZValue(1000);   // over the bars and the line
            item->setVisible(false);
            page->values.push_back({item, i, values[i] / div, onLine});
        }
    };

    if (GraphType == Bars || GraphType == BarsAndLine) {
        auto* set = new QBarSet(QString());
        for (double v : values) *set << v / div;
        set->setColor(FillBar ? bar : QColor(Qt::transparent));
        set->setBorderColor(bar);
        auto* series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        page->bars = series;
        addLabels(false);
    }
    if (GraphType == Line || GraphType == BarsAndLine) {
        auto* series = new QLineSeries;
        for (int i = 0; i < values.size(); ++i) series->append(i, values[i] / div);
        series->setColor(line);
        series->setPointsVisible(true);
        chart->addSeries(series);
        // The line's points stand over the middle of the categories.
        auto* axisLineX = new QValueAxis;
        axisLineX->setRange(-0.5, std::max<qsizetype>(values.size(), 1) - 0.5);
        axisLineX->setVisible(false);
        chart->addAxis(axisLineX, Qt::AlignBottom);
        series->attachAxis(axisLineX);
        series->attachAxis(axisY);
        page->line = series;
        addLabels(true);
    }
    // The bottom margin keeps room under the month labels; the labels are laid out again whenever
    // the plot area changes.
    chart->setMargins(QMargins(8, 8, 8, int(std::ceil(page->bottomMargin))));
    m_layOutLabels = [chart, page] { layOutLabels(chart, *page); };
    connect(chart, &QChart::plotAreaChanged, chart, m_layOutLabels);
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_layOutLabels();
}

bool ChartControl::PrintGraph(const QString& title, const QString& printerName, const QString& pdfPath, QString* error)
{
    kw::print::Printer printer(printerName);
    if (!pdfPath.isEmpty()) printer.setOutputFileName(pdfPath);
    printer.setDocName(title.isEmpty() ? QStringLiteral("그래프") : title);
    printer.setOrientation(2);
    if (error) error->clear();
    if (!printer.startDoc()) {
        if (error) *error = printer.lastError();
        return false;
    }
    rebuild(title);
    QPainter* p = printer.painter();
    const QSizeF paper = printer.paperSizeInches();
    const double dpi = printer.dpi();
    const QRectF target(0.5 * dpi, 0.5 * dpi, (paper.width() - 1.0) * dpi, (paper.height() - 1.0) * dpi);
    QChart* chart = m_view->chart();
    const QSizeF size(target.width() / dpi * 96.0, target.height() / dpi * 96.0);
    chart->resize(size);
    if (chart->layout()) chart->layout()->activate();
    m_layOutLabels();   // the page's labels by the same rule as on screen, at the page's size
    QGraphicsScene* scene = chart->scene();
    scene->setSceneRect(QRectF(QPointF(0, 0), size));
    scene->render(p, target, QRectF(QPointF(0, 0), size));
    const bool ok = printer.endDoc();
    if (!ok && error) *error = printer.lastError();
    rebuild(QString());
    return ok;
}

} // namespace kw::chart
