/*
 * Holds the one AppState and a list of registered resets. resetAppState first assigns a fresh
 * default AppState, then runs each reset in the order of registering.
 */
#include "core/AppState.h"
#include <vector>

namespace kw {

namespace detail {
AppState theAppState;
}

namespace {
std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

AppState& appState() { return detail::theAppState; }

void resetAppState()
{
    detail::theAppState = AppState();
    for (const auto& reset : resets()) reset();
}

void onAppStateReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

} // namespace kw
