/*
 * Each read goes to the test function when one is set, else to the system clock.
 */
#include "platform/os/Clock.h"
#include <QElapsedTimer>

namespace kw::os {
namespace {
std::function<QDateTime()> g_now;
std::function<qint64()> g_tick;
}

QDateTime now() { return g_now ? g_now() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }

qint64 tickMs()
{
    if (g_tick) return g_tick();
    // Started on its first read, so ticks count from then, not from program start.
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}

void setNowFunction(std::function<QDateTime()> fn) { g_now = std::move(fn); }
void setTickFunction(std::function<qint64()> fn) { g_tick = std::move(fn); }

} // namespace kw::os
