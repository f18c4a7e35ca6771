#pragma once
// Helpers of the grid printing tests: a Korean pay list in a grid, the PDF printer answered with a
// file in a temporary folder, the text of a PDF's pages (pdftotext), and a way to act on a modal
// window once it shows.
#include "WidgetTestUtil.h"
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "platform/os/Launcher.h"
#include "platform/print/Printer.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/DialogService.h"

namespace printtest {

using namespace kw::spread;

// 부서 | 성명 | 지급내역 (기본급, 수당) | 공제내역 (소득세) | 차인지급액, rows of data and a total row.
inline void buildPayList(SpreadSheet& g, int rows)
{
    g.setRowHeadersShow(true);
    g.setColHeaderRows(2);
    g.setMaxCols(6);
    CommonSpreadDesign(g, true, true, false, true, true);
    const char* top[] = {"부서", "성명", "지급내역", "", "공제내역", "차인지급액"};
    const char* sub[] = {"", "", "기본급", "수당", "소득세", ""};
    for (int c = 1; c <= 6; ++c) {
        g.setText(c, headerRow(0), QString::fromUtf8(top[c - 1]));
        g.setText(c, headerRow(1), QString::fromUtf8(sub[c - 1]));
    }
    for (int c : {1, 2, 5, 6})
        g.addCellSpan(c, headerRow(0), 1, 2);
    g.addCellSpan(3, headerRow(0), 2, 1);
    g.setColWidth(1, 10);
    g.setColWidth(2, 10);
    for (int c = 3; c <= 6; ++c) {
        g.setColWidth(c, 13);
        SetCellTypeNumber(g, c, 0, true, -1, true, false);
    }
    const char* depts[] = {"관리부", "생산부", "영업부"};
    const char* names[] = {"김민수", "이영희", "박지훈", "최수진", "정우성", "한지민", "오세훈"};
    g.setMaxRows(rows + 1);
    double sum[4] = {0, 0, 0, 0};
    for (int r = 1; r <= rows; ++r) {
        const double pay = 2000000 + r * 1000, extra = (r % 5) * 50000, tax = 30000 + r * 10;
        g.setText(1, r, QString::fromUtf8(depts[(r - 1) * 3 / std::max(1, rows)]));
        g.setText(2, r, QString::fromUtf8(names[r % 7]) + QString::number(r));
        g.setText(3, r, pay);
        g.setText(4, r, extra);
        g.setText(5, r, tax);
        g.setText(6, r, pay + extra - tax);
        sum[0] += pay;
        sum[1] += extra;
        sum[2] += tax;
        sum[3] += pay + extra - tax;
    }
    g.setText(2, rows + 1, QStringLiteral("[합 계]"));
    for (int i = 0; i < 4; ++i)
        g.setText(3 + i, rows + 1, sum[i]);
}

// Answers every save-file dialog (the PDF printer's) with the next path of a temporary folder.
class PdfAnswers {
public:
    PdfAnswers()
    {
        kw::ui::setDialogHandler([this](const kw::ui::DialogRequest& r) {
            requests.push_back(r);
            kw::ui::DialogResult res;
            if (cancel)
                return res;
            res.accepted = true;
            res.path = dir.filePath(QStringLiteral("out%1.pdf").arg(requests.size()));
            return res;
        });
    }
    ~PdfAnswers() { kw::ui::setDialogHandler({}); }
    QString path(int i) const { return dir.filePath(QStringLiteral("out%1.pdf").arg(i)); }
    QString last() const { return path(int(requests.size())); }
    QTemporaryDir dir;
    QList<kw::ui::DialogRequest> requests;
    bool cancel = false;
};

// Stands in for the desktop's program for a document: records every document handed to it.
struct LaunchRecorder {
    LaunchRecorder()
    {
        kw::os::setLaunchHandler([this](const kw::os::LaunchRequest& r) {
            opened << r.program;
            kw::os::LaunchResult res;
            res.started = true;
            return res;
        });
    }
    ~LaunchRecorder() { kw::os::setLaunchHandler({}); }
    QStringList opened;
};

using kwtest::pdfPages;
using kwtest::pdfText;
using kwtest::whenShown;
inline QString run(const QString& program, const QStringList& args) { return kwtest::runProgram(program, args); }

} // namespace printtest

namespace printtest {
// The printers collection of a test: no installed printer, so the default is the PDF printer
// (or the stand-in printers given, each writing its jobs to its own PDF file).
struct TestPrinters {
    explicit TestPrinters(const QStringList& names = {})
    {
        QList<kw::print::PrinterInfo> list;
        for (const QString& n : names)
            list.push_back({n, QStringLiteral("drv"), QStringLiteral("port"), false});
        kw::print::setTestPrinters(list, [this](const QString& device) {
            jobs.push_back(device);
            return dir.filePath(QStringLiteral("%1-%2.pdf").arg(device).arg(jobs.size()));
        });
    }
    ~TestPrinters() { kw::print::setTestPrinters({}, {}); }
    QTemporaryDir dir;
    QStringList jobs;   // device name of every job sent to a stand-in printer
};
} // namespace printtest
