#pragma once
// Builds the settings dialog's controls (places, skins, captions, the profile box, the texts in
// the user's language), draws the role logo and shows or hides the controls.
#include <cstdint>
#include <string>

class SettingLayout {
public:
    static SettingLayout& Instance();

    // In pieces, in order: the controls placed and skinned, the captions, the profile box and the
    // texts. Throws EFOpenError when a skin file cannot be opened.
    static constexpr int kBuildPieces = 3;
    void BuildPiece(int piece);
    // Draws logo `index` (0 power button, 1 turbo button) at once and remembers it.
    void SetLogo(int index);
    // Cross-fades from the logo shown to `index` with the dialog disabled meanwhile; nothing when equal.
    void ChangeLogo(int index);
    // The same from logos in another folder.
    void ChangeLogo(int index, const std::string& folder);
    int CurrentLogo() const { return m_logoIndex; }
    // Every control; the profile box's drop-down stays closed.
    void ShowControls() { SetControlsVisible(true); }
    void HideControls() { SetControlsVisible(false); }

private:
    SettingLayout() = default;
    void PlaceAndSkinControls();
    void BuildCaptions(bool french);
    void SetTexts();
    void UseJapaneseFonts();
    void SetControlsVisible(bool visible);

    std::int32_t m_logoIndex = 0;
};
