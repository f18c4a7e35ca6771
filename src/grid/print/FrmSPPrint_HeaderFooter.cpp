/*
 * Edits a grid's print header or footer code string in a dialog. The string is shown as lines of
 * left, centre and right parts, each with its own font and a font button beside it.
 * GetHeaderDetail parses the codes into the cells: /l /c /r choose a part, /n starts a line, /p
 * and /pc insert the page number and page count, // is a slash, and /f codes set fonts.
 * GetCellData and SaveConfiguration write the cells back into the same codes. The font state used
 * while parsing lives in file-level variables that persist between parses until resetReadingState.
 * The Apply-to radios choose which of the two strings is loaded and saved.
 */
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "platform/spread/SpreadSheet.h"
#include <QApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include "grid/print/DialogButtons.h"
#include "platform/ui/MsgBox.h"

namespace {

// Set to the newest dialog. The destructor clears it only if it still points at that dialog.
FrmSPPrint_HeaderFooter* g_current = nullptr;
// When set, it replaces QFontDialog in FontButton_Click.
FrmSPPrint_HeaderFooter::FontDialogHandler g_fontDialog;

using PartFont = FrmSPPrint_HeaderFooter::PartFont;

// Reading state: the current font and ten stored fonts.
PartFont g_readFont;
// /fs<digit> stores the current font in a slot, and /f<digit> loads it back. Digit 0 is never
// loaded, so slot 0 can be written but not read.
PartFont g_storedFonts[10];

const QString kPageNumber = QStringLiteral("<Page Number>");
const QString kPageCount = QStringLiteral("<Page Count>");
// Initial line count; ensureRows adds lines when parsed text goes past it.
constexpr int kRows = 9;
constexpr int kMaxQuoted = 100;

// Item data roles that hold a part's font attributes and its page-number flag alongside its text.
enum Role { NameRole = Qt::UserRole + 1, SizeRole, BoldRole, ItalicRole, UnderlineRole, StrikeRole, PageNumberRole };

// An unset name or a size of 0 or less falls back to a default family and size 9.
QFont displayFont(const PartFont& f)
{
    QFont q(f.name.isEmpty() ? QStringLiteral("굴림체") : f.name);
    q.setPointSizeF(f.size > 0 ? f.size : 9);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strike);
    return q;
}

// Runs the callback each time an editor opens. The dialog uses this to enable Save once a cell is
// edited.
class EditDelegate : public QStyledItemDelegate {
public:
    EditDelegate(QObject* parent, std::function<void()> onEdit) : QStyledItemDelegate(parent), m_onEdit(std::move(onEdit)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_onEdit)
            m_onEdit();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // A line is as high as its largest font plus a little room, so that tall Hangul glyphs of a
    // large title font are not clipped at the cell's top.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 6);
    }

private:
    std::function<void()> m_onEdit;
};

// On a button column (1-based 2, 4 or 6), Space or Enter opens the font dialog instead of starting
// an edit.
class EditGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void(int col)> onButtonKey;
    // Ends an edit in progress so that the typed text is taken.
    void finishEdit()
    {
        // The open editor is committed and closed so that SaveConfiguration reads the typed text,
        // not the text from before the edit.
        if (state() != QAbstractItemView::EditingState)
            return;
        QWidget* ed = QApplication::focusWidget();
        if (ed && viewport()->isAncestorOf(ed)) {
            commitData(ed);
            closeEditor(ed, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int col = currentColumn() + 1;
        if ((col == 2 || col == 4 || col == 6) && state() != EditingState &&
            (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            if (onButtonKey)
                onButtonKey(col);
            return;
        }
        QTableWidget::keyPressEvent(e);
    }
};

// Reads a quoted value that starts at s[i]: false when no quote closes it within 100 characters.
bool readQuoted(const QString& s, int& i, QString& out)
{
    if (i >= s.size() || s[i] != QLatin1Char('"'))
        return false;
    const int close = s.indexOf(QLatin1Char('"'), i + 1);
    // close - (i + 1) is the value's length, so a 99-character value passes and a 100-character
    // one fails. On success i moves past the closing quote.
    if (close < 0 || close - (i + 1) >= kMaxQuoted)
        return false;
    out = s.mid(i + 1, close - i - 1);
    i = close + 1;
    return true;
}

} // namespace

// A null job is replaced by an empty one, so m_job is never null. Its grid can still be null, and
// then nothing is loaded or saved.
FrmSPPrint_HeaderFooter::FrmSPPrint_HeaderFooter(kw::grid::PrintJobPtr job, QWidget* parent)
    : QDialog(parent), m_job(job ? std::move(job) : std::make_shared<kw::grid::PrintJob>())
{
    g_current = this;
    setObjectName(QStringLiteral("FrmSPPrint_HeaderFooter"));
    setWindowTitle(QStringLiteral("Change Header/Footer Attributes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lay = new QVBoxLayout(this);
    for (const char* line : {"  To customize header or footer text:", "1. Choose to apply text to the Header or Footer",
                             "2. Enter your text below and press the OK button to save your changes",
                             "- Text in the first column will be left justified, center column will be centered, and "
                             "the right column will be right justified",
                             "- You can change the font characteristics by pressing the button next to the selected cell"})
        lay->addWidget(new QLabel(QString::fromLatin1(line), this));

    auto* fraApply = new QGroupBox(QStringLiteral("Apply to"), this);
    auto* av = new QVBoxLayout(fraApply);
    auto* al = new QHBoxLayout;
    av->addLayout(al);
    Option3[0] = new QRadioButton(QStringLiteral("Header Text"), fraApply);
    Option3[1] = new QRadioButton(QStringLiteral("FooterText"), fraApply);
    for (int i = 0; i < 2; ++i) {
        Option3[i]->setObjectName(QStringLiteral("Option3_%1").arg(i));
        connect(Option3[i], &QRadioButton::clicked, this, [this, i] { Option3_Click(i); });
        al->addWidget(Option3[i]);
    }
    cmdSave = new QPushButton(QStringLiteral("Save Header Text"), fraApply);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setEnabled(false);
    cmdSave->setAutoDefault(false);
    al->addWidget(cmdSave);
    cmdReset = new QPushButton(QStringLiteral("Reset Text"), fraApply);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setAutoDefault(false);
    al->addStretch(1);
    al->addWidget(cmdReset);
    av->addWidget(new QLabel(QStringLiteral("Press the Save button before changing the 'Apply to' to avoid losing your changes"), fraApply));
    lay->addWidget(fraApply);
    // Saves to the job and disables Save until the next edit opens an editor.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        SaveConfiguration();
        cmdSave->setEnabled(false);
    });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });

    auto* grid = new EditGrid(this);
    fpSpread1 = grid;
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    // The key gives a 1-based button column, and one less is the text column to its left: button
    // column 2 edits text column 1.
    grid->onButtonKey = [this](int col) { FontButton_Click(col - 1, fpSpread1->currentRow() + 1); };
    lay->addWidget(fpSpread1, 1);

    lay->addWidget(new QLabel(QStringLiteral("To Insert Page Numbers:"), this));
    lay->addWidget(new QLabel(QStringLiteral("Right click the mouse to insert/remove page numbering to the highlighted cell"), this));

    lay->addLayout(kw::grid::makeOkCancelRow(this, cmdOK, cmdCancel));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveConfiguration();
        accept();
    });

    // Load: the edit grid, then the job's header.
    InitSpread();
    // The header is chosen first, so its string is what is loaded.
    Option3[0]->setChecked(true);
    QFont bold = Option3[0]->font();
    bold.setBold(true);
    Option3[0]->setFont(bold);
    if (m_job->grid)
        GetHeaderDetail(m_job->grid->printSettings().header);
    resize(760, 560);
}

FrmSPPrint_HeaderFooter::~FrmSPPrint_HeaderFooter()
{
    if (g_current == this)
        g_current = nullptr;
}

FrmSPPrint_HeaderFooter* FrmSPPrint_HeaderFooter::current() { return g_current; }
void FrmSPPrint_HeaderFooter::setFontDialogHandler(FontDialogHandler handler) { g_fontDialog = std::move(handler); }

void FrmSPPrint_HeaderFooter::resetReadingState()
{
    g_readFont = PartFont();
    for (PartFont& f : g_storedFonts)
        f = PartFont();
}

// Six columns: the even 0-based ones hold text, and the odd ones hold font buttons about three
// characters wide. A right click toggles the page number of the current cell.
void FrmSPPrint_HeaderFooter::InitSpread()
{
    fpSpread1->clear();
    fpSpread1->setColumnCount(6);
    fpSpread1->setRowCount(0);
    fpSpread1->setShowGrid(false);
    fpSpread1->setItemDelegate(new EditDelegate(fpSpread1, [this] { cmdSave->setEnabled(true); }));
    fpSpread1->setHorizontalHeaderLabels({QStringLiteral("Left Justify"), QString(), QStringLiteral("Center"), QString(),
                                          QStringLiteral("Right Justify"), QString()});
    fpSpread1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fpSpread1, &QWidget::customContextMenuRequested, this, [this] { TogglePageNumber(); });
    const QFontMetrics fm(fpSpread1->font());
    for (int c = 0; c < 6; ++c)
        fpSpread1->setColumnWidth(c, c % 2 == 0 ? fm.averageCharWidth() * 20 + 10 : fm.averageCharWidth() * 3 + 14);
    fpSpread1->verticalHeader()->setMinimumWidth(fm.averageCharWidth() * 5 + 10);
    ensureRows(kRows);
}

// Only grows the grid. Each new line gets aligned text items and a "..." button in each odd
// column. Both the button names and the click handler use 1-based positions.
void FrmSPPrint_HeaderFooter::ensureRows(int rows)
{
    const int before = fpSpread1->rowCount();
    if (rows <= before)
        return;
    fpSpread1->setRowCount(rows);
    for (int r = before; r < rows; ++r) {
        fpSpread1->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("Line %1").arg(r + 1)));
        for (int c = 0; c < 6; ++c) {
            if (c % 2 == 0) {
                auto* it = new QTableWidgetItem;
                it->setTextAlignment(Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : c == 2 ? Qt::AlignHCenter : Qt::AlignRight));
                fpSpread1->setItem(r, c, it);
                continue;
            }
            auto* b = new QPushButton(QStringLiteral("..."), fpSpread1);
            b->setObjectName(QStringLiteral("cmdFont_%1_%2").arg(r + 1).arg(c + 1));
            QFont bf = b->font();
            bf.setBold(true);
            b->setFont(bf);
            b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgb(192,192,192); }"));
            b->setAutoDefault(false);
            const int row = r + 1, col = c + 1;
            // col is 2, 4 or 6, so col - 1 is the 1-based text column.
            connect(b, &QPushButton::clicked, this, [this, row, col] { FontButton_Click(col - 1, row); });
            fpSpread1->setCellWidget(r, c, b);
        }
    }
}

// Only 1-based columns 1, 3 and 5 and existing rows are valid. Every accessor built on this
// ignores button cells and out-of-range positions.
QTableWidgetItem* FrmSPPrint_HeaderFooter::textItem(int col, int row) const
{
    if (row < 1 || row > fpSpread1->rowCount() || (col != 1 && col != 3 && col != 5))
        return nullptr;
    return fpSpread1->item(row - 1, col - 1);
}

QString FrmSPPrint_HeaderFooter::cellText(int col, int row) const
{
    QTableWidgetItem* it = textItem(col, row);
    return it ? it->text() : QString();
}

void FrmSPPrint_HeaderFooter::setCellText(int col, int row, const QString& text)
{
    if (QTableWidgetItem* it = textItem(col, row))
        it->setText(text);
}

// An invalid cell yields a default PartFont.
FrmSPPrint_HeaderFooter::PartFont FrmSPPrint_HeaderFooter::cellFont(int col, int row) const
{
    PartFont f;
    if (QTableWidgetItem* it = textItem(col, row)) {
        f.name = it->data(NameRole).toString();
        f.size = it->data(SizeRole).toDouble();
        f.bold = it->data(BoldRole).toBool();
        f.italic = it->data(ItalicRole).toBool();
        f.underline = it->data(UnderlineRole).toBool();
        f.strike = it->data(StrikeRole).toBool();
    }
    return f;
}

void FrmSPPrint_HeaderFooter::setCellFont(int col, int row, const PartFont& f)
{
    QTableWidgetItem* it = textItem(col, row);
    if (!it)
        return;
    it->setData(NameRole, f.name);
    it->setData(SizeRole, f.size);
    it->setData(BoldRole, f.bold);
    it->setData(ItalicRole, f.italic);
    it->setData(UnderlineRole, f.underline);
    it->setData(StrikeRole, f.strike);
    it->setFont(displayFont(f));
}

bool FrmSPPrint_HeaderFooter::isPageNumberCell(int col, int row) const
{
    QTableWidgetItem* it = textItem(col, row);
    return it && it->data(PageNumberRole).toBool();
}

// A page-number cell shows fixed gray text and cannot be edited. Turning it off empties the text.
void FrmSPPrint_HeaderFooter::makePageNumberCell(int col, int row, bool on)
{
    QTableWidgetItem* it = textItem(col, row);
    if (!it)
        return;
    it->setData(PageNumberRole, on);
    if (on) {
        it->setText(kPageNumber);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setForeground(QColor(128, 128, 128));
    } else {
        it->setText(QString());
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        it->setForeground(QColor(Qt::black));
    }
}

// Switching part stamps the current reading font onto that cell, even if it already holds text.
void FrmSPPrint_HeaderFooter::AddCellData(int Col)
{
    m_curCol = Col;
    ensureRows(m_curRow);
    setCellFont(Col, m_curRow, g_readFont);
}

// Grows the grid when a /n has gone past its last line.
void FrmSPPrint_HeaderFooter::appendContent(int col, int row, const QString& content)
{
    ensureRows(row);
    QTableWidgetItem* it = textItem(col, row);
    if (!it)
        return;
    // A part takes the font that is current where its text begins.
    if (it->text().isEmpty())
        setCellFont(col, row, g_readFont);
    it->setText(it->text() + content);
}

void FrmSPPrint_HeaderFooter::GetHeaderDetail(const QString& s)
{
    for (int r = 1; r <= fpSpread1->rowCount(); ++r)
        for (int c : {1, 3, 5})
            if (isPageNumberCell(c, r))
                makePageNumberCell(c, r, false);
            else
                setCellText(c, r, QString());
    m_curRow = 1;
    m_curCol = 1;
    if (s.isEmpty())
        return;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        if (s[i] != QLatin1Char('/')) {
            int j = s.indexOf(QLatin1Char('/'), i);
            if (j < 0)
                j = n;
            appendContent(m_curCol, m_curRow, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (i + 1 >= n)
            break;   // a slash that ends the string starts nothing
        const QChar code = s[i + 1];
        if (code == QLatin1Char('n')) {
            ++m_curRow;
            i += 2;
        } else if (code == QLatin1Char('l') || code == QLatin1Char('c') || code == QLatin1Char('r')) {
            AddCellData(code == QLatin1Char('l') ? 1 : code == QLatin1Char('c') ? 3 : 5);
            i += 2;
        } else if (code == QLatin1Char('p')) {
            // /pc is the page count, and any other /p is the page number.
            if (i + 2 < n && s[i + 2] == QLatin1Char('c')) {
                appendContent(m_curCol, m_curRow, kPageCount);
                i += 3;
            } else {
                appendContent(m_curCol, m_curRow, kPageNumber);
                i += 2;
            }
        } else if (code == QLatin1Char('/')) {
            appendContent(m_curCol, m_curRow, QStringLiteral("/"));
            i += 2;
        } else if (code == QLatin1Char('f') && i + 2 < n) {
            const QChar k = s[i + 2];
            if (k == QLatin1Char('n') || k == QLatin1Char('z')) {
                int j = i + 3;
                QString v;
                // A bad quoted value stops the parse. Parts read so far are kept, and the
                // page-number pass below still runs.
                if (!readQuoted(s, j, v)) {
                    kw::ui::msgBox(k == QLatin1Char('n') ? QStringLiteral("Error parsing FONT NAME")
                                                         : QStringLiteral("Error parsing FONT SIZE"),
                                   kw::ui::Buttons::OK, kw::ui::Icon::None, QStringLiteral("GetHeaderDetail"));
                    break;
                }
                if (k == QLatin1Char('n'))
                    g_readFont.name = v;
                else
                    g_readFont.size = std::lround(v.trimmed().toDouble());
                i = j;
            } else if (k == QLatin1Char('b') || k == QLatin1Char('i') || k == QLatin1Char('u') || k == QLatin1Char('k')) {
                // The flag is on unless the next character is '0'. Four characters are consumed
                // either way.
                const bool on = !(i + 3 < n && s[i + 3] == QLatin1Char('0'));
                if (k == QLatin1Char('b'))
                    g_readFont.bold = on;
                else if (k == QLatin1Char('i'))
                    g_readFont.italic = on;
                else if (k == QLatin1Char('u'))
                    g_readFont.underline = on;
                else
                    g_readFont.strike = on;
                i += 4;
            } else if (k == QLatin1Char('s')) {
                if (i + 3 < n && s[i + 3].isDigit())
                    g_storedFonts[s[i + 3].digitValue()] = g_readFont;
                i += 4;
            } else {
                // Any other letter, or digit 0, is skipped as a three-character code.
                const int d = k.isDigit() ? k.digitValue() : 0;
                if (d > 0)
                    g_readFont = g_storedFonts[d];
                i += 3;
            }
        } else {
            // An unknown code skips the slash and the code letter.
            i += 2;
        }
    }
    // A part that holds only a page number becomes a page-number part.
    for (int r = 1; r <= fpSpread1->rowCount(); ++r)
        for (int c : {1, 3, 5})
            if (cellText(c, r) == kPageNumber)
                makePageNumberCell(c, r, true);
    fpSpread1->resizeRowsToContents();
}

// Each non-empty part writes its full font first, then its part switch, then its text, so parsing
// does not depend on the previous part's font. Example: a bold 10-point font named F in the centre
// holding "Page <Page Number>" gives /fn"F"/fz"10"/fb1/fi0/fu0/fk0/c then "Page /p".
QString FrmSPPrint_HeaderFooter::GetCellData(int Col, int Row) const
{
    const QString text = cellText(Col, Row);
    if (text.isEmpty())
        return QString();
    const PartFont f = cellFont(Col, Row);
    QString out = QStringLiteral("/fn\"%1\"/fz\"%2\"").arg(f.name).arg(qint64(std::nearbyint(f.size)));
    out += f.bold ? QStringLiteral("/fb1") : QStringLiteral("/fb0");
    out += f.italic ? QStringLiteral("/fi1") : QStringLiteral("/fi0");
    out += f.underline ? QStringLiteral("/fu1") : QStringLiteral("/fu0");
    out += f.strike ? QStringLiteral("/fk1") : QStringLiteral("/fk0");
    out += Col == 1 ? QStringLiteral("/l") : Col == 3 ? QStringLiteral("/c") : QStringLiteral("/r");
    if (isPageNumberCell(Col, Row))
        return out + QStringLiteral("/p");
    // The text as it prints: slashes doubled, the page tokens as codes. A page number followed by
    // a "c" gets a neutral font code between them, so that the two do not read as the page count.
    int i = 0;
    while (i < text.size()) {
        if (text.mid(i, kPageNumber.size()) == kPageNumber) {
            out += QStringLiteral("/p");
            i += kPageNumber.size();
            if (i < text.size() && text[i] == QLatin1Char('c'))
                out += f.bold ? QStringLiteral("/fb1") : QStringLiteral("/fb0");
        } else if (text.mid(i, kPageCount.size()) == kPageCount) {
            out += QStringLiteral("/pc");
            i += kPageCount.size();
        } else if (text[i] == QLatin1Char('/')) {
            out += QStringLiteral("//");
            ++i;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

void FrmSPPrint_HeaderFooter::SaveConfiguration()
{
    static_cast<EditGrid*>(fpSpread1)->finishEdit();
    QApplication::processEvents();
    int last = 0;
    for (int r = 1; r <= fpSpread1->rowCount(); ++r)
        for (int c : {1, 3, 5})
            if (!cellText(c, r).isEmpty())
                last = r;
    QString codes;
    for (int r = 1; r <= last; ++r) {
        for (int c : {1, 3, 5})
            codes += GetCellData(c, r);
        codes += QStringLiteral("/n");
    }
    if (!m_job->grid)
        return;
    if (headerChosen())
        m_job->grid->printSettings().header = codes;
    else
        m_job->grid->printSettings().footer = codes;
}

bool FrmSPPrint_HeaderFooter::headerChosen() const { return Option3[0]->isChecked(); }

// Loads the other string in place of the cells, so unsaved edits are lost. The bold radio and the
// Save caption follow the choice.
void FrmSPPrint_HeaderFooter::Option3_Click(int index)
{
    for (int i = 0; i < 2; ++i) {
        QFont f = Option3[i]->font();
        f.setBold(i == index);
        Option3[i]->setFont(f);
    }
    if (m_job->grid)
        GetHeaderDetail(index == 0 ? m_job->grid->printSettings().header : m_job->grid->printSettings().footer);
    cmdSave->setText(index == 0 ? QStringLiteral("Save Header Text") : QStringLiteral("Save Footer Text"));
}

// Only after Yes, and only with a grid, are the chosen string and the cells cleared.
void FrmSPPrint_HeaderFooter::cmdReset_Click()
{
    const int answer = kw::ui::msgBox(QStringLiteral("Are you sure you want to clear the text and formatting for the selected header?"),
                                      kw::ui::Buttons::YesNo, kw::ui::Icon::None, QStringLiteral("Clear Text"));
    if (answer != kw::ui::vbYes || !m_job->grid)
        return;
    if (headerChosen())
        m_job->grid->printSettings().header.clear();
    else
        m_job->grid->printSettings().footer.clear();
    GetHeaderDetail(QString());
}

// Acts on the current cell and ignores button cells. A page-number cell is turned off. Replacing
// existing text needs confirmation; an empty cell becomes a page number at once.
void FrmSPPrint_HeaderFooter::TogglePageNumber()
{
    const int row = fpSpread1->currentRow() + 1, col = fpSpread1->currentColumn() + 1;
    if (!textItem(col, row))
        return;
    if (isPageNumberCell(col, row)) {
        makePageNumberCell(col, row, false);
        return;
    }
    if (!cellText(col, row).isEmpty()) {
        kw::ui::MsgBoxRequest req;
        req.text = QStringLiteral("Inserting page numbering in this cell will overwrite your exiting text.  Do you want to "
                                  "replace the existing text with page numbers?");
        req.title = QStringLiteral("Replace Existing Text");
        req.buttons = kw::ui::Buttons::YesNo;
        req.icon = kw::ui::Icon::Question;
        req.parent = this;
        if (kw::ui::msgBox(req) != kw::ui::vbYes)
            return;
    }
    makePageNumberCell(col, row, true);
}

// col and row are 1-based text positions. When the chosen font has no point size, the old size is
// kept. The row is then resized to fit the new font.
void FrmSPPrint_HeaderFooter::FontButton_Click(int col, int row)
{
    if (!textItem(col, row))
        return;
    const PartFont before = cellFont(col, row);
    QFont f = displayFont(before);
    bool ok = false;
    if (g_fontDialog) {
        ok = g_fontDialog(this, f);
    } else {
        f = QFontDialog::getFont(&ok, f, this, QString());
    }
    if (!ok)
        return;
    PartFont after;
    after.name = f.family();
    after.size = f.pointSizeF() > 0 ? f.pointSizeF() : before.size;
    after.bold = f.bold();
    after.italic = f.italic();
    after.underline = f.underline();
    after.strike = f.strikeOut();
    setCellFont(col, row, after);
    fpSpread1->resizeRowToContents(row - 1);
}
