/*
 * Copies font descriptions with at most one change notice. The GDI font is built lazily and built
 * again only when name, height, style or charset differ from those it was made from.
 */
#include "component/Font.h"

#include <cstring>

void TFont::Assign(const TFont& other) {
    if (&other == this) return;
    // Compared before copying, so a copy that differs only in colour still notifies while the GDI
    // font is kept.
    const bool same = CurrentKey() == other.CurrentKey() && m_color == other.m_color;
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_color = other.m_color;
    m_charset = other.m_charset;
    if (!same) Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

HFONT TFont::Handle() const {
    const Key key = CurrentKey();
    if (m_handle && m_madeFrom == key) return static_cast<HFONT>(m_handle.get());
    LOGFONTA lf = {};
    lf.lfHeight = m_height;
    lf.lfWeight = (m_style & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (m_style & fsItalic) != 0;
    lf.lfUnderline = (m_style & fsUnderline) != 0;
    lf.lfStrikeOut = (m_style & fsStrikeOut) != 0;
    lf.lfCharSet = m_charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    // At most LF_FACESIZE-1 characters are copied, and the zeroed struct keeps the last byte as
    // the terminator, so a longer name is cut.
    strncpy(lf.lfFaceName, m_name.c_str(), LF_FACESIZE - 1);
    // reset deletes the previous GDI font, so a handle returned earlier is no longer valid once a
    // property has changed.
    m_handle.reset(CreateFontIndirectA(&lf));
    m_madeFrom = key;
    return static_cast<HFONT>(m_handle.get());
}
