#pragma once
// What the pay window tests set up alike: the pay options they run with, the window opened and made
// active so that key presses reach it, and the steps a clerk takes in it (a key, a click on a grid
// cell), each followed by the work it queues.
#include "WidgetTestUtil.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace kwtest {

// Lets the queued work run, a moment pass (the grids start an edit on a timer) and its work run.
inline void settle()
{
    kwtest::pump();
    QTest::qWait(5);
    kwtest::pump();
}

// Opens the pay window as the toolbar's command does (mode 1: a new entry) or as the pay record list
// does (mode 2 with the record's code), with `name` as the search word when one is given, and waits
// until it is the active window.
inline void openActivePayWindow(QPointer<frmPay>& w, long mode = 1, long code = 0, const QString& name = QString())
{
    w = new frmPay;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!name.isEmpty()) w->htField[0]->setText(name);
    w->SetFormMode(mode, nullptr, code);
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
}

// The same, for a test that owns the window by a plain pointer.
inline frmPay* openActivePayWindow(long mode = 1, long code = 0, const QString& name = QString())
{
    QPointer<frmPay> w;
    openActivePayWindow(w, mode, code, name);
    return w;
}

// The pay options of the window tests: the insurances computed, the income tax typed by the clerk,
// the pension base kept when the pay changes, the net pay not rounded, pay day the month's last day.
// Its end sets the insurances and the income tax back to the program's defaults.
struct PayWindowOptions {
    PayWindowOptions()
    {
        g_iInsuranceAuto = 1;
        g_bIncomeTaxAuto = false;
        g_bPensionOnPayChange = false;
        g_lPayUnit = 0;
        g_sPayDay = QStringLiteral("말일");
    }
    ~PayWindowOptions()
    {
        g_iInsuranceAuto = 0;
        g_bIncomeTaxAuto = true;
    }
    PayWindowOptions(const PayWindowOptions&) = delete;
    PayWindowOptions& operator=(const PayWindowOptions&) = delete;
};

} // namespace kwtest

// The clerk's steps in the window, by the short names the pay window tests use.
namespace paywindow {

inline void pump() { kwtest::settle(); }

// A key where the focus is, and its work.
inline void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    kwtest::pressKey(k, m);
    kwtest::settle();
}

// Text typed key by key where the focus is, and its work.
inline void type(const QString& text)
{
    kwtest::typeKeys(text);
    kwtest::settle();
}

// A click on a cell of a grid, as the mouse gives it.
inline void clickCell(kw::spread::fpSpread* g, int col, int row)
{
    const QRect r = g->cellRect(col, row);
    ASSERT_FALSE(r.isNull());
    QWidget* vp = g->view()->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFrom(g, r.center()));
    kwtest::settle();
}

// Text typed into a cell of a grid, the edit ended with Enter, and its work.
inline void typeCell(kw::spread::fpSpread* g, int col, int row, const QString& text)
{
    g->setFocus();
    if (g->isEditing()) g->setEditMode(false);
    g->setActiveCell(col, row);
    kwtest::pump();
    kwtest::typeKeys(text);
    kwtest::pressKey(Qt::Key_Return);
    kwtest::settle();
}

} // namespace paywindow
