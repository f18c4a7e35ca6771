#pragma once
// The message boxes of the windows live with the core (core/modMsgBox.h): rules code asks them too.
#include "core/modMsgBox.h"
