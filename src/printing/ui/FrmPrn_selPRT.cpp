/*
 * Lets the user pick, from the installed printers, the printer that one document kind prints on,
 * and stores the pick in the program's settings. The constructor fills the list and selects the
 * printer currently in effect. initForm must follow: it sets the kind that names the settings key,
 * enables the two storing buttons and moves the selection to the stored printer. Choosing a
 * printer by button, double click or activation stores its name, and the default-printer button
 * stores an empty value; both then accept, while close only rejects.
 */
#include "printing/ui/FrmPrn_selPRT.h"
#include "core/modGlobal.h"
#include "core/ui/Units.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "platform/print/Printer.h"
#include "platform/settings/Registry.h"
#include "printing/PayStatements.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

using kw::ui::twipsToPx;

FrmPrn_selPRT::FrmPrn_selPRT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrn_selPRT"));
    setWindowTitle(QStringLiteral("프린터 드라이버 선택"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The client area of the 4785 x 3630 twips window (its frame and title bar taken off).
    setFixedSize(twipsToPx(4785) - 6, twipsToPx(3060 + 510) + 6);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsToPx(78), twipsToPx(79), twipsToPx(4620), twipsToPx(2880));
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    List1->setFont(f);

    // All three buttons share one row, 3060 twips down and 510 high, under the list; autoDefault
    // is off so that none of them becomes the dialog's default button.
    const auto button = [this](const char* name, const QString& text, int x, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twipsToPx(x), twipsToPx(3060), twipsToPx(w), twipsToPx(510));
        b->setAutoDefault(false);
        return b;
    };
    btnDefaultPrn = button("btnDefaultPrn", QStringLiteral("기본프린터 선택"), 60, 1800);
    btnOK = button("btnOK", QStringLiteral("선택 &O"), 2040, 1305);
    btnCancel = button("btnCancel", QStringLiteral("닫기 &C"), 3360, 1305);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnDefaultPrn, &QPushButton::clicked, this, [this] {
        // An empty value under the kind's key marks the kind as printing on the printer in effect.
        // store writes nothing while no kind is set, yet the dialog still accepts.
        store(QString());
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Double click and activation lead to the same choice as the OK button.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { btnOK_Click(); });
    connect(List1, &QListWidget::itemActivated, this, [this] { btnOK_Click(); });

    // Load step: every installed printer, the program's current printer selected.
    try {
        InitFormStyle(this, true);
        // The list starts on the printer layer's default printer; when no listed name matches it,
        // no row is selected and btnOK_Click stores nothing.
        const QString current = kw::print::defaultPrinterName();
        for (const kw::print::PrinterInfo& p : kw::print::printers()) {
            List1->addItem(p.deviceName);
            if (p.deviceName == current)
                List1->setCurrentRow(List1->count() - 1);
        }
    } catch (const std::exception& e) {
        // A failure while listing is reported, and the dialog stays usable with the rows added so
        // far.
        ShowProcError(e, QStringLiteral("Form_Load"), QStringLiteral("FrmPrn_selPRT"), QStringLiteral("Form"));
    }
}

// Numbers without a case, such as 8, 9, 15 to 18 or negatives, give an empty name, and so does 10
// with an empty sectName; initForm then disables both storing buttons.
QString FrmPrn_selPRT::KindName(int prnKind, const QString& sectName)
{
    switch (prnKind) {
    case 0: return QStringLiteral("세금계산서");
    case 1: return QStringLiteral("거래명세표");
    case 2: return QStringLiteral("DM");
    case 3: return QStringLiteral("A4일반");
    case 4: return QStringLiteral("영수증");
    case 5: return QStringLiteral("대체전표");
    case 6: return QStringLiteral("바코드라벨");
    case 7: return QStringLiteral("발주서");
    case 10: return sectName;
    case 11: return QStringLiteral("매입처반품");
    case 12: return QStringLiteral("지사AS");
    case 13: return QStringLiteral("자체AS");
    case 14: return QStringLiteral("자체완조립");
    case 19: return QStringLiteral("입금표");
    default: return QString();
    }
}

void FrmPrn_selPRT::initForm(int prnKind, const QString& sectName)
{
    m_kind = KindName(prnKind, sectName);
    setWindowTitle(windowTitle() + QStringLiteral(" ") + m_kind);
    // A kind without a name has no key of its own: nothing can be stored for it.
    btnOK->setEnabled(!m_kind.isEmpty());
    btnDefaultPrn->setEnabled(!m_kind.isEmpty());
    if (m_kind.isEmpty())
        return;
    // An empty result, whether never stored or cleared by the default button, leaves the selection
    // where the constructor put it.
    const QString stored =
        kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), kw::printing::PrinterKey(m_kind), QString());
    if (stored.isEmpty())
        return;
    // A stored printer that is no longer installed matches no row, so the selection also stays
    // where it was.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->text() == stored) {
            List1->setCurrentRow(i);
            break;
        }
}

void FrmPrn_selPRT::store(const QString& value)
{
    // Until initForm has set a kind, the settings are never changed.
    if (!m_kind.isEmpty())
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), kw::printing::PrinterKey(m_kind), value);
}

void FrmPrn_selPRT::btnOK_Click()
{
    // Without a selected entry (no printer at all) nothing is stored.
    if (m_kind.isEmpty() || !List1->currentItem())
        return;
    // The value stored is the device name exactly as it is listed.
    store(List1->currentItem()->text());
    accept();
}
