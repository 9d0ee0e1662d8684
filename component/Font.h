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

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { Set(m_name, name); }
    int Height() const { return m_height; }  // negative: character height in pixels
    void SetHeight(int height) { Set(m_height, height); }
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style) { Set(m_style, style); }
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { Set(m_color, color); }
    void SetCharset(BYTE charset) { Set(m_charset, charset); }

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
    Key CurrentKey() const { return {m_name, m_height, m_style, m_charset}; }
    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();

    std::string m_name = "Arial";
    int m_height = -11;
    TFontStyles m_style = 0;
    TColor m_color = clWindowText;
    BYTE m_charset = DEFAULT_CHARSET;
    mutable UniqueGdiObject m_handle;
    mutable Key m_madeFrom{};
};
