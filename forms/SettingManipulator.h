#pragma once
// The settings dialog's controller: copies the stored settings into the controls, reacts to the
// user's clicks, stores the controls' values on Apply, and opens and closes the dialog through
// its animations. Runs on the GUI thread.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VdRadioButton;
class TControl;

// The stored settings the dialog shows and writes; the program's settings store implements it.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual uint32_t GetButtonAction() = 0;
    virtual void SetButtonAction(uint32_t role) = 0;
    virtual bool GetOsdEnabled() = 0;
    virtual void SetOsdEnabled(bool enabled) = 0;
    virtual bool GetStatusEnabled() = 0;
    virtual void SetStatusEnabled(bool enabled) = 0;
    virtual uint32_t GetProfileType() = 0;
    virtual void SetProfileType(uint32_t type) = 0;
    virtual std::string GetProfileName() = 0;
    virtual void SetProfileName(const std::string& name) = 0;
};

// The profile box's items: the preset levels, then the ".oc" files directly in the folder in the
// order the directory search returns them, each without its extension; the selection (-1 none)
// is the stored preset, or the file named as stored, compared without regard to case.
struct ProfileListing {
    std::vector<std::string> items;
    int selection = -1;
};
ProfileListing ListProfiles(const std::vector<std::string>& presets, const std::string& folder, uint32_t storedType,
                            const std::string& storedName);

class SettingManipulator {
public:
    enum class State { Closed, Opening, Open, Closing };

    static SettingManipulator& Instance();

    // Loads the settings and connects the controls. `refreshAction` makes the mode controller
    // take the stored role at once.
    void Initialize(SettingsStore& store, std::function<void()> refreshAction);
    void Load();
    void Open();
    void Close();
    void Apply();
    State CurrentState() const { return m_state; }

private:
    SettingManipulator();
    bool MakeNextPiece();
    void Connect();
    void SelectRole(int role);
    void FillProfileBox();
    void EnableApply();
    void ToggleByTitle(TControl* title);
    void Opened();
    void Closed();

    SettingsStore* m_store = nullptr;
    std::function<void()> m_refreshAction;
    std::array<VdRadioButton*, 2> m_radios{};
    State m_state = State::Closed;
};
