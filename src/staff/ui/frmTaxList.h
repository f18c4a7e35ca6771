#pragma once
// frmTaxList ("국민연금표"): the national-pension grade table, filtered by grade or income, printed
// (F7) and exported (F8); as the staff editor's grade picker, Enter, Space, a double-click or
// "확인" picks the active row's grade and closes. Esc closes without a pick.
#include <QDialog>

class QPushButton;
class HCCombo;
class HCText;
namespace kw::spread { class fpSpread; }

class frmTaxList : public QDialog {
    Q_OBJECT
public:
    explicit frmTaxList(QWidget* parent = nullptr);
    void Refresh_Sheet();
    void PickGrade();

    // The pick (0 until a row was picked).
    long g_iCode = 0;
    long g_fPyojun = 0;
    double g_dCost = 0;

    HCCombo* hcmbSelect = nullptr;
    HCText* htSelect = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    kw::spread::fpSpread* spList = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void printList();
};
