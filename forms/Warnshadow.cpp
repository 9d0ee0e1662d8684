/*
 * Builds the warning dialog's shadow, which g_PwrBtnChangeShadow points to while it lives. It is
 * owned by the dialog's window, or unowned before the dialog exists.
 */
#include "forms/Warnshadow.h"

#include "forms/Warndialog.h"

TPwrBtnChangeShadow* g_PwrBtnChangeShadow = nullptr;

TPwrBtnChangeShadow::TPwrBtnChangeShadow() : TShadowFormBase("TPwrBtnChangeShadow") {
    g_PwrBtnChangeShadow = this;
    Name = "PwrBtnChangeShadow";
}

TPwrBtnChangeShadow::~TPwrBtnChangeShadow() { g_PwrBtnChangeShadow = nullptr; }

HWND TPwrBtnChangeShadow::OwnerWindow() const {
    return g_PwrBtnChangeFrom != nullptr ? g_PwrBtnChangeFrom->Handle() : nullptr;
}
