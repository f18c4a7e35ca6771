// A fault that leaves an event handler (a click, a key, a timer) is caught once, at the delivery of
// the event: the clerk gets a box with the message, the window and the program go on, and the log
// keeps the detail.
#include "TestEnv.h"
#include "core/db/modSQLLog.h"
#include "core/ui/GuardedApplication.h"
#include "platform/db/DbError.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A field whose key handler fails on F5, as a window's rule that breaks would.
class FailingField : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F5) throw kw::db::DbException(kw::db::errNoSuchTable, QStringLiteral("표가 없습니다 (키)"));
        QLineEdit::keyPressEvent(e);
    }
};

QString logText()
{
    QFile f(kw::ui::FaultLogPath());
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(FaultGuard, AFaultLeavingAHandlerShowsItsBoxAndTheProgramGoesOn)
{
    TestEnv env;
    QWidget window;
    window.setObjectName(QStringLiteral("frmSample"));
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("계산"), &window);
    button->setObjectName(QStringLiteral("btnCalc"));
    auto* field = new FailingField;
    field->setObjectName(QStringLiteral("txtAmount"));
    layout->addWidget(button);
    layout->addWidget(field);
    int clicks = 0;
    bool fail = true;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        if (fail) throw std::runtime_error("계산 규칙 오류 (클릭)");
    });
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();

    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* message;   // what the box and the log carry
        const char* where;     // what the log names
    };
    const Case cases[] = {
        {"click", [&] { QTest::mouseClick(button, Qt::LeftButton); }, "계산 규칙 오류 (클릭)", "btnCalc"},
        {"key", [&] { QTest::keyClick(field, Qt::Key_F5); }, "표가 없습니다 (키)", "txtAmount"},
        {"timer",
         [&] {
             QTimer::singleShot(0, &window, [] { throw std::runtime_error("예약 작업 오류 (타이머)"); });
             QTest::qWait(20);
         },
         "예약 작업 오류 (타이머)", "frmSample"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.boxes().clear();
        c.raise();
        ASSERT_EQ(env.boxes().count(), 1);
        const QString text = env.boxes().last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("작업 중 오류가 나서 이 작업을 마치지 못했습니다."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("프로그램은 계속 사용할 수 있습니다.")));
        const QStringList lines = logText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().contains(QString::fromUtf8(c.message))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(QString::fromUtf8(c.where))) << lines.last().toStdString();
        EXPECT_TRUE(window.isVisible());
    }

    // The window still works: typing reaches the field, the button its handler.
    env.boxes().clear();
    QTest::keyClicks(field, QStringLiteral("123"));
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    fail = false;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(env.boxes().count(), 0);
}

// The fault log lies with the program's other logs and, like them, is the running user's alone:
// what a fault carries (names, amounts in a message) is not for other accounts of the computer.
TEST(FaultGuard, TheFaultLogIsReadByItsOwnerAlone)
{
    TestEnv env;
    kw::ui::ReportEscapedFault(QStringLiteral("홍길동 급여 3,000,000"), QStringLiteral("frmPay"));
    const QFileInfo log(kw::ui::FaultLogPath());
    ASSERT_TRUE(log.exists());
    EXPECT_EQ(log.absolutePath(), QFileInfo(SQLLogFolder()).absoluteFilePath());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(log.absoluteFilePath()) & others, QFileDevice::Permissions()) << std::hex
        << int(QFile::permissions(log.absoluteFilePath()));
}
