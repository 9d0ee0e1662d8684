#include "component/Control.h"

TShiftState ShiftFromMouseKeys(WPARAM keys) {
    TShiftState shift = 0;
    if ((keys & MK_SHIFT) != 0) shift |= ssShift;
    if ((keys & MK_CONTROL) != 0) shift |= ssCtrl;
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
