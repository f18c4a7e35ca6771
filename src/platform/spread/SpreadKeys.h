#pragma once
// Key codes as the windows' key handlers see them: the classic virtual-key numbers (Enter 13,
// Esc 27, Space 32, arrows 37..40, '0'..'9' 48..57, 'A'..'Z' 65..90, F1..F12 112..123, Delete 46)
// and the shift state bits Shift 1, Ctrl 2, Alt 4.
#include <Qt>

namespace kw::spread {

enum VbKey {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKeyA = 65, vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116,
    vbKeyF6 = 117, vbKeyF7 = 118, vbKeyF8 = 119, vbKeyF9 = 120, vbKeyF10 = 121, vbKeyF11 = 122, vbKeyF12 = 123
};
enum VbShift { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Qt::Key -> virtual key code (0 for keys without one).
int vbKeyCodeFromQt(int qtKey);
// Virtual key code -> Qt::Key (0 when unknown).
int qtKeyFromVbKeyCode(int vbKey);
// Modifiers -> shift state bits.
int vbShiftFromQt(Qt::KeyboardModifiers mods);
Qt::KeyboardModifiers qtModifiersFromVbShift(int shift);

} // namespace kw::spread
