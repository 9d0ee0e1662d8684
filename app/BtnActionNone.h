#pragma once
// The ordinary power-button role: a press is the system's business, not ours.
#include "app/DirectorPorts.h"

class BtnActionNone : public ButtonAction {
public:
    static BtnActionNone& Instance();
    void Press() override {}
};
