#pragma once
// What a press of the hardware button does in the button's current role.
class ButtonAction {
public:
    virtual ~ButtonAction() = default;
    virtual void Press() = 0;
};
