#pragma once
// The hourglass pointer while a long piece of work runs: shown from construction to destruction,
// so it goes away also when the work ends early or throws.
#include <QApplication>

namespace kw::ui {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace kw::ui
