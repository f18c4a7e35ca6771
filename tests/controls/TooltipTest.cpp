// Tooltips of single controls and their collection.
#include "ControlTestUtil.h"
#include "controls/cTTips.h"
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Items are numbered from 1. An item added with a key can also be found by that key. Adding a key
// a second time throws invalid_argument, and a position past Count throws out_of_range. Removing
// item 1 moves the next item up to position 1.
TEST(Tooltips, CollectionByPositionAndKey)
{
    QLineEdit a, b;
    cTTips tips;
    tips.Add("first", &a);
    EXPECT_EQ(tips.Count(), 1);
    tips.Add("second", &b, 0, "famliy");
    EXPECT_EQ(tips.Count(), 2);
    EXPECT_EQ(tips.Item(1)->Caption(), "first");
    EXPECT_EQ(tips.Item("famliy")->Caption(), "second");
    EXPECT_THROW(tips.Add("again", &b, 0, "famliy"), std::invalid_argument);
    EXPECT_THROW(tips.Item(3), std::out_of_range);
    int n = 0;
    // Range-for walks the stored entries, each with a tip member. Both entries hold one here, so n
    // reaches 2.
    for (const auto& e : tips) n += e.tip ? 1 : 0;
    EXPECT_EQ(n, 2);
    tips.Remove(1);
    EXPECT_EQ(tips.Count(), 1);
    EXPECT_EQ(tips.Item(1)->Caption(), "second");
}

TEST(Tooltips, StaffEditorTipWrapsAndShowsItsLook)
{
    QLineEdit field;
    field.resize(80, 22);
    cTTips tips;
    const QString caption = QString::fromUtf8("배우자와 자녀,자신을 제외한 부양가족수 입니다.(부모, 형제, 자매 등등)");
    tips.Add(caption, &field);
    auto tip = tips.Item(1);
    // The colour is packed as three bytes, low byte first: 255, 255 and 225. The getters below
    // return the same packed numbers unchanged.
    tip->setBackColor(255 + 256 * 255 + 65536 * 225);
    tip->setTextColor(34 + 256 * 34 + 65536 * 255);
    tip->SetMargins(5, 5, 5, 5);
    // Each delay kind is chosen by a TTDT_ constant and kept separately, so the pop delay reads
    // back as set.
    tip->setDelayTime(cTTip::TTDT_AUTOMATIC, 1);
    tip->setDelayTime(cTTip::TTDT_AUTOPOP, 600000000);
    tip->setMaxTipWidth(200);
    EXPECT_EQ(tip->BackColor(), 255 + 256 * 255 + 65536 * 225);
    EXPECT_EQ(tip->TextColor(), 34 + 256 * 34 + 65536 * 255);
    EXPECT_EQ(tip->DelayTime(cTTip::TTDT_AUTOPOP), 600000000);
    EXPECT_EQ(tip->MaxTipWidth(), 200);
    tip->showTip(QPoint(10, 10));
    QLabel* w = tip->tipWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->text(), caption);
    // The shown window may exceed the 200 width set above by at most 12, which leaves room for the
    // 5 left and right margins. The long caption then wraps to more than two lines.
    EXPECT_LE(w->width(), 200 + 12);
    EXPECT_GT(w->height(), 2 * w->fontMetrics().height());   // several lines
    tip->hideTip();
}

// A caption set after creation replaces the shown text. The label uses plain text, so a single "&"
// shows as typed.
TEST(Tooltips, CaptionUpdatesAndAmpersandStays)
{
    QLineEdit field;
    cTTip tip;
    tip.setHWndCtrl(&field);
    tip.CreateToolTip("a && b");   // the control set before is used
    EXPECT_EQ(tip.hWndCtrl(), &field);
    tip.setCaption("A & B");
    EXPECT_EQ(tip.tipWindow()->text(), "A & B");
    EXPECT_EQ(tip.tipWindow()->textFormat(), Qt::PlainText);
}

// Setting the control again after creation leaves the tip's mouse watch on the first control, so a
// press there still hides the shown tip.
TEST(Tooltips, TipStaysWithItsControlWhenTheHandleIsSetAgain)
{
    QLineEdit field, other;
    cTTip tip;
    tip.CreateToolTip("tip", &field);
    tip.setHWndCtrl(&other);
    tip.showTip(QPoint(10, 10));
    ASSERT_TRUE(tip.tipWindow()->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&field, &press);   // the mouse on the tip's control still ends the tip
    EXPECT_FALSE(tip.tipWindow()->isVisible());
}

// Without a control no tip window is made. Every setter then does nothing, every getter returns 0,
// and Refresh must also run without failing.
TEST(Tooltips, NothingWithoutAWindow)
{
    cTTip tip;
    tip.CreateToolTip("no control");
    EXPECT_EQ(tip.tipWindow(), nullptr);
    tip.setBackColor(123);
    EXPECT_EQ(tip.BackColor(), 0);
    EXPECT_EQ(tip.TextColor(), 0);
    EXPECT_EQ(tip.DelayTime(cTTip::TTDT_INITIAL), 0);
    EXPECT_EQ(tip.MaxTipWidth(), 0);
    tip.Refresh();
}

} // namespace
