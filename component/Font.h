#pragma once
// A font as the forms describe it. The GDI font is made when first needed and made again after
// a property changed; colour is not part of it.
#include "component/Colors.h"
#include "component/GdiHandles.h"

#include <string>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
public:
    TFont() = default;
    TFont(const TFont& other) { Assign(other); }
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }

    std::string Name = "Arial";
    int Height = -11;  // negative: character height in pixels
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    BYTE Charset = DEFAULT_CHARSET;

    void Assign(const TFont& other);
    HFONT Handle() const;

private:
    struct Key {
        std::string name;
        int height;
        TFontStyles style;
        BYTE charset;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const { return {Name, Height, Style, Charset}; }

    mutable UniqueGdiObject handle_;
    mutable Key madeFrom_{};
};
