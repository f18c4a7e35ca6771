#pragma once
// One step of a start-up or close-down procedure whose handler reports an error and goes on with the
// next step.
#include "core/ui/modMsgBox.h"
#include <QString>
#include <exception>

namespace kw::shell {

template <typename F>
void resumeNext(const QString& proc, F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        ShowProcError(e, proc, QStringLiteral("modMain"));
    }
}

} // namespace kw::shell
