/*
 * Translates between Qt key codes and modifier flags and the virtual-key numbers and shift bits
 * declared alongside, in both directions. Letters, digits and function keys map by their offset
 * within each run, and the other keys one by one through a switch; any key without a match gives
 * 0. The two key directions are not inverses: Backtab and Enter come back as Tab and Return, and
 * the modifier and punctuation keys give 0 on the way back.
 */
#include "platform/spread/SpreadKeys.h"

namespace kw::spread {

// Relies on Qt numbering A..Z, 0..9 and F1..F12 as unbroken runs, so Qt::Key_C maps to vbKeyA + 2
// = 67.
int vbKeyCodeFromQt(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return vbKey0 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Shift+Tab arrives as Backtab, and both give vbKeyTab; only the shift bit from vbShiftFromQt
    // tells them apart.
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // These keys have no name in VbKey and return bare numbers; qtKeyFromVbKeyCode has no case for
    // them, so they do not map back.
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Hangul: return 21;
    case Qt::Key_Hangul_Hanja: return 25;
    default: return 0;
    }
}

// Reverse of vbKeyCodeFromQt for letters, digits, function keys and the named navigation and
// editing keys; Shift, Control, Menu and the punctuation numbers give 0.
int qtKeyFromVbKeyCode(int v)
{
    // The bounds count 26 letters and 10 digits, so 58 or 91 fall through to the switch and give
    // 0.
    if (v >= vbKeyA && v < vbKeyA + 26)
        return Qt::Key_A + (v - vbKeyA);
    if (v >= vbKey0 && v < vbKey0 + 10)
        return Qt::Key_0 + (v - vbKey0);
    if (v >= vbKeyF1 && v <= vbKeyF12)
        return Qt::Key_F1 + (v - vbKeyF1);
    switch (v) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    default: return 0;
    }
}

// Each Qt modifier sets its own bit and any other modifier is dropped; Ctrl+Shift gives 2 | 1 = 3.
int vbShiftFromQt(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

// Bits other than 1, 2 and 4 are ignored, and 0 gives no modifiers.
Qt::KeyboardModifiers qtModifiersFromVbShift(int s)
{
    Qt::KeyboardModifiers m;
    if (s & vbShiftMask)
        m |= Qt::ShiftModifier;
    if (s & vbCtrlMask)
        m |= Qt::ControlModifier;
    if (s & vbAltMask)
        m |= Qt::AltModifier;
    return m;
}

} // namespace kw::spread
