#pragma once
// An editor with unsaved typing, closed each way a clerk closes it: Alt+C (닫기's key) and Esc in the
// field being typed, and a click on 닫기. Each close must ask the one question, with 아니요 as its
// default, and 아니요 must keep the editor open.
#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include "TestEnv.h"
#include "WidgetTestUtil.h"

namespace kwtest {

// Closes `editor` by Alt+C and Esc in `field` and by a click on `closeButton`, each answered 아니요
// through `boxes`; after each, checks that exactly one box came up with `question` and 아니요 as its
// default, that the editor is still open, and runs `kept` (the test's own checks that the typing
// and the caret stayed). Stops at the first close that did not ask exactly once.
inline void expectEachCloseAsks(ScriptedMessageBoxes& boxes, QWidget* editor, QWidget* field,
                                QAbstractButton* closeButton, const QString& question,
                                const std::function<void()>& kept)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } closes[] = {{Qt::Key_C, Qt::AltModifier}, {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_unknown, Qt::NoModifier}};   // unknown: a click on 닫기
    for (const auto& c : closes) {
        SCOPED_TRACE(c.key);
        const int before = boxes.count();
        boxes.queue(kw::ui::vbNo);
        if (c.key == Qt::Key_unknown) QTest::mouseClick(closeButton, Qt::LeftButton);
        else QTest::keyClick(field, c.key, c.mods);
        kwtest::waitForKeyClicks();   // a button's key clicks it a moment later
        pump();
        ASSERT_EQ(boxes.count(), before + 1);   // one question
        EXPECT_EQ(boxes.last().text, question);
        EXPECT_EQ(boxes.last().defaultButton, 2);
        EXPECT_TRUE(editor->isVisible());
        kept();
    }
}

} // namespace kwtest
