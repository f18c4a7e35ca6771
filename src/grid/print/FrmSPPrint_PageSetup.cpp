/*
 * Page set-up dialog for a grid print job. The constructor builds orientation radios, four masked
 * margin boxes, a header/footer button and a zoom list, then loads them from the grid's print
 * settings and the job's zoom index. Margins are stored in twips and shown in inches (1440 twips
 * per inch), and an event filter fills a margin box's blank mask places with zeros when it loses
 * focus. cmdOK_Click converts the inches back to twips, applies the zoom through the job's preview
 * callback, and saves each value under the job's registry key. g_current points at the most
 * recently built dialog until that dialog is destroyed.
 */
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "platform/spread/SpreadSheet.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include "grid/print/FrmSPPrint_HeaderFooter.h"
#include "grid/print/DialogButtons.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadTypes.h"

using kw::settings::SaveSetting;

namespace {

// Set by the constructor and cleared by the destructor only while it still points at the dialog
// being destroyed.
FrmSPPrint_PageSetup* g_current = nullptr;

// A small picture of a page in portrait or landscape.
QPixmap pagePicture(bool landscape)
{
    // Landscape is drawn 40x30 and portrait 30x40, so the two pictures differ only in their shape.
    const QSize size = landscape ? QSize(40, 30) : QSize(30, 40);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    // The rectangle is one pixel smaller than the pixmap so that its right and bottom edges stay
    // inside the picture.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    p.setPen(QColor(150, 150, 150));
    // For the 40-high portrait picture this draws lines at y = 6, 11, 16, 21, 26 and 31, and stops
    // once y reaches 36.
    for (int y = 6; y < size.height() - 4; y += 5)
        p.drawLine(5, y, size.width() - 6, y);
    return pm;
}

} // namespace

// The index of each text is the zoom index that the preview's ApplyPreviewZoom reads: 0 to 6 are
// percentages, 7 to 9 are fit modes, and 10 to 13 are multi-page layouts.
QStringList FrmSPPrint_PageSetup::ZoomTexts()
{
    return {QStringLiteral("200%"),       QStringLiteral("150%"),        QStringLiteral("100%"),
            QStringLiteral("75%"),        QStringLiteral("50%"),         QStringLiteral("25%"),
            QStringLiteral("10%"),        QStringLiteral("Page Width"),  QStringLiteral("Page Height"),
            QStringLiteral("Whole Page"), QStringLiteral("Two Pages"),   QStringLiteral("Three Pages"),
            QStringLiteral("Four Pages"), QStringLiteral("Six Pages")};
}

FrmSPPrint_PageSetup::FrmSPPrint_PageSetup(kw::grid::PrintJobPtr job, QWidget* parent)
    : QDialog(parent), m_job(job ? std::move(job) : std::make_shared<kw::grid::PrintJob>())
{
    g_current = this;
    setObjectName(QStringLiteral("FrmSPPrint_PageSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraOrient = new QGroupBox(QStringLiteral("출력 방향 - 페이지 맞춤시 적용안됨"), this);
    auto* ol = new QHBoxLayout(fraOrient);
    const char* captions[2] = {"세로", "가로"};
    for (int i = 0; i < 2; ++i) {
        auto* pic = new QLabel(fraOrient);
        pic->setPixmap(pagePicture(i == 1));
        porientation[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraOrient);
        porientation[i]->setObjectName(QStringLiteral("porientation_%1").arg(i));
        ol->addWidget(pic);
        ol->addWidget(porientation[i]);
        ol->addSpacing(12);
    }
    ol->addStretch(1);
    porientation[0]->setChecked(true);

    auto* fraMargin = new QGroupBox(QStringLiteral("여백 설정 (inch) - 페이지 맞춤시 적용안됨"), this);
    auto* ml = new QGridLayout(fraMargin);
    const char* labels[4] = {"Left:", "Right:", "Top:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        pagemargin[i] = new QLineEdit(fraMargin);
        pagemargin[i]->setObjectName(QStringLiteral("pagemargin_%1").arg(i));
        // With this mask, an empty box shows "_.__" and accepts only one whole digit and two
        // decimals, so a margin can be at most 9.99 inches.
        pagemargin[i]->setInputMask(QStringLiteral("9.99;_"));
        pagemargin[i]->setMaximumWidth(70);
        // Focus-out events of each box are sent to eventFilter, which pads the box with zeros.
        pagemargin[i]->installEventFilter(this);
        auto* l = new QLabel(QString::fromLatin1(labels[i]), fraMargin);
        l->setBuddy(pagemargin[i]);
        // i / 2 picks the row and (i % 2) * 2 picks the column, so Left and Right share row 0, Top
        // and Bottom share row 1, and each label sits just left of its box.
        ml->addWidget(l, i / 2, (i % 2) * 2);
        ml->addWidget(pagemargin[i], i / 2, (i % 2) * 2 + 1);
    }

    auto* fraHF = new QGroupBox(QStringLiteral("머릿말/꼬릿말 설정"), this);
    auto* hl = new QHBoxLayout(fraHF);
    cmdHeaderFooter = new QPushButton(QStringLiteral("머릿말/꼬릿말 변경"), fraHF);
    cmdHeaderFooter->setObjectName(QStringLiteral("cmdHeaderFooter"));
    cmdHeaderFooter->setAutoDefault(false);
    hl->addWidget(cmdHeaderFooter);
    hl->addStretch(1);
    // The editor shares this dialog's job and writes to the job's grid straight away, so pressing
    // Cancel here does not undo its changes.
    connect(cmdHeaderFooter, &QPushButton::clicked, this, [this] {
        FrmSPPrint_HeaderFooter dlg(m_job, this);
        dlg.exec();
    });

    auto* fraZoom = new QGroupBox(QStringLiteral("미리보기 확대 설정"), this);
    auto* zl = new QHBoxLayout(fraZoom);
    cboZoom = new QComboBox(fraZoom);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setEditable(false);
    auto* zlabel = new QLabel(QStringLiteral("Zoom:"), fraZoom);
    zlabel->setBuddy(cboZoom);
    zl->addWidget(zlabel);
    zl->addWidget(cboZoom, 1);

    QHBoxLayout* bl = kw::grid::makeOkCancelRow(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fraOrient);
    lay->addWidget(fraMargin);
    lay->addWidget(fraHF);
    lay->addWidget(fraZoom);
    lay->addLayout(bl);

    // Load from the job's grid.
    if (m_job->grid) {
        const kw::spread::PrintSettings& ps = m_job->grid->printSettings();
        // A non-zero scaling method means fit to page, in which case orientation and margins take
        // no effect, so their controls are disabled but still show their values.
        if (ps.scalingMethod != 0) {
            porientation[0]->setEnabled(false);
            porientation[1]->setEnabled(false);
            for (QLineEdit* m : pagemargin)
                m->setEnabled(false);
        }
        const int twips[4] = {ps.marginLeft, ps.marginRight, ps.marginTop, ps.marginBottom};
        for (int i = 0; i < 4; ++i)
            pagemargin[i]->setText(QString::number(twips[i] / 1440.0, 'f', 2));
        // Orientation 2 selects landscape; any other value selects portrait.
        porientation[ps.orientation == 2 ? 1 : 0]->setChecked(true);
    }
    cboZoom->addItems(ZoomTexts());
    const int zoom = m_job->zoomType;
    // A stored zoom outside the 14 entries leaves the list with no selection (index -1).
    cboZoom->setCurrentIndex(zoom >= 0 && zoom < cboZoom->count() ? zoom : -1);
}

FrmSPPrint_PageSetup::~FrmSPPrint_PageSetup()
{
    if (g_current == this)
        g_current = nullptr;
}

FrmSPPrint_PageSetup* FrmSPPrint_PageSetup::current() { return g_current; }

double FrmSPPrint_PageSetup::marginValue(int index) const
{
    // displayText keeps the mask's "_" placeholders. Replacing them with "0" turns "1.__" into
    // "1.00", which reads as 1.0, and turns an empty "_.__" into 0.
    QString t = pagemargin[index]->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    // Text that still fails to parse counts as a zero margin.
    return ok ? v : 0;
}

void FrmSPPrint_PageSetup::pagemargin_LostFocus(int index)
{
    QString t = pagemargin[index]->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    pagemargin[index]->setText(t);
}

bool FrmSPPrint_PageSetup::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (int i = 0; i < 4; ++i)
            if (o == pagemargin[i])
                pagemargin_LostFocus(i);
    // The event is not consumed, so the box still loses focus in the normal way.
    return QDialog::eventFilter(o, e);
}

void FrmSPPrint_PageSetup::cmdOK_Click()
{
    // When nothing is selected this is -1, which ApplyPreviewZoom ignores, and -1 is also what
    // gets stored and saved.
    const int zoom = cboZoom->currentIndex();
    if (m_job->preview.applyZoom)
        m_job->preview.applyZoom(zoom);
    m_job->zoomType = short(zoom);
    const double left = marginValue(0), right = marginValue(1), top = marginValue(2), bottom = marginValue(3);
    // Portrait is written as 1 and landscape as 2, the same values the constructor reads back.
    const int orientation = porientation[0]->isChecked() ? 1 : 2;
    if (m_job->grid) {
        kw::spread::PrintSettings& ps = m_job->grid->printSettings();
        // Inches are rounded to the nearest twip; for example, 0.75 inches become 1080.
        ps.marginTop = int(std::lround(top * 1440));
        ps.marginBottom = int(std::lround(bottom * 1440));
        ps.marginLeft = int(std::lround(left * 1440));
        ps.marginRight = int(std::lround(right * 1440));
        ps.orientation = orientation;
    }
    using kw::spread::formatPlainNumber;
    // The settings are saved whether or not the job has a grid.
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("PrintMarginTop"), formatPlainNumber(top));
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("PrintMarginBottom"), formatPlainNumber(bottom));
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("PrintMarginLeft"), formatPlainNumber(left));
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("PrintMarginRight"), formatPlainNumber(right));
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("PrintOrientation"), QString::number(orientation));
    SaveSetting(m_job->setupApp(), m_job->regKey, QStringLiteral("PrintZoomType"), QString::number(zoom));
    accept();
}
