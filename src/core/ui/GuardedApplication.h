#pragma once
// The application object of the programs: a fault that leaves an event handler (a click, a key, a
// timer) ends neither the program nor the clerk's work. It is caught once, at the delivery of the
// event: the clerk sees a box with what went wrong, the program goes on, and the detail (which
// object, which event, the exception's own text) goes to the program's log.
#include <QApplication>
#include <QString>

namespace kw::ui {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the guard does with a caught fault: the box and the log line. `what` is the exception's
// text (empty for one that is no std::exception); `where` names the receiver and the event.
void ReportEscapedFault(const QString& what, const QString& where);

// The log file of caught faults: Error.log in the folder of the SQL logs, readable by its owner alone.
QString FaultLogPath();

} // namespace kw::ui
