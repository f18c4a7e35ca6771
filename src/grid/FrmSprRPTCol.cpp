/*
 * Lists a grid's visible columns with a tick box each and saves the ticks to the owning window's
 * layout file. SetParam binds the window and the grid and fills the list from the file. It blocks
 * signals while filling, so loading the ticks does not count as an edit. Ticking an item or the
 * all box sets m_changed, and done asks before unsaved ticks are dropped. cmdSave_Click writes one
 * key per listed column, clears the flag and accepts. The window and grid are held by QPointer, so
 * a destroyed one reads as null and Save then does nothing.
 */
#include "grid/FrmSprRPTCol.h"

#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace kw::spread;

namespace {
// Item data role holding the grid's column number. Hidden columns leave gaps, so list row 0 may be
// column 3, and the saved keys must follow the column, not the list row.
constexpr int kColumnRole = Qt::UserRole + 1;
}

// CustomizeWindowHint keeps only the title and the close button, and the fixed-size hint forbids
// resizing.
FrmSprRPTCol::FrmSprRPTCol(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmSprRPTCol"));
    setWindowTitle(QStringLiteral("보고서용 컬럼설정"));
    setModal(true);

    chkAll = new QCheckBox(QStringLiteral("전체(&A)"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    cmdSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // With auto-default off, neither button becomes the default when it takes the focus, so Enter
    // in the list presses neither Save nor Close.
    cmdSave->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("굴림"), 9.75));
    List1->setFixedSize(260, 300);
    Label1 = new QLabel(QStringLiteral("- 체크한 컬럼만 보고서에 나타납니다."), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto* top = new QHBoxLayout;
    top->addWidget(chkAll);
    top->addStretch();
    top->addWidget(cmdSave);
    top->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(List1);
    main->addWidget(Label1);
    // SetFixedSize pins the dialog to the layout's size hint.
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(List1, chkAll);
    setTabOrder(chkAll, cmdSave);
    setTabOrder(cmdSave, cmdClose);

    // Sets every item, and marks a change even on an empty list. The itemChanged signals raised
    // here would also mark it while the dialog is visible.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_changed = true;
    });
    // itemChanged fires before the dialog is shown too; the visibility test keeps such ticks from
    // counting as edits.
    connect(List1, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (isVisible()) m_changed = true;
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Sizes the dialog first, so centring on the primary screen's available area uses the final
    // size.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

FrmSprRPTCol::~FrmSprRPTCol() = default;

// Gives <program data>/FormIni/<window name>.ini, built from the bound window's FormName.
QString FrmSprRPTCol::layoutPath() const
{
    return kw::os::joinPath(kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("FormIni")),
                            kw::ui::FormName(m_form) + QStringLiteral(".ini"));
}

// The grid's name as ControlArrayName gives it, followed by "_RPTCOL". The key within the section
// is the column number.
QString FrmSprRPTCol::section() const { return kw::ui::ControlArrayName(m_grid) + QStringLiteral("_RPTCOL"); }

// The list is cleared first, so a reused dialog never shows an earlier grid's columns; with no
// grid it stays empty. Hidden columns are skipped, so their stored values are neither shown nor
// rewritten.
void FrmSprRPTCol::SetParam(QWidget* Frm, fpSpread* sp)
{
    m_form = Frm;
    m_grid = sp;
    List1->clear();
    setWindowTitle(QStringLiteral("보고서용 컬럼설정"));
    if (!sp) return;
    // Without the layout file every column starts ticked.
    const bool hasFile = QFile::exists(layoutPath());
    const QString sect = section();
    const QSignalBlocker block(List1);   // ticks set here are no changes
    for (int c = 1; c <= sp->maxCols(); ++c) {
        if (sp->isColHidden(c)) continue;
        // The header text of the column; under a header spanned over several columns the first
        // header row is empty, and the lower header row names the column.
        QString caption = sp->headerText(c, 0);
        // The header rows are tried from the top until one has text. If every row is empty, the
        // item has an empty caption.
        for (int h = 1; caption.isEmpty() && h < sp->colHeaderRows(); ++h) caption = sp->headerText(c, h);
        auto* item = new QListWidgetItem(caption, List1);
        item->setData(kColumnRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        bool ticked = true;
        if (hasFile) {
            // A missing key yields "1". An empty value or one starting with '1' ticks the item, so
            // "1" ticks and "0" or any other text leaves it clear.
            const QString v = kw::settings::IniRead(layoutPath(), sect, QString::number(c), QStringLiteral("1")).trimmed();
            ticked = v.isEmpty() || v.startsWith(QLatin1Char('1'));
        }
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (List1->count() > 0) List1->setCurrentRow(0);
    // The fill above is not an edit, so the dialog starts unchanged.
    m_changed = false;
}

void FrmSprRPTCol::cmdSave_Click()
{
    // Does nothing when SetParam was never given a window and grid, or when either has since been
    // destroyed.
    if (!m_grid || !m_form) return;
    // Creates the FormIni folder first, so the writes below have somewhere to go.
    QDir().mkpath(kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("FormIni")));
    const QString path = layoutPath();
    const QString sect = section();
    // Writes "1" or "0" under each listed column's number. Keys of hidden columns keep their
    // earlier values.
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        kw::settings::IniWrite(path, sect, QString::number(item->data(kColumnRole).toInt()),
                               item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    kw::ui::msgBox(QStringLiteral("저장을 완료하였습니다."), kw::ui::Buttons::OK, kw::ui::Icon::None, g_sAppTitle);
    // The flag is cleared before accept(), so done does not ask about the save just made.
    m_changed = false;
    accept();
}

// Every close path ends here: Save's accept, Close's reject, Escape and the window's close box.
// With unsaved ticks, any answer but Yes keeps the dialog open.
void FrmSprRPTCol::done(int result)
{
    if (m_changed) {
        kw::ui::MsgBoxRequest ask;
        ask.text = QStringLiteral("수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?");
        ask.title = g_sAppTitle;
        ask.buttons = kw::ui::Buttons::YesNo;
        ask.icon = kw::ui::Icon::Question;
        ask.defaultButton = 2;
        ask.parent = this;
        if (kw::ui::msgBox(ask) != kw::ui::vbYes) return;
    }
    // Unbinds the window and grid, so a reused dialog needs SetParam again before Save does
    // anything.
    m_changed = false;
    m_form = nullptr;
    m_grid = nullptr;
    QDialog::done(result);
}
