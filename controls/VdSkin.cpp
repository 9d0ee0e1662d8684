/*
 * Loads each named look of an appearance by blending that PNG from the resource folder over the
 * background at (x, y) into the look's bitmap. Pairing names with bitmaps lets one loop treat the
 * four looks alike and skip the empty names.
 */
#include "controls/VdSkin.h"

#include "component/ExeFolder.h"
#include "gfx/Graphicutility.h"

void LoadAppearance(TBitmap& background, VdFourStateAppearance& appearance, int x, int y, const std::string& raised,
                    const std::string& sunken, const std::string& focused, const std::string& disabled) {
    const std::pair<const std::string*, TBitmap*> looks[] = {{&raised, &appearance.RaisedBmp()},
                                                             {&sunken, &appearance.SunkenBmp()},
                                                             {&focused, &appearance.FocusedBmp()},
                                                             {&disabled, &appearance.DisabledBmp()}};
    for (const auto& [name, bitmap] : looks)
        if (!name->empty()) BlendPngOver(background, GetResourceFolder() + *name, x, y, *bitmap);
}
