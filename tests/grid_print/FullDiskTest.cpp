// Prints and exports onto a real disk that fills up half-way through the file: the clerk is told the
// disk is full, nothing is left under the chosen name (nor a temporary file), a file of that name
// that was there before is kept, and the print windows stay open; with room the same print and
// export are made as always.
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include "PrintFixture.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/AtomicFile.h"
#include "platform/spread/SpreadModel.h"
#include "platform/workbook/WorkbookReader.h"

using namespace printtest;
using kwtest::SmallDisk;

namespace {

constexpr qint64 kRoom = 8 * 1024 * 1024;
const QString kFull = QStringLiteral("디스크 공간이 부족하여 파일을 쓸 수 없습니다.");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The file writer itself: what fits is named whole, what does not leaves nothing of itself and keeps
// the file that had the name.
TEST(FullDisk, AFileIsNamedOnlyWhenAllOfItWasWritten)
{
    struct Case {
        const char* what;
        qint64 bytes;
        bool oldFile;
        bool fits;
    };
    for (const Case& c : {Case{"fits", 4000, false, true}, Case{"fills the disk", 300000, false, false},
                          Case{"fills the disk over an old file", 300000, true, false},
                          Case{"replaces an old file", 4000, true, true}}) {
        SCOPED_TRACE(c.what);
        SmallDisk disk(64 * 1024);
        if (!disk.available())
            GTEST_SKIP() << disk.why().toStdString();
        const QString path = disk.filePath(QStringLiteral("명세서.txt"));
        if (c.oldFile)
            ASSERT_TRUE(kw::os::writeWholeFile(path, "old").isEmpty());
        const QByteArray bytes(int(c.bytes), 'x');
        const QString why = kw::os::writeWholeFile(path, bytes);
        EXPECT_EQ(disk.entries(), c.fits || c.oldFile ? QStringList{QStringLiteral("명세서.txt")} : QStringList());
        if (c.fits) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            EXPECT_EQ(readAll(path), bytes);
        } else {
            EXPECT_EQ(why, kFull + QStringLiteral("\r\n") + kw::ui::nameInText(path));
            EXPECT_EQ(readAll(path), c.oldFile ? QByteArray("old") : QByteArray());
        }
    }
}

// 인쇄 in the print dialog on the PDF printer, to a file on a disk with 56 KB free, as a clerk prints a
// long list (F7, Print, 인쇄).
TEST(FullDisk, APdfThatFillsTheDiskIsReportedAndTheWindowsStayOpen)
{
    for (const qint64 size : {qint64(56 * 1024), kRoom}) {
        const bool room = size == kRoom;
        SCOPED_TRACE(room ? "room" : "56 KB");
        SmallDisk disk(size);
        if (!disk.available())
            GTEST_SKIP() << disk.why().toStdString();
        TestEnv env;
        TestPrinters printers;   // no installed printer: the PDF printer prints
        cFpPreview svc;
        svc.SetAppName(g_sAppTitle);
        fpSpread grid;
        buildPayList(grid, 1500);
        const QString pdf = disk.filePath(QStringLiteral("급여대장.pdf"));
        kw::ui::setDialogHandler([&pdf](const kw::ui::DialogRequest&) {
            kw::ui::DialogResult r;
            r.accepted = true;
            r.path = pdf;
            return r;
        });
        bool dialogOpen = false, previewOpen = false;
        whenShown<FrmSPPrint_Preview>([&](FrmSPPrint_Preview* pv) {
            whenShown<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
                d->cmdPrint->click();
                dialogOpen = d->isVisible();
                previewOpen = pv->isVisible();
                if (dialogOpen)
                    d->cmdClose->click();
            });
            pv->button(FrmSPPrint_Preview::ColPrint)->click();
            if (pv->isVisible())
                pv->button(FrmSPPrint_Preview::ColClose)->click();
        });
        const bool printed = svc.SpreadPreview(&grid, QStringLiteral("frmPayList"), QStringLiteral("급여대장"),
                                               QStringLiteral("키웬상사"), QString());
        kw::ui::setDialogHandler({});
        if (room) {
            EXPECT_TRUE(printed);
            EXPECT_FALSE(dialogOpen);
            EXPECT_EQ(env.boxes().count(), 0);
            EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("급여대장.pdf")});
            EXPECT_GT(pdfPages(pdf), 20);
            EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("급여대장")));
        } else {
            EXPECT_FALSE(printed);
            EXPECT_TRUE(dialogOpen);
            EXPECT_TRUE(previewOpen);
            ASSERT_EQ(env.boxes().count(), 1);
            EXPECT_EQ(env.boxes().last().text,
                      QStringLiteral("인쇄하지 못했습니다.\r\n") + kFull + QStringLiteral("\r\n") + kw::ui::nameInText(pdf));
            EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(QLatin1Char(' ')).toStdString();
        }
    }
}

// F8's export onto an ExpExcel folder with 40 KB free: the box says the disk is full, no part of a
// workbook is left, and the log beside it tells the whole story or is not there.
TEST(FullDisk, AWorkbookThatFillsTheDiskIsReportedAndLeavesNoPartOfItself)
{
    for (const qint64 size : {qint64(40 * 1024), kRoom}) {
        const bool room = size == kRoom;
        SCOPED_TRACE(room ? "room" : "40 KB");
        TestEnv env;
        SmallDisk disk(size, env.programFolder() + QStringLiteral("/ExpExcel"));
        if (!disk.available())
            GTEST_SKIP() << disk.why().toStdString();
        LaunchRecorder launched;
        const QStringList& opened = launched.opened;
        kw::spread::SpreadModel grid;
        buildPayList(grid, 3000);
        const int rows = grid.maxRows();
        env.boxes().queue(kw::ui::vbYes);
        const QString path = ExportToExcelFile(grid);
        EXPECT_EQ(grid.maxRows(), rows);
        QStringList logs, books;
        for (const QString& name : disk.entries())
            (name.endsWith(QStringLiteral("LOG.TXT")) ? logs : books) << name;
        if (room) {
            ASSERT_FALSE(path.isEmpty());
            EXPECT_EQ(books, QStringList{QFileInfo(path).fileName()});
            EXPECT_EQ(opened, QStringList{path});
            QString error;
            const auto book = kw::workbook::WorkbookReader::open(path, &error);
            ASSERT_TRUE(book) << error.toStdString();
            int read = 0;
            EXPECT_TRUE(book->readRows(0, 6, [&read](int, const QVector<kw::workbook::WorkbookCell>&, double) {
                ++read;
                return true;
            }, &error));
            EXPECT_EQ(read, rows + 2);   // the two header rows, the data and the total
            ASSERT_EQ(logs.size(), 1);
            EXPECT_TRUE(readAll(disk.filePath(logs[0])).endsWith("Result: written\n"));
        } else {
            EXPECT_TRUE(path.isEmpty());
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(books.isEmpty()) << books.join(QLatin1Char(' ')).toStdString();
            ASSERT_EQ(env.boxes().count(), 2);   // the question, then the failure
            EXPECT_TRUE(env.boxes().last().text.startsWith(QStringLiteral("엑셀로 내보내기에 실패했습니다.\r\n") + kFull))
                << env.boxes().last().text.toStdString();
            // The log, once the workbook's room is free again, says what happened.
            ASSERT_LE(logs.size(), 1);
            if (!logs.isEmpty())
                EXPECT_TRUE(readAll(disk.filePath(logs[0])).contains("Result: failed ("));
        }
    }
}
