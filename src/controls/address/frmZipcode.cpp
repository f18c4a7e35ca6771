/*
 * Searches postal addresses in per-region database files, by parcel address on the first tab or by
 * road name on the second, and lists each record in the result grid as a road row and a parcel
 * row, or only the parcel row when the box for that is ticked. Picking a row keeps the postcode
 * and splits the address into a head and a rest, then hides the window through Unload so the
 * caller can still read them. A floating download panel fetches region archives from the web
 * server, unpacks them into the region folder and opens the region connections again. Region
 * connections live in m_cnRegion: they are opened at construction and on a showing after an
 * unload, and closed on Unload and before files are replaced. The chosen region and tab are kept
 * in settings, and m_unloaded, m_activated and m_tabSkip keep the show, hide and tab handlers from
 * running their work twice or too early.
 */
#include "controls/address/frmZipcode.h"
#include "core/ui/ControlBuild.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/MainWindowAccess.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modMsgBox.h"
#include "grid/modSpread60.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ServerConfig.h"
#include "platform/os/Launcher.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "platform/zip/ZipArchive.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ui = kw::ui;
using kw::spread::fpSpread;

namespace {

// Settings section and key names; the section holds both the last tab and the last region index.
// kAll is the first item of both region combos and the label of the tick box that selects every
// region.
const QString kSection = QStringLiteral("우편번호");
const QString kKeyTab = QStringLiteral("TAB");
const QString kKeySiDo = QStringLiteral("시도선택");
const QString kAll = QStringLiteral("전체");

// Text colours of the region boxes: not installed (button text), installed (blue), old (red).
const QColor kInstalledColor(0, 0, 255);
// Red marks a region whose file IsOldPostDB reports as old, or whose check threw.
const QColor kOldColor(255, 0, 0);

// Message box with the application title unless a title is given, parented to the active window;
// callers compare the result with ui::vbYes.
int box(const QString& text, ui::Buttons buttons, ui::Icon icon, int defaultButton = 1,
        const QString& title = QString())
{
    ui::MsgBoxRequest r;
    r.text = text;
    r.title = title.isEmpty() ? g_sAppTitle : title;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    r.parent = QApplication::activeWindow();
    return ui::msgBox(r);
}

using kw::ui::WaitCursor;

// Redraw of a grid switched off for the lifetime of the object.
struct NoRedraw {
    // Used as a scoped guard in QueryPostDB, so redraw comes back on at the end of the block even
    // on an early exit.
    explicit NoRedraw(fpSpread* g) : grid(g) { grid->setReDraw(false); }
    ~NoRedraw() { grid->setReDraw(true); }
    fpSpread* grid;
};

ui::SSPanel* captionPanel(const QString& caption, int widthTwips, QWidget* parent)
{
    return ui::CaptionPanel(caption, widthTwips, parent);
}

QLineEdit* lineEdit(const QString& name, QWidget* parent) { return ui::NamedLineEdit(name, parent); }

QPushButton* button(const QString& name, const QString& text, QWidget* parent) { return ui::NamedButton(name, text, parent); }

} // namespace

// ---- Creation and layout ----------------------------------------------------------------------

frmZipcode::frmZipcode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZipcode"));
    setWindowTitle(QStringLiteral("주소검색"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setProperty("StartUpPosition", 2);

    // The folder of the region files always exists while the search can be used.
    QDir().mkpath(RegionDBFolder());

    buildUi();

    // Load.
    InitZipGrid();
    // The picked address is cleared before the region files are opened; showEvent repeats the same
    // steps when the window is shown again after an unload.
    m_post.clear();
    m_addrHead.clear();
    m_addrRest.clear();
    // Opens a connection for each installed region so searches reuse them; OpenRegionDB ignores
    // indexes already open.
    for (int i = 0; i < kRegionCount; ++i)
        if (RegionDBExists(RegionTags().at(i))) OpenRegionDB(RegionTags().at(i), i);
}

frmZipcode::~frmZipcode()
{
    // The recordset is closed before the connections it was read from.
    ZipCloseAdoObject(m_rsPost);
    CloseRegionDBs();
}

void frmZipcode::buildUi()
{
    // The width of 8700 twips also sizes the address column in InitZipGrid, so both must change
    // together.
    setFixedSize(ui::twipsToPx(8700) - 8, ui::twipsToPx(10740) - 30);   // outer size less the frame
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);

    // Region choice.
    auto* regionRow = new QHBoxLayout;
    regionRow->setSpacing(4);
    regionRow->addWidget(captionPanel(QStringLiteral("시/도"), 1100, this));
    cmbSiDo = new QComboBox(this);
    cmbSiDo->setObjectName(QStringLiteral("cmbSiDo"));
    cmbSiDo->setMinimumWidth(ui::twipsToPx(2400));
    regionRow->addWidget(cmbSiDo, 1);
    regionRow->addSpacing(8);
    regionRow->addWidget(captionPanel(QStringLiteral("시/군/구"), 1100, this));
    cmbSiGunGu = new QComboBox(this);
    cmbSiGunGu->setObjectName(QStringLiteral("cmbSiGunGu"));
    cmbSiGunGu->setMinimumWidth(ui::twipsToPx(2400));
    regionRow->addWidget(cmbSiGunGu, 1);
    root->addLayout(regionRow);

    // Pointer to the public road-address site.
    Label8 = new QLabel(QStringLiteral("도로명주소가 검색되지 않는 경우는 행정자치부 도로명주소안내시스템"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline\">%1</a>")
                        .arg(RoadAddressSiteUrl().toHtmlEscaped()));
    Label1->setTextFormat(Qt::RichText);
    Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label1->setFocusPolicy(Qt::StrongFocus);
    Label1->setCursor(Qt::PointingHandCursor);
    // The link runs Label1_Click, which opens the road-address site without asking first.
    connect(Label1, &QLabel::linkActivated, this, [this](const QString&) { Label1_Click(); });
    Label5 = new QLabel(QStringLiteral("에서 확인하시기 바랍니다."), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    root->addWidget(Label8);
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(4);
    linkRow->addWidget(Label1);
    linkRow->addWidget(Label5);
    linkRow->addStretch(1);
    root->addLayout(linkRow);

    // The two search tabs.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* tab0 = new QWidget;
    auto* g0 = new QGridLayout(tab0);
    g0->setContentsMargins(8, 8, 8, 8);
    g0->setHorizontalSpacing(4);
    g0->setVerticalSpacing(6);
    txtDong = lineEdit(QStringLiteral("txtDong"), tab0);
    txtJibunNo = lineEdit(QStringLiteral("txtJibunNo"), tab0);
    txtJibunNo->setToolTip(QStringLiteral("검색할 단어를 입력하세요."));
    btnQuery[0] = button(QStringLiteral("btnQuery_0"), QStringLiteral("검색"), tab0);
    txtBuildingName[0] = lineEdit(QStringLiteral("txtBuildingName_0"), tab0);
    chkOnly = new QCheckBox(QStringLiteral("지번만 검색"), tab0);
    chkOnly->setObjectName(QStringLiteral("chkOnly"));
    g0->addWidget(captionPanel(QStringLiteral("읍/면/동/리"), 1300, tab0), 0, 0);
    g0->addWidget(txtDong, 0, 1);
    g0->addWidget(captionPanel(QStringLiteral("번지"), 900, tab0), 0, 2);
    g0->addWidget(txtJibunNo, 0, 3);
    g0->addWidget(btnQuery[0], 0, 4);
    g0->addWidget(captionPanel(QStringLiteral("건물명"), 1300, tab0), 1, 0);
    g0->addWidget(txtBuildingName[0], 1, 1);
    g0->addWidget(chkOnly, 1, 2, 1, 3);
    g0->setColumnStretch(1, 3);
    g0->setColumnStretch(3, 2);
    g0->setRowStretch(2, 1);
    SSTab1->addTab(tab0, QStringLiteral("지번주소 검색"));

    auto* tab1 = new QWidget;
    auto* g1 = new QGridLayout(tab1);
    g1->setContentsMargins(8, 6, 8, 8);
    g1->setHorizontalSpacing(4);
    g1->setVerticalSpacing(6);
    Image1 = new QLabel(tab1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setTextFormat(Qt::RichText);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setStyleSheet(QStringLiteral("QLabel#Image1 { background: #fffdf0; color: #333333; padding: 4px; }"));
    Image1->setText(QStringLiteral(
        "도로명주소는 <b>도로명</b>과 <b>건물번호</b>를 정확히 입력해야 검색됩니다.<br>"
        "예) 서울특별시 종로구 <span style=\"color:#d00000; text-decoration:underline\">새문안로</span> "
        "<span style=\"color:#0050d0; text-decoration:underline\">12</span> &nbsp;→&nbsp; "
        "도로명: <span style=\"color:#d00000\">새문안로</span>, 건물번호: <span style=\"color:#0050d0\">12</span>"));
    txtRoad = lineEdit(QStringLiteral("txtRoad"), tab1);
    txtRoad->setToolTip(QStringLiteral("검색할 단어를 입력하세요."));
    txtBildingNo = lineEdit(QStringLiteral("txtBildingNo"), tab1);
    txtBildingNo->setToolTip(QStringLiteral("검색할 단어를 입력하세요."));
    btnQuery[1] = button(QStringLiteral("btnQuery_1"), QStringLiteral("검색"), tab1);
    txtBuildingName[1] = lineEdit(QStringLiteral("txtBuildingName_1"), tab1);
    g1->addWidget(Image1, 0, 0, 1, 5);
    g1->addWidget(captionPanel(QStringLiteral("도로명"), 1300, tab1), 1, 0);
    g1->addWidget(txtRoad, 1, 1);
    g1->addWidget(captionPanel(QStringLiteral("건물번호"), 900, tab1), 1, 2);
    g1->addWidget(txtBildingNo, 1, 3);
    g1->addWidget(btnQuery[1], 1, 4);
    g1->addWidget(captionPanel(QStringLiteral("건물명"), 1300, tab1), 2, 0);
    g1->addWidget(txtBuildingName[1], 2, 1);
    g1->setColumnStretch(1, 3);
    g1->setColumnStretch(3, 2);
    g1->setRowStretch(3, 1);
    SSTab1->addTab(tab1, QStringLiteral("도로명주소 검색"));
    root->addWidget(SSTab1);

    // Results.
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    root->addWidget(spList, 1);

    // Buttons.
    auto* bottom = new QHBoxLayout;
    btnDBUpdate = button(QStringLiteral("btnDBUpdate"), QStringLiteral("최신 우편번호 업데이트"), this);
    lblRoadCount = new QLabel(QStringLiteral("조회 건수"), this);
    lblRoadCount->setObjectName(QStringLiteral("lblRoadCount"));
    lblRoadCount->setAlignment(Qt::AlignCenter);
    btnSel = button(QStringLiteral("btnSel"), QStringLiteral("선택 &A"), this);
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫기 &X"), this);
    bottom->addWidget(btnDBUpdate);
    bottom->addWidget(lblRoadCount, 1);
    bottom->addWidget(btnSel);
    bottom->addWidget(btnClose);
    root->addLayout(bottom);

    // The panel is a child of the dialog but in no layout, so it floats over the search;
    // placeDownloadPanel sizes and centres it.
    sspRoadDBUpdate = static_cast<QFrame*>(buildDownloadPanel());
    sspRoadDBUpdate->hide();

    // Events.
    connect(cmbSiDo, &QComboBox::currentIndexChanged, this, [this] { cmbSiDo_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(btnQuery[0], &QPushButton::clicked, this, [this] { btnQuery_Click(0); });
    connect(btnQuery[1], &QPushButton::clicked, this, [this] { btnQuery_Click(1); });
    connect(btnSel, &QPushButton::clicked, this, [this] { btnSel_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    connect(btnDBUpdate, &QPushButton::clicked, this, [this] { btnDBUpdate_Click(); });
    // Row 0 is the header, so a double click there is ignored; the picked row is the active row,
    // not the row argument.
    connect(spList, &fpSpread::dblClick, this, [this](int, int row) {
        if (row > 0) pickRow(spList->activeRow());
    });
    // Enter (13) is set to 0 so the grid does not handle it as well.
    connect(spList, &fpSpread::keyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            if (spList->activeRow() > 0) pickRow(spList->activeRow());
        }
    });
    connect(spList, &fpSpread::keyDown, this, [this](int& keyCode, int shift) {
        // Key code 27 is Esc; the shift test lets Shift+Esc and similar pass through to the grid.
        if (keyCode == 27 && shift == 0) {   // Esc closes the window from the grid too
            keyCode = 0;
            btnClose_Click();
        }
    });
    // The filter turns Enter into a search and selects the text when four of these boxes get the
    // focus.
    for (QLineEdit* e : {txtDong, txtJibunNo, txtBuildingName[0], txtBuildingName[1], txtRoad, txtBildingNo})
        e->installEventFilter(this);

    // F3: the town box; F5: the search of the tab showing.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // The town box lives on the first tab, so that tab is shown first or the box could not take
    // the focus.
    connect(f3, &QShortcut::activated, this, [this] {
        if (SSTab1->currentIndex() != 0) SSTab1->setCurrentIndex(0);
        txtDong->setFocus(Qt::ShortcutFocusReason);
    });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 searches on whichever tab is showing.
    connect(f5, &QShortcut::activated, this, [this] { btnQuery_Click(SSTab1->currentIndex()); });

    // The chain runs through the boxes of both tabs in turn, then the grid and the bottom buttons.
    setTabOrder(cmbSiDo, cmbSiGunGu);
    setTabOrder(cmbSiGunGu, Label1);
    setTabOrder(Label1, SSTab1);
    setTabOrder(SSTab1, txtDong);
    setTabOrder(txtDong, txtJibunNo);
    setTabOrder(txtJibunNo, btnQuery[0]);
    setTabOrder(btnQuery[0], txtBuildingName[0]);
    setTabOrder(txtBuildingName[0], chkOnly);
    setTabOrder(chkOnly, txtRoad);
    setTabOrder(txtRoad, txtBildingNo);
    setTabOrder(txtBildingNo, btnQuery[1]);
    setTabOrder(btnQuery[1], txtBuildingName[1]);
    setTabOrder(txtBuildingName[1], spList);
    setTabOrder(spList, btnDBUpdate);
    setTabOrder(btnDBUpdate, btnSel);
    setTabOrder(btnSel, btnClose);
}

QWidget* frmZipcode::buildDownloadPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sspRoadDBUpdate"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(8);

    auto* note = new QLabel(QStringLiteral("파란색 글자로 표시된 지역은 사용자PC에 설치된 DB목록 입니다."), panel);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    v->addWidget(note);

    auto* frame = new QGroupBox(QStringLiteral("지역별 도로명주소 DB"), panel);
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    chkAreaDBAll = new QCheckBox(kAll, frame);
    chkAreaDBAll->setObjectName(QStringLiteral("chkAreaDBAll"));
    auto* sizeNote = new QLabel(QStringLiteral("(※ 전체 다운로드시 용량이 1.5GB 정도 됩니다.)"), frame);
    sizeNote->setStyleSheet(QStringLiteral("color: #0000ff;"));
    g->addWidget(chkAreaDBAll, 0, 0);
    g->addWidget(sizeNote, 0, 1, 1, 3);
    for (int i = 0; i < kRegionCount; ++i) {
        auto* b = new QCheckBox(RegionNames().at(i), frame);
        b->setObjectName(QStringLiteral("chkAreaDB_%1").arg(i));
        b->setProperty("Tag", RegionTags().at(i));
        chkAreaDB[size_t(i)] = b;
        // Four region boxes to a row below the row with the all box: region 5 goes to row 2,
        // column 1.
        g->addWidget(b, 1 + i / 4, i % 4);
    }
    v->addWidget(frame);

    // The waiting message covers the region boxes while the archives come in.
    sspDownloadMessage = new QLabel(QStringLiteral("다운로드 진행 중입니다. 잠시만 기다려주십시요..."), frame);
    sspDownloadMessage->setObjectName(QStringLiteral("sspDownloadMessage"));
    sspDownloadMessage->setAlignment(Qt::AlignCenter);
    sspDownloadMessage->setFrameStyle(QFrame::Panel | QFrame::Raised);
    sspDownloadMessage->setAutoFillBackground(true);
    sspDownloadMessage->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-weight: bold; }"));
    sspDownloadMessage->hide();
    // eventFilter resizes the waiting message to the frame less 8 pixels at the sides and bottom
    // and 20 at the top, so it covers the region boxes.
    frame->installEventFilter(this);   // the message follows the frame's size

    RoadPostProgressBar = new QProgressBar(panel);
    RoadPostProgressBar->setObjectName(QStringLiteral("RoadPostProgressBar"));
    // A range of 0 to 1 with hidden text until cmdDownloadStart_Click sets the range to the number
    // of archives.
    RoadPostProgressBar->setRange(0, 1);
    RoadPostProgressBar->setValue(0);
    RoadPostProgressBar->setFormat(QStringLiteral("%v / %m"));
    RoadPostProgressBar->setTextVisible(false);
    v->addWidget(RoadPostProgressBar);

    auto* buttons = new QHBoxLayout;
    cmdDownloadStart = button(QStringLiteral("cmdDownloadStart"), QStringLiteral("다운로드"), panel);
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("닫기"), panel);
    buttons->addStretch(1);
    buttons->addWidget(cmdDownloadStart);
    buttons->addWidget(cmdExit);
    v->addLayout(buttons);

    connect(chkAreaDBAll, &QCheckBox::toggled, this, [this] { chkAreaDBAll_Click(); });
    connect(cmdDownloadStart, &QPushButton::clicked, this, [this] { cmdDownloadStart_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    return panel;
}

void frmZipcode::placeDownloadPanel()
{
    if (!sspRoadDBUpdate) return;
    // At least the dialog width less 40 pixels, height from the size hint, then centred: a
    // 600-pixel dialog gets a panel at least 560 wide, 20 from the left edge.
    const QSize s = sspRoadDBUpdate->sizeHint().expandedTo(QSize(width() - 40, 0));
    sspRoadDBUpdate->resize(s);
    sspRoadDBUpdate->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void frmZipcode::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placeDownloadPanel();
}

// ---- Region files and the query ---------------------------------------------------------------

void frmZipcode::OpenRegionDB(const QString& tag, int index)
{
    // Out-of-range indexes are ignored, and an open connection is kept, so calling this before
    // every query costs nothing.
    if (index < 0 || index >= kRegionCount) return;
    if (m_cnRegion[size_t(index)]) return;
    ZipDBConnect(m_cnRegion[size_t(index)], RegionDBPath(tag), QString());
}

void frmZipcode::CloseRegionDBs()
{
    for (ConnectionPtr& cn : m_cnRegion) ZipCloseAdoObject(cn);
}

PostSearchInputs frmZipcode::searchInputs() const
{
    PostSearchInputs in;
    // Index 0 is the all item and -1 is no choice; both leave the district empty so no district
    // filter is used.
    if (cmbSiGunGu->currentIndex() > 0) in.siGunGu = cmbSiGunGu->currentText();
    in.tab = SSTab1->currentIndex();
    in.dong = txtDong->text();
    in.jibunNo = txtJibunNo->text();
    in.buildingName0 = txtBuildingName[0]->text();
    in.road = txtRoad->text();
    in.buildingNo = txtBildingNo->text();
    in.buildingName1 = txtBuildingName[1]->text();
    return in;
}

int frmZipcode::dataRowCount() const
{
    return spList->dataRowCnt();
}

void frmZipcode::QueryPostDB(const QString& tag, int index)
{
    if (index < 0 || index >= kRegionCount) return;
    bool ok = false;
    bool oldFormat = false;
    {
        WaitCursor wait;
        NoRedraw noRedraw(spList);
        OpenRegionDB(tag, index);
        // With one region chosen the grid is cleared per query; in all-regions mode SearchAddress
        // clears it once and each region's rows are appended after the rows already there.
        const bool oneRegion = cmbSiDo->currentIndex() > 0;
        if (oneRegion) spList->setMaxRows(0);

        // ZipOpenRecordset reports an old-format file through oldFormat; that flag is only used
        // after the block, once the wait cursor and redraw have been restored.
        ok = ZipOpenRecordset(m_cnRegion[size_t(index)], m_rsPost, BuildPostQuery(searchInputs()), oldFormat, 0, 1, 1);
        if (ok) {
            const long n = m_rsPost->recordCount();
            const bool onlyParcel = chkOnly->isChecked();
            // Three records with road rows shown need 6 rows; appended to a grid of 4 rows they
            // fill rows 5 to 10 and maxRows becomes 10.
            const int rowsPerRecord = onlyParcel ? 1 : 2;
            int row = oneRegion ? 1 : spList->maxRows() + 1;
            spList->setMaxRows(int(oneRegion ? n * rowsPerRecord : spList->maxRows() + n * rowsPerRecord));
            // mark flips once per record and goes into the hidden column 1, which InitZipGrid sets
            // to merge, so the rows of one record share a value while neighbouring records differ.
            bool mark = false;
            while (!m_rsPost->eof()) {
                const QString markText = mark ? QStringLiteral("True") : QStringLiteral("False");
                const QString post = PostCodeText(*m_rsPost);
                if (!onlyParcel) {
                    spList->setText(1, row, markText);
                    spList->setText(2, row, post);
                    spList->setText(3, row, QStringLiteral("도로명"));
                    spList->setText(4, row, RoadAddressText(*m_rsPost));
                    spList->setText(5, row, QString());
                    ++row;
                }
                spList->setText(1, row, markText);
                spList->setText(2, row, post);
                spList->setText(3, row, QStringLiteral("지  번"));
                spList->setText(4, row, ParcelAddressText(*m_rsPost));
                spList->setText(5, row, AdminDongText(*m_rsPost));
                ++row;
                mark = !mark;
                m_rsPost->moveNext();
            }
            // The count is of grid rows, so with road rows shown each record counts twice.
            lblRoadCount->setText(QStringLiteral("조회 건수: %1 건").arg(dataRowCount()));
            // The cursor starts on the address of the first row, where the arrow keys move row by row.
            if (spList->maxRows() > 0) spList->setActiveCell(4, 1);
            // Only the recordset is closed; the region connection stays open for the next search.
            ZipCloseAdoObject(m_rsPost);
        } else {
            // On failure the region connection is closed too, so the next OpenRegionDB connects
            // afresh.
            ZipCloseAdoObject(m_rsPost);
            ZipCloseAdoObject(m_cnRegion[size_t(index)]);
        }
    }
    if (!ok && oldFormat)
        box(QStringLiteral("※구버전의 우편DB파일이 있습니다.\r\n\r\n좌측 하단 [최신 우편번호 업데이트] 버튼을 눌러\r\n"
                           "우편번호를 업데이트 하시기 바랍니다."),
            ui::Buttons::OK, ui::Icon::None);
}

// ---- Search window ----------------------------------------------------------------------------

void frmZipcode::InitZipGrid()
{
    using namespace kw::spread;
    // Column 1 is the hidden record mark, 2 the postcode, 3 the kind of address, 4 the address and
    // 5 the administrative town.
    spList->setMaxCols(5);
    CommonSpreadDesign(*spList, true, true, false, true, true);
    spList->setRowHeadersShow(false);
    spList->setCursorType(0);
    spList->setCursorStyle(2);
    // Column and row -1 address the whole sheet, so the lock covers every cell; later pairs with
    // row -1 address one whole column.
    spList->setCol(-1);
    spList->setRow(-1);
    spList->setLock(true);
    spList->setText(1, 0, QString());
    spList->setText(2, 0, QStringLiteral("우편번호"));
    spList->setText(3, 0, QStringLiteral("구 분"));
    spList->setText(4, 0, QStringLiteral("주 소"));
    spList->setText(5, 0, QStringLiteral("비 고"));
    spList->setCol(1);
    spList->setRow(-1);
    spList->setColHidden(true);
    spList->setColMerge(MergeMode::Always);
    spList->setCol(2);
    spList->setRow(-1);
    spList->setColMerge(MergeMode::Restricted);
    spList->setTypeHAlign(HAlign::Center);
    spList->setCol(3);
    spList->setRow(-1);
    spList->setTypeHAlign(HAlign::Center);
    // The address column takes what the other columns and the vertical scroll bar leave.
    const int inner = ui::twipsToPx(8700) - 8 - 16 - 24;
    const int px2 = 58, px3 = 50, px5 = 118;
    spList->setColWidth(2, SpreadSheet::pixelsToColWidth(px2));
    spList->setColWidth(3, SpreadSheet::pixelsToColWidth(px3));
    spList->setColWidth(4, SpreadSheet::pixelsToColWidth(inner - px2 - px3 - px5));
    spList->setColWidth(5, SpreadSheet::pixelsToColWidth(px5));
    spList->setMaxRows(0);
    spList->setOddEvenRowColor(rgb(255, 255, 255), 0, rgb(245, 245, 245), 0);
}

void frmZipcode::FillSiDoData()
{
    WaitCursor wait;
    try {
        // Blocking both combos keeps the refill from running cmbSiDo_Click, which would fill the
        // districts and save the region; index -1 leaves no region chosen until SelectStoredSiDo
        // sets one.
        QSignalBlocker b1(cmbSiDo);
        QSignalBlocker b2(cmbSiGunGu);
        cmbSiDo->clear();
        cmbSiGunGu->clear();
        cmbSiDo->addItem(kAll);
        cmbSiDo->addItems(RegionNames());
        cmbSiDo->setCurrentIndex(-1);
        cmbSiGunGu->addItem(kAll);
        cmbSiGunGu->setCurrentIndex(0);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("FillSiDoData"), QStringLiteral("frmZipcode"), QStringLiteral("Form"));
    }
}

// Resets the district combo to the all item with no choice, then lists the districts of the chosen
// region through a connection of its own, separate from m_cnRegion.
void frmZipcode::FillSiGunGuData()
{
    {
        QSignalBlocker block(cmbSiGunGu);
        cmbSiGunGu->clear();
        cmbSiGunGu->addItem(kAll);
        cmbSiGunGu->setCurrentIndex(-1);
    }
    // With no region chosen, or with the all item, only the all item stays and the choice stays at
    // -1.
    if (cmbSiDo->currentIndex() <= 0) return;
    const QString tag = RegionTagOfName(cmbSiDo->currentText());
    if (!RegionDBExists(tag)) return;

    WaitCursor wait;
    ConnectionPtr cn;
    RecordsetPtr rs;
    try {
        if (!ZipDBConnect(cn, RegionDBPath(tag), QString())) {
            ZipCloseAdoObject(cn);
            return;
        }
        bool oldFormat = false;
        if (!ZipOpenRecordset(cn, rs, QStringLiteral("SELECT DISTINCT 시군구 FROM Post ORDER BY 시군구"),
                              oldFormat, 0, 1, 1)) {
            ZipCloseAdoObject(cn);
            return;
        }
        QSignalBlocker block(cmbSiGunGu);
        while (!rs->eof()) {
            cmbSiGunGu->addItem(rs->value(0).toString());
            rs->moveNext();
        }
        // The all item is chosen once the districts are listed.
        cmbSiGunGu->setCurrentIndex(0);
        ZipCloseAdoObject(rs);
        ZipCloseAdoObject(cn);
    } catch (const std::exception& e) {
        // Both handles are closed before the error is shown, so a failed listing leaves no
        // connection open.
        ZipCloseAdoObject(rs);
        ZipCloseAdoObject(cn);
        ShowProcError(e, QStringLiteral("FillSiGunGuData"), QStringLiteral("frmZipcode"), QStringLiteral("Form"));
    }
}

void frmZipcode::cmbSiDo_Click()
{
    const int pos = cmbSiDo->currentIndex();
    // Index -1 (no choice) is skipped so the stored region is not overwritten.
    if (pos < 0) return;
    FillSiGunGuData();
    // The position, not the name, is stored, so the order of RegionNames must stay the same for
    // SelectStoredSiDo to restore the same region.
    kw::settings::SaveSetting(g_sAppTitle, kSection, kKeySiDo, QString::number(pos));
}

void frmZipcode::SelectStoredSiDo()
{
    // The stored text defaults to 0, the all item; a position outside the list is ignored and the
    // combo keeps its choice.
    const int pos = int(kw::text::Val(kw::settings::GetSetting(g_sAppTitle, kSection, kKeySiDo, QStringLiteral("0"))));
    if (pos >= 0 && pos < cmbSiDo->count()) cmbSiDo->setCurrentIndex(pos);
}

namespace {
// Checks "main[-sub]": a part that is there and not empty must be a number.
bool numberPartsOk(const QStringList& parts)
{
    // Empty parts pass, so "12-" and "-3" are accepted; a part that is present must pass the
    // numeric test.
    if (!parts.at(0).isEmpty() && !kw::text::IsNumericText(parts.at(0))) return false;
    if (parts.size() > 1 && !parts.at(1).isEmpty() && !kw::text::IsNumericText(parts.at(1))) return false;
    return true;
}
} // namespace

bool frmZipcode::CheckJibunNo()
{
    const QString text = txtJibunNo->text();
    if (text.isEmpty()) return true;
    // The parcel number is split at every dash.
    if (numberPartsOk(text.split(QLatin1Char('-')))) return true;
    box(QStringLiteral("지번주소는 숫자 형식만 입력 해야 합니다. 확인 해주세요!"), ui::Buttons::OK, ui::Icon::None);
    txtJibunNo->setFocus();
    return false;
}

bool frmZipcode::CheckBuildingNo()
{
    const QString text = txtBildingNo->text();
    if (text.isEmpty()) return true;
    QStringList parts;
    // The building number is split only at the first dash: "10-2-1" gives "10" and "2-1", and the
    // second part must pass the numeric test as a whole.
    const int dash = int(text.indexOf(QLatin1Char('-')));
    if (dash < 0)
        parts << text;
    else
        parts << text.left(dash) << text.mid(dash + 1);
    if (numberPartsOk(parts)) return true;
    box(QStringLiteral("건물번호는 숫자 형식만 입력 해야 합니다. 확인 해주세요!"), ui::Buttons::OK, ui::Icon::None);
    txtBildingNo->setFocus();
    return false;
}

void frmZipcode::btnQuery_Click(int index)
{
    Q_UNUSED(index);
    if (SSTab1->currentIndex() == 0) {
        // The search needs at least two characters in the word box unless a building name is
        // given.
        if (txtDong->text().size() < 2 && txtBuildingName[0]->text().isEmpty()) {
            box(QStringLiteral("[읍/면/동]을 2자 이상 검색어를 입력하세요."), ui::Buttons::OK, ui::Icon::Information);
            txtDong->setFocus();
            return;
        }
        if (!CheckJibunNo()) return;
    } else {
        if (txtRoad->text().size() < 2 && txtBuildingName[1]->text().isEmpty()) {
            box(QStringLiteral("[도로명]을 2자 이상 검색어를 입력하세요."), ui::Buttons::OK, ui::Icon::Information);
            txtRoad->setFocus();
            return;
        }
        if (!CheckBuildingNo()) return;
    }
    // The region tag comes from the combo text; the all item or no choice searches every installed
    // region.
    SearchAddress(RegionTagOfName(cmbSiDo->currentText()));
    // After a search the focus goes to the results when there are any, else back to the word.
    if (downloadPanelShowing()) return;   // the download panel opened by the search keeps the focus
    // On the road tab the focus always goes back to the road box, results or not.
    if (SSTab1->currentIndex() == 1)
        txtRoad->setFocus();
    else if (dataRowCount() > 0)
        spList->setFocus();
    else
        txtDong->setFocus();
}

bool frmZipcode::downloadPanelShowing() const
{
    // isVisibleTo answers relative to the dialog, so it holds even while the dialog itself is
    // hidden; const_cast is needed because it takes a non-const pointer.
    return sspRoadDBUpdate->isVisibleTo(const_cast<frmZipcode*>(this));
}

QString frmZipcode::searchWord() const
{
    return SSTab1->currentIndex() == 1 ? txtRoad->text() : txtDong->text();
}

void frmZipcode::SearchAddress(const QString& tag)
{
    // The ticks are cleared first, so a panel opened by this search shows only the region asked
    // for.
    ResetRegionChecks();
    if (!tag.isEmpty() && tag != kAll) {
        // Combo index less one, because item 0 is the all item; this takes the combo order to
        // match RegionTags.
        const int index = cmbSiDo->currentIndex() - 1;
        if (RegionDBExists(tag)) {
            SearchRegion(RegionTagOfName(cmbSiDo->currentText()), index);
            return;
        }
        const int answer = box(QStringLiteral("조회 하려는 시/도 도로명 DB가 존재하지 않습니다. \r\n\r\n"
                                              "다운로드를 진행 하시겠습니까?\r\n\r\n"
                                              "다운로드 컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n\r\n"
                                              "업데이트 도중 다른작업은 할 수 없습니다."),
                               ui::Buttons::YesNo, ui::Icon::Question, 2);
        if (answer != ui::vbYes) return;
        // With no box for the tag, the index is -1 and the focus goes to the all box.
        const int boxIndex = RegionIndexOfTag(tag);
        if (boxIndex >= 0) chkAreaDB[size_t(boxIndex)]->setChecked(true);
        MarkInstalledRegions(false);
        sspRoadDBUpdate->show();
        sspRoadDBUpdate->raise();
        placeDownloadPanel();
        // The keyboard goes on in the panel, at the region to download.
        (boxIndex >= 0 ? chkAreaDB[size_t(boxIndex)] : chkAreaDBAll)->setFocus();
        return;
    }

    // All-regions search: the grid is cleared once and each installed region's rows are appended.
    spList->setMaxRows(0);
    QList<int> installed;
    QList<int> missing;
    for (int i = 0; i < kRegionCount; ++i)
        (RegionDBExists(RegionTags().at(i)) ? installed : missing).append(i);

    if (missing.isEmpty()) {
        for (int i : installed) {
            // The loop stops as soon as the download panel shows.
            if (downloadPanelShowing()) break;
            SearchRegion(RegionTags().at(i), i);
        }
        // The shared recordset is closed once all regions have been read.
        ZipCloseAdoObject(m_rsPost);
        return;
    }
    const int answer = box(QStringLiteral("아직 다운로드 되지 않은 도로명 주소 DB가 존재합니다.  \r\n\r\n"
                                          "다운로드를 진행 하시겠습니까?\r\n\r\n"
                                          "[아니요]를 누르시면 조회가 됩니다. "),
                           ui::Buttons::YesNo, ui::Icon::Question, 2);
    if (answer == ui::vbYes) {
        MarkInstalledRegions(false);
        sspRoadDBUpdate->show();
        sspRoadDBUpdate->raise();
        placeDownloadPanel();
        chkAreaDBAll->setFocus();
        return;
    }
    for (int i : installed) SearchRegion(RegionTags().at(i), i);
    ZipCloseAdoObject(m_rsPost);
    // In this mode the not-found message is shown only with the all item chosen; with one region
    // SearchRegion reports instead.
    if (dataRowCount() == 0 && cmbSiDo->currentIndex() == 0)
        box(QStringLiteral("'") + searchWord() + QStringLiteral("' (을)를 찾을 수 없습니다."), ui::Buttons::OK,
            ui::Icon::Information);
}

void frmZipcode::SearchRegion(const QString& tag, int index)
{
    QueryPostDB(tag, index);
    // Only a search of one chosen region reports here; the all-regions search reports once in
    // SearchAddress after every region has been read.
    if (dataRowCount() > 0 || downloadPanelShowing() || cmbSiDo->currentIndex() <= 0) return;
    QString text = QStringLiteral("해당 주소를 찾을 수 없습니다.\r\n\r\n검색어 : ") + searchWord();
    if (SSTab1->currentIndex() == 0 && !txtJibunNo->text().isEmpty())
        text += QStringLiteral("\r\n\r\n지번 : ") + txtJibunNo->text();
    if (SSTab1->currentIndex() == 1 && !txtBildingNo->text().isEmpty())
        text += QStringLiteral("\r\n\r\n건물번호 : ") + txtBildingNo->text();
    box(text, ui::Buttons::OK, ui::Icon::Information);
}

QString frmZipcode::GetGridCellText(fpSpread* grid, int col, int row)
{
    return GetCellText(*grid, col, row);
}

bool frmZipcode::TakeSelectedAddress(int row)
{
    // Only rows 1 to maxRows count, and a row without a postcode is refused.
    if (row <= 0 || row > spList->maxRows()) return false;
    const QString post = GetGridCellText(spList, 2, row);
    if (post.isEmpty()) return false;
    m_post = post;
    const QStringList words = GetGridCellText(spList, 4, row).split(QLatin1Char(' '));
    // The head is the first three words; on the road tab a fourth word ending in one of two
    // township suffixes joins it, so "A B C D E" with such a D gives head "A B C D" and rest "E".
    int headWords = 3;
    if (SSTab1->currentIndex() == 1 && words.size() >= 4) {
        const QString w4 = words.at(3);
        if (w4.endsWith(QStringLiteral("읍")) || w4.endsWith(QStringLiteral("면"))) headWords = 4;
    }
    m_addrHead = words.mid(0, headWords).join(QLatin1Char(' '));
    // Words are split at single spaces and the rest is trimmed, so blanks at its ends are dropped.
    m_addrRest = words.mid(headWords).join(QLatin1Char(' ')).trimmed();
    return true;
}

QString frmZipcode::Addr() const
{
    // A single space joins the two parts, so an empty rest leaves a trailing space.
    return m_addrHead + QLatin1Char(' ') + m_addrRest;
}

void frmZipcode::pickRow(int row)
{
    // A valid row hides the window; otherwise the window stays open with a hint to pick from the
    // list.
    if (TakeSelectedAddress(row))
        Unload();
    else
        box(QStringLiteral("리스트에서 선택하세요."), ui::Buttons::OK, ui::Icon::Information);
}

void frmZipcode::btnSel_Click()
{
    pickRow(spList->activeRow());
}

void frmZipcode::btnClose_Click()
{
    Unload();
}

void frmZipcode::setTabSilently(int tab)
{
    // m_tabSkip keeps SSTab1_Click from searching or moving the focus while the stored tab is
    // restored.
    m_tabSkip = true;
    SSTab1->setCurrentIndex(tab);
    m_tabSkip = false;
}

int frmZipcode::initForm(const QString& searchWord)
{
    // With no search word nothing is set up or searched.
    if (searchWord.isEmpty()) return 2;
    // Only a stored tab of 0 or 1 is applied.
    const int tab = int(kw::text::Val(kw::settings::GetSetting(g_sAppTitle, kSection, kKeyTab, QStringLiteral("0"))));
    if (tab == 0 || tab == 1) setTabSilently(tab);
    if (SSTab1->currentIndex() == 0)
        txtDong->setText(searchWord);
    else
        txtRoad->setText(searchWord);
    // The region combo is filled only when empty here; Form_Activate fills it again when the
    // window shows.
    if (cmbSiDo->count() == 0) {
        FillSiDoData();
        SelectStoredSiDo();
    }
    for (int i = 0; i < kRegionCount; ++i)
        if (RegionDBExists(RegionTags().at(i))) OpenRegionDB(RegionTags().at(i), i);
    // The search runs at once, so results are in the grid when Form_Activate chooses where the
    // focus goes.
    SearchAddress(RegionTagOfName(cmbSiDo->currentText()));
    return 2;
}

void frmZipcode::SizeForTab()
{
    const bool roadTab = SSTab1->currentIndex() == 1;
    // The road tab is taller because it also holds the example panel.
    SSTab1->setFixedHeight(ui::twipsToPx(roadTab ? 2715 : 1500));
}

void frmZipcode::Form_Activate()
{
    // Every activation refills the regions; SelectStoredSiDo then changes the index with signals
    // on, so cmbSiDo_Click fills the districts and saves the choice again.
    FillSiDoData();
    SelectStoredSiDo();
    const QString tab = kw::settings::GetSetting(g_sAppTitle, kSection, kKeyTab, QStringLiteral("0"));
    if (tab == QLatin1String("0") || tab == QLatin1String("1")) {
        const int t = tab.toInt();
        // This change is not guarded by m_tabSkip, so when it changes the tab SSTab1_Click runs
        // and may search.
        SSTab1->setCurrentIndex(t);
        QWidget* wordBox = t == 0 ? static_cast<QWidget*>(txtDong) : txtRoad;
        (dataRowCount() > 0 ? static_cast<QWidget*>(spList) : wordBox)->setFocus();
    }
    SizeForTab();
    if (ui::MainWindowBase* main = ui::MainWindow()) setWindowIcon(main->windowIcon());
}

void frmZipcode::SSTab1_Click()
{
    if (m_tabSkip) return;
    const int tab = SSTab1->currentIndex();
    if (tab == 0) {
        // Leaving for the first tab hides the download panel; the road tab leaves it as it is.
        sspRoadDBUpdate->hide();
    }
    QLineEdit* word = tab == 0 ? txtDong : txtRoad;
    // With results, or with an empty word box, the focus moves; a word with no results is searched
    // at once.
    if (dataRowCount() > 0 || word->text().isEmpty()) {
        if (!word->text().isEmpty())
            spList->setFocus();
        else
            word->setFocus();
    } else {
        btnQuery_Click(tab);
    }
    SizeForTab();
}

void frmZipcode::SaveZipTab()
{
    // The current tab is stored only while this window is active; otherwise the stored value is
    // written back unchanged.
    if (isActiveWindow())
        kw::settings::SaveSetting(g_sAppTitle, kSection, kKeyTab, QString::number(SSTab1->currentIndex()));
    else
        kw::settings::SaveSetting(g_sAppTitle, kSection, kKeyTab,
                                  kw::settings::GetSetting(g_sAppTitle, kSection, kKeyTab, QStringLiteral("0")));
}

QString frmZipcode::RoadAddressSiteUrl()
{
    return QStringLiteral("https://www.juso.go.kr");
}

void frmZipcode::Label1_Click()
{
    OpenWebPageAsk(RoadAddressSiteUrl(), QString(), true);
}

void frmZipcode::OpenWebPageAsk(const QString& url, const QString& prompt, bool noAsk)
{
    // With noAsk the page opens without the question.
    if (!noAsk && box(prompt, ui::Buttons::YesNo, ui::Icon::Question) != ui::vbYes) return;
    OpenWebPage(url);
}

void frmZipcode::OpenWebPage(const QString& url)
{
    kw::os::openDocument(url);
}

// ---- Unload -----------------------------------------------------------------------------------

void frmZipcode::Unload()
{
    // m_unloaded makes the cleanup run once per showing; the window is only hidden, so the caller
    // can still read the picked address.
    if (!m_unloaded) {
        m_unloaded = true;
        ZipCloseAdoObject(m_rsPost);
        CloseRegionDBs();
        SaveZipTab();
    }
    hide();
}

void frmZipcode::reject()
{
    // Esc and any other reject only unload and hide the window.
    Unload();
}

void frmZipcode::closeEvent(QCloseEvent* e)
{
    Unload();
    // The close is accepted after the unload, which has already hidden the window.
    e->accept();
}

void frmZipcode::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // After an unload the picked address is cleared and the region connections are opened again,
    // as the constructor does.
    if (m_unloaded) {   // shown again after an unload: load again
        m_unloaded = false;
        m_post.clear();
        m_addrHead.clear();
        m_addrRest.clear();
        for (int i = 0; i < kRegionCount; ++i)
            if (RegionDBExists(RegionTags().at(i))) OpenRegionDB(RegionTags().at(i), i);
    }
    placeDownloadPanel();
    // m_activated makes the centring and Form_Activate run once per showing; hideEvent clears it.
    if (!m_activated) {
        m_activated = true;
        // Each showing opens in the middle of the screen, whoever owns the window.
        if (isWindow()) {
            if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
                QRect r = frameGeometry();
                r.moveCenter(s->availableGeometry().center());
                move(r.topLeft());
            }
        }
        Form_Activate();
    }
}

void frmZipcode::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    m_activated = false;
}

bool frmZipcode::eventFilter(QObject* watched, QEvent* e)
{
    // Resize of the region frame: the waiting message keeps covering it.
    if (sspDownloadMessage && watched == sspDownloadMessage->parentWidget() && e->type() == QEvent::Resize)
        sspDownloadMessage->setGeometry(static_cast<QWidget*>(watched)->rect().adjusted(8, 20, -8, -8));
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter of the main block or of the keypad, without Shift, Ctrl or Alt.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            btnQuery_Click(SSTab1->currentIndex());
            // The key is consumed, so the box never sees the Enter.
            return true;
        }
    }
    if (edit && e->type() == QEvent::FocusIn
        && (edit == txtDong || edit == txtJibunNo || edit == txtRoad || edit == txtBildingNo)) {
        // Queued to run after the focus change has been handled, so the selection is not undone by
        // it.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // Anything not consumed goes on to the base filter.
    return QDialog::eventFilter(watched, e);
}

// ---- Download panel ---------------------------------------------------------------------------

void frmZipcode::setRegionBoxLook(QCheckBox* b, bool installed, bool old)
{
    QPalette pal = b->palette();
    // Old wins over installed, which wins over the usual button text colour.
    const QColor text = old ? kOldColor : installed ? kInstalledColor : QApplication::palette().color(QPalette::ButtonText);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    b->setPalette(pal);
    QFont f = b->font();
    f.setBold(installed);
    b->setFont(f);
    // A dynamic property that style sheets or other code can test.
    b->setProperty("installed", installed);
}

void frmZipcode::MarkInstalledRegions(bool markOld)
{
    for (int i = 0; i < kRegionCount; ++i) {
        QCheckBox* b = chkAreaDB[size_t(i)];
        const QString tag = b->property("Tag").toString();
        // Regions without a file keep their look; ResetRegionChecks has already made it plain.
        if (!RegionDBExists(tag)) continue;
        bool old = false;
        // The age test runs only when asked and only on ticked boxes, each through a connection
        // opened and closed just for the test; an exception counts as old.
        if (markOld && b->isChecked()) {
            ConnectionPtr cn = std::make_shared<kw::db::Connection>();
            if (cn->open(RegionDBPath(tag), true)) {
                try {
                    old = IsOldPostDB(cn);
                } catch (...) {
                    old = true;
                }
            }
            ZipCloseAdoObject(cn);
        }
        setRegionBoxLook(b, true, old);
    }
}

void frmZipcode::ResetRegionChecks()
{
    {
        // The blocker keeps the unticking from running chkAreaDBAll_Click; the region boxes are
        // reset one by one below.
        QSignalBlocker block(chkAreaDBAll);
        chkAreaDBAll->setChecked(false);
    }
    for (QCheckBox* b : chkAreaDB) {
        b->setChecked(false);
        b->setEnabled(true);
        setRegionBoxLook(b, false);
    }
    RoadPostProgressBar->setValue(0);
    RoadPostProgressBar->setTextVisible(false);
}

void frmZipcode::chkAreaDBAll_Click()
{
    // Ticking the all box ticks and disables every region box; unticking unticks them and enables
    // them again.
    const bool all = chkAreaDBAll->isChecked();
    for (QCheckBox* b : chkAreaDB) {
        b->setChecked(all);
        b->setEnabled(!all);
    }
}

bool frmZipcode::AnyRegionChecked() const
{
    if (chkAreaDBAll->isChecked()) return true;
    for (QCheckBox* b : chkAreaDB)
        if (b->isChecked()) return true;
    return false;
}

void frmZipcode::btnDBUpdate_Click()
{
    const int answer = box(QStringLiteral("정말 최신 우편번호로 업데이트 하시겠습니까?\r\n\r\n"
                                          "컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n"
                                          "업데이트 도중 다른작업은 할 수 없습니다."),
                           ui::Buttons::YesNo, ui::Icon::Question, 2);
    if (answer != ui::vbYes) return;
    // The open recordset is closed before the update panel appears.
    ZipCloseAdoObject(m_rsPost);
    ResetRegionChecks();
    MarkInstalledRegions(false);
    sspRoadDBUpdate->show();
    sspRoadDBUpdate->raise();
    placeDownloadPanel();
    chkAreaDBAll->setFocus();
}

void frmZipcode::cmdExit_Click()
{
    ResetRegionChecks();
    sspRoadDBUpdate->hide();
    // The focus returns from the panel to the search box of the tab showing.
    (SSTab1->currentIndex() == 1 ? txtRoad : txtDong)->setFocus();
}

bool frmZipcode::DownloadFile(const QString& url, const QString& localPath)
{
    kw::net::HttpOptions options;
    // Keep the window painted while an archive comes in; user input waits until the run ends.
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    // The callback gives the event loop a turn at most once every 50 ms and leaves user input
    // queued.
    options.progress = [&sinceRepaint](qint64, qint64) {
        if (sinceRepaint.elapsed() >= 50) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceRepaint.restart();
        }
        return true;
    };
    // An empty address, which happens when no server is configured, fails without a request.
    if (url.isEmpty()) return false;
    return kw::net::httpDownloadToFile(url, localPath, options).ok;
}

void frmZipcode::cmdDownloadStart_Click()
{
    if (!AnyRegionChecked()) {
        box(QStringLiteral("다운로드 할 항목에 체크를 해주세요!"), ui::Buttons::OK, ui::Icon::None);
        return;
    }
    // With the all box ticked every region box counts, whatever its own state.
    const bool all = chkAreaDBAll->isChecked();
    QStringList tags;
    QStringList names;
    for (QCheckBox* b : chkAreaDB) {
        if (all || b->isChecked()) {
            tags << b->property("Tag").toString();
            names << RegionNameOfTag(b->property("Tag").toString());
        }
    }
    const QString question =
        all ? QStringLiteral("정말 [전체] 도로명 우편번호로 업데이트 하시겠습니까?\r\n\r\n"
                             "컴퓨터환경에 따라 다르지만 대략 5 ~ 10분의 시간이 소요 될 수 있으며,\r\n"
                             "업데이트 도중 다른작업은 할 수 없습니다.")
            : QStringLiteral("정말 [") + names.join(QStringLiteral(", ")) +
                  QStringLiteral("] 도로명 우편번호로 업데이트 하시겠습니까?\r\n\r\n"
                                 "컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n"
                                 "업데이트 도중 다른작업은 할 수 없습니다.");
    if (box(question, ui::Buttons::YesNo, ui::Icon::Question, 2) != ui::vbYes) return;

    QStringList failed;   // names of the regions that did not install
    QString stoppedAt;    // the archive whose download stopped the run
    {
        WaitCursor wait;
        // The message is shown and painted before the long downloads begin.
        sspDownloadMessage->show();
        sspDownloadMessage->raise();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        ZipCloseAdoObject(m_rsPost);
        RoadPostProgressBar->setRange(0, int(tags.size()));
        RoadPostProgressBar->setValue(0);
        RoadPostProgressBar->setTextVisible(true);
        // The region connections are closed before their files are replaced.
        CloseRegionDBs();   // no region file is open while files are replaced

        const QString folder = RegionDBFolder();
        const QString base = kw::net::WebServerUrl();
        for (int i = 0; i < tags.size(); ++i) {
            const QString t = tags.at(i).trimmed();
            const QString archive = folder + QLatin1Char('/') + t + QStringLiteral(".zip");
            // No server base gives an empty address, which DownloadFile refuses.
            const QString url = base.isEmpty() ? QString()
                                               : kw::net::JoinUrl(base, QStringLiteral("/download/zipcode2/db/") + t +
                                                                            QStringLiteral(".zip"));
            if (!DownloadFile(url, archive)) {
                // In all-regions mode a failed download is recorded and the run goes on; with
                // chosen regions the run stops at that archive.
                if (all) {
                    failed << RegionNameOfTag(t);
                    continue;
                }
                stoppedAt = t;
                break;
            }
            // An archive can be missing even when the download reported success; that case shows
            // its own message and counts as a failure.
            if (QFile::exists(archive)) {
                // The archive is unpacked only when it holds nothing but the region's own file
                // (so a download can never replace the main database) and reads intact; a region
                // counts as installed when its file is there afterwards.
                // Each unpacked file must open as a region database with its address table and
                // pass an integrity check before it replaces the installed one.
                const bool unpacked = kw::zip::ExtractAll(archive, folder, nullptr, nullptr, {t.trimmed() + QStringLiteral(".mdb")},
                                                          IsUsableRegionFile);
                // The archive is removed whether or not it unpacked.
                QFile::remove(archive);
                if (!unpacked || !RegionDBExists(t)) failed << RegionNameOfTag(t);
            } else {
                box(QStringLiteral("우편번호 최신 업데이트 실패하였습니다."), ui::Buttons::OK, ui::Icon::Exclamation);
                failed << RegionNameOfTag(t);
            }
            // The bar counts archives handled, including failed ones.
            RoadPostProgressBar->setValue(i + 1);
        }

        sspDownloadMessage->hide();
        // The connections are opened again only when the run was not stopped; otherwise
        // QueryPostDB opens them when needed.
        if (stoppedAt.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            for (int i = 0; i < kRegionCount; ++i)
                if (RegionDBExists(RegionTags().at(i))) OpenRegionDB(RegionTags().at(i), i);
        }
    }

    if (!stoppedAt.isEmpty()) {
        // The panel stays open with its ticks; the region connections open again on demand.
        box(stoppedAt + QStringLiteral(".zip") +
                QStringLiteral(" 파일이 존재하지 않습니다.\r\n\r\n케이더블유소프트에 연락을 주세요!"),
            ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    // With failures the panel stays open with its ticks for another try.
    if (!failed.isEmpty()) {
        box(QStringLiteral("우편번호 최신 업데이트 실패하였습니다.\r\n\r\n실패한 지역: ") + failed.join(QStringLiteral(", ")),
            ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    box(QStringLiteral("우편번호 최신 업데이트가 정상적으로 완료 되었습니다."), ui::Buttons::OK, ui::Icon::Information);
    // On success the ticks are cleared and the panel closes.
    ResetRegionChecks();
    sspRoadDBUpdate->hide();
    // The road-name box when its tab shows; on the parcel tab it is hidden and can't take the
    // focus, so the town box does.
    (SSTab1->currentIndex() == 1 ? txtRoad : txtDong)->setFocus();
}
