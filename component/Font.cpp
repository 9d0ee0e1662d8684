#include "component/Font.h"

#include <cstring>

void TFont::Assign(const TFont& other) {
    Name = other.Name;
    Height = other.Height;
    Style = other.Style;
    Color = other.Color;
    Charset = other.Charset;
}

HFONT TFont::Handle() const {
    const Key key = CurrentKey();
    if (handle_ && madeFrom_ == key) return static_cast<HFONT>(handle_.get());
    LOGFONTA lf = {};
    lf.lfHeight = Height;
    lf.lfWeight = (Style & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (Style & fsItalic) != 0;
    lf.lfUnderline = (Style & fsUnderline) != 0;
    lf.lfStrikeOut = (Style & fsStrikeOut) != 0;
    lf.lfCharSet = Charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    strncpy(lf.lfFaceName, Name.c_str(), LF_FACESIZE - 1);
    handle_.reset(CreateFontIndirectA(&lf));
    madeFrom_ = key;
    return static_cast<HFONT>(handle_.get());
}
