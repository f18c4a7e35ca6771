#pragma once
// The chart window "그래프": the values the pay analysis dialog hands over, a page at a time, with
// the chart's look set here and kept in the settings store; prints the chart under a title.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class HCText;
namespace kw::chart {
class ChartControl;
}

class FrmZIVizer : public QWidget {
    Q_OBJECT
public:
    explicit FrmZIVizer(QWidget* parent = nullptr);

    void AddData(double fData, const QString& sName);
    void ClearGraph();
    void ReDrawGraph();
    // Applies the two numbers, settles the page and draws it.
    void RefreshGraph();
    void cmdMovePage_Click(int index);
    // Takes a colour for the bars (0) or the line (1); colour is what the dialog answered, or
    // nothing when it was cancelled.
    void ApplyColor(int index, long color);
    int m_page = 1;

    QPushButton* cmdMovePage[2] = {};
    QLabel* lblPage = nullptr;
    QLabel* lblDataCnt = nullptr;
    HCText* htMax_0 = nullptr;
    HCText* htMax_2 = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* btnColor[2] = {};
    QCheckBox* chkGrpStat[4] = {};
    QComboBox* cboGraphType = nullptr;
    QComboBox* cboUnit = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* picBoard = nullptr;
    kw::chart::ChartControl* ZIVizer = nullptr;

private:
    void htMax_Change(HCText* box, const QString& key);
    void setButtonColor(int index, long color);
    bool m_loading = true;
};

// The settings of the chart under "키웬GraphOCX" / "Config".
QString GetGraphSetting(const QString& key, const QString& defaultValue);
void SaveGraphSetting(const QString& key, const QString& value);
