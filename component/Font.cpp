#include "component/Font.h"

#include <cstring>

void TFont::Assign(const TFont& other) {
    if (&other == this) return;
    const bool same = CurrentKey() == other.CurrentKey() && color_ == other.color_;
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    charset_ = other.charset_;
    if (!same) Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

HFONT TFont::Handle() const {
    const Key key = CurrentKey();
    if (handle_ && madeFrom_ == key) return static_cast<HFONT>(handle_.get());
    LOGFONTA lf = {};
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & fsItalic) != 0;
    lf.lfUnderline = (style_ & fsUnderline) != 0;
    lf.lfStrikeOut = (style_ & fsStrikeOut) != 0;
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    strncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
    handle_.reset(CreateFontIndirectA(&lf));
    madeFrom_ = key;
    return static_cast<HFONT>(handle_.get());
}
