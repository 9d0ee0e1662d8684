#pragma once
// A skinned control with a value (check box, radio button): its state bitmaps come in groups of
// four looks, one group per value. A look change keeps the value and a value change keeps the
// look; a missing bitmap falls back to the raised one of its group, then to bitmap 0.
#include "controls/VdControl.h"

#include <functional>

class VdValueControl : public VdCustomControl {
public:
    VdValueControl(TWinControl* parent, const char* className, int stateCount);

    void ShowRaised() override { ShowLook(lookRaised); }
    void ShowSunken() override { ShowLook(lookSunken); }
    void ShowFocused() override { ShowLook(lookFocused); }
    void ShowDisabled() override { ShowLook(lookDisabled); }
    // The raised bitmap of the index's group; a group's raised bitmap falls back to bitmap 0.
    int Substitute(int index) override {
        return index % kLooksPerGroup == 0 ? 0 : index - index % kLooksPerGroup;
    }

protected:
    // The group of the current value.
    virtual int ValueGroup() const = 0;
    void ShowLook(int look) { ShowBitmap(look + kLooksPerGroup * ValueGroup()); }
    // After a value change: the look now shown, in the new value's group.
    void ShowValue() { ShowLook(CurrentIndex() % kLooksPerGroup); }

private:
    void GroupBitmapChanged(TBitmap* sender);

    std::function<void(TBitmap*)> m_chainedChange;
};
