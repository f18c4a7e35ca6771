/*
 * The pay analysis dialog builds its period, grouping and value controls, then creates the chart
 * window and reparents itself into it as a child dialog. A query gathers the choices into a
 * PayGraphQuery, loads one point per group and hands the points to the chart. The account list is
 * shown only for the allowance and deduction values, and m_listChanging stops its per-item change
 * signals from firing queries during bulk edits. An event filter on the chart keeps the dialog in
 * the corner of the drawing area, and closing the dialog also closes the chart.
 */
#include "reports/ui/FrmGraph1.h"
#include "controls/HCTerm.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modMsgBox.h"
#include "grid/modFloatMsg.h"
#include "reports/PayGraph.h"
#include "reports/ui/FrmZIVizer.h"
#include "reports/ui/KeyPreview.h"
#include "reports/ui/ReportsUi.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using namespace kw::reports;

FrmGraph1::FrmGraph1(bool maximiseChart) : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmGraph1"));
    setWindowTitle(QStringLiteral("급여분석 그래프"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    period->addWidget(MakeLabel(QStringLiteral("기간"), this));
    hmDate = new HCTerm(this);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    period->addWidget(hmDate);
    root->addLayout(period);

    auto* dates = new QHBoxLayout;
    auto* dateGroup = new QButtonGroup(this);
    static const char* const dateCaptions[3] = {"월별", "년별", "직원별"};
    for (int i = 0; i < 3; ++i) {
        optDate[i] = MakeButton(QStringLiteral("optDate_%1").arg(i), QString::fromUtf8(dateCaptions[i]), this);
        optDate[i]->setCheckable(true);
        dateGroup->addButton(optDate[i], i);
        dates->addWidget(optDate[i]);
    }
    chkOutStaff = MakeCheck(QStringLiteral("chkOutStaff"), QStringLiteral("퇴사자 제외"), this);
    dates->addWidget(chkOutStaff);
    root->addLayout(dates);

    auto* vals = new QHBoxLayout;
    vals->addWidget(MakeLabel(QStringLiteral("항목"), this));
    auto* valGroup = new QButtonGroup(this);
    static const char* const valCaptions[4] = {"실지급액", "기본급", "수당", "공제"};
    for (int i = 0; i < 4; ++i) {
        optVal[i] = MakeButton(QStringLiteral("optVal_%1").arg(i), QString::fromUtf8(valCaptions[i]), this);
        optVal[i]->setCheckable(true);
        valGroup->addButton(optVal[i], i);
        vals->addWidget(optVal[i]);
    }
    root->addLayout(vals);
    chkAll = MakeCheck(QStringLiteral("chkAll"), QStringLiteral("전체선택"), this);
    root->addWidget(chkAll);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    root->addWidget(List1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), this);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), this);
    buttons->addWidget(btnQuery);
    buttons->addWidget(btnClose);
    root->addLayout(buttons);

    // Load: the period is this year; the chart window opens and owns this dialog.
    hmDate->ThisYear();
    optDate[0]->setChecked(true);
    optVal[0]->setChecked(true);
    chkOutStaff->setChecked(true);
    // The leaver check applies only to the per-employee grouping (index 2), and the account list
    // only to allowances and deductions, so all three start hidden.
    chkOutStaff->hide();
    List1->hide();
    chkAll->hide();

    connect(btnQuery, &QPushButton::clicked, this, &FrmGraph1::QueryGraph);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    for (int i = 0; i < 3; ++i)
        connect(optDate[i], &QPushButton::clicked, this, [this, i] {
            chkOutStaff->setVisible(i == 2);
            QueryGraph();
        });
    connect(chkOutStaff, &QCheckBox::clicked, this, &FrmGraph1::QueryGraph);
    for (int i = 0; i < 4; ++i)
        connect(optVal[i], &QPushButton::clicked, this, [this, i] {
            // Values 0 and 1 need no accounts and query at once. Values 2 and 3 load section 0 or
            // 1 into the list, all unticked, and no query runs until an item is ticked.
            if (i < 2) {
                List1->hide();
                chkAll->hide();
                QueryGraph();
            } else {
                FillAccountList(i - 2);
                List1->show();
                chkAll->show();
            }
        });
    connect(List1, &QListWidget::itemChanged, this, [this] {
        // The list emits itemChanged for every item while it is filled or while all items are
        // ticked; the flag silences those. Unticking the last item leaves no codes, so no query
        // runs then.
        if (m_listChanging || GetTickedAccountCodes().isEmpty()) return;
        QueryGraph();
    });
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        m_listChanging = true;
        for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_listChanging = false;
        // Unticking everything does not query, since QueryGraph would only refuse with its
        // message.
        if (on) QueryGraph();
    });
    // The filter object is parented to the dialog and removes itself when the dialog goes. F5 runs
    // the query and F3 moves focus to the period.
    new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F5) {
            QueryGraph();
            return true;
        }
        if (key == Qt::Key_F3) {
            hmDate->SetFocus();
            return true;
        }
        return false;
    });

    // The chart has no parent. The setParent below makes this dialog a child window of the chart,
    // so the dialog is deleted with it.
    m_chart = new FrmZIVizer;
    if (maximiseChart)
        m_chart->showMaximized();
    else
        m_chart->show();
    setParent(m_chart, windowFlags() | Qt::Dialog);
    // Sets m_chart to null when the chart is destroyed, so QueryGraph and the placement code stop
    // touching it.
    connect(m_chart, &QObject::destroyed, this, [this] { m_chart = nullptr; });
    // The chart window takes its maximised size once the window system has shown it; the dialog
    // follows into the corner of its drawing area then, and whenever the chart window is resized.
    m_chart->installEventFilter(this);
}

FrmGraph1::~FrmGraph1() = default;

// When no option is checked this falls back to index 0.
int FrmGraph1::selectedIndex(QPushButton* const* options, int n) const
{
    for (int i = 0; i < n; ++i)
        if (options[i]->isChecked()) return i;
    return 0;
}

void FrmGraph1::FillAccountList(int isection)
{
    m_listChanging = true;
    List1->clear();
    chkAll->setChecked(false);
    for (const GraphAccount& a : LoadGraphAccounts(isection)) {
        auto* item = new QListWidgetItem(a.name, List1);
        // The account code travels in Qt::UserRole as qlonglong; both GetTickedAccountCodes and
        // QueryGraph read it back from there.
        item->setData(Qt::UserRole, qlonglong(a.code));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_listChanging = false;
}

QString FrmGraph1::GetTickedAccountCodes() const
{
    QStringList codes;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) codes << QString::number(List1->item(i)->data(Qt::UserRole).toLongLong());
    return codes.join(QLatin1Char(','));
}

void FrmGraph1::QueryGraph()
{
    // A shown list means an allowance or deduction value, and that needs at least one ticked
    // account.
    if (!List1->isHidden() && GetTickedAccountCodes().isEmpty()) {
        ShowInfo(QStringLiteral("수당 또는 공제 항목을 선택해 주십시요."));
        return;
    }
    if (!m_chart) return;
    kw::ui::WaitCursor wait;
    m_chart->ClearGraph();
    PayGraphQuery q;
    q.dateFrom = hmDate->Text1();
    q.dateTo = hmDate->Text2();
    q.grouping = selectedIndex(optDate, 3);
    q.value = selectedIndex(optVal, 4);
    q.excludeLeftStaff = chkOutStaff->isChecked();
    int ticked = 0;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) {
            q.accounts << long(List1->item(i)->data(Qt::UserRole).toLongLong());
            ++ticked;
        }
    // An empty list also counts as all accounts, because 0 equals 0.
    q.allAccounts = ticked == List1->count();
    QVector<GraphPoint> points;
    if (LoadPayGraph(q, points)) {
        // A group whose sum is no number (an amount stored as an infinity or another program's
        // spelling of one) has no height to draw: the chart is refused, naming the groups.
        QStringList noNumber;
        for (const GraphPoint& p : points)
            if (!std::isfinite(p.value)) noNumber << p.label;
        if (!noNumber.isEmpty()) {
            m_chart->ReDrawGraph();
            ShowWarning(QStringLiteral("[%1]의 합계 범위초과은(는) 그래프로 그릴 수 없는 값입니다.\n"
                                       "숫자로 읽을 수 없는 금액이 저장되어 있습니다.")
                            .arg(noNumber.join(QStringLiteral(", "))));
            return;
        }
        for (const GraphPoint& p : points) m_chart->AddData(p.value, p.label);
        // The "no results" float shows only when the dialog is on screen, with 500 as its duration
        // argument.
        if (points.isEmpty() && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    }
    // This runs even when LoadPayGraph fails, so the cleared chart is drawn empty and its count
    // label is refreshed.
    m_chart->ReDrawGraph();
}

void FrmGraph1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    placeOverChartArea();
}

bool FrmGraph1::eventFilter(QObject* watched, QEvent* event)
{
    // Placed once the chart's panels have taken their new places.
    if (watched == m_chart && event->type() == QEvent::Resize && isVisible())
        QTimer::singleShot(0, this, &FrmGraph1::placeOverChartArea);
    return QDialog::eventFilter(watched, event);
}

// The board's rectangle in global coordinates is clipped to the screen's available area. The
// dialog's frame is then right-aligned 8 pixels in, and never pushed left of the area's left edge
// plus 8. For example, with area left 0 and right 1919 and a frame 400 wide, x is max(8, 1511) =
// 1511 and y is top + 8.
void FrmGraph1::placeOverChartArea()
{
    if (!m_chart || !m_chart->picBoard) return;
    const QWidget* board = m_chart->picBoard;
    QRect area(board->mapToGlobal(QPoint(0, 0)), board->size());
    if (QScreen* screen = m_chart->screen()) area &= screen->availableGeometry();
    constexpr int margin = 8;
    const QSize frame = frameGeometry().size();
    move(qMax(area.left() + margin, area.right() - frame.width() - margin), area.top() + margin);
}

void FrmGraph1::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Closing the chart, which deletes itself on close, also deletes this child dialog.
    if (m_chart) m_chart->close();
}
