#pragma once
// The pay analysis dialog "급여분석 그래프": chooses the period, the grouping and the value shown by the
// chart window, and hands it one sum per group.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QListWidget;
class QPushButton;
class HCTerm;
#include "reports/ui/FrmZIVizer.h"

class FrmGraph1 : public QDialog {
    Q_OBJECT
public:
    // Opens the chart window (maximised unless noMaximise) and becomes owned by it.
    explicit FrmGraph1(bool maximiseChart = true);
    ~FrmGraph1() override;

    void QueryGraph();
    void FillAccountList(int isection);
    QString GetTickedAccountCodes() const;
    FrmZIVizer* chart() const { return m_chart; }

    HCTerm* hmDate = nullptr;
    QPushButton* optDate[3] = {};
    QCheckBox* chkOutStaff = nullptr;
    QPushButton* optVal[4] = {};
    QListWidget* List1 = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stands in the top right corner of the chart's drawing area, clear of the chart's toolbar.
    void placeOverChartArea();
    int selectedIndex(QPushButton* const* options, int n) const;
    QPointer<FrmZIVizer> m_chart;
    bool m_listChanging = false;
};
