/*
 * Runs the pay statement print window. The constructor sizes the code lists, builds the controls,
 * reads the stored options from the app's "Config" settings, sets up the grid and restores the
 * saved window layout. The caller hands records in through GetPayList, then calls Refresh_Sheet,
 * which queries them into the grid. PrintPayStatements reads the options from the controls and the
 * rows from the grid, and passes both to kw::printing::PrintPayStatements with a progress
 * callback. Option changes are stored only while the window is visible. The window's bounds are
 * saved at most once, when it closes, and only if they changed.
 */
#include "printing/ui/frmPrintList.h"
#include "controls/HCCombo.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "platform/os/Clock.h"
#include "platform/print/Printer.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "printing/modPrn.h"
#include "printing/ui/FrmPrn_selPRT.h"
#include "printing/ui/PrinterDevice.h"
#include "printing/ui/Install.h"
#include "printing/ui/frmBarCodePrintSet.h"
#include "shell/frmWords.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

using namespace kw::printing;
using kw::ui::twipsToPx;

namespace {
// Settings section shared by setting() and saveSetting(). Both read and write under the app title,
// so each program keeps its own print options.
const QString kConfig = QStringLiteral("Config");
QString setting(const QString& key, const QString& def)
{
    return kw::settings::GetSetting(g_sAppTitle, kConfig, key, def);
}
// Key of one of the four print option boxes. Index 0..3 follows Check1, so the same index reads
// and writes the same box.
QString checkKey(int i) { return QStringLiteral("급여명세서_설정_") + QString::number(i); }
} // namespace

frmPrintList::frmPrintList(QWidget* parent, int listRowCount) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintList"));
    setWindowTitle(QStringLiteral("급여명세서 인쇄"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Sized listRowCount + 1 so that every list row number 0..listRowCount is a valid index. For
    // example, 10 rows give 11 zero codes. A negative count still gives one entry.
    m_codes.payCodes = QVector<long>(std::max(0, listRowCount) + 1, 0);
    m_lStaffCodes = QVector<long>(std::max(0, listRowCount) + 1, 0);

    // The controls must exist before any of the set-up below, because each step reads or fills
    // them.
    buildControls();
    // Set-up: size and place (top of the screen, centred across it), the style, the stored options,
    // the grid, then the saved layout.
    resize(twipsToPx(15300), twipsToPx(9195));
    setMinimumSize(twipsToPx(4635), twipsToPx(5000));
    // The window is centred across the available width at the top. For example, an available width
    // of 1920 and a window 1020 wide place its left edge 450 pixels in.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().left() + (screen->availableGeometry().width() - width()) / 2,
             screen->availableGeometry().top());
    InitFormStyle(this, true);
    // With nothing stored, only the fourth box (과세/비과세 정렬) starts ticked. A stored value counts as
    // ticked only when it is exactly "1". setChecked emits no clicked, so loading writes nothing
    // back.
    for (int i = 0; i < 4; ++i)
        Check1[i]->setChecked(setting(checkKey(i), i == 3 ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1"));
    chkStartMonth->setChecked(setting(QStringLiteral("급여명세서_월초"), QStringLiteral("0")) == QLatin1String("1"));
    InitPrintOptions();
    InitSheet();
    LoadFormIni(this);
    // The bounds are taken after LoadFormIni, so saveBounds writes the layout only when the clerk
    // moved or resized the window afterwards.
    m_loadedBounds = geometry();
}

frmPrintList::~frmPrintList() = default;

void frmPrintList::buildControls()
{
    // Buttons are made with autoDefault off, so Enter in a margin box or a combo does not press a
    // button of the dialog.
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    btnPrnterSetup = button("btnPrnterSetup", QStringLiteral("프린터선택(&P)     "));
    lblStart = new QLabel(QStringLiteral("시작:"), this);
    cmbStartPos = new QComboBox(this);
    cmbStartPos->setObjectName(QStringLiteral("cmbStartPos"));
    cmbStartPos->setMinimumWidth(60);
    lblMargin = new QLabel(QStringLiteral("여백:"), this);
    txtTopMG = new QLineEdit(QStringLiteral("0"), this);
    txtTopMG->setObjectName(QStringLiteral("txtTopMG"));
    txtLeftMG = new QLineEdit(QStringLiteral("0"), this);
    txtLeftMG->setObjectName(QStringLiteral("txtLeftMG"));
    for (QLineEdit* e : {txtTopMG, txtLeftMG}) {
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(40);
    }
    const QString checks[4] = {QStringLiteral("메모인쇄"), QStringLiteral("생년월일 인쇄"), QStringLiteral("급여지급일 인쇄"), QStringLiteral("과세/비과세 정렬")};
    for (int i = 0; i < 4; ++i) {
        Check1[i] = new QCheckBox(checks[i], this);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }
    hcmbPrint = new HCCombo(this);
    hcmbPrint->setObjectName(QStringLiteral("hcmbPrint"));
    hcmbPrint->setFixedWidth(170);
    // hcmbDate[0] holds the year and hcmbDate[1] the month of the withholding return;
    // InitPrintOptions fills both.
    for (int i = 0; i < 2; ++i) {
        hcmbDate[i] = new HCCombo(this);
        hcmbDate[i]->setObjectName(QStringLiteral("hcmbDate_%1").arg(i));
        hcmbDate[i]->setFixedWidth(i == 0 ? 70 : 52);
    }
    chkStartMonth = new QCheckBox(QStringLiteral("월초 명세서 형식"), this);
    chkStartMonth->setObjectName(QStringLiteral("chkStartMonth"));
    btnLabelSet = button("btnLabelSet", QStringLiteral("라벨용지 설정"));
    btnPrint = button("btnPrint", QStringLiteral("인쇄 F7  "));
    btnWords = button("btnWords", QStringLiteral("알림말 설정     "));
    btnRecDel = button("btnRecDel", QStringLiteral("삭제 F4  "));
    btnClose = button("btnClose", QStringLiteral("닫기 &C   "));

    // The options stand in three rows left of the four buttons, so that the strip fits a window on a
    // 1,024 pixel screen: the printer, start row and margins; the layout with its month, the
    // start-of-month format and the label paper; the four print options.
    auto* row1 = new QHBoxLayout;
    row1->addWidget(btnPrnterSetup);
    row1->addSpacing(8);
    row1->addWidget(lblStart);
    row1->addWidget(cmbStartPos);
    row1->addSpacing(8);
    row1->addWidget(lblMargin);
    row1->addWidget(new QLabel(QStringLiteral("(위)"), this));
    row1->addWidget(txtTopMG);
    row1->addWidget(new QLabel(QStringLiteral("mm"), this));
    row1->addWidget(new QLabel(QStringLiteral("(좌)"), this));
    row1->addWidget(txtLeftMG);
    row1->addWidget(new QLabel(QStringLiteral("mm"), this));
    row1->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(hcmbPrint);
    row2->addWidget(hcmbDate[0]);
    row2->addWidget(hcmbDate[1]);
    row2->addSpacing(8);
    row2->addWidget(chkStartMonth);
    row2->addStretch(1);
    row2->addWidget(btnLabelSet);
    auto* row3 = new QHBoxLayout;
    for (QCheckBox* c : Check1)
        row3->addWidget(c);
    row3->addStretch(1);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addLayout(row1);
    left->addLayout(row2);
    left->addLayout(row3);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(6, 4, 6, 4);
    top->addLayout(left, 1);
    for (QPushButton* b : {btnPrint, btnWords, btnRecDel, btnClose}) {
        b->setMinimumHeight(44);
        top->addWidget(b);
    }

    pnlGrid = new QFrame(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    spList = new kw::spread::fpSpread(pnlGrid);
    spList->setObjectName(QStringLiteral("spList"));
    auto* gridLay = new QVBoxLayout(pnlGrid);
    gridLay->setContentsMargins(3, 3, 3, 3);
    gridLay->addWidget(spList);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(pnlTop);
    lay->addWidget(pnlGrid, 1);

    connect(btnPrnterSetup, &QPushButton::clicked, this, [this] {
        FrmPrn_selPRT dlg(this);
        // The arguments are passed as they are to the printer selection dialog; whatever it stores
        // is read back through StatementPrinterName when printing.
        dlg.initForm(3, QString());
        dlg.exec();
    });
    connect(btnLabelSet, &QPushButton::clicked, this, [this] {
        frmBarCodePrintSet dlg(this);
        dlg.exec();
    });
    connect(btnWords, &QPushButton::clicked, this, [this] {
        frmWords dlg(this);
        dlg.exec();
    });
    // The buttons and the F4/F7 shortcuts call the same handlers, so key and mouse take one path.
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintPayStatements(); });
    connect(btnRecDel, &QPushButton::clicked, this, [this] { RecDelete(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] { RecDelete(); });
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(f7, &QShortcut::activated, this, [this] { PrintPayStatements(); });

    // textEdited fires only for the clerk's typing, not for setText, so the values loaded in
    // InitPrintOptions are not written back.
    connect(txtTopMG, &QLineEdit::textEdited, this, [this](const QString& t) { saveSetting(QStringLiteral("P_여백T"), t); });
    connect(txtLeftMG, &QLineEdit::textEdited, this, [this](const QString& t) { saveSetting(QStringLiteral("P_여백L"), t); });
    for (int i = 0; i < 4; ++i)
        connect(Check1[i], &QCheckBox::clicked, this,
                [this, i](bool on) { saveSetting(checkKey(i), on ? QStringLiteral("1") : QStringLiteral("0")); });
    connect(chkStartMonth, &QCheckBox::clicked, this,
            [this](bool on) { saveSetting(QStringLiteral("급여명세서_월초"), on ? QStringLiteral("1") : QStringLiteral("0")); });
    // Changing the layout shows or hides the month pickers and may requery; see hcmbPrint_Click.
    connect(hcmbPrint, &HCCombo::Click, this, [this] { hcmbPrint_Click(); });
    // Only the month picker is connected. Picking a month requeries the grid for the chosen
    // year-month.
    connect(hcmbDate[1], &HCCombo::Click, this, [this] { Refresh_Sheet(); });
    connect(spList, &kw::spread::fpSpread::colWidthChange, this, [this](int c1, int c2) {
        // The width of every column from c1 to c2 is stored, so a change that spans several
        // columns keeps them all.
        for (int c = c1; c <= c2; ++c)
            SaveSpreadIni(this, spList, c);
    });
    connect(spList, &kw::spread::fpSpread::rightClick, this,
            [this](int, int, int, int, int) { ShowSpreadPopupMenu(this, *spList); });
}

void frmPrintList::saveSetting(const QString& key, const QString& value)
{
    // Only the clerk's own changes are stored, not the loading of the stored values.
    if (isVisible())
        kw::settings::SaveSetting(g_sAppTitle, kConfig, key, value);
}

void frmPrintList::InitPrintOptions()
{
    // Each step catches its own std::exception, shows a message and lets the following steps still
    // run.
    const auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
            ShowInfo(QStringLiteral("프린트을 위한 원본 파일이 없습니다.   "));
        }
    };
    step([this] {
        // The stored text goes through Val and back to text, so each box holds only the number Val
        // reads from it.
        txtTopMG->setText(QString::number(kw::text::Val(setting(QStringLiteral("P_여백T"), QStringLiteral("0")))));
        txtLeftMG->setText(QString::number(kw::text::Val(setting(QStringLiteral("P_여백L"), QStringLiteral("0")))));
    });
    step([this] {
        // Signals are blocked so that filling the list and choosing entry 2 (급여명세서_New) does not
        // run hcmbPrint_Click.
        QSignalBlocker b(hcmbPrint);
        hcmbPrint->Clear();
        hcmbPrint->AddItem(QStringLiteral("급여명세서"));
        hcmbPrint->AddItem(QStringLiteral("원천징수이행신고서"));
        hcmbPrint->AddItem(QStringLiteral("급여명세서_New"));
        hcmbPrint->setListIndex(2);
    });
    step([this] {
        const QDate today = kw::os::today();
        QSignalBlocker b0(hcmbDate[0]), b1(hcmbDate[1]);
        hcmbDate[0]->Clear();
        // The years 2000..2100 give 101 entries. The index is the year minus 2000, bounded to
        // 0..100; for example, 2024 selects entry 24.
        for (int y = 2000; y <= 2100; ++y)
            hcmbDate[0]->AddItem(QString::number(y));
        hcmbDate[0]->setListIndex(qBound(0, today.year() - 2000, 100));
        hcmbDate[1]->Clear();
        for (int m = 1; m <= 12; ++m)
            hcmbDate[1]->AddItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        hcmbDate[1]->setListIndex(today.month() - 1);
        // Both pickers stay hidden until the withholding return layout (index 1) is chosen.
        hcmbDate[0]->setVisible(false);
        hcmbDate[1]->setVisible(false);
    });
    chkStartMonth->setVisible(true);
    // No codes count as handed in until GetPayList runs.
    m_codes.given = false;
}

void frmPrintList::InitSheet()
{
    CommonSpreadDesign(*spList, false, true, true, false, true);
    spList->setMaxCols(kStatementCols);
    const QStringList heads = StatementHeaders();
    // The headers go into row 0. heads is read from index 1, so its entry 0 is never shown.
    for (int c = 1; c <= kStatementCols; ++c)
        spList->setText(c, 0, heads[c]);
    // Widths are indexed by column with entry 0 unused. The 25 entries cover columns 1..24, so
    // kStatementCols must stay at 24 or below.
    const int widths[] = {0, 8, 10, 8, 8, 9, 10, 22, 8, 7, 11, 10, 10, 11, 10, 11, 11, 10, 10, 10, 11, 20, 6, 10, 10};
    for (int c = 1; c <= kStatementCols; ++c)
        spList->setColWidth(c, widths[c]);
    // The amount columns are set to numbers with the program's amount decimals, which is what the
    // grid shows and prints.
    for (int c = kFirstAmountCol; c <= kLastAmountCol; ++c)
        SetCellTypeNumber(*spList, c, g_lAmountDecimals, true, -1, true, false);
    spList->setCursor(colPayCode, -1);
    spList->setColHidden(true);
}

void frmPrintList::GetPayList(int iCount, long scode, long pCode)
{
    // A negative row number is ignored and changes nothing.
    if (iCount < 0)
        return;
    // A row beyond the size given at loading grows the lists rather than losing the record.
    if (iCount >= m_codes.payCodes.size()) {
        m_codes.payCodes.resize(iCount + 1);
        m_lStaffCodes.resize(iCount + 1);
    }
    m_codes.payCodes[iCount] = pCode;
    m_lStaffCodes[iCount] = scode;
    m_codes.given = true;
}

void frmPrintList::Refresh_Sheet()
{
    kw::ui::WaitCursor wait;
    // Redraw stays off until the end; setMaxRows(0) below drops the old rows before the new ones
    // are written.
    spList->setReDraw(false);
    // The start position list is rebuilt with one entry per row, "1".."n", to match the new grid.
    cmbStartPos->clear();
    spList->setMaxRows(0);
    // Only the withholding return (index 1) filters by month, as "year-month" such as "2024-03".
    // The other layouts pass an empty text.
    const QString month = hcmbPrint->ListIndex() == 1 ? hcmbDate[0]->Text() + QStringLiteral("-") + hcmbDate[1]->Text()
                                                      : QString();
    QList<StatementRow> rows;
    QueryStatementRows(m_codes, month, g_lAmountDecimals, &rows);
    spList->setMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 1; c <= kStatementCols; ++c)
            spList->setText(c, r + 1, rows[r].t(c));
        cmbStartPos->addItem(QString::number(r + 1));
    }
    // The empty-result message is shown only when the window is visible. A refresh run before the
    // window is shown stays silent.
    if (rows.isEmpty() && isVisible())
        ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    if (!rows.isEmpty())
        cmbStartPos->setCurrentIndex(0);
    spList->setActiveCell(1, 1);
    spList->setReDraw(true);
}

void frmPrintList::hcmbPrint_Click()
{
    const int index = hcmbPrint->ListIndex();
    const bool isReturn = index == 1;
    hcmbDate[0]->setVisible(isReturn);
    hcmbDate[1]->setVisible(isReturn);
    chkStartMonth->setVisible(!isReturn);
    // Only switching to the return requeries. Switching back to a statement layout leaves the grid
    // as it stands until Refresh_Sheet runs again.
    if (isReturn)
        Refresh_Sheet();
}

StatementOptions frmPrintList::printOptions() const
{
    StatementOptions o;
    // The layout is the combo index: 0 급여명세서, 1 원천징수이행신고서, 2 급여명세서_New.
    o.layout = hcmbPrint->ListIndex();
    o.top = kw::text::Val(txtTopMG->text());
    o.left = kw::text::Val(txtLeftMG->text());
    o.printMemo = Check1[0]->isChecked();
    o.printBirth = Check1[1]->isChecked();
    o.printPayDate = Check1[2]->isChecked();
    o.taxOrder = Check1[3]->isChecked();
    o.startOfMonth = chkStartMonth->isChecked();
    // The return month is always built from both pickers, even while they are hidden.
    o.returnMonth = hcmbDate[0]->Text() + QStringLiteral("-") + hcmbDate[1]->Text();
    o.codes = m_codes;
    o.companyName = g_sCompanyName;
    return o;
}

QList<StatementRow> frmPrintList::gridRows()
{
    QList<StatementRow> rows;
    // Rows and columns are read from 1. Each cell gives both its raw text and its displayed text,
    // for the layouts to choose from.
    for (int r = 1; r <= spList->maxRows(); ++r) {
        StatementRow row;
        for (int c = 1; c <= kStatementCols; ++c) {
            row.text[c] = GetCellText(*spList, c, r);
            row.shown[c] = GetCellDisplayText(*spList, c, r);
        }
        rows.push_back(row);
    }
    return rows;
}

void frmPrintList::PrintPayStatements()
{
    // A figure being typed (F7 comes while a cell is open) goes into its cell and is printed.
    if (!spList->endEditing()) return;
    // The device is set up before the run: its dialog parent, its document name and, for a PDF
    // printer, its output file.
    PrinterDevice& device = StatementPrinterDevice();
    StatementOptions o = printOptions();
    const QList<StatementRow> rows = gridRows();
    device.setDialogParent(this);
    device.setDocName(QStringLiteral("급여명세서"));
    // The PDF printer's file is asked for before the run and its progress box, so the file dialog
    // never sits under the progress box; a cancel there prints nothing.
    const QString stored = StatementPrinterName();
    // The stored printer is used only while the device still lists it; otherwise the device's
    // current printer is used.
    const QString runPrinter = device.deviceNames().contains(stored) ? stored : device.currentPrinter();
    kw::print::PrinterInfo info;
    // An empty grid asks for no file. A cancelled file dialog returns before the progress box
    // opens.
    if (!rows.isEmpty() && kw::print::findPrinter(runPrinter, &info) && info.isPdf) {
        const QString file = kw::print::askPdfFileName(this, QStringLiteral("급여명세서"));
        if (file.isEmpty())
            return;
        device.setOutputFile(file);
    }
    kw::ui::WaitCursor wait;
    // The progress range is 0 to the row count, so each statement moves the bar one step.
    QProgressDialog progress(QStringLiteral("급여명세서를 인쇄하고 있습니다..."), QStringLiteral("취소"), 0, int(rows.size()), this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // The box opens at once and keeps the window's keys from starting a second run; between two
    // statements it paints and takes the clerk's 취소.
    progress.setMinimumDuration(0);
    progress.show();
    // The callback shows the step, lets events run, and returns false once 취소 is pressed. It
    // captures progress by reference, so it is valid only during the call below.
    o.progress = [&progress](int i, int) {
        progress.setValue(i);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    kw::printing::PrintPayStatements(rows, o);
    // The bar is set to its end, so the box completes even after a cancel or an early stop.
    progress.setValue(int(rows.size()));
    // The output file is cleared, so a later run to another printer does not reuse this PDF name.
    device.setOutputFile(QString());
    // A warning appears only when the device failed and has error text. writeFailed chooses
    // between the two messages.
    if (device.failed() && !device.lastError().isEmpty())
        ShowWarning((device.writeFailed() ? QStringLiteral("인쇄하지 못했습니다.") : QStringLiteral("인쇄를 시작할 수 없습니다.")) +
                    QStringLiteral("\n") + device.lastError());
}

void frmPrintList::PrintMulty(double yPos, double xPos, const QString& sText, int maxRow)
{
    kw::printing::PrintMulty(yPos, xPos, sText, maxRow);
}

void frmPrintList::RecDelete()
{
    try {
        const int row = spList->activeRow();
        // Nothing is deleted when no row is active or the grid is empty; focus goes back to the
        // grid.
        if (row <= 0 || spList->maxRows() == 0) {
            ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
            spList->setFocus();
            return;
        }
        // Any answer other than 6 keeps the row.
        if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), true) != 6) {
            spList->setFocus();
            return;
        }
        DeleteSpreadRow(*spList, row, true, true);
        // The start list is rebuilt to the new row count; for example, deleting one of 5 rows
        // leaves "1".."4".
        cmbStartPos->clear();
        for (int r = 1; r <= spList->maxRows(); ++r)
            cmbStartPos->addItem(QString::number(r));
        spList->refresh();
        spList->setFocus();
    } catch (const std::exception& e) {
        // Any std::exception raised here is reported with the method and form names instead of
        // escaping the handler.
        ShowProcError(e, QStringLiteral("RecDelete"), QStringLiteral("frmPrintList"), QStringLiteral("Form"));
    }
}

void frmPrintList::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
}

void frmPrintList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void frmPrintList::saveBounds()
{
    // closeEvent and done can both run for one close, so the flag lets the layout be saved only
    // once.
    if (m_boundsSaved)
        return;
    m_boundsSaved = true;
    if (geometry() != m_loadedBounds)
        SaveFormIni(this);
}

void frmPrintList::closeEvent(QCloseEvent* event)
{
    saveBounds();
    QDialog::closeEvent(event);
}

void frmPrintList::done(int r)
{
    saveBounds();
    QDialog::done(r);
}
