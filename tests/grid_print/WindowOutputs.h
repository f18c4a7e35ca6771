#pragma once
// A window's two outputs as a clerk asks for them: F7 (the preview, printed on the PDF printer) and
// F8 (the export question answered 예, the workbook handed to the spreadsheet program, read back).
#include "PrintFixture.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/os/Launcher.h"
#include "platform/workbook/WorkbookReader.h"
#include <QApplication>
#include <QMap>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QVector>
#include <gtest/gtest.h>

namespace printtest {

// F7 in window `w`: its preview prints on the PDF printer, to the file the dialog answers of `PdfAnswers`
// give (held by the caller, so the file stays while it is read).
inline void printToPdf(QWidget& w)
{
    TestPrinters printers;
    cFpPreview preview;
    g_oPreview = &preview;
    kwtest::whenShown<FrmSPPrint_Preview>([](FrmSPPrint_Preview* pv) {
        kwtest::whenShown<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) { d->cmdPrint->click(); });
        pv->button(FrmSPPrint_Preview::ColPrint)->click();
    });
    QTest::keyClick(&w, Qt::Key_F7);
    g_oPreview = nullptr;
}

// F8 in window `w` (shown and made active first), the export question answered 예: the rows of the
// workbook it hands to the spreadsheet program, columns 1..cols (no rows when nothing was handed on or
// it can't be read).
inline QMap<int, QVector<kw::workbook::WorkbookCell>> exportedRows(QWidget& w, TestEnv& env, int cols)
{
    QStringList opened;
    {
        LaunchRecorder launched;
        env.boxes().queue(kw::ui::vbYes);
        w.show();
        QApplication::setActiveWindow(&w);
        kwtest::pump();
        QTest::keyClick(&w, Qt::Key_F8);
        opened = launched.opened;
    }
    QMap<int, QVector<kw::workbook::WorkbookCell>> rows;
    EXPECT_EQ(opened.size(), 1);
    if (opened.isEmpty()) return rows;
    QString error;
    const auto book = kw::workbook::WorkbookReader::open(opened[0], &error);
    EXPECT_TRUE(book) << error.toStdString();
    if (!book) return rows;
    EXPECT_TRUE(book->readRows(0, cols, [&rows](int row, const QVector<kw::workbook::WorkbookCell>& cells, double) {
        rows[row] = cells;
        return true;
    }, &error)) << error.toStdString();
    return rows;
}

} // namespace printtest
