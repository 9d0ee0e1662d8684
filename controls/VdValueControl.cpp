/*
 * Routes every state bitmap's change to GroupBitmapChanged, which redraws when the changed bitmap
 * stands in for the current state. It then passes the change on to bitmap 0's previous handler.
 */
#include "controls/VdValueControl.h"

VdValueControl::VdValueControl(TWinControl* parent, const char* className, int stateCount)
    : VdCustomControl(parent, className, stateCount, false) {
    m_chainedChange = StateBitmap(0).OnChange;
    for (int i = 0; i < StateCount(); ++i)
        StateBitmap(i).OnChange = [this](TBitmap* sender) { GroupBitmapChanged(sender); };
}

// The bitmap standing in for the current one changed: show it.
void VdValueControl::GroupBitmapChanged(TBitmap* sender) {
    const int stand = Substitute(CurrentIndex());
    if (stand != 0 && stand == IndexOfBitmap(sender)) ShowBitmap(CurrentIndex());
    if (m_chainedChange) m_chainedChange(sender);
}
