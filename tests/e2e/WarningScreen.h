#pragma once
// The power-button warning of the running program as the screen shows it.
#include "component/Bitmap.h"
#include "component/ExeFolder.h"
#include "support/RealInput.h"
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <string>

// The warning dialog of the running program.
inline HWND WarningWindow() { return FindWindowA("TPwrBtnChangeFrom", nullptr); }

// The warning's message area (120, 48, 177 x 105 in the dialog) as the text in the dialog's font,
// colour and wrapping over its skin looks.
template <typename Text>
inline Pixels ExpectedMessage(const Text& text, BYTE charset) {
    TBitmap skin;
    skin.LoadFromFile(GetResourceFolder() + "warning_bg.bmp");
    TCanvas& canvas = skin.Canvas();
    canvas.Font.SetName("Arial");
    canvas.Font.SetHeight(-11);
    canvas.Font.SetColor(0xD5C4C8);
    canvas.Font.SetCharset(charset);
    SetBkMode(canvas.Handle(), TRANSPARENT);
    RECT rect = {120, 48, 120 + 177, 48 + 105};
    canvas.DrawText(text, rect, DT_EXPANDTABS | DT_LEFT | DT_WORDBREAK);
    return ReadPixels(canvas.Handle(), RECT{120, 48, 120 + 177, 48 + 105});
}

inline Pixels MessageOnScreen() { return ReadScreen(RECT{10 + 120, 10 + 48, 10 + 120 + 177, 10 + 48 + 105}); }

// The middles of the warning's OK and close buttons, in the dialog.
constexpr POINT kWarningOk = {218 + 39, 170 + 10};
constexpr POINT kWarningClose = {261 + 22, 9 + 10};

// A real click at a point of the warning where the program shows it, at (10, 10).
inline void ClickInWarning(POINT point) { realinput::ClickAt(10 + point.x, 10 + point.y); }

// The warning where the program put it: visible, top-most, at (10, 10), the dialog's size.
inline void ExpectWarningAtTheCorner(HWND warning) {
    ASSERT_TRUE(IsWindowVisible(warning));
    RECT rect = {};
    GetWindowRect(warning, &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right - rect.left, 329);
    EXPECT_EQ(rect.bottom - rect.top, 238);
    EXPECT_NE(GetWindowLongPtrA(warning, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}
