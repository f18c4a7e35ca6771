// The save of a pay record as F2 runs it in the pay window, from the window's inputs to the commit:
// a company of 300 employees (four allowance lines each) paid for a year in the window, each
// employee's month picked, the previous month copied in (전달급여가져오기, a bonus of half the base
// pay typed in June and December) and saved: 3,600 records. Beside each save a bare SQLite program
// saves the same rows with prepared statements on a copy of the database (the month checked to be
// free, record and lines in one transaction, the probation end read after it). Only the saves are
// timed, record by record, the two sides taking turns to go first; the figure is the CPU ratio of
// the two per month, median over the 12 months (target: <= 1.3).
// Run by hand: ./build/bench/bench_pay_save [--employees N]
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include "BenchPayCompany.h"
#include "BenchProgram.h"
#include "BenchRatio.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"

namespace {

constexpr int kYear = 2026;
constexpr double kTarget = 1.3;
// The staff picker's column of the employee's code.
constexpr int kPickerCodeColumn = 3;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwbench::answerBoxesAndUseProgramFonts();
    kwbench::Company company;
    if (!kwbench::openCompany(company, kYear, kwbench::employeesFromArgs(argc, argv))) return 1;
    // The month before the year, which January copies.
    for (long code : std::as_const(company.staff))
        kwbench::payMonthThroughRecord(code, QString::number(kYear - 1), QStringLiteral("12"), false);
    const QString bareMain = company.dir.filePath(QStringLiteral("bare.mdb"));
    QFile::copy(company.prog + QStringLiteral("/DBS/dbMain.mdb"), bareMain);
    kwbench::BareProgram bare(bareMain, company.prog + QStringLiteral("/DBS/dbTaxList.mdb"));

    int saved = 0, failed = 0, rows = 0;
    std::vector<double> subjectMs, floorMs, ratios;
    {
        frmPay window;
        window.SetFormMode(1);
        window.show();
        rows = window.spList[2]->maxRows();
        std::printf("company of %d employees, year %d: each month picked, copied and saved in the pay window\n", rows, kYear);

        for (int m = 1; m <= 12; ++m) {
            const QString month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            const QByteArray bareMonth = (QString::number(kYear) + QLatin1Char('-') + month).toUtf8();
            const bool bonus = m == 6 || m == 12;
            window.hcmbDay[0]->setText(QString::number(kYear));
            window.hcmbDay[1]->setText(month);
            double subjectSum = 0, floorSum = 0;
            for (int row = 1; row <= rows; ++row) {
                // The clerk's inputs: the employee picked, the previous month copied, a bonus typed.
                window.PickStaffRow(row);
                window.CopyPrevMonthButton();
                if (bonus) {
                    window.htField[3]->setText(QString::number(window.record().V(2) / 2, 'f', 0));
                    window.CalcPayFields(3);
                }
                // What the event loop does before the clerk's next key: the queued work runs.
                QCoreApplication::sendPostedEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                kwbench::BareProgram::Row bareRow;
                const qint64 code = qint64(kw::text::Val(window.spList[2]->cellText(kPickerCodeColumn, row)));
                const bool bareWrites = bare.compute(code, bareMonth, bonus, &bareRow);

                std::optional<kw::pay::SaveResult> result;
                const auto subject = [&] { result = window.SaveEntries(); };
                const auto floor = [&] {
                    if (bareWrites) bare.save(bareRow);
                };
                kwbench::Timing s, f;
                if (row % 2) {
                    s = kwbench::timeOnce(subject);
                    f = kwbench::timeOnce(floor);
                } else {
                    f = kwbench::timeOnce(floor);
                    s = kwbench::timeOnce(subject);
                }
                subjectSum += s.cpuMs;
                floorSum += f.cpuMs;
                if (result && result->outcome == kw::pay::SaveResult::Saved) ++saved;
                else ++failed;
                // The window shows the saved record, as after F2 (not timed).
                window.DispRec(window.record().m_PayCode);
            }
            subjectMs.push_back(subjectSum);
            floorMs.push_back(floorSum);
            ratios.push_back(floorSum > 0 ? subjectSum / floorSum : 0);
        }
        window.close();
    }

    if (failed) std::printf("   %d records not saved\n", failed);
    std::printf("%d records saved\n", saved);
    std::printf("save CPU per record: pay window %.1f us, bare SQLite program %.1f us; ratio median %.2fx, min %.2fx"
                " over 12 months (target <= %.1fx: %s)\n",
                kwbench::median(subjectMs) * 1000.0 / rows, kwbench::median(floorMs) * 1000.0 / rows, kwbench::median(ratios),
                kwbench::minimum(ratios), kTarget, kwbench::median(ratios) <= kTarget ? "met" : "NOT MET");
    DBTax_Close();
    DBTerminate();
    return 0;
}
