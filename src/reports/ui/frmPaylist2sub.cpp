/*
 * Builds a fixed-size dialog listing one pay record's lines in a three-column grid of group, item
 * and amount. The constructor lays out the title, close button and grid and formats the amount
 * column. InitParam stores the record's code and hands off to Refresh_Sheet, which reads that
 * stored code, loads the record's lines, colours each row by its group and adds subtotals.
 */
#include "reports/ui/frmPaylist2sub.h"
#include "core/modGlobal.h"
#include "core/ui/Units.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modSpread60.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayDetail.h"
#include "reports/PaylistQuery.h"
#include "reports/ui/ReportsUi.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::reports;
using kw::spread::rgb;

frmPaylist2sub::frmPaylist2sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaylist2sub"));
    setWindowTitle(QStringLiteral("급여 상세내역"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setProperty("StartUpPosition", 2);
    setFixedSize(kw::ui::twipsToPx(5130), kw::ui::twipsToPx(8235));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // InitParam replaces this caption with the month and name it is given.
    lblTitle = new QLabel(QStringLiteral("2009-01 홍길동"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f(QStringLiteral("굴림"));
    f.setPointSize(12);
    f.setBold(true);
    lblTitle->setFont(f);
    top->addWidget(lblTitle, 1);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), this);
    top->addWidget(btnClose);
    root->addLayout(top);
    spList = new kw::spread::fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    root->addWidget(spList, 1);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    // A style failure is reported but does not stop construction; the grid setup below still runs.
    try {
        InitFormStyle(this, true);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("Form_Load"), objectName(), QStringLiteral("Form"));
    }
    spList->setMaxCols(3);
    spList->setText(1, 0, QStringLiteral("구분"));
    spList->setText(2, 0, QStringLiteral("항목"));
    spList->setText(3, 0, QStringLiteral("금액"));
    CommonSpreadDesign(*spList, true, true, true, true, true);
    // Only column 3 holds numbers, shown with the program-wide amount decimals.
    SetCellTypeNumber(*spList, 3, g_lAmountDecimals, true, -1, true, false);
    spList->setColWidth(1, 8);
    spList->setColWidth(2, 16);
    spList->setColWidth(3, 13);
}

void frmPaylist2sub::InitParam(long nPayCode, const QString& sPayMonth, const QString& sName)
{
    // Stored before the refresh, because Refresh_Sheet reads the code from this member rather than
    // from a parameter.
    m_nPayCode = nPayCode;
    lblTitle->setText(sPayMonth + QLatin1Char(' ') + sName);
    Refresh_Sheet();
}

void frmPaylist2sub::Refresh_Sheet()
{
    try {
        kw::spread::fpSpread& g = *spList;
        // Emptying the grid first means a code of 0 leaves it blank instead of showing the
        // previous record's lines.
        g.setMaxRows(0);
        if (m_nPayCode == 0) return;
        // LoadPayLines takes a list of codes and returns lines by code; value() yields an empty
        // vector for a code with none, so the grid then stays at zero rows.
        const QVector<PayLine> lines = LoadPayLines({m_nPayCode}).value(m_nPayCode);
        g.setMaxRows(int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            const PayLine& l = lines[i];
            // Row 0 is the header, so line i goes to row i + 1.
            const int row = i + 1;
            const QString label = LineGroupLabel(l.isection, l.freetax);
            g.setText(1, row, label);
            g.setText(2, row, l.slist);
            g.setText(3, row, l.gcost);
            // Colour follows the label text: 미공제 rows blue, 공제 rows red, any other group black.
            const auto color = label == QStringLiteral("미공제") ? rgb(0, 0, 255)
                               : label == QStringLiteral("공제")  ? rgb(255, 0, 0)
                                                                   : rgb(0, 0, 0);
            SetBlockForeColor(g, 1, row, 3, row, color);
        }
        // Subtotals are inserted only after every row is written, grouped on column 1 and summing
        // column 3, with no grand total row.
        InsertSubTotal(g, {.keyCol = 1, .sumCols = {3}, .captionCol = 1, .hasTotalRow = false, .allGroups = true});
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("Refresh_Sheet"), QStringLiteral("frmPaylist2sub"), QStringLiteral("Form"));
    }
}
