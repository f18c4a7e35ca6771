/*
 * Provides a modal find dialog over a SpreadSheet. SetFormInit binds the grid and its searchable
 * column range, and each click on the find button searches on from the active cell and makes the
 * match active. Closing stores the word, direction and exact flag in file-level state, which the
 * next dialog of the run starts from. The search wraps once round the grid, row by row or column
 * by column, passing over hidden columns. done clears the grid pointer, so the dialog needs
 * SetFormInit again before it can search.
 */
#include "grid/FrmFindInSpread.h"

#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace kw::spread;

namespace {
// What the dialog remembers between openings within one run.
struct LastSearch {
    QString word;
    int direction = 0;
    bool exact = false;
};
// This state is shared by every dialog of the run; it is read in the constructor and written only
// in done.
LastSearch g_last;
} // namespace

FrmFindInSpread::FrmFindInSpread(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmFindInSpread"));
    setWindowTitle(QStringLiteral("찾기"));
    setModal(true);

    Label1_0 = new QLabel(QStringLiteral("찾을 내용(&F):"), this);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    txtFindWd = new QLineEdit(this);
    txtFindWd->setObjectName(QStringLiteral("txtFindWd"));
    txtFindWd->setMinimumWidth(220);
    txtFindWd->installEventFilter(this);
    Label1_0->setBuddy(txtFindWd);

    Label1_1 = new QLabel(QStringLiteral("검색 방향(&D):"), this);
    Label1_1->setObjectName(QStringLiteral("Label1_1"));
    cboFindDir = new QComboBox(this);
    cboFindDir->setObjectName(QStringLiteral("cboFindDir"));
    cboFindDir->addItems({QStringLiteral("행(가로방향)"), QStringLiteral("열(세로방향)")});
    Label1_1->setBuddy(cboFindDir);

    chkSameAll = new QCheckBox(QStringLiteral("완전일치(&A)"), this);
    chkSameAll->setObjectName(QStringLiteral("chkSameAll"));

    cmdFind = new QPushButton(QStringLiteral("다음 찾기(&N)"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setDefault(true);
    cmdFind->setAutoDefault(true);
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1_0, 0, 0);
    fields->addWidget(txtFindWd, 0, 1);
    fields->addWidget(Label1_1, 1, 0);
    fields->addWidget(cboFindDir, 1, 1);
    fields->addWidget(chkSameAll, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(fields);
    main->addSpacing(8);
    main->addLayout(buttons);
    // The fixed-size constraint keeps the dialog at its contents' size; adjustSize below settles
    // that size before centring.
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtFindWd, cboFindDir);
    setTabOrder(cboFindDir, chkSameAll);
    setTabOrder(chkSameAll, cmdFind);
    setTabOrder(cmdFind, cmdClose);

    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The remembered search of this run.
    txtFindWd->setText(g_last.word);
    cboFindDir->setCurrentIndex(g_last.direction);
    chkSameAll->setChecked(g_last.exact);

    adjustSize();
    // The dialog is centred on the primary screen's free area, not on its parent.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    txtFindWd->setFocus();
}

FrmFindInSpread::~FrmFindInSpread() = default;

void FrmFindInSpread::SetFormInit(SpreadSheet& grid, int minCol, int maxCol)
{
    m_grid = &grid;
    // Columns are one-based, with -1 meaning no limit. The start is one less than minCol because
    // searches begin after the column they are handed: minCol 3 stores 2, and column 3 is searched
    // first.
    m_startCol0 = minCol == -1 ? 0 : minCol - 1;
    m_lastCol = maxCol == -1 ? grid.maxCols() : maxCol;
}

void FrmFindInSpread::done(int result)
{
    g_last.word = txtFindWd->text();
    g_last.direction = cboFindDir->currentIndex();
    g_last.exact = chkSameAll->isChecked();
    // With the pointer cleared, cmdFind_Click returns at once if it is reached after closing.
    m_grid = nullptr;
    QDialog::done(result);
}

bool FrmFindInSpread::eventFilter(QObject* watched, QEvent* event)
{
    // The word box selects all its text whenever it gets the focus (after a click has placed the
    // caret, hence queued).
    if (watched == txtFindWd && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtFindWd, [box = txtFindWd] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

// The first match in a visible column of the row after startCol; matches in hidden columns are
// passed over and the row is searched on after them. -1 when none.
int FrmFindInSpread::searchRowVisible(int row, int startCol, const QString& word, int flags) const
{
    int from = startCol;
    for (;;) {
        const int c = m_grid->searchRow(row, from, m_lastCol, word, flags);
        if (c < 0) return -1;
        if (!m_grid->isColHidden(c)) return c;
        // A match at or before the start column would repeat forever, so it ends the search.
        if (c <= from) return -1;   // guards against a search that does not move on
        from = c;
    }
}

void FrmFindInSpread::cmdFind_Click()
{
    if (!m_grid) return;
    SpreadSheet& grid = *m_grid;
    const int r0 = grid.activeRow();
    const int c0 = grid.activeCol();
    const int maxRows = grid.maxRows();
    const QString word = txtFindWd->text();
    const int flags = chkSameAll->isChecked() ? SearchExact : SearchPartial;

    int foundCol = -1, foundRow = -1;
    if (cboFindDir->currentIndex() == 0) {
        // Along the rows: the rest of the active row, the rows below, then from the top.
        auto tryRow = [&](int r, int start) {
            if (r < 1 || r > maxRows) return false;
            const int c = searchRowVisible(r, start, word, flags);
            if (c < 0) return false;
            foundCol = c;
            foundRow = r;
            return true;
        };
        // Row r0 is searched first after c0 and again from the range start in the wrap, so its
        // cells before the active column come last.
        bool found = tryRow(r0, c0);
        for (int r = r0 + 1; !found && r <= maxRows; ++r) found = tryRow(r, m_startCol0);
        for (int r = 1; !found && r <= r0; ++r) found = tryRow(r, m_startCol0);
    } else {
        // Down the columns: the active column below the active row, the columns to the right,
        // then from the first searchable column.
        auto tryCol = [&](int c, int startRow) {
            if (c < 1 || maxRows < 1) return false;
            const int r = grid.searchCol(c, startRow, maxRows, word, flags);
            if (r < 1) return false;
            foundCol = c;
            foundRow = r;
            return true;
        };
        // An active row below 1 starts at 0, as the other columns do. The active column is
        // searched even when hidden, unlike the loops below.
        bool found = tryCol(c0, r0 > 0 ? r0 : 0);
        for (int c = c0 + 1; !found && c <= m_lastCol; ++c)
            if (!grid.isColHidden(c)) found = tryCol(c, 0);
        // The wrap runs up to c0 inclusive, so the active column is searched again from the top.
        for (int c = m_startCol0 + 1; !found && c <= c0; ++c)
            if (!grid.isColHidden(c)) found = tryCol(c, 0);
    }

    // A match at the active cell itself can only come from the wrap, meaning the word occurs
    // nowhere else, so it counts as no further match.
    if (foundRow < 0 || (foundCol == c0 && foundRow == r0)) {
        kw::ui::msgBox(QStringLiteral("일치하는 데이터가 없습니다."), kw::ui::Buttons::OK, kw::ui::Icon::Information,
                       QStringLiteral("검색실패"));
        return;
    }
    grid.setActiveCell(foundCol, foundRow);
    // Making the found row the top row scrolls the match into view.
    grid.setTopRow(foundRow);
}
