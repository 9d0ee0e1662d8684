#pragma once
// Skinning a control's appearance from PNG files of the resource folder, each blended once over
// the piece of the background that lies under the control, so the control must be in place first.
#include "controls/VdControl.h"

#include <string>

// Fills the named bitmaps of the appearance (in the order raised, sunken, focused, disabled); an
// empty name leaves that bitmap as it was. Throws EFOpenError for a file that cannot be opened.
void LoadAppearance(TBitmap& background, VdFourStateAppearance& appearance, int x, int y, const std::string& raised,
                    const std::string& sunken, const std::string& focused, const std::string& disabled);
