#pragma once
// Helpers of the control tests: the shared widget helpers (a shown, active host window, typing
// texts, letting queued work run, acting on a modal popup).
#include "WidgetTestUtil.h"

using kwtest::Host;
using kwtest::key;
using kwtest::onModal;
using kwtest::pump;
using kwtest::typeText;
