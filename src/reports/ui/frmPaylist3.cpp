#include "reports/ui/frmPaylist3.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMainMy_Function.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayDetail.h"
#include "reports/PayLedger.h"
#include "reports/ui/KeyPreview.h"
#include "reports/ui/frmPaylist2sub.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::reports;
using kw::spread::fpSpread;
using kw::spread::headerRow;
using kw::spread::MergeMode;
using kw::spread::OperationMode;
using kw::spread::rgb;

namespace {
const QString kKeyOutStaff = QStringLiteral("직원별월별급여내역_OutStaff_Show");
} // namespace

frmPaylist3::frmPaylist3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPaylist3"));
    setWindowTitle(QStringLiteral("급여대장"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(pnlTop);
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    row1->addWidget(MakeLabel(QStringLiteral("기간:"), pnlTop));
    cmdMoveMon[0] = MakeButton(QStringLiteral("cmdMoveMon_0"), QStringLiteral("◀ "), pnlTop);
    cmdMoveMon[0]->setToolTip(QStringLiteral("F2"));
    btnDate = MakeButton(QStringLiteral("btnDate"), QString(), pnlTop);
    btnDate->setToolTip(QStringLiteral("Ctrl+F2"));
    cmdMoveMon[1] = MakeButton(QStringLiteral("cmdMoveMon_1"), QStringLiteral("▶ "), pnlTop);
    cmdMoveMon[1]->setToolTip(QStringLiteral("Shift+F2"));
    row1->addWidget(cmdMoveMon[0]);
    row1->addWidget(btnDate);
    row1->addWidget(cmdMoveMon[1]);
    row1->addWidget(MakeLabel(QStringLiteral("부서:"), pnlTop));
    cmbBusu = MakeCombo(QStringLiteral("cmbBusu"), 1500, pnlTop);
    row1->addWidget(cmbBusu);
    Check1[0] = MakeCheck(QStringLiteral("Check1_0"), QStringLiteral("제외"), pnlTop);
    Check1[1] = MakeCheck(QStringLiteral("Check1_1"), QStringLiteral("제외"), pnlTop);
    row1->addWidget(Check1[0]);
    row1->addWidget(MakeLabel(QStringLiteral("직원명:"), pnlTop));
    htFind_0 = new HCText(pnlTop);
    htFind_0->setObjectName(QStringLiteral("htFind_0"));
    htFind_0->setMinimumWidth(kw::ui::twipsToPx(1200));
    row1->addWidget(htFind_0);
    row1->addWidget(Check1[1]);
    row1->addStretch(1);
    chkVat = MakeCheck(QStringLiteral("chkVat"), QStringLiteral("미공제제외"), pnlTop);
    chkOutStaff = MakeCheck(QStringLiteral("chkOutStaff"), QStringLiteral("퇴사자 제외"), pnlTop);
    cmbTotZero = MakeCombo(QStringLiteral("cmbTotZero"), 1500, pnlTop);
    cmbTotZero->addItems({QStringLiteral("공제합계 전체"), QStringLiteral("공제합계 0 제외"), QStringLiteral("공제합계 0 만 보기")});
    cmbSort = MakeCombo(QStringLiteral("cmbSort"), 900, pnlTop);
    cmbSort->addItems({QStringLiteral("직원별"), QStringLiteral("월별")});
    row2->addWidget(chkVat);
    row2->addWidget(chkOutStaff);
    row2->addWidget(cmbTotZero);
    row2->addWidget(MakeLabel(QStringLiteral("자료정렬:"), pnlTop));
    row2->addWidget(cmbSort);
    row2->addStretch(1);
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), pnlTop);
    btnExcel = MakeButton(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), pnlTop);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), pnlTop);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), pnlTop);
    grid->addLayout(row1, 0, 0);
    grid->addLayout(row2, 1, 0);
    grid->addWidget(btnExcel, 0, 1);
    grid->addWidget(btnClose, 0, 2);
    grid->addWidget(btnQuery, 1, 1);
    grid->addWidget(btnPrint, 1, 2);
    root->addWidget(pnlTop);
    pnlPaylist = new QFrame(this);
    pnlPaylist->setObjectName(QStringLiteral("pnlPaylist"));
    auto* pl = new QVBoxLayout(pnlPaylist);
    pl->setContentsMargins(0, 0, 0, 0);
    spList = new fpSpread(pnlPaylist);
    spList->setObjectName(QStringLiteral("spList"));
    pl->addWidget(spList);
    root->addWidget(pnlPaylist, 1);
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setWindowFlags(Qt::Popup);
    MonthView1->hide();
    MonthView1->installEventFilter(this);
    setMinimumSize(kw::ui::twipsToPx(4635), kw::ui::twipsToPx(5000));

    connect(btnQuery, &QPushButton::clicked, this, &frmPaylist3::RefreshPayLedger);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        if (!g_oPreview) return;
        const QString m = btnDate->text();
        const QString title = QStringLiteral("%1년 %2월 급여대장").arg(m.left(4), m.mid(5, 2));
        g_oPreview->SpreadPreview(spList, QStringLiteral("frmPaylist3"), title, g_sCompanyName, QString(), 1, 0.3, 0.2, 0.5,
                                  0.5, false, 1, QString(), false, 16, true, true);
    });
    connect(btnExcel, &QPushButton::clicked, this,
            [this] { ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true, false); });
    connect(btnClose, &QPushButton::clicked, this, [this] { kw::ui::UnloadForm(this); });
    connect(cmdMoveMon[0], &QPushButton::clicked, this, [this] { cmdMoveMon_Click(0); });
    connect(cmdMoveMon[1], &QPushButton::clicked, this, [this] { cmdMoveMon_Click(1); });
    connect(btnDate, &QPushButton::clicked, this, &frmPaylist3::btnDate_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmPaylist3::MonthView1_DateClick);
    connect(htFind_0, &HCText::KeyPress, this, [this](short& k) {
        if (k == 13) RefreshPayLedger();
    });
    connect(cmbBusu, &QComboBox::currentIndexChanged, this, [this](int i) {
        Check1[0]->setEnabled(i > 0);
        if (isVisible()) RefreshPayLedger();
    });
    for (QComboBox* c : {cmbSort, cmbTotZero})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible()) RefreshPayLedger();
        });
    for (QCheckBox* c : Check1)
        connect(c, &QCheckBox::clicked, this, [this] {
            if (isVisible()) RefreshPayLedger();
        });
    connect(chkVat, &QCheckBox::clicked, this, &frmPaylist3::RefreshPayLedger);
    connect(chkOutStaff, &QCheckBox::clicked, this, [this] {
        if (!isVisible()) return;
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), kKeyOutStaff, chkOutStaff->isChecked() ? "1" : "0");
        RefreshPayLedger();
    });
    connect(spList, &fpSpread::dblClick, this, &frmPaylist3::spList_DblClick);
    connect(spList, &fpSpread::mouseDown, this, [this](int button, int, int, int) {
        if (button == 2) ShowSpreadPopupMenu(this, *spList, true, QString(), false, true, false, nullptr);
    });
    connect(spList, &fpSpread::colWidthChange, this, [this](int c1, int c2) {
        for (int c = c1; c <= c2; ++c) SaveSpreadIni(this, spList, c);
    });
    new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_F5: RefreshPayLedger(); return true;
        case Qt::Key_F7: btnPrint->click(); return true;
        case Qt::Key_F8: btnExcel->click(); return true;
        default: return false;
        }
    });

    // The grid as designed, before the layout file is read.
    spList->setMaxCols(14);
    spList->setColHeaderRows(2);
    setDesignedHeaders();

    // Load.
    resize(kw::ui::twipsToPx(15300), kw::ui::twipsToPx(9195));
    try {
        InitFormStyle(this, true);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("Form_Load"), objectName(), QStringLiteral("Form"));
    }
    LoadFormIni(this);
    FillCombo(cmbBusu, QStringLiteral("bstation"), QStringLiteral("bname"), false);
    cmbBusu->insertItem(0, QStringLiteral("부서전체"), 0);
    cmbBusu->setCurrentIndex(0);
    Check1[0]->setEnabled(false);
    cmbSort->setCurrentIndex(0);
    cmbTotZero->setCurrentIndex(0);
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setOperationMode(OperationMode::ExtendedSelect);
    for (int c : {1, 2}) {
        g.setCursor(c, -1);
        g.setColMerge(MergeMode::Always);
    }
    m_geometry.note(this);
    chkOutStaff->setChecked(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), kKeyOutStaff, "0") == "1");
    btnDate->setText(kw::os::today().toString(QStringLiteral("yyyy-MM")));
}

void frmPaylist3::setDesignedHeaders()
{
    fpSpread& g = *spList;
    const int h0 = headerRow(0), h1 = headerRow(1);
    g.setText(1, h0, QStringLiteral("부서"));
    g.setText(2, h0, QStringLiteral("사원명"));
    g.setText(3, h0, QStringLiteral("지급항목"));
    g.setText(6, h0, QStringLiteral("공제내역"));
    g.setText(14, h0, QStringLiteral("실지급액"));
    static const char* const second[] = {"기본급", "상여", "지급합계", "국민연금", "건강보험", "고용보험",
                                         "소득세", "지방소득세", "장기요양", "기타공제", "공제합계"};
    for (int c = 3; c <= 13; ++c) g.setText(c, h1, QString::fromUtf8(second[c - 3]));
    g.addCellSpan(1, h0, 1, 2);
    g.addCellSpan(2, h0, 1, 2);
    g.addCellSpan(3, h0, 3, 1);
    g.addCellSpan(6, h0, 8, 1);
    g.addCellSpan(14, h0, 1, 2);
}

void frmPaylist3::RefreshPayLedger()
{
    kw::ui::WaitCursor wait;
    fpSpread& g = *spList;
    g.setReDraw(false);
    const int activeCol = g.activeCol(), activeRow = g.activeRow();
    g.setMaxRows(0);

    PayLedgerFilter f;
    f.month = btnDate->text();
    f.name = htFind_0->Text();
    f.nameExclude = Check1[1]->isChecked();
    if (cmbBusu->currentIndex() > 0) {
        f.deptCode = GetComboData(cmbBusu, 1);
        f.deptExclude = Check1[0]->isChecked();
    }
    f.excludeLeftStaff = chkOutStaff->isChecked();
    f.sort = cmbSort->currentIndex();

    QVector<PaylistRecord> records;
    if (!LoadPayDetailRecords(BuildPayLedgerSql(f), records)) records.clear();
    g.setMaxRows(int(records.size()));
    if (records.isEmpty()) {
        if (isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    } else {
        for (int i = 0; i < records.size(); ++i) {
            g.setText(1, i + 1, records[i].bname);
            g.setText(2, i + 1, records[i].hname);
        }
        const QVector<LedgerAccount> accounts = LoadLedgerAccounts(f.month, records);
        if (accounts.isEmpty()) {
            if (isVisible()) ShowFloatMsg(QStringLiteral("검색된 계정이 없습니다."), 500);
        } else {
            const int n = int(accounts.size());
            // Columns from 4 on are rebuilt for this month's accounts.
            for (const auto& s : g.headerSpans()) g.removeCellSpan(s.col, s.row);
            g.setMaxCols(3);
            g.setMaxCols(n + 15);
            const int h0 = headerRow(0), h1 = headerRow(1);
            for (int k = 0; k < n; ++k) g.setText(k + 4, h1, accounts[k].name);
            static const char* const tail[] = {"상여", "지급합계", "국민연금", "건강보험", "고용보험",
                                               "소득세", "지방소득세", "요양보험", "기타공제", "공제합계"};
            for (int k = 0; k < 10; ++k) g.setText(n + 4 + k, h1, QString::fromUtf8(tail[k]));
            for (int c = n + 4; c <= n + 15; ++c) g.setText(c, h0, QString());
            g.setText(n + 14, h0, QStringLiteral("실지급액"));
            g.setText(n + 15, h0, QStringLiteral("급여코드"));
            g.setText(n + 6, h0, QStringLiteral("공제항목"));
            g.setText(3, h0, QStringLiteral("지급항목"));
            g.addCellSpan(1, h0, 1, 2);
            g.addCellSpan(2, h0, 1, 2);
            g.addCellSpan(3, h0, n + 3, 1);
            g.addCellSpan(n + 6, h0, 8, 1);
            g.addCellSpan(n + 14, h0, 1, 2);
            for (int c = 3; c <= n + 15; ++c) g.setColWidth(c, 10);

            const PayLedger ledger = BuildPayLedger(f.month, records, accounts, chkVat->isChecked());
            for (int i = 0; i < ledger.rows.size(); ++i) {
                const PayLedgerRow& row = ledger.rows[i];
                for (int k = 0; k < row.amounts.size(); ++k)
                    if (const auto& v = row.amounts[k]) g.setText(k + 3, i + 1, *v);
                g.setText(n + 15, i + 1, QString::number(row.payCode));
            }
            if (cmbTotZero->currentIndex() > 0) ApplyDeductionZeroFilter(g, g.maxCols() - 2, cmbTotZero->currentIndex());
            InsertGrandTotalRow(g, 2, true, QStringLiteral("[합 계]"), rgb(224, 240, 224));
            for (int c = 3; c <= n + 14; ++c) {
                SetColSumFormula(g, c, true);
                SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);
            }
            g.setCursor(n + 15, -1);
            g.setColHidden(true);
            SetBlockForeColor(g, n + 14, -1, n + 14, -1, rgb(0, 0, 255));
            SetBlockForeColor(g, n + 5, -1, n + 5, -1, rgb(0, 0, 255));
            SetBlockForeColor(g, n + 13, -1, n + 13, -1, rgb(255, 0, 0));
        }
    }
    RestoreActiveCell(g, activeCol, activeRow);
    g.setReDraw(true);
}

void frmPaylist3::cmdMoveMon_Click(int index)
{
    const QDate first = QDate::fromString(btnDate->text() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    const QDate moved = first.addMonths(index == 0 ? -1 : 1);
    btnDate->setText(moved.toString(QStringLiteral("yyyy-MM")));
    if (!m_sDay.isEmpty() && !QDate::fromString(btnDate->text() + QLatin1Char('-') + m_sDay, QStringLiteral("yyyy-MM-dd")).isValid())
        m_sDay = QString::number(moved.daysInMonth()).rightJustified(2, QLatin1Char('0'));
    RefreshPayLedger();
}

void frmPaylist3::btnDate_Click()
{
    QDate d = QDate::fromString(btnDate->text() + QLatin1Char('-') + m_sDay, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        const QDate first = QDate::fromString(btnDate->text() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        d = first.addMonths(1).addDays(-1);
        m_sDay = d.toString(QStringLiteral("dd"));
    }
    MonthView1->setSelectedDate(d);
    MonthView1->move(mapToGlobal(QPoint(kw::ui::twipsToPx(1200), kw::ui::twipsToPx(1800))));
    MonthView1->show();
    MonthView1->setFocus();
}

void frmPaylist3::MonthView1_DateClick(const QDate& date)
{
    MonthView1->hide();
    const QString t = date.toString(QStringLiteral("yyyy-MM-dd"));
    m_sDay = t.right(2);
    if (t.left(7) == btnDate->text()) {
        SafeSetFocus(spList);
        return;
    }
    btnDate->setText(t.left(7));
    RefreshPayLedger();
}

bool frmPaylist3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MonthView1 && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            MonthView1_DateClick(MonthView1->selectedDate());
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            MonthView1->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPaylist3::spList_DblClick(int, int row)
{
    if (row <= 0) return;
    const long code = long(kw::text::Val(GetCellText(*spList, spList->maxCols(), row)));
    if (code == 0) return;
    auto* popup = new frmPaylist2sub;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->InitParam(code, btnDate->text(), GetCellText(*spList, 2, row));
    ShowModalForm(popup, this);
}

void frmPaylist3::closeEvent(QCloseEvent* e)
{
    m_geometry.saveIfChanged(this);
    e->accept();
}
