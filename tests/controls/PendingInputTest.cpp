// Ending the input in progress before a save: the focused box's leaving rules, a wrong date that
// stops the save, and a grid cell being edited with the work its window queued for after the edit.
#include "ControlTestUtil.h"
#include "TestEnv.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "controls/PendingInput.h"
#include "platform/spread/fpSpread.h"
#include <QLineEdit>
#include <QMetaObject>
#include <QTableView>
#include <gtest/gtest.h>

using kw::controls::EndPendingInput;

TEST(PendingInput, TheFocusedBoxIsLeftAndEnteredAgain)
{
    TestEnv env;
    Host host;
    auto* name = host.add(new HCText);
    auto* other = host.add(new HCText);
    Q_UNUSED(other);
    int left = 0;
    QObject::connect(name, &HCText::LostFocus, [&] { ++left; });
    host.open();
    name->SetFocus();
    pump();
    typeText(name->txtBox, QStringLiteral("Kim  "));
    EXPECT_TRUE(EndPendingInput(&host));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(name->Text(), QStringLiteral("Kim"));   // the leaving rule cut the blanks
    EXPECT_TRUE(name->txtBox->hasFocus());
    // With no box focused nothing more runs.
    host.setFocus();
    pump();
    ASSERT_EQ(left, 2);
    EXPECT_TRUE(EndPendingInput(&host));
    EXPECT_EQ(left, 2);
}

TEST(PendingInput, AWrongDateStopsTheSave)
{
    TestEnv env;
    env.setToday(QDate(2024, 5, 15));
    Host host;
    auto* hd = host.add(new HCDate);
    host.add(new HCText);
    host.open();
    hd->SetFocus();
    pump();
    hd->meDate->setText(QStringLiteral("2023-02-29"));
    EXPECT_FALSE(EndPendingInput(&host));
    pump();
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().title, QStringLiteral("날짜입력 확인"));
    EXPECT_TRUE(hd->meDate->hasFocus());
}

TEST(PendingInput, TheCellBeingEditedEndsWithTheWorkQueuedAfterIt)
{
    TestEnv env;
    Host host;
    auto* grid = host.add(new kw::spread::fpSpread);
    grid->setMaxCols(2);
    grid->setMaxRows(2);
    grid->setEditModePermanent(true);
    grid->setEditModeReplace(true);
    QStringList log;
    QObject::connect(grid, &kw::spread::fpSpread::editMode, [&](int col, int row, int mode, bool changed) {
        if (mode != 0) return;
        log << QStringLiteral("end %1,%2 %3").arg(col).arg(row).arg(changed);
        // As a window does: the rest of the edit's rules after the grid's event.
        QMetaObject::invokeMethod(&host, [&log, grid] { log << QStringLiteral("rules ") + grid->cellText(2, 1); },
                                  Qt::QueuedConnection);
    });
    host.open();
    grid->setFocus();
    grid->setActiveCell(2, 1);
    pump();
    ASSERT_TRUE(grid->isEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    log.clear();
    typeText(editor, QStringLiteral("300"));
    EXPECT_TRUE(EndPendingInput(&host));
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("300"));
    EXPECT_EQ(log, QStringList({QStringLiteral("end 2,1 1"), QStringLiteral("rules 300")}));
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
}
