// The pay window's number boxes and pay panels show every figure they can hold whole, read from what
// they draw: at 금액소수점수 0 to 4 the largest amounts below the pay amount limit in every amount box
// (typed, computed or opened from a saved month), the hours of a month in the working-time boxes, the
// largest registered pay in the 급여 panels; a bonus of 50,006,000,000 typed, saved and opened again;
// the window with all of them still fits the smallest screen the program is for (1024 x 768), and
// figures wider than these still show whole.
#include "ActivePayWindow.h"
#include "DrawnText.h"
#include "TestEnv.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/ui/SSPanel.h"
#include "grid/InputBox.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

using namespace paywindow;

namespace {

// The largest figures a number box shows: the minus and the largest number of `whole` digits, with
// `decimals` nines after the point, grouped by thousands.
QStringList largest(int whole, int decimals)
{
    QString digits(whole, QLatin1Char('9'));
    for (int p = whole - 3; p > 0; p -= 3) digits.insert(p, QLatin1Char(','));
    if (decimals > 0) digits += QLatin1Char('.') + QString(decimals, QLatin1Char('9'));
    return {digits, QLatin1Char('-') + digits};
}

// What a clerk sees of a shown text: the texts w draws inside `room` (its part the text is drawn in
// and clipped to) are the whole text, drawn once, at the font's width; else the fault, in words.
QString cutText(QWidget* w, const QString& text, const QRect& room)
{
    QStringList in;
    QString outside;
    for (const kwtest::DrawnText& t : kwtest::drawnTexts(w)) {
        if (t.rect.left() >= room.left() - 0.5 && t.rect.right() <= room.right() + 1.5) in << t.text;
        else outside += QStringLiteral(" [%1] at %2..%3").arg(t.text).arg(t.rect.left()).arg(t.rect.right());
    }
    const int needed = w->fontMetrics().horizontalAdvance(text);
    if (in == QStringList{text} && outside.isEmpty() && needed <= room.width()) return QString();
    return QStringLiteral("%1 shows \"%2\" in %3 px (needs %4) as [%5]%6 in %7..%8")
        .arg(w->objectName(), text).arg(room.width()).arg(needed).arg(in.join(QLatin1Char('|')), outside)
        .arg(room.left()).arg(room.right());
}

// A number box: its text drawn whole in the part of the line edit that is not scrolled, with the
// caret at the end (after a figure is put in) and at the start.
QString cutFigure(HCText* box)
{
    QLineEdit* e = box->txtBox;
    QStyleOptionFrame o;
    o.initFrom(e);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    // The line edit draws its text 2 pixels in from the sides of its contents and scrolls a text
    // wider than that.
    const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
    const QString name = box->objectName() + QLatin1Char(' ');
    for (int caret : {int(e->text().size()), 0}) {
        e->setCursorPosition(caret);
        if (QString f = cutText(e, e->text(), room); !f.isEmpty()) return name + f;
        const QRect c = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (c.center().x() < room.left() - 2 || c.center().x() > room.right() + 2)
            return name + QStringLiteral("caret at %1 outside %2..%3").arg(c.center().x()).arg(room.left()).arg(room.right());
    }
    return QString();
}

QString cutCaption(kw::ui::SSPanel* p)
{
    const QRect room = p->contentsRect().marginsRemoved(QMargins(p->margin(), 0, p->margin(), 0));
    return cutText(p, p->text(), room);
}

// The window at the size it opens with fits a screen of 1024 x 768 (its frame included).
void expectFitsSmallScreen(QWidget* w)
{
    EXPECT_LE(w->frameGeometry().width(), 1024) << w->width();
    EXPECT_LE(w->frameGeometry().height(), 768) << w->height();
    EXPECT_LE(w->minimumSizeHint().width(), 1024 - 12);
}

struct Decimals {
    explicit Decimals(int amount, int hours = 2)
    {
        g_lAmountDecimals = amount;
        g_iWorkHourDecimals = hours;
    }
    ~Decimals()
    {
        g_lAmountDecimals = 0;
        g_iWorkHourDecimals = 0;
    }
};

} // namespace

// Every number box holding the largest figures it takes, at each amount decimals: amounts of eleven
// whole digits (below 1,000억) in the amount boxes 2 to 10, fifteen characters of days or hours in
// box 1, the hours of a month (below 10,000) in the working-time boxes; the window shows them whole
// and still fits the small screen. Wider figures (a total of many lines, absurd hours) show whole too.
TEST(PayFigures, EveryNumberBoxShowsItsLargestFiguresWhole)
{
    for (int d = 0; d <= 4; ++d) {
        SCOPED_TRACE(d);
        TestEnv env{true};
        env.setToday(QDate(2026, 3, 20));
        kwtest::PayWindowOptions options;
        Decimals decimals(d);
        g_bIncomeTaxAuto = true;   // the totals locked: shown, not typed
        ASSERT_GT(Seed::employee({.name = QStringLiteral("김철수"), .basicmon = 2'000'000}), 0);
        frmPay* w = kwtest::openActivePayWindow();
        ASSERT_TRUE(w);
        // A number box holds fifteen characters as it reads them (the point and the minus count).
        const auto bySize = [](int decimalsOfBox) { return 15 - (decimalsOfBox > 0 ? decimalsOfBox + 1 : 0); };
        QVector<std::pair<int, QStringList>> figures;
        for (int i = 2; i <= 10; ++i) figures.append({i, largest(11, d)});
        figures.append({1, largest(bySize(d), d)});
        for (int i = 13; i <= 17; ++i) figures.append({i, largest(4, 2)});
        const auto showWhole = [&](const QVector<std::pair<int, QStringList>>& shown, int sign) {
            for (const auto& [i, texts] : shown) {
                w->htField[i]->setText(QString(texts[sign]).remove(QLatin1Char(',')));
                ASSERT_EQ(w->htField[i]->txtBox->text(), texts[sign]) << i;
            }
            pump();
            for (const auto& [i, texts] : shown) EXPECT_EQ(cutFigure(w->htField[i]).toStdString(), "");
        };
        for (int sign : {0, 1}) showWhole(figures, sign);
        expectFitsSmallScreen(w);
        // Beyond: gross pay of fifteen digits, fifteen characters of hours.
        QVector<std::pair<int, QStringList>> wider{{6, largest(15 - d, d)}};
        for (int i = 13; i <= 17; ++i) wider.append({i, largest(bySize(2), 2)});
        for (int sign : {0, 1}) showWhole(wider, sign);
        delete w;
    }
}

// The 급여 panels (the one company's second one too) show the registered pay of the employee picked
// whole, up to the fifteen digits the staff record takes, and so does the pension base; a bonus of
// 50,006,000,000 with a memo typed and saved (at 4 decimals, saved before) shows whole beside its 메모
// button and bold caption, also when the month is opened again; the window fits the small screen with
// pays below 1,000억.
TEST(PayFigures, PayPanelsAndBonusShowWholeAlsoWhenTheMonthIsOpenedAgain)
{
    struct Case {
        int decimals;
        bool oneCompany;
    };
    for (const Case c : {Case{0, false}, Case{2, true}, Case{3, false}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE(c.decimals);
        SCOPED_TRACE(c.oneCompany);
        TestEnv env{true};
        env.setToday(QDate(2026, 3, 20));
        kwtest::PayWindowOptions options;
        Decimals decimals(c.decimals);
        if (c.oneCompany) g_sBizNo = QStringLiteral("000-00-00000");
        const long kim = Seed::employee({.name = QStringLiteral("김철수"), .basicmon = 2'000'000});
        struct Pay {
            const char* name;
            double pay;
            const char* shown;
        };
        const Pay pays[] = {{"이영희", 99'999'999'999, "99,999,999,999"},
                            {"박민수", 100'000'000'000, "100,000,000,000"},
                            {"최고액", 999'999'999'999'999, "999,999,999,999,999"}};
        for (const Pay& p : pays)
            ASSERT_GT(Seed::employee({.name = QString::fromUtf8(p.name), .basicmon = p.pay, .gugnum = p.pay}), 0);
        // Four decimals leave eleven whole digits no room among the fifteen characters a box takes
        // typed: that month was saved before, at fewer decimals.
        const bool typed = c.decimals < 4;
        if (!typed)
            ASSERT_GT(Seed::payMonth({.staff = kim, .month = QStringLiteral("2026-03"), .workday = 31, .basicost = 2'000'000,
                                      .sacost = 50'006'000'000, .saBigo = QStringLiteral("설 상여")}),
                      0);
        frmPay* w = kwtest::openActivePayWindow();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->pnlName[7]->isVisible(), c.oneCompany);
        if (typed) {
            kw::grid::setInputBoxHandler([](const kw::grid::InputBoxRequest&) { return QStringLiteral("설 상여"); });
            w->btnSaBigo->click();
            kw::grid::setInputBoxHandler({});
            w->htField[3]->SetFocus();
            pump();
            type(QStringLiteral("50006000000"));
            key(Qt::Key_Tab);
            EXPECT_EQ(cutFigure(w->htField[3]).toStdString(), "");
            key(Qt::Key_F2);
        }
        ASSERT_EQ(GetSQLValue(QStringLiteral("SELECT sacost FROM paylist WHERE scode = %1").arg(kim)).toDouble(), 50'006'000'000);

        const QString fraction = c.decimals ? QLatin1Char('.') + QString(c.decimals, QLatin1Char('0')) : QString();
        for (int row : {2, 3, 1, 4}) {
            SCOPED_TRACE(row);
            clickCell(w->spList[2], 2, row);
            QVector<kw::ui::SSPanel*> panels{w->pnlName[15], w->pnlName[14], w->pnlName[17]};
            if (c.oneCompany) panels << w->pnlName[7];
            if (row > 1) {
                const Pay& p = pays[row - 2];
                EXPECT_EQ(w->pnlName[15]->Caption(), QString::fromUtf8(p.shown));
                EXPECT_EQ(w->pnlName[14]->Caption(), QString::fromUtf8(p.shown));
            } else {
                // The month saved, opened again: the bonus with its memo mark, and the gross pay.
                EXPECT_EQ(w->htField[3]->txtBox->text(), QStringLiteral("50,006,000,000") + fraction);
                EXPECT_EQ(w->htField[6]->txtBox->text(), QStringLiteral("50,008,000,000") + fraction);
                EXPECT_EQ(w->pnlLabel[2]->Caption(), QStringLiteral(" 상 여 금*"));
                panels << w->pnlLabel[2];
                for (int i : {3, 6}) EXPECT_EQ(cutFigure(w->htField[i]).toStdString(), "");
                EXPECT_GE(w->btnSaBigo->width() - 4, w->btnSaBigo->fontMetrics().horizontalAdvance(w->btnSaBigo->text()));
            }
            for (kw::ui::SSPanel* p : panels) EXPECT_EQ(cutCaption(p).toStdString(), "");
            // Pays of fifteen digits widen the window; up to 1,000억 it stays inside the small screen.
            if (row < 4) expectFitsSmallScreen(w);
        }
        delete w;
    }
}
