#pragma once
// The two feedback windows as layered windows: the status window shows one image at a chosen
// opacity, the on-screen display one of three images (the warning with its texts drawn in).
// The display's opacity changes are pushed by the animation thread while it runs; the status
// window is changed on the GUI thread only. The display's images are large and shown seldom:
// each is decoded when it is shown and let go when the display hides.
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
    std::uint8_t Alpha() const { return m_alpha; }

private:
    StatusLayout() = default;
    void Push(std::uint8_t alpha);

    kiln::TPerPixelLayeredWindowMaker m_maker;
    std::uint8_t m_alpha = 0;
};

class OsdLayout {
public:
    static OsdLayout& Instance();

    // Sizes the window from the images' files, decoding none of them. Throws ESkinImageError
    // (EFOpenError) for an image that does not begin as a PNG file (is missing) or has a size
    // the layout cannot use.
    void Initialize();
    // Decodes the image and puts it up at full opacity. Throws as Initialize, and for an image
    // that does not decode or is no longer of the window's size; the display then stays hidden.
    void Show(OsdImage index);
    void SetAlpha(std::uint8_t alpha);
    // Hides the display and lets its image go.
    void Hide();
    std::uint8_t Alpha() const { return m_alpha; }
    // The image Show last put up.
    OsdImage Shown() const { return m_shown; }

private:
    OsdLayout() = default;
    void LoadImage(OsdImage index, TBitmap& image) const;
    static void DrawWarningTexts(TBitmap& warning);

    std::unique_ptr<kiln::TPerPixelLayeredWindowMaker> m_maker;
    // The warning's, which the other two must have.
    int m_width = 0, m_height = 0;
    std::uint8_t m_alpha = 0;
    OsdImage m_shown = osdWarning;
};
