#pragma once
// The two feedback windows as layered windows: the status window shows one image at a chosen
// opacity, the on-screen display one of three images (the warning with its texts drawn in).
// The display's opacity changes are pushed by the animation thread while it runs; the status
// window is changed on the GUI thread only.
#include "component/Bitmap.h"
#include "kiln/widget/Source/LayeredWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class TOsdForm;
class TStatusForm;

enum OsdImage { osdWarning = 0, osdTurboOff = 1, osdTurboOn = 2 };

// Draws the text into a 32-bit bitmap in the canvas's font; the alpha bytes stay as they were.
void DrawTextKeepingAlpha(TBitmap& bitmap, const std::string& text, const RECT& rect, UINT format);

class StatusLayout {
public:
    static StatusLayout& Instance();

    void Initialize();
    void Show(std::uint8_t alpha);
    void SetAlpha(std::uint8_t alpha);
    void Hide();
    // The opacity last pushed.
    std::uint8_t Alpha() const { return alpha_; }

private:
    StatusLayout() = default;
    void Push(std::uint8_t alpha);

    kiln::TPerPixelLayeredWindowMaker maker_;
    std::uint8_t alpha_ = 0;
};

class OsdLayout {
public:
    static OsdLayout& Instance();

    void Initialize();
    void Show(OsdImage index);
    void SetAlpha(std::uint8_t alpha);
    void Hide();
    std::uint8_t Alpha() const { return alpha_; }
    // The image Show last put up.
    OsdImage Shown() const { return shown_; }

private:
    OsdLayout() = default;
    // Throws ESkinImageError for an image that is missing, does not decode or has the wrong size.
    void LoadImages();
    void DrawWarningTexts();

    std::unique_ptr<kiln::TPerPixelLayeredWindowMaker> maker_;
    std::unique_ptr<TBitmap> images_[3];
    std::uint8_t alpha_ = 0;
    OsdImage shown_ = osdWarning;
};
