#pragma once
// The shadows: click-through per-pixel-alpha windows owned by their dialog, so they stay just above
// it in the window order. The settings dialog's shadow draws a soft black drop shadow shaped by
// "bg_shadow01.png"; the warning dialog's is made and follows it but is never given an image.
#include "component/Form.h"
#include "component/Image.h"
#include "kiln/widget/Source/LayeredWindow.h"

#include <cstdint>

class TShadowFormBase : public TForm {
public:
    TImage Background;

    // Moves to the owner's left and top.
    void FollowOwner(HWND owner);

protected:
    explicit TShadowFormBase(const char* className);
    void CreateParams(WindowArgs& params) override;
    virtual HWND OwnerWindow() const = 0;

    kiln::TPerPixelLayeredWindowMaker m_windowMaker;
};

class TSettingShadowForm : public TShadowFormBase {
public:
    TSettingShadowForm();
    ~TSettingShadowForm() override;

    // At start-up, after all forms exist: a click-through layered window at the dialog's place,
    // without an image yet.
    void PrepareWindow();
    // With the dialog's contents, at its first opening: the shadow image, pushed to the window.
    // Throws EFOpenError when the shadow image cannot be opened.
    void Prepare();
    void SetOpacity(std::uint8_t value);

protected:
    HWND OwnerWindow() const override;
};

extern TSettingShadowForm* g_SettingShadowForm;
