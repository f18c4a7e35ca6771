// The program's message boxes on a screen wider than 1024 pixels, where a message box makes itself
// narrower than the screen: a name or path too long for the box's width is still shown whole, wrapped
// inside the box, never cut off at its right edge.
#include "TestEnv.h"
#include "core/modMsgBox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QRect frame, screen;
    QString text;          // as the clerk reads it (the invisible breaks taken out)
    int labelWidth = 0;
    int widestRun = 0;     // the widest piece of text the label can't wrap
    QString widest;
};

SeenBox whileShown(const QString& text)
{
    kw::ui::setMsgBoxHandler({});
    SeenBox s;
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QElapsedTimer shown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        QApplication::processEvents();
        s.frame = box->frameGeometry();
        s.screen = box->screen()->availableGeometry();
        // The window manager frames and places a new window a moment after it is shown: the box is read
        // where it comes to stand (thirty seconds only guard against a box that never fits).
        if (!shown.isValid()) shown.start();
        if (!s.screen.contains(s.frame) && shown.elapsed() < 30000) return;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            s.text = label->text();
            s.labelWidth = label->contentsRect().width();
            const QFontMetrics fm = label->fontMetrics();
            for (const QString& run : s.text.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")), Qt::SkipEmptyParts)) {
                const int w = fm.horizontalAdvance(run);
                if (w > s.widestRun) {
                    s.widestRun = w;
                    s.widest = run;
                }
            }
            s.text.remove(QChar(0x200B));
        }
        seen = true;
        box->done(QMessageBox::Ok);
    });
    poll.start();
    ShowInfo(text);
    poll.stop();
    EXPECT_TRUE(seen);
    return s;
}

} // namespace

TEST(MessageBoxesOnAWideScreen, ALongNameOrPathIsWrappedInsideTheBoxNotCutOff)
{
    TestEnv env;
    struct Case {
        const char* what;
        QString text;
    };
    const QString notAnAccount = QStringLiteral("]은(는) 등록된 계정명이 아닙니다.\n입력하신 계정명을 추가하시겠습니까?");
    const QList<Case> cases = {
        {"an account name of 50 letters", u'[' + QStringLiteral("Wq").repeated(25) + notAnAccount},
        {"an account name of 50 Hangul syllables", u'[' + QStringLiteral("연구개발수당").repeated(8) + QStringLiteral("지원") + notAnAccount},
        {"a long path", QStringLiteral("파일을 열 수 있는 프로그램이 없어 파일을 열지 못했습니다.\n파일 위치: /home/clerk/.local/share/kwpay/ExpExcel/")
                            + QStringLiteral("부서별_급여대장_").repeated(6) + QStringLiteral("Exp261215_153744.xlsx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SeenBox s = whileShown(c.text);
        ASSERT_GT(s.screen.width(), 1024);
        EXPECT_TRUE(s.screen.contains(s.frame));
        EXPECT_EQ(s.text, c.text);
        EXPECT_LE(s.widestRun, s.labelWidth) << "\"" << s.widest.toStdString() << "\" is " << s.widestRun
                                             << " px wide in a label of " << s.labelWidth << " px";
    }

    // Text far beyond any box: wrapped to the label, then cut to the screen with the mark.
    const SeenBox s = whileShown(QStringLiteral("경로: ") + QString(100000, u'x'));
    EXPECT_TRUE(s.screen.contains(s.frame)) << s.frame.width() << "x" << s.frame.height();
    EXPECT_TRUE(s.text.startsWith(QStringLiteral("경로: xxxx")));
    EXPECT_TRUE(s.text.endsWith(QStringLiteral("\n…")));
    EXPECT_LE(s.widestRun, s.labelWidth);
}
