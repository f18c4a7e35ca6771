#pragma once
// The texts a widget draws, as drawn: the widget is rendered into a device that keeps each text
// item with the rectangle it covers, so a test can tell what a clerk sees in a cell (a number drawn
// wider than its cell shows only its part inside the cell).
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <QWidget>

namespace kwtest {

struct DrawnText {
    QString text;
    QRectF rect;   // in the rendered widget's coordinates
};

namespace drawn_detail {

class Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF fm(item.font());
        const QRectF local(p.x(), p.y() - fm.ascent(), fm.horizontalAdvance(item.text()), fm.height());
        texts.push_back({item.text(), m_transform.mapRect(local)});
    }
    Type type() const override { return QPaintEngine::User; }
    QVector<DrawnText> texts;

private:
    QTransform m_transform;
};

class Device : public QPaintDevice {
public:
    explicit Device(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QVector<DrawnText>& texts() { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable Engine m_engine;
};

} // namespace drawn_detail

// Every text item the widget (and its children) draws, in drawing order.
inline QVector<DrawnText> drawnTexts(QWidget* w)
{
    drawn_detail::Device device(w->size());
    w->render(&device);
    return device.texts();
}

} // namespace kwtest
