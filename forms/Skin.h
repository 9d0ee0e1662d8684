#pragma once
// Skinning of the forms' controls: each PNG is blended once, at load time, over the piece of the
// settings dialog's whole skin that lies under the control (also while the dialog shows only part
// of it, unrolling). The settings dialog must exist.
#include "component/Bitmap.h"
#include "controls/VdControl.h"

#include <string>

// `target` becomes the PNG `name` of the resource folder over the settings dialog's skin at (x, y).
void SkinFromPng(const std::string& name, TBitmap& target, int x, int y);
// Each given, non-empty name into its bitmap of the appearance, through SkinFromPng.
void LoadAppearance(VdFourStateAppearance& appearance, int x, int y, const std::string& raised,
                    const std::string& sunken, const std::string& focused, const std::string& disabled);
