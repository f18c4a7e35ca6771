#pragma once
// Opens the pay window for a new entry as the toolbar's command does, and waits until it is the
// active window, so that key presses reach it.
#include "WidgetTestUtil.h"
#include "pay/ui/frmPay.h"
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace kwtest {

inline void openActivePayWindow(QPointer<frmPay>& w)
{
    w = new frmPay;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->SetFormMode(1, nullptr, 0);
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    kwtest::pump();
    QTest::qWait(5);
    kwtest::pump();
}

} // namespace kwtest
