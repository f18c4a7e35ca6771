/*
 * Saved print options of a job and a single print run that reports a printer failure. The settings
 * application is the program title with "_PritSetUp" appended, so an empty title gives just
 * "_PritSetUp".
 */
#include "grid/print/PrintJob.h"
#include "platform/spread/SpreadSheet.h"
#include "platform/print/SpreadPrint.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>

namespace kw::grid {

QString PrintJob::setupApp() const { return appName + QStringLiteral("_PritSetUp"); }

QString PrintJob::optionSetting(int index) const
{
    // A missing option defaults to "1" (on), except option 7, which defaults to "0".
    return kw::settings::GetSetting(setupApp(), regKey, QStringLiteral("CheckBox_") + QString::number(index),
                                    index == 7 ? QStringLiteral("0") : QStringLiteral("1"));
}

bool PrintGridOnce(const PrintJob& job, const QString& printerName, int currentPage, bool* cancelled, int copies)
{
    bool userCancelled = false;
    QString error;
    const bool ok = kw::print::printSheet(*job.grid, printerName, currentPage, &userCancelled, &error,
                                          QApplication::activeWindow(), copies);
    // The out-parameter is optional, so callers that do not care about cancelling can pass null.
    if (cancelled)
        *cancelled = userCancelled;
    // A cancelled PDF file name returns false with no warning; only a real failure shows the
    // message, with the printer's error text added on a new line when there is one.
    if (!ok && !userCancelled)
        kw::ui::msgBox(QStringLiteral("인쇄하지 못했습니다.") +
                           (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, job.appName);
    return ok;
}

} // namespace kw::grid
