// The backup program's restore as the clerk runs it on a 1024 x 768 desktop with a window manager: the
// archive picked, the question answered, and the closing box that names what the restore left out.
// The box with its frame lies inside the screen, every name it gives is there whole, wrapped within
// the box, and each name reads left to right, whatever letters the archive's entries hold.
#include "DesktopScript.h"
#include "ShellFixture.h"
#include "platform/msg/MsgBox.h"
#include "platform/ui/DialogService.h"
#include "shell/ArchiveProgressBox.h"
#include "shell/DataArchiveTool.h"
#include "shell/modDataArchive.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <zip.h>

namespace {

// The closing box as the clerk sees it once the window manager has framed and placed it.
struct ClosingBox {
    bool seen = false;
    QRect frame, area;
    QString text;                 // the label's text, the invisible breaks taken out
    int labelWidth = 0;
    QString widest;               // the widest piece of its text the label can't wrap, and its width
    int widestWidth = 0;
    // Where each character of the label's text stands: (the x of the cursor before it, its laid-out
    // line), in the text's order, the invisible breaks taken out as in `text`.
    QList<QPointF> places;
};

ClosingBox readOnceFramed(QMessageBox* box)
{
    ClosingBox s;
    s.seen = true;
    s.frame = box->windowHandle() ? box->windowHandle()->frameGeometry() : box->frameGeometry();
    s.area = box->screen()->availableGeometry();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return s;
    s.text = label->text();
    s.labelWidth = label->contentsRect().width();
    for (const QString& run : s.text.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")), Qt::SkipEmptyParts)) {
        const int w = label->fontMetrics().horizontalAdvance(run);
        if (w > s.widestWidth) {
            s.widestWidth = w;
            s.widest = run;
        }
    }
    // Where the characters stand as the label lays its text out: its document, paragraph by paragraph.
    const QTextDocument* doc = label->findChild<QTextDocument*>();
    if (!doc) return s;
    int lineNo = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        const QString text = b.text();
        for (int pos = 0; pos < text.size(); ++pos) {
            if (text.at(pos) == QChar(0x200B)) continue;
            const QTextLine line = layout->lineForTextPosition(pos);
            s.places << QPointF(line.cursorToX(pos), lineNo + line.lineNumber());
        }
        lineNo += layout->lineCount();
        s.places << QPointF(0, lineNo);   // the paragraph's end ("\n")
    }
    s.text.remove(QChar(0x200B));
    return s;
}

// The clerk at the restore: the question answered by its 예, the closing box read where it came to
// stand, then closed by its 확인.
class ClerkAtRestore {
public:
    ClerkAtRestore()
    {
        kw::ui::setMsgBoxHandler({});
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { tick(); });
        m_poll.start();
    }
    ClosingBox closing;
    QStringList seen;

private:
    void tick()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QString text = label ? label->text() : QString();
        if (!text.startsWith(QStringLiteral("복구가 완료되었습니다."))) {
            seen << text;
            QAbstractButton* yes = box->defaultButton();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("예")) yes = b;
            if (yes) QTest::mouseClick(yes, Qt::LeftButton);
            return;
        }
        // The window manager takes a new window in, frames it and places it a moment after it is
        // shown: the box is read once the window manager shows it (its WM_STATE) with its frame, where
        // it comes to stand inside the screen (thirty seconds only guard against a box that never
        // gets there, which is then read where it stands).
        if (!m_since.isValid()) m_since.start();
        QWindow* w = box->windowHandle();
        const bool framed = w && kwtest::DesktopScript::managedOnScreen(box) && !w->frameMargins().isNull();
        const bool inside = framed && box->screen()->availableGeometry().contains(w->frameGeometry());
        if (!inside && m_since.elapsed() < 30000) return;
        seen << text;
        closing = readOnceFramed(box);
        m_since.invalidate();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
    QTimer m_poll;
    QElapsedTimer m_since;
};

void addEntries(const QString& archive, const QStringList& names)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), 0, &err);
    ASSERT_NE(za, nullptr);
    for (const QString& name : names) {
        static const char bytes[] = "another program's file";
        zip_source_t* src = zip_source_buffer(za, bytes, sizeof bytes - 1, 0);
        ASSERT_GE(zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// Where a name stands in the box: from its first to its last character, on the first and the last
// laid-out line it takes, the leftmost and the rightmost x on each.
struct NamePlace {
    qsizetype at = -1;   // in the box's text (-1: not there)
    int firstLine = 0, lastLine = 0;
    qreal leftOnFirst = 0, rightOnLast = 0;
};

NamePlace placeOf(const ClosingBox& s, const QString& name, qsizetype from)
{
    NamePlace p;
    p.at = s.text.indexOf(name, from);
    if (p.at < 0) return p;
    const QList<QPointF> places = s.places.mid(p.at, name.size() + 1);   // and the cursor after it
    p.firstLine = int(places.first().y());
    p.lastLine = int(places.last().y());
    p.leftOnFirst = places.first().x();
    p.rightOnLast = places.last().x();
    for (const QPointF& c : places) {
        if (int(c.y()) == p.firstLine) p.leftOnFirst = qMin(p.leftOnFirst, c.x());
        if (int(c.y()) == p.lastLine) p.rightOnLast = qMax(p.rightOnLast, c.x());
    }
    return p;
}

class RestoreClosingBox : public ShellTest {
protected:
    bool openDatabases() const override { return false; }
    void TearDown() override
    {
        kw::ui::setDialogHandler({});
        ShellTest::TearDown();
    }
};

} // namespace

TEST_F(RestoreClosingBox, NamesWhatWasLeftOutInsideTheScreenEachNameReadLeftToRight)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    struct Case {
        const char* what;
        QStringList entries;   // of another program, beside the program's own database
        QStringList shown;     // the names as the box shows them, in the archive's order
    };
    const QString longName = QStringLiteral("거래처_세금계산서_") + QString(236, u'x') + QStringLiteral(".txt");
    const QList<Case> cases = {
        {"a name of 250 characters", {longName}, {longName}},
        {"names with right-to-left letters and an override",
         {QStringLiteral("שלום.txt"), QStringLiteral("2024 보고서.txt"), QStringLiteral("invoice\u202Etxt.exe")},
         {QStringLiteral("שלום.txt"), QStringLiteral("2024 보고서.txt"), QStringLiteral("invoice\uFFFDtxt.exe")}},
    };
    ASSERT_EQ(longName.size(), 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir backups;
        const kw::backup::ArchiveResult packed = kw::backup::BackupDataFolder(env->dataFolder(), backups.path(), "20261217_101500");
        ASSERT_TRUE(packed.ok) << packed.error.toStdString();
        ASSERT_NO_FATAL_FAILURE(addEntries(packed.archive, c.entries));
        kw::ui::setDialogHandler([&](const kw::ui::DialogRequest&) { return kw::ui::DialogResult{true, packed.archive, {}}; });

        ClerkAtRestore clerk;
        EXPECT_EQ(kw::backup::RunDataArchiveTool(QStringLiteral("UNZIP"), env->dataFolder()), 0);
        const ClosingBox& s = clerk.closing;
        ASSERT_TRUE(s.seen) << clerk.seen.join(QStringLiteral(" | ")).toStdString();

        EXPECT_TRUE(s.area.contains(s.frame)) << "the box with its frame at " << s.frame.x() << "," << s.frame.y() << " "
                                              << s.frame.width() << "x" << s.frame.height() << " on a work area of "
                                              << s.area.width() << "x" << s.area.height();
        EXPECT_LE(s.widestWidth, s.labelWidth) << "\"" << s.widest.toStdString() << "\" is " << s.widestWidth << " px wide in a label of "
                                               << s.labelWidth << " px";
        ASSERT_FALSE(s.places.isEmpty()) << "the label lays out no document";
        EXPECT_TRUE(s.text.startsWith(QStringLiteral("복구가 완료되었습니다.\n프로그램을 다시 시작하세요.\n\n백업 파일에 들어 있던 파일 중")))
            << s.text.toStdString();

        // Each name whole and isolated as one left-to-right piece; the names one after the other
        // from the left: the first at the start of its line, each next one to the right of the one
        // before it.
        qsizetype from = 0;
        NamePlace before;
        for (const QString& name : c.shown) {
            SCOPED_TRACE(name.left(40).toStdString());
            const NamePlace p = placeOf(s, name, from);
            if (p.at < 0) {
                ADD_FAILURE() << "not in the box: " << s.text.toStdString();
                break;
            }
            from = p.at + name.size();
            EXPECT_EQ(s.text.mid(p.at - 1, name.size() + 2).toStdString(), (QChar(0x2066) + name + QChar(0x2069)).toStdString())
                << "isolated left to right";
            if (before.at < 0 || p.firstLine != before.lastLine) EXPECT_LT(p.leftOnFirst, 1.0) << "the name's line starts with it";
            else EXPECT_GT(p.leftOnFirst, before.rightOnLast) << "it stands right of the name before it";
            // Its characters of left-to-right writing (with what stands between them) in their order.
            const QList<QPointF> places = s.places.mid(p.at, name.size());
            for (int i = 1; i < places.size(); ++i) {
                const auto rightToLeft = [](QChar ch) { return ch.direction() == QChar::DirR || ch.direction() == QChar::DirAL; };
                if (rightToLeft(name.at(i)) || rightToLeft(name.at(i - 1)) || places[i].y() != places[i - 1].y()) continue;
                EXPECT_GT(places[i].x(), places[i - 1].x()) << "at " << i << " of the name";
            }
            before = p;
        }
    }
}

// The box a start (or the backup program) shows while it finishes a restore that was cut off names
// the data folder: a folder's path of some 300 characters wraps inside the box, which lies inside
// the screen, the path isolated left to right.
TEST_F(RestoreClosingBox, TheBoxThatFinishesACutOffRestoreNamesALongFolderInsideTheScreen)
{
    const QString folder = env->homeFolder() + u'/' + QString(240, u'x') + QStringLiteral("/DBS");
    ArchiveProgressBox progress(QStringLiteral("KW급여관리"), RecoveryBoxLabel(folder), false);
    progress.show();
    QProgressDialog* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("prgArchive")) box = qobject_cast<QProgressDialog*>(w);
    ASSERT_NE(box, nullptr);
    // Read once the window manager shows it with its frame where it comes to stand inside the screen
    // (thirty seconds only guard against a box that never gets there).
    const QRect area = box->screen()->availableGeometry();
    QElapsedTimer since;
    since.start();
    const auto inside = [&] {
        QWindow* w = box->windowHandle();
        return w && kwtest::DesktopScript::managedOnScreen(box) && !w->frameMargins().isNull() && area.contains(w->frameGeometry());
    };
    while (!inside() && since.elapsed() < 30000) QTest::qWait(20);
    const QRect frame = box->windowHandle()->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "the box with its frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on a work area of " << area.width() << "x" << area.height();
    auto* label = box->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().remove(QChar(0x200B)).endsWith(kw::ui::nameInText(folder))) << label->text().toStdString();
    for (const QString& run : label->text().split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")), Qt::SkipEmptyParts))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(run), label->contentsRect().width()) << run.toStdString();
    progress.close();
}
