#pragma once
// The dialogs' forms made once per test process, as the program makes them (after a main form),
// and the blend of a skin PNG over a piece of a background computed here, independently of the
// product's blending, to compare with what the controls and the screen show.
#include "component/Application.h"
#include "component/Bitmap.h"
#include "component/ExeFolder.h"
#include "forms/Setting.h"
#include "forms/Settingshadow.h"
#include "forms/Warndialog.h"
#include "forms/Warnshadow.h"
#include "gfx/PngReader.h"
#include "support/RealInput.h"
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace skintest {

class TestMainForm : public TForm {
public:
    TestMainForm() : TForm("VantorSkinTestMain") { BorderStyle = TFormBorderStyle::bsNone; }
};

// Main form, settings dialog, its shadow, warning dialog, its shadow; made once, never destroyed
// (Wine takes seconds to take down a shown window without a window manager). The settings
// dialog's contents are made as its first opening makes them.
inline TSettingForm& MakeForms() {
    static const bool made = [] {
        Application().Title = "skinned forms test";
        Application().Initialize();
        Application().CreateForm<TestMainForm>();
        Application().CreateForm<TSettingForm>();
        Application().CreateForm<TSettingShadowForm>();
        Application().CreateForm<TPwrBtnChangeFrom>();
        Application().CreateForm<TPwrBtnChangeShadow>();
        g_SettingShadowForm->PrepareWindow();
        g_SettingForm->MakeContents();
        return true;
    }();
    (void)made;
    return *g_SettingForm;
}

// A 24-bit bitmap of the file in the resource folder.
inline void LoadResourceBitmap(const std::string& name, TBitmap& bitmap) {
    bitmap.LoadFromFile(GetResourceFolder() + name);
}

// Channel of a pixel of a 24- or 32-bit surface.
inline int Channel(const kiln::PixelSurface& s, int x, int y, int c) { return s.Pixel(x, y)[c]; }

// destination * (1 - p) + p * source, p = alpha / 255, floored.
inline int Blend(int destination, int source, int alpha) {
    const double p = alpha / 255.0;
    return static_cast<int>(std::floor(destination * (1.0 - p) + p * source + 1e-9));
}

// The PNG `name` over `background` at (x, y), as blue-green-red pixels the PNG's size.
inline Pixels ExpectedSkin(const TBitmap& background, const std::string& name, int x, int y) {
    TBitmap png;
    LoadPng(GetResourceFolder() + name, png);
    const kiln::PixelSurface src = png.Pixels(), bg = background.Pixels();
    Pixels expected;
    expected.width = png.Width();
    expected.height = png.Height();
    expected.bgra.resize(size_t(expected.width) * expected.height * 4);
    for (int j = 0; j < expected.height; ++j)
        for (int i = 0; i < expected.width; ++i)
            for (int c = 0; c < 3; ++c)
                expected.bgra[(size_t(j) * expected.width + i) * 4 + c] =
                    uint8_t(Blend(Channel(bg, x + i, y + j, c), Channel(src, i, j, c), Channel(src, i, j, 3)));
    return expected;
}

// Pixels that differ by more than one step in some channel (the arithmetic's rounding).
inline int Mismatches(const Pixels& seen, const Pixels& expected, const RECT* leaveOut = nullptr) {
    if (seen.width != expected.width || seen.height != expected.height) return -1;
    int count = 0;
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x) {
            const POINT point = {x, y};
            if (leaveOut != nullptr && PtInRect(leaveOut, point)) continue;
            for (int c = 0; c < 3; ++c)
                if (std::abs(seen.bgra[(size_t(y) * seen.width + x) * 4 + c] - expected.bgra[(size_t(y) * seen.width + x) * 4 + c]) > 1) {
                    ++count;
                    break;
                }
        }
    return count;
}

inline Pixels BitmapPixels(TBitmap& bitmap) {
    return ReadPixels(bitmap.Canvas().Handle(), RECT{0, 0, bitmap.Width(), bitmap.Height()});
}

}  // namespace skintest

namespace skintest {

constexpr int kDialogLeft = 300;
constexpr int kDialogTop = 40;

// Through the application's own dispatch, so its message hooks see what arrives; a worker's
// call handed to the GUI thread wakes the wait at once, so an animation runs at its own pace.
inline bool PumpAppUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        Application().ProcessMessages();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done();
}

inline void SettleApp() {
    for (int i = 0; i < 10; ++i) {
        Application().ProcessMessages();
        Sleep(15);
    }
}

// The settings dialog opened at full opacity at a fixed place, active, as after its animation.
inline TSettingForm& OpenSettingForm() {
    TSettingForm& form = MakeForms();
    SetWindowPos(form.Handle(), HWND_TOPMOST, kDialogLeft, kDialogTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    form.LayeredMaker().SetAlpha(255);
    form.LayeredMaker().Update();
    form.Show();
    SetForegroundWindow(form.Handle());
    SettleApp();
    return form;
}

inline void CloseSettingForm() {
    TSettingForm& form = *g_SettingForm;
    form.Hide();
    form.LayeredMaker().SetAlpha(0);
    form.LayeredMaker().Update();
    SettleApp();
}

// The centre of a control of the dialog, on the screen.
inline POINT ScreenCentre(const TControl& control) {
    return {kDialogLeft + control.Left() + control.Width() / 2, kDialogTop + control.Top() + control.Height() / 2};
}

}  // namespace skintest
