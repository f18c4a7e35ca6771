#pragma once
// The header and footer editor of a grid print job: the header or footer code string of the job's
// grid shown as lines with a left, a centre and a right part, each with its own font; page-number
// parts; written back to the job's grid (never saved elsewhere).
//
// A part's text shows a page number as "<Page Number>" and the number of pages as "<Page Count>";
// a part that is only a page number is a grey, read-only page-number part. Slashes typed into a
// part print as slashes. Reading and writing keep what the codes print: fonts (the font current
// where a part's text begins), page numbers, page counts, slashes and the last text of the string.
#include <QDialog>
#include <QFont>
#include <functional>
#include "grid/print/PrintJob.h"

class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

class FrmSPPrint_HeaderFooter : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_HeaderFooter(kw::grid::PrintJobPtr job, QWidget* parent = nullptr);
    ~FrmSPPrint_HeaderFooter() override;

    static FrmSPPrint_HeaderFooter* current();

    // A part's font as the codes describe it.
    struct PartFont {
        QString name;
        double size = 0;
        bool bold = false, italic = false, underline = false, strike = false;
        bool operator==(const PartFont& o) const = default;
    };

    void InitSpread();
    void GetHeaderDetail(const QString& detailtext);
    void AddCellData(int Col);
    QString GetCellData(int Col, int Row) const;
    void SaveConfiguration();

    // The edit grid: rows are lines (1-based), columns 1, 3, 5 the parts, 2, 4, 6 the font buttons.
    QTableWidget* grid() const { return fpSpread1; }
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString& text);
    PartFont cellFont(int col, int row) const;
    bool isPageNumberCell(int col, int row) const;
    // The right click on the active cell: page number in, or out again.
    void TogglePageNumber();
    // The font button of a text cell's row and column (the column to its right).
    void FontButton_Click(int col, int row);

    QRadioButton* Option3[2] = {};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The font dialog seam: edits the font in place and returns true, or false when cancelled.
    using FontDialogHandler = std::function<bool(QWidget* parent, QFont& font)>;
    static void setFontDialogHandler(FontDialogHandler handler);

    // Reading state kept between readings while the program runs.
    static void resetReadingState();

private:
    bool headerChosen() const;
    void Option3_Click(int index);
    void cmdReset_Click();
    void ensureRows(int rows);
    QTableWidgetItem* textItem(int col, int row) const;
    void setCellFont(int col, int row, const PartFont& f);
    void makePageNumberCell(int col, int row, bool on);
    void appendContent(int col, int row, const QString& content);

    kw::grid::PrintJobPtr m_job;
    QTableWidget* fpSpread1 = nullptr;
    int m_curRow = 1, m_curCol = 1;
};
