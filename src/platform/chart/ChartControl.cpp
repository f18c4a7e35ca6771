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
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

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

// A value label of the chart: a text item of its own over its column, in the middle of its bar or over
// its point of the line.
struct ValueLabel {
    QGraphicsSimpleTextItem* item;
    QAbstractSeries* series;
    QPointF value;
    bool abovePoint;
};

constexpr qreal kLabelGap = 4;        // the least room between two labels, so that each reads apart
constexpr qreal kSmallestLabelPt = 7; // a label is never written smaller

// Lays the value labels out so that each shows whole and apart from the next: written across while
// the widest fits its column, else upright (turned a quarter), in a smaller size when even that does
// not fit, and with only every second, third... column labelled when not even the smallest size fits.
// A bar's label that would run into the line's label over the same column moves below it, and stays
// out when there is no room left for it.
void layOutValueLabels(QChart* chart, const QVector<ValueLabel>& labels, int columns)
{
    const QRectF plot = chart->plotArea();
    if (labels.isEmpty() || columns < 1 || plot.width() <= 0) return;
    const qreal pitch = plot.width() / columns;
    QFont font = QGraphicsSimpleTextItem().font();
    const auto widest = [&](const QFont& f) {
        const QFontMetricsF fm(f);
        qreal w = 0;
        for (const ValueLabel& l : labels) w = std::max(w, fm.boundingRect(l.item->text()).width());
        return w;
    };
    bool upright = false;
    int every = 1;
    if (widest(font) + kLabelGap > pitch) {
        upright = true;
        while (QFontMetricsF(font).height() + kLabelGap > pitch && font.pointSizeF() - 0.5 >= kSmallestLabelPt)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        const qreal across = QFontMetricsF(font).height() + kLabelGap;
        if (across > pitch) every = int(std::ceil(across / pitch));
        // Written across is as good when the labels shown have room for it.
        if (widest(font) + kLabelGap <= pitch * every) upright = false;
    }
    // What the clerk sees of the chart: a label never reaches past it.
    const QRectF room = chart->rect().adjusted(1, 1, -1, -1);
    QVector<QRectF> shown;
    // The line's labels first: a bar's label gives way to the line's over the same column.
    for (const bool lineLabels : {true, false}) {
        for (const ValueLabel& l : labels) {
            if (l.abovePoint != lineLabels) continue;
            QGraphicsSimpleTextItem* item = l.item;
            item->setFont(font);
            item->setRotation(upright ? -90 : 0);
            const int column = int(std::lround(l.value.x()));
            if (column % every != 0) {
                item->setVisible(false);
                continue;
            }
            const QRectF text = item->boundingRect();
            const QSizeF size = upright ? QSizeF(text.height(), text.width()) : text.size();
            const QPointF at = chart->mapToPosition(l.value, l.series);
            QRectF box(QPointF(at.x() - size.width() / 2, l.abovePoint ? at.y() - size.height() - kLabelGap : at.y() - size.height() / 2), size);
            for (const QRectF& other : shown)
                if (box.intersects(other.adjusted(-kLabelGap / 2, -kLabelGap / 2, kLabelGap / 2, kLabelGap / 2)))
                    box.moveTop(other.bottom() + kLabelGap);
            box.moveTop(std::max(room.top(), std::min(box.top(), room.bottom() - box.height())));
            box.moveLeft(std::max(room.left(), std::min(box.left(), room.right() - box.width())));
            bool apart = room.contains(box);
            for (const QRectF& other : shown)
                if (box.intersects(other.adjusted(-kLabelGap / 2, -kLabelGap / 2, kLabelGap / 2, kLabelGap / 2))) apart = false;
            item->setVisible(apart);
            if (!apart) continue;
            // Turned about its own top left corner: the corner goes where the box's bottom left is.
            item->setPos(upright ? box.bottomLeft() : box.topLeft());
            shown.push_back(box);
        }
    }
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
    axisX->setLabelsAngle(RotateVText ? -90 : 0);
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
    axisY->setRange(lo, hi * 1.1);
    axisY->applyNiceNumbers();
    // The value labels carry thousands separators: a category axis over the same range shows them
    // at the value axis's ticks, whose own labels are hidden.
    auto* labelsY = new QCategoryAxis;
    labelsY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labelsY->setRange(axisY->min(), axisY->max());
    labelsY->setGridLineVisible(false);
    labelsY->setLineVisible(false);
    const int ticks = axisY->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = axisY->min() + (axisY->max() - axisY->min()) * i / std::max(1, ticks - 1);
        labelsY->append(kw::os::FixedDigits(v, 0, true), v);   // rounded whole, in grouped digits however large
    }
    axisY->setLabelsVisible(false);
    chart->addAxis(labelsY, Qt::AlignLeft);

    // The value labels are text items of their own, in grouped digits: the series' own labels write
    // a large value with an exponent (the line's at six significant digits). Each stands in the
    // middle of its bar or over its point, placed again whenever the plot area changes.
    QVector<ValueLabel> valueLabels;
    const auto addLabels = [&](QAbstractSeries* series, bool abovePoint) {
        if (!ShowValue) return;
        for (int i = 0; i < values.size(); ++i) {
            const double y = values[i] / div;
            auto* item = new QGraphicsSimpleTextItem(kw::os::PlainDigits(y, true), chart);
            item->setZValue(1000);   // over the bars and the line
            valueLabels.push_back({item, series, QPointF(i, abovePoint ? y : y / 2), abovePoint});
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
        addLabels(series, false);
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
        addLabels(series, true);
    }
    if (!valueLabels.isEmpty()) {
        const int columns = int(values.size());
        const auto place = [chart, valueLabels, columns] { layOutValueLabels(chart, valueLabels, columns); };
        connect(chart, &QChart::plotAreaChanged, chart, place);
        place();
    }
    // The bottom margin keeps room under the labels.
    chart->setMargins(QMargins(8, 8, 8, int(MGBottom / 15)));
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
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
    QGraphicsScene* scene = chart->scene();
    scene->setSceneRect(QRectF(QPointF(0, 0), size));
    scene->render(p, target, QRectF(QPointF(0, 0), size));
    const bool ok = printer.endDoc();
    if (!ok && error) *error = printer.lastError();
    rebuild(QString());
    return ok;
}

} // namespace kw::chart
