// The program's message boxes as real dialogs: whatever text a caller hands them (words read from a
// file or another program, a path, a name typed by the clerk), it is shown as typed, never as markup,
// in a box that fits the screen with its buttons on it.
#include "ShownBoxes.h"
#include "TestEnv.h"
#include "core/modMsgBox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kwtest::SeenBox;
using kwtest::whileShown;

QString repeated(const QString& line, int times, const QString& between = QStringLiteral("\r\n"))
{
    QStringList lines;
    for (int i = 1; i <= times; ++i) lines << line.arg(i);
    return lines.join(between);
}

} // namespace

TEST(MessageBoxes, OutsideTextIsShownAsTypedInABoxThatFitsTheScreen)
{
    TestEnv env;
    const QString markup = QStringLiteral("<b>굵게</b><span style=\"font-size:900px\">X</span>");
    struct Case {
        const char* what;
        QString text;
        QString shownStart;   // the box's text starts so
        bool cut;             // and ends with the cut mark
    };
    const QList<Case> cases = {
        {"a few lines", QStringLiteral("저장하였습니다.\r\n다음 줄\r두 번째 줄"), QStringLiteral("저장하였습니다.\n다음 줄\n두 번째 줄"), false},
        {"markup", markup + QStringLiteral("\r\n") + markup, markup + u'\n' + markup, false},
        {"hundreds of lines", repeated(QStringLiteral("오류 %1"), 400), QStringLiteral("오류 1\n오류 2\n오류 3\n"), true},
        {"lines ended by the Unicode line separator", repeated(QStringLiteral("오류 %1"), 400, QString(QChar(0x2028))),
         QStringLiteral("오류 1\n오류 2\n오류 3\n"), true},
        {"one line far wider than the screen", QStringLiteral("경로: ") + QString(100000, u'x'), QStringLiteral("경로: xxxx"), true},
        {"lines of wide letters", repeated(QString(99, u'가') + QStringLiteral("%1"), 60), QString(99, u'가') + u'1', true},
        // Names from outside that their caller did not isolate: each line still reads from the left.
        {"a line led by right-to-left letters", QStringLiteral("남은 파일:\r\nשלום.txt, 2024.txt"),
         QStringLiteral("남은 파일:\n\u200Eשלום.txt, 2024.txt"), false},
        {"directional controls", QStringLiteral("invoice\u202Etxt.exe \u2067a\u2069 b\u2069 \u2066c\r\nd"),
         QStringLiteral("invoice\uFFFDtxt.exe \uFFFDa\uFFFD b\uFFFD \u2066c\u2069\nd"), false},
        {"an isolated name", QStringLiteral("파일 ") + kw::ui::nameInText(QStringLiteral("שלום\u202E.txt")) + QStringLiteral(" 없음"),
         QStringLiteral("파일 \u2066שלום\uFFFD.txt\u2069 없음"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<SeenBox> seen = whileShown([&] { ShowWarning(c.text); }, QStringLiteral("확인"));
        ASSERT_EQ(seen.size(), 1);
        const SeenBox& s = seen.first();
        EXPECT_TRUE(s.screen.contains(s.frame)) << "box " << s.frame.width() << "x" << s.frame.height() << " at " << s.frame.x() << ","
                                                << s.frame.y() << " on a screen of " << s.screen.width() << "x" << s.screen.height();
        EXPECT_EQ(s.buttonsOffScreen, QStringList());
        EXPECT_EQ(s.format, Qt::PlainText);
        EXPECT_TRUE(s.text.startsWith(c.shownStart)) << s.text.left(200).toStdString();
        EXPECT_EQ(s.text.endsWith(QStringLiteral("\n…")), c.cut) << s.text.right(200).toStdString();
        if (!c.cut) EXPECT_EQ(s.text, c.shownStart);
    }

    // A question as long keeps both its answers on the screen, and the clerk's answer counts.
    int answer = 0;
    const QList<SeenBox> seen = whileShown([&] { answer = AskYesNo(repeated(QStringLiteral("삭제할 사원 %1"), 400)); }, QStringLiteral("아니요"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().screen.contains(seen.first().frame));
    EXPECT_EQ(seen.first().buttonsOffScreen, QStringList());
    EXPECT_EQ(answer, 7);
}
