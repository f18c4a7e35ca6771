#pragma once
// The simplified income-tax table "근로소득간이세액표": the whole table or the bands above or below a
// monthly pay in thousand won, with three column-header rows; printed and exported to Excel. For a
// pay above 10,000 thousand won it explains the statutory formula instead. Only reads.
#include <QWidget>

class HCCombo;
class HCText;
class QLabel;
class QPushButton;
namespace kw::spread {
class fpSpread;
}

class frmTaxInCome : public QWidget {
    Q_OBJECT
public:
    explicit frmTaxInCome(QWidget* parent = nullptr);

    // Lists the bands for the amount and the combo's choice, or shows the formula message.
    void Refresh_Sheet();
    void PrintList();
    void ExportList();

    HCCombo* hcmbSelect = nullptr;
    HCText* htSelect = nullptr;
    QLabel* lblDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildGrid();
    void onGridKeyPress(int& keyAscii);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
};
