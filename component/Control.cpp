/*
 * Turns mouse and keyboard messages into the forms' button and shift-state values: a table lookup
 * for button messages, and bit tests for the shift flags.
 */
#include "component/Control.h"

namespace {

// Double-click messages are not listed, so they find no entry here.
constexpr TMouseButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, TMouseButton::mbLeft, true},    {WM_LBUTTONUP, TMouseButton::mbLeft, false},
    {WM_RBUTTONDOWN, TMouseButton::mbRight, true},   {WM_RBUTTONUP, TMouseButton::mbRight, false},
    {WM_MBUTTONDOWN, TMouseButton::mbMiddle, true},  {WM_MBUTTONUP, TMouseButton::mbMiddle, false},
};

}  // namespace

const TMouseButtonMessage* FindMouseButtonMessage(UINT msg) {
    for (const TMouseButtonMessage& m : kButtonMessages)
        if (m.msg == msg) return &m;
    return nullptr;
}

TShiftState ShiftFromMouseKeys(WPARAM keys) {
    TShiftState shift = 0;
    if ((keys & MK_SHIFT) != 0) shift |= ssShift;
    if ((keys & MK_CONTROL) != 0) shift |= ssCtrl;
    // The mouse key flags carry no Alt bit, so Alt is read from the keyboard state; a negative
    // GetKeyState means the key is down.
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if ((keys & MK_LBUTTON) != 0) shift |= ssLeft;
    if ((keys & MK_RBUTTON) != 0) shift |= ssRight;
    if ((keys & MK_MBUTTON) != 0) shift |= ssMiddle;
    return shift;
}

TShiftState KeyboardShiftState() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}
