/*
 * Print dialog for a grid print job. It offers a print range (all, selection, current page, or a
 * page span), a copy count, and nine print options. Each option click is saved as
 * "CheckBox_<index>" under the job's key and copied into the grid's print settings; loading only
 * ticks the boxes. Print can switch to a per-PC printer for the duration of the print, then
 * PrintSpread fills in the range, prints the copies through PrintGridOnce, and tells the preview,
 * through the job's callbacks, that the job was printed. A successful or cancelled print closes
 * the dialog and the preview, while a failed one leaves both open.
 */
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/spread/SpreadSheet.h"
#include "core/ui/WaitCursor.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "core/text/VbConv.h"
#include "platform/print/Printer.h"
#include "platform/settings/Registry.h"

using kw::settings::GetSetting;
using kw::settings::SaveSetting;

namespace {

// Set by the constructor and cleared by the destructor only while it still points at the dialog
// being destroyed.
FrmSPPrint_PrintDlg* g_current = nullptr;

const char* const kOptionCaptions[9] = {"열 헤더", "행 헤더", "그리드 라인", "테두리", "데이터셀만",
                                        "색상", "그림자", "페이지 맞춤", "꼬릿말"};

// Puts the program's default printer back however the print ends.
class RestoreDefaultPrinter {
public:
    explicit RestoreDefaultPrinter(const QString& name) : m_name(name) {}
    ~RestoreDefaultPrinter() { FrmSPPrint_PrintDlg::SetPrinterByName(m_name); }

private:
    QString m_name;
};

} // namespace

FrmSPPrint_PrintDlg::FrmSPPrint_PrintDlg(kw::grid::PrintJobPtr job, QWidget* parent)
    : QDialog(parent), m_job(job ? std::move(job) : std::make_shared<kw::grid::PrintJob>())
{
    g_current = this;
    setObjectName(QStringLiteral("FrmSPPrint_PrintDlg"));
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Print range.
    auto* range = new QGroupBox(QStringLiteral("인쇄 범위"), this);
    range->setObjectName(QStringLiteral("fraRange"));
    auto* rl = new QGridLayout(range);
    const char* rangeCaptions[4] = {"전체", "선택된 셀들", "현재 페이지", "Pages"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(rangeCaptions[i]), range);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(QStringLiteral("1"), range);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // The page boxes stay disabled until the "Pages" range is chosen; Option1_Click turns them
        // on.
        Text1[i]->setEnabled(false);
        Text1[i]->setMaximumWidth(50);
        QLineEdit* box = Text1[i];
        // textEdited fires only for user edits, so putting "1" back when the text is not numeric
        // does not trigger this handler again.
        connect(box, &QLineEdit::textEdited, this, [box] {
            if (!kw::text::IsNumericText(box->text()))
                box->setText(QStringLiteral("1"));
        });
    }
    txtCopies = new QLineEdit(range);
    txtCopies->setObjectName(QStringLiteral("txtCopies"));
    txtCopies->setMaximumWidth(50);
    rl->addWidget(Option1[0], 0, 0, 1, 4);
    rl->addWidget(Option1[1], 1, 0, 1, 4);
    rl->addWidget(Option1[2], 2, 0, 1, 4);
    rl->addWidget(Option1[3], 3, 0);
    rl->addWidget(Text1[0], 3, 1);
    rl->addWidget(new QLabel(QStringLiteral("to"), range), 3, 2);
    rl->addWidget(Text1[1], 3, 3);
    auto* copiesLabel = new QLabel(QStringLiteral("인쇄 매수"), range);
    copiesLabel->setBuddy(txtCopies);
    rl->addWidget(copiesLabel, 4, 0);
    rl->addWidget(txtCopies, 4, 1);
    Option1[0]->setChecked(true);

    // Print options.
    auto* options = new QGroupBox(QStringLiteral("인쇄 옵션"), this);
    options->setObjectName(QStringLiteral("fraOptions"));
    auto* ol = new QGridLayout(options);
    int place = 0;
    for (int i = 0; i < 9; ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf8(kOptionCaptions[i]), options);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        connect(Check1[i], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
        // Option 4 is made but hidden and given no layout cell, so the other eight options fill
        // four full rows of two.
        if (i == 4) {
            Check1[i]->setVisible(false);   // printing only the cells with data is not offered
            continue;
        }
        ol->addWidget(Check1[i], place / 2, place % 2);
        ++place;
    }
    QFont bold = Check1[7]->font();
    bold.setBold(true);
    Check1[7]->setFont(bold);

    // Buttons.
    cmdPrint = new QPushButton(QStringLiteral("인쇄"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    QFont bf = cmdPrint->font();
    bf.setBold(true);
    cmdPrint->setFont(bf);
    cmdPrinterSetup = new QPushButton(QStringLiteral("프린터 설정"), this);
    cmdPrinterSetup->setObjectName(QStringLiteral("cmdPrinterSetup"));
    cmdPageSetup = new QPushButton(QStringLiteral("세부설정"), this);
    cmdPageSetup->setObjectName(QStringLiteral("cmdPageSetup"));
    cmdClose = new QPushButton(QStringLiteral("닫기"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [this] { cmdPrinterSetup_Click(); });
    connect(cmdPageSetup, &QPushButton::clicked, this, [this] { cmdPageSetup_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(range);
    left->addWidget(options);
    auto* right = new QVBoxLayout;
    right->addWidget(cmdPrint);
    right->addWidget(cmdPrinterSetup);
    right->addWidget(cmdPageSetup);
    right->addStretch(1);
    right->addWidget(cmdClose);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Load: the saved options and copies; fit-to-page only when the job offers it.
    for (int i = 0; i < 9; ++i)
        Check1[i]->setChecked(kw::text::IsNumericText(m_job->optionSetting(i)) &&
                              m_job->optionSetting(i).trimmed().toDouble() != 0);
    // A job with no scaling cannot fit to page, so that option is forced off and locked.
    if (m_job->scaling == 0) {
        Check1[7]->setChecked(false);
        Check1[7]->setEnabled(false);
    }
    // The copies count is read from the job's key, with 1 as the default.
    txtCopies->setText(GetSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("인쇄시여러장인쇄"), QStringLiteral("1")));
    connect(txtCopies, &QLineEdit::textEdited, this, [this] {
        if (!kw::text::IsNumericText(txtCopies->text()))
            txtCopies->setText(QStringLiteral("1"));
        // The copies count is saved on every keystroke, after a non-numeric entry has been reset
        // to 1.
        SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("인쇄시여러장인쇄"), txtCopies->text());
    });
}

FrmSPPrint_PrintDlg::~FrmSPPrint_PrintDlg()
{
    if (g_current == this)
        g_current = nullptr;
}

FrmSPPrint_PrintDlg* FrmSPPrint_PrintDlg::current() { return g_current; }

void FrmSPPrint_PrintDlg::Check1_Click(int index)
{
    const bool on = Check1[index]->isChecked();
    // The setting is saved before the grid check, so the choice is remembered even for a job
    // without a grid.
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("CheckBox_") + QString::number(index),
                on ? QStringLiteral("1") : QStringLiteral("0"));
    if (!m_job->grid)
        return;
    kw::spread::PrintSettings& ps = m_job->grid->printSettings();
    switch (index) {
    case 0: ps.colHeaders = on; break;
    case 1: ps.rowHeaders = on; break;
    case 2: ps.gridLines = on; break;
    case 3: ps.border = on; break;
    case 5: ps.color = on; break;
    case 6: ps.shadows = on; break;
    // Fit to page is scaling method 1; the page set-up dialog disables orientation and margins for
    // any non-zero method.
    case 7: ps.scalingMethod = on ? 1 : 0; break;
    // Turning the option on copies the job's footer into the print settings, and turning it off
    // clears it.
    case 8: ps.footer = on ? m_job->footer : QString(); break;
    default: break;
    }
}

void FrmSPPrint_PrintDlg::Option1_Click(int index)
{
    const bool pages = index == 3;
    Text1[0]->setEnabled(pages);
    Text1[1]->setEnabled(pages);
    if (pages)
        Text1[0]->setFocus();
}

bool FrmSPPrint_PrintDlg::perPcMode() const
{
    double v = 0;
    // Per-PC mode is on only when the setting parses as the number 1; a missing or non-numeric
    // value counts as off.
    return kw::text::IsNumericText(GetSetting(m_job->appName, QStringLiteral("Config"), QStringLiteral("PC별프린터사용"), QStringLiteral("0")), &v) &&
           v == 1;
}

void FrmSPPrint_PrintDlg::SetDefaultPrinter(const kw::print::PrinterInfo& ObjPrn)
{
    kw::print::setDefaultPrinterName(ObjPrn.deviceName);
}

QString FrmSPPrint_PrintDlg::SetPrinterByName(const QString& sDevName)
{
    const QString before = kw::print::defaultPrinterName();
    for (const kw::print::PrinterInfo& p : kw::print::printers())
        if (p.deviceName == sDevName) {
            SetDefaultPrinter(p);
            break;
        }
    return before;
}

bool FrmSPPrint_PrintDlg::PrintSpread()
{
    // Without a grid there is nothing to print, and this counts as success, so the dialog closes.
    if (!m_job->grid)
        return true;
    kw::spread::SpreadSheet* g = m_job->grid;
    kw::spread::PrintSettings& ps = g->printSettings();
    int currentPage = 1;
    // Outside a preview the "current page" range uses page 1.
    if (m_job->preview.currentPage)
        currentPage = m_job->preview.currentPage();
    if (Option1[1]->isChecked()) {
        kw::spread::CellSpan block;
        if (!g->selectedBlock(&block))
            block = kw::spread::CellSpan{g->activeCol(), g->activeRow(), 1, 1};
        ps.colStart = block.col < 1 ? 1 : block.col;
        // For example, a block at column 3 that is 2 columns wide prints columns 3 to 4. A block
        // column below 1 gives start 1 and end -1.
        ps.colEnd = block.col < 1 ? -1 : block.col + block.cols - 1;
        ps.rowStart = block.row < 1 ? 1 : block.row;
        ps.rowEnd = block.row < 1 ? -1 : block.row + block.rows - 1;
        ps.printType = 1;
    } else if (Option1[2]->isChecked()) {
        ps.printType = 2;
    } else if (Option1[3]->isChecked()) {
        double a = 1, b = 1;
        kw::text::IsNumericText(Text1[0]->text(), &a);
        kw::text::IsNumericText(Text1[1]->text(), &b);
        // Page numbers are rounded, so "2.6" becomes page 3.
        ps.pageStart = int(std::lround(a));
        ps.pageEnd = int(std::lround(b));
        ps.printType = 3;
    } else {
        ps.printType = 0;
    }

    double copiesValue = 1;
    // Copies that are not numeric become 1.
    const int copies = kw::text::IsNumericText(txtCopies->text(), &copiesValue) ? int(std::lround(copiesValue)) : 1;
    bool anyPrinted = copies <= 0;
    bool failed = false;
    {
        kw::ui::WaitCursor wait;
        kw::print::PrinterInfo target;
        // The target is looked up from the current default printer, which per-PC mode has already
        // switched.
        kw::print::findPrinter(kw::print::defaultPrinterName(), &target);
        // The PDF printer asks for one file and writes every copy into it.
        const int runs = target.isPdf ? std::min(copies, 1) : copies;
        for (int i = 0; i < runs; ++i) {
            bool cancelled = false;
            if (PrintGridOnce(*m_job, kw::print::defaultPrinterName(), currentPage, &cancelled, target.isPdf ? copies : 1)) {
                anyPrinted = true;
            } else {
                // A cancelled file name stops the copies without counting as a failure, so
                // PrintSpread returns true and the dialog closes.
                failed = !cancelled;
                break;   // a cancelled file name or a failed printer stops the remaining copies
            }
        }
    }
    // Runs after the wait cursor's scope has ended. A single successful run is enough for the
    // preview to report the job as printed.
    if (anyPrinted && m_job->preview.markPrinted)
        m_job->preview.markPrinted();
    return !failed;
}

void FrmSPPrint_PrintDlg::cmdPrint_Click()
{
    bool printed = true;
    if (!perPcMode()) {
        printed = PrintSpread();
    } else {
        const QString remembered = kw::print::defaultPrinterName();
        // The per-PC printer name defaults to the current default printer, so a missing setting
        // prints to the printer already in use.
        const QString perPc = GetSetting(m_job->setupApp(), QStringLiteral("Config"), QStringLiteral("PC별프린터기기"), remembered);
        // Declared before the switch, so the remembered default is restored when this block ends,
        // whatever the outcome of PrintSpread.
        RestoreDefaultPrinter restore(remembered);
        SetPrinterByName(perPc);
        printed = PrintSpread();
    }
    // A print that failed (its box told why) keeps the dialog and the preview open, so the clerk can
    // choose another file or printer and print again.
    if (!printed)
        return;
    // The dialog is hidden first, so it is not left showing over the preview while the preview
    // closes itself.
    hide();
    if (m_job->preview.close)
        m_job->preview.close();
    accept();
}

void FrmSPPrint_PrintDlg::cmdPrinterSetup_Click()
{
    const QString remembered = kw::print::defaultPrinterName();
    const QString chosen = kw::print::choosePrinter(this, remembered);
    // An empty name means the printer chooser was cancelled.
    if (chosen.isEmpty())
        return;
    if (!perPcMode()) {
        // Outside per-PC mode, the chosen printer becomes the program's default printer straight
        // away.
        kw::print::PrinterInfo chosenPrinter;
        if (kw::print::findPrinter(chosen, &chosenPrinter))
            SetDefaultPrinter(chosenPrinter);
        return;
    }
    // In per-PC mode, the choice is only saved as this PC's printer, and the default is left
    // alone. Choosing the current default saves nothing.
    if (chosen != remembered)
        SaveSetting(m_job->setupApp(), QStringLiteral("Config"), QStringLiteral("PC별프린터기기"), chosen);
}

void FrmSPPrint_PrintDlg::cmdPageSetup_Click()
{
    // This opens the same modal page set-up dialog as the preview does, sharing this dialog's job,
    // so its zoom applies to the open preview.
    FrmSPPrint_PageSetup dlg(m_job, this);
    dlg.exec();
}
