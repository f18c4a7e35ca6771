#pragma once
// The one clock of the program. Tests replace it to fix "today" and to step the tick counter.
#include <QDateTime>
#include <functional>

namespace kw::os {

// Current local date and time.
QDateTime now();
QDate today();
// Millisecond tick counter used to time statements.
qint64 tickMs();

// Test seams: a fixed/scripted clock. Pass empty functions to go back to the system clock.
void setNowFunction(std::function<QDateTime()> fn);
void setTickFunction(std::function<qint64()> fn);

} // namespace kw::os
