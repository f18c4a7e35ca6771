// The tests' clerk at real boxes: what its answer lets run may close and delete windows (a floating
// message whose moment is over, a window a click closes); the clerk answers on without touching them.
#include "ClerkAtBoxes.h"
#include "TestEnv.h"
#include <QLabel>
#include <QProgressDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

TEST(ClerkAtBoxes, WindowsThatGoWhileTheClerkAnswersAreLeftAlone)
{
    TestEnv env{false};
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QProgressDialog progress(QStringLiteral("진행 중입니다..."), QStringLiteral("취소"), 0, 10, &owner);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    // Windows of their own that go as the run is cancelled, in the click on 취소.
    std::vector<QWidget*> passing;
    for (int i = 0; i < 64; ++i) {
        auto* w = new QLabel(QStringLiteral("잠깐"), nullptr, Qt::ToolTip);
        w->show();
        passing.push_back(w);
    }
    QObject::connect(&progress, &QProgressDialog::canceled, [&passing] {
        for (QWidget* w : passing) delete w;
        passing.clear();
    });

    kwtest::Clerk clerk({{QStringLiteral("계속하시겠습니까?"), kwtest::Clerk::ClickYes, {}, true}});
    const int answer = kw::ui::msgBox(QStringLiteral("계속하시겠습니까?"), kw::ui::Buttons::YesNo, kw::ui::Icon::Question, QString());
    clerk.waitUntilAnswered();
    EXPECT_EQ(answer, kw::ui::vbYes);
    EXPECT_TRUE(progress.wasCanceled());
    EXPECT_TRUE(passing.empty());
    EXPECT_EQ(clerk.seen, QStringList{QStringLiteral("계속하시겠습니까?")});
    EXPECT_TRUE(clerk.notReached.isEmpty());
}
