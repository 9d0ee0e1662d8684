#pragma once
// The warning dialog's companion shadow: created with the other forms, it follows the dialog
// when that moves and is never given an image or shown.
#include "forms/Settingshadow.h"

class TPwrBtnChangeShadow : public TShadowFormBase {
public:
    TPwrBtnChangeShadow();
    ~TPwrBtnChangeShadow() override;

protected:
    HWND OwnerWindow() const override;
};

extern TPwrBtnChangeShadow* g_PwrBtnChangeShadow;
