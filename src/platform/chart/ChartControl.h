#pragma once
// The chart control of the pay analysis: values with labels drawn as bars and/or a line, a page of
// MaxCols values at a time, with value labels, horizontal grid lines, filled or outlined bars and
// rotated labels, and a printout headed by a title. Drawn with Qt Charts.
//
// Colours are kept as the Windows-style integers the settings store (red + 256 x green + 65536 x
// blue); ColorFromWin / ColorToWin convert them.
#include <QColor>
#include <functional>
#include <QString>
#include <QVector>
#include <QWidget>

class QComboBox;
class QChartView;

namespace kw::chart {

QColor ColorFromWin(long value);
long ColorToWin(const QColor& c);

class ChartControl : public QWidget {
    Q_OBJECT
public:
    // Graph types of FillGraphTypeList, by index.
    enum GraphType { Bars = 0, Line = 1, BarsAndLine = 2 };

    explicit ChartControl(QWidget* parent = nullptr);
    ~ChartControl() override;

    void AddData(double value, const QString& label);
    void ClearData();
    int DataCount() const { return int(m_values.size()); }
    // Pages needed for the values at MaxCols per page; at least 1.
    int PageCount() const;
    // Draws a page (1-based, clamped); without a page the page drawn last.
    void DrawGraph(int page = 0);
    int CurrentPage() const { return m_page; }
    // Prints the chart on the printer (empty: the default printer; the PDF printer writes pdfPath)
    // under the title. False when nothing was printed; *error then says why (empty when the clerk
    // cancelled the PDF file name).
    bool PrintGraph(const QString& title, const QString& printerName = QString(), const QString& pdfPath = QString(),
                    QString* error = nullptr);
    void FillGraphTypeList(QComboBox* combo) const;
    void FillDataUnitList(QComboBox* combo) const;

    int MaxCols = 50;
    long MGBottom = 500;     // bottom margin in twips
    int GraphType = Bars;
    int DataUnit = 0;        // index of FillDataUnitList: 원, 천원, 만원, 백만원
    long BarColor = 255;
    long LineColor = 16711680;
    bool ShowValue = false;
    bool HorzLine = true;
    bool FillBar = true;
    bool RotateVText = false;

    // Labels and values of the page drawn last (for tests and the printout).
    QStringList pageLabels() const;
    QVector<double> pageValues() const;
    QChartView* view() const { return m_view; }

private:
    void rebuild(const QString& title);
    double unitDivisor() const;

    QVector<double> m_values;
    QStringList m_labels;
    int m_page = 1;
    QChartView* m_view = nullptr;
    // Lays out the month and value labels of the chart drawn last at its current size.
    std::function<void()> m_layOutLabels;
};

} // namespace kw::chart
