#pragma once
// A font as the forms describe it. The GDI font is made when first needed and made again after
// a property changed; colour is not part of it. Every change is announced through OnChange, so a
// control that draws with the font repaints at once.
#include "component/Colors.h"
#include "component/GdiHandles.h"

#include <functional>
#include <string>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
public:
    TFont() = default;
    // Copies describe the same font; the change handler stays with its owner.
    TFont(const TFont& other) { Assign(other); }
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { Set(name_, name); }
    int Height() const { return height_; }  // negative: character height in pixels
    void SetHeight(int height) { Set(height_, height); }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { Set(style_, style); }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { Set(color_, color); }
    void SetCharset(BYTE charset) { Set(charset_, charset); }

    // One change notice when anything differs.
    void Assign(const TFont& other);
    HFONT Handle() const;

    std::function<void(TFont* sender)> OnChange;

private:
    struct Key {
        std::string name;
        int height;
        TFontStyles style;
        BYTE charset;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const { return {name_, height_, style_, charset_}; }
    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();

    std::string name_ = "Arial";
    int height_ = -11;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    BYTE charset_ = DEFAULT_CHARSET;
    mutable UniqueGdiObject handle_;
    mutable Key madeFrom_{};
};
