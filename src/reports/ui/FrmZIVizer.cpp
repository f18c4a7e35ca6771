/*
 * The chart window holds a chart control under a two-row toolbar for pages, bottom margin, column
 * count, colours, display toggles, graph type, data unit, title and print. Every control starts
 * from the "키웬GraphOCX"/"Config" settings, which the two helpers read and write, except the title,
 * which lives under the application's "Config_Form". Each control saves its setting as soon as it
 * changes. Callers feed data as ClearGraph, then AddData for each point, then ReDrawGraph, which
 * runs RefreshGraph to read the two number boxes, clamp m_page and draw that page. m_loading keeps
 * the initial load from writing settings back.
 */
#include "reports/ui/FrmZIVizer.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modMsgBox.h"
#include "platform/chart/ChartControl.h"
#include "platform/settings/Registry.h"
#include "reports/ui/KeyPreview.h"
#include "reports/ui/ReportsUi.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::reports;

namespace {
const QString kGraphApp = QStringLiteral("키웬GraphOCX");
const QString kTitleKey = QStringLiteral("GraphA_인쇄제목");
// Index i here matches chkGrpStat[i], kStatDefaults[i] and the chart flag that the toggle handler
// sets.
const char* const kStatKeys[4] = {"값보기", "가로선", "막대채움", "세로글자회전"};
const char* const kStatDefaults[4] = {"0", "1", "1", "0"};
// Index 0 is the bar colour and index 1 the line colour, matching btnColor and ApplyColor.
const char* const kColorKeys[2] = {"막대색", "꺾은선색"};
} // namespace

QString GetGraphSetting(const QString& key, const QString& defaultValue)
{
    return kw::settings::GetSetting(kGraphApp, QStringLiteral("Config"), key, defaultValue);
}

void SaveGraphSetting(const QString& key, const QString& value)
{
    kw::settings::SaveSetting(kGraphApp, QStringLiteral("Config"), key, value);
}

FrmZIVizer::FrmZIVizer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmZIVizer"));
    setWindowTitle(QStringLiteral("그래프"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The minimum size is given in twips and converted to pixels.
    setMinimumSize(kw::ui::twipsToPx(5000), kw::ui::twipsToPx(5000));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(4, 3, 4, 3);
    auto* t = new QHBoxLayout;
    auto* t2 = new QHBoxLayout;
    rows->addLayout(t);
    rows->addLayout(t2);
    cmdMovePage[0] = MakeButton(QStringLiteral("cmdMovePage_0"), QStringLiteral("<"), top);
    cmdMovePage[1] = MakeButton(QStringLiteral("cmdMovePage_1"), QStringLiteral(">"), top);
    t->addWidget(cmdMovePage[0]);
    t->addWidget(cmdMovePage[1]);
    t->addWidget(MakeLabel(QStringLiteral("Page:"), top));
    lblPage = MakeLabel(QStringLiteral("01/01"), top);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    t->addWidget(lblPage);
    // The count shows once the first query has drawn the chart.
    lblDataCnt = MakeLabel(QString(), top);
    lblDataCnt->setObjectName(QStringLiteral("lblDataCnt"));
    t->addWidget(lblDataCnt);
    t->addWidget(MakeLabel(QStringLiteral("하단여백:"), top));
    htMax_2 = new HCText(top);
    htMax_2->setObjectName(QStringLiteral("htMax_2"));
    htMax_2->setMinimumWidth(kw::ui::twipsToPx(600));
    t->addWidget(htMax_2);
    t->addWidget(MakeLabel(QStringLiteral("칼럼수:"), top));
    htMax_0 = new HCText(top);
    htMax_0->setObjectName(QStringLiteral("htMax_0"));
    htMax_0->setMinimumWidth(kw::ui::twipsToPx(600));
    t->addWidget(htMax_0);
    cmdRefresh = MakeButton(QStringLiteral("cmdRefresh"), QStringLiteral("적용"), top);
    t->addWidget(cmdRefresh);
    static const char* const colorLabels[2] = {"막대색상:", "꺾은선색:"};
    for (int i = 0; i < 2; ++i) {
        t->addWidget(MakeLabel(QString::fromUtf8(colorLabels[i]), top));
        btnColor[i] = MakeButton(QStringLiteral("btnColor_%1").arg(i), QString(), top);
        btnColor[i]->setFixedWidth(28);
        t->addWidget(btnColor[i]);
    }
    static const char* const statCaptions[4] = {"값보기", "가로선", "막대채움", "세로글자 회전"};
    for (int i = 0; i < 4; ++i) {
        chkGrpStat[i] = MakeCheck(QStringLiteral("chkGrpStat_%1").arg(i), QString::fromUtf8(statCaptions[i]), top);
        t2->addWidget(chkGrpStat[i]);
    }
    t2->addSpacing(12);
    t2->addWidget(MakeLabel(QStringLiteral("그래프형:"), top));
    cboGraphType = MakeCombo(QStringLiteral("cboGraphType"), 1800, top);
    t2->addWidget(cboGraphType);
    t2->addWidget(MakeLabel(QStringLiteral("자료단위:"), top));
    cboUnit = MakeCombo(QStringLiteral("cboUnit"), 1200, top);
    t2->addWidget(cboUnit);
    t->addWidget(MakeLabel(QStringLiteral("제목:"), top));
    txtTitle = new QLineEdit(top);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    t->addWidget(txtTitle, 1);
    t2->addStretch(1);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7"), top);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), top);
    t->addWidget(btnClose);
    t2->addWidget(btnPrint);
    root->addWidget(top);
    picBoard = new QFrame(this);
    picBoard->setObjectName(QStringLiteral("picBoard"));
    picBoard->setStyleSheet(QStringLiteral("#picBoard { background: white; }"));
    auto* b = new QVBoxLayout(picBoard);
    b->setContentsMargins(0, 0, 0, 0);
    ZIVizer = new kw::chart::ChartControl(picBoard);
    ZIVizer->setObjectName(QStringLiteral("ZIVizer"));
    b->addWidget(ZIVizer);
    root->addWidget(picBoard, 1);

    // Load.
    txtTitle->setText(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config_Form"), kTitleKey, QString()));
    // The stored column count is rounded to a whole number, and anything below 1 (a blank or
    // non-numeric text becomes 0 through Val) is raised to 1.
    double cols = RoundOff(kw::text::Val(GetGraphSetting(QStringLiteral("MaxCols"), QStringLiteral("50"))), 0);
    if (cols < 1) cols = 1;
    htMax_0->setText(QString::number(qint64(cols)));
    ZIVizer->MaxCols = int(cols);
    // The bottom margin has no lower bound at load time.
    const double bottom = RoundOff(kw::text::Val(GetGraphSetting(QStringLiteral("MGBottom"), QStringLiteral("500"))), 0);
    htMax_2->setText(QString::number(qint64(bottom)));
    ZIVizer->MGBottom = long(bottom);
    for (int i = 0; i < 4; ++i)
        chkGrpStat[i]->setChecked(kw::text::Val(GetGraphSetting(QString::fromUtf8(kStatKeys[i]), QString::fromUtf8(kStatDefaults[i]))) != 0);
    ZIVizer->ShowValue = chkGrpStat[0]->isChecked();
    ZIVizer->HorzLine = chkGrpStat[1]->isChecked();
    ZIVizer->FillBar = chkGrpStat[2]->isChecked();
    ZIVizer->RotateVText = chkGrpStat[3]->isChecked();
    ZIVizer->FillGraphTypeList(cboGraphType);
    const int type = int(kw::text::Val(GetGraphSetting(QStringLiteral("GraphType"), QStringLiteral("0"))));
    // Clearing the selection first means an out-of-range stored index leaves no item chosen and
    // GraphType untouched.
    cboGraphType->setCurrentIndex(-1);
    if (type >= 0 && type < cboGraphType->count()) {
        cboGraphType->setCurrentIndex(type);
        ZIVizer->GraphType = type;
    }
    ZIVizer->FillDataUnitList(cboUnit);
    const int unit = int(kw::text::Val(GetGraphSetting(QStringLiteral("DataUnit"), QStringLiteral("0"))));
    cboUnit->setCurrentIndex(-1);
    if (unit >= 0 && unit < cboUnit->count()) {
        cboUnit->setCurrentIndex(unit);
        ZIVizer->DataUnit = unit;
    }
    setButtonColor(0, long(kw::text::Val(GetGraphSetting(QString::fromUtf8(kColorKeys[0]), QStringLiteral("255")))));
    setButtonColor(1, long(kw::text::Val(GetGraphSetting(QString::fromUtf8(kColorKeys[1]), QStringLiteral("16711680")))));
    // The chart reads its colours back from the buttons' "colorValue" property, so it always holds
    // the same number the button shows.
    ZIVizer->BarColor = btnColor[0]->property("colorValue").toLongLong();
    ZIVizer->LineColor = btnColor[1]->property("colorValue").toLongLong();
    cmdMovePage[0]->setEnabled(false);
    cmdMovePage[1]->setEnabled(false);
    m_page = 1;
    // From here on, number-box edits are saved.
    m_loading = false;

    connect(cmdRefresh, &QPushButton::clicked, this, &FrmZIVizer::RefreshGraph);
    connect(cmdMovePage[0], &QPushButton::clicked, this, [this] { cmdMovePage_Click(0); });
    connect(cmdMovePage[1], &QPushButton::clicked, this, [this] { cmdMovePage_Click(1); });
    for (HCText* box : {htMax_0, htMax_2}) {
        connect(box, &HCText::KeyPress, this, [this](short& k) {
            // Enter (key 13) in either number box applies both numbers and redraws.
            if (k == 13) RefreshGraph();
        });
    }
    // An edit only saves the value; the chart takes it on Enter or on 적용.
    connect(htMax_0, &HCText::Change, this, [this] { htMax_Change(htMax_0, QStringLiteral("MaxCols")); });
    connect(htMax_2, &HCText::Change, this, [this] { htMax_Change(htMax_2, QStringLiteral("MGBottom")); });
    // activated fires only on a user choice, so the setCurrentIndex calls during load neither save
    // nor redraw.
    connect(cboGraphType, &QComboBox::activated, this, [this](int i) {
        SaveGraphSetting(QStringLiteral("GraphType"), QString::number(i));
        ZIVizer->GraphType = i;
        ZIVizer->DrawGraph(m_page);
    });
    connect(cboUnit, &QComboBox::activated, this, [this](int i) {
        SaveGraphSetting(QStringLiteral("DataUnit"), QString::number(i));
        ZIVizer->DataUnit = i;
        ZIVizer->DrawGraph(m_page);
    });
    for (int i = 0; i < 4; ++i)
        connect(chkGrpStat[i], &QCheckBox::clicked, this, [this, i](bool on) {
            // This order must match kStatKeys so that toggle i sets the right flag and the right
            // setting.
            bool* props[4] = {&ZIVizer->ShowValue, &ZIVizer->HorzLine, &ZIVizer->FillBar, &ZIVizer->RotateVText};
            *props[i] = on;
            SaveGraphSetting(QString::fromUtf8(kStatKeys[i]), on ? QStringLiteral("1") : QStringLiteral("0"));
            ZIVizer->DrawGraph(m_page);
        });
    for (int i = 0; i < 2; ++i)
        connect(btnColor[i], &QPushButton::clicked, this, [this, i] {
            const QString name = QString::fromUtf8(kColorKeys[i]);
            const long chosen = ShowColorDialog(this, name + QStringLiteral(" 선택"), btnColor[i]->property("colorValue").toLongLong());
            // A negative answer from the colour dialog means it was cancelled, and nothing
            // changes.
            if (chosen >= 0) ApplyColor(i, chosen);
        });
    connect(txtTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_loading) kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config_Form"), kTitleKey, text);
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // A print that failed (a full disk under its PDF) is told with its cause; a cancel is not.
        QString error;
        // A false result with an empty error is a cancel and shows nothing.
        if (!ZIVizer->PrintGraph(txtTitle->text(), QString(), QString(), &error) && !error.isEmpty())
            ShowWarning(QStringLiteral("인쇄하지 못했습니다.\n") + error);
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F7) {
            btnPrint->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        return false;
    });
}

void FrmZIVizer::setButtonColor(int index, long color)
{
    // The number is kept on the button as "colorValue" because a style sheet cannot be read back;
    // ColorFromWin turns it into the shown colour.
    btnColor[index]->setProperty("colorValue", qlonglong(color));
    const QColor c = kw::chart::ColorFromWin(color);
    btnColor[index]->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

void FrmZIVizer::ApplyColor(int index, long color)
{
    setButtonColor(index, color);
    SaveGraphSetting(QString::fromUtf8(kColorKeys[index]), QString::number(color));
    if (index == 0)
        ZIVizer->BarColor = color;
    else
        ZIVizer->LineColor = color;
    ZIVizer->DrawGraph();
}

void FrmZIVizer::htMax_Change(HCText* box, const QString& key)
{
    // tagSkip keeps the reset to "1" below from re-entering through its own Change signal; a
    // hidden window or the load also skips the check.
    if (m_loading || !isVisible() || box->property("tagSkip").toBool()) return;
    double v = RoundOff(kw::text::Val(box->Text()), 0);
    // Values below 1 after rounding, including blank text, are answered with a message and
    // replaced by "1", and 1 is saved.
    if (v < 1) {
        ShowInfo(QStringLiteral("1이상의 수치만 입력가능합니다."));
        box->setProperty("tagSkip", true);
        box->setText(QStringLiteral("1"));
        box->setProperty("tagSkip", false);
        v = 1;
    }
    SaveGraphSetting(key, QString::number(qint64(v)));
}

void FrmZIVizer::AddData(double fData, const QString& sName) { ZIVizer->AddData(fData, sName); }

void FrmZIVizer::ClearGraph()
{
    // The count label is blanked until ReDrawGraph sets it again.
    lblDataCnt->setText(QString());
    ZIVizer->ClearData();
}

void FrmZIVizer::ReDrawGraph()
{
    lblDataCnt->setText(QStringLiteral("총 %1건").arg(ZIVizer->DataCount()));
    RefreshGraph();
}

void FrmZIVizer::RefreshGraph()
{
    kw::ui::WaitCursor wait;
    ZIVizer->MaxCols = int(RoundOff(kw::text::Val(htMax_0->Text()), 0));
    ZIVizer->MGBottom = long(RoundOff(kw::text::Val(htMax_2->Text()), 0));
    const int n = ZIVizer->PageCount();
    // The page is clamped into 1..n, so for example page 5 with 3 pages becomes 3. With no data (n
    // = 0) the page goes to 0 and then to 1, the label reads "1/0", and both arrows are disabled.
    if (m_page >= n) m_page = n;
    if (m_page < 1) m_page = 1;
    cmdMovePage[0]->setEnabled(m_page > 1);
    cmdMovePage[1]->setEnabled(m_page < n);
    lblPage->setText(QStringLiteral("%1/%2").arg(m_page).arg(n));
    ZIVizer->DrawGraph(m_page);
}

void FrmZIVizer::cmdMovePage_Click(int index)
{
    // The arrows are disabled at either end, and RefreshGraph clamps any page that goes out of
    // range.
    m_page += index == 0 ? -1 : 1;
    RefreshGraph();
}
