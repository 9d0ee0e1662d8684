/*
 * Forwards the blending calls with the settings dialog's whole skin, reached through
 * g_SettingForm, as the background.
 */
#include "forms/Skin.h"

#include "component/ExeFolder.h"
#include "controls/VdSkin.h"
#include "forms/Setting.h"
#include "gfx/Graphicutility.h"

void SkinFromPng(const std::string& name, TBitmap& target, int x, int y) {
    BlendPngOver(g_SettingForm->WholeSkin(), GetResourceFolder() + name, x, y, target);
}

void LoadAppearance(VdFourStateAppearance& appearance, int x, int y, const std::string& raised,
                    const std::string& sunken, const std::string& focused, const std::string& disabled) {
    LoadAppearance(g_SettingForm->WholeSkin(), appearance, x, y, raised, sunken, focused, disabled);
}
