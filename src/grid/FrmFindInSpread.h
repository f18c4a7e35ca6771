#pragma once
// Find dialog of the grids: searches the cells' texts for a word along the rows or down the
// columns, starting after the active cell and wrapping to the start, and makes the next match the
// active cell. It stays open for repeated searches; the word, direction and exact-match choice are
// remembered for the next opening within the run.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kw::spread {
class SpreadSheet;
}

class FrmFindInSpread : public QDialog {
    Q_OBJECT
public:
    explicit FrmFindInSpread(QWidget* parent = nullptr);
    ~FrmFindInSpread() override;

    // Binds the grid; minCol/maxCol -1 for the whole width.
    void SetFormInit(kw::spread::SpreadSheet& grid, int minCol, int maxCol);

    QLabel* Label1_0;
    QLineEdit* txtFindWd;
    QLabel* Label1_1;
    QComboBox* cboFindDir;
    QCheckBox* chkSameAll;
    QPushButton* cmdFind;
    QPushButton* cmdClose;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdFind_Click();
    int searchRowVisible(int row, int startCol, const QString& word, int flags) const;

    kw::spread::SpreadSheet* m_grid = nullptr;
    int m_startCol0 = 0;
    int m_lastCol = 0;
};
