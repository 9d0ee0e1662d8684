#include "forms/SettingManipulator.h"

#include "component/Application.h"
#include "forms/OsdManipulator.h"
#include "forms/Setting.h"
#include "forms/SettingAnimation.h"
#include "forms/SettingLayout.h"
#include "forms/Settingshadow.h"
#include "kiln/fileutl/Source/FilePath.h"
#include "kiln/fileutl/Source/WinFileFind.h"
#include "oc/BtnContronLib.h"
#include "oc/ClOcItemProfile.h"

#include <memory>

namespace {

constexpr TColor kGreyTitle = 0x808080;
constexpr int kRightMargin = 20;
constexpr int kBottomMargin = 5;

// The part of a name from its last dot on; empty without one.
std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string WithoutExtension(const std::string& name) { return name.substr(0, name.rfind('.')); }

std::vector<std::string> PresetNames() {
    BtnContronLib& engine = BtnContronLib::Instance();
    std::vector<std::string> names;
    for (uint32_t level = 0; level < engine.PresetCount(); ++level) names.push_back(engine.PresetName(level));
    return names;
}

}  // namespace

ProfileListing ListProfiles(const std::vector<std::string>& presets, const std::string& folder, uint32_t storedType,
                            const std::string& storedName) {
    ProfileListing listing;
    listing.items = presets;
    if (storedType < presets.size()) listing.selection = static_cast<int>(storedType);
    const std::string expected = storedName + ".oc";
    kiln::FileNameEnumerater files;
    if (!files.Open(folder, false)) return listing;
    for (; !files.IsEnd(); files.Next()) {
        const std::string name = kiln::FileNamePart(files.CurrentPath());
        if (!kiln::EqualsNoCase(Extension(name), ".oc")) continue;
        if (listing.selection == -1 && kiln::EqualsNoCase(name, expected))
            listing.selection = static_cast<int>(listing.items.size());
        listing.items.push_back(WithoutExtension(name));
    }
    return listing;
}

SettingManipulator& SettingManipulator::Instance() {
    static auto* manipulator = new SettingManipulator();  // lives as long as the process
    return *manipulator;
}

SettingManipulator::SettingManipulator() { SettingAnimationEvent(); }

void SettingManipulator::Initialize(SettingsStore& store, std::function<void()> refreshAction) {
    m_store = &store;
    m_refreshAction = std::move(refreshAction);
    m_radios = {&g_SettingForm->RadioPower, &g_SettingForm->RadioTurbo};
    Load();
    Connect();
}

void SettingManipulator::Connect() {
    TSettingForm& form = *g_SettingForm;
    for (VdRadioButton* radio : m_radios) radio->OnClick = [this](TControl* sender) { SelectRole(sender->Tag); };
    for (TLabel* title : {&form.PowerTitle, &form.TurboTitle})
        title->OnClick = [this](TControl* sender) {
            m_radios[static_cast<size_t>(sender->Tag)]->SetChecked(true);
            SelectRole(sender->Tag);
        };
    for (TLabel* title : {&form.OsdTitle, &form.StatusTitle})
        title->OnClick = [this](TControl* sender) { ToggleByTitle(sender); };
    for (VdCheckBox* box : {&form.CheckOsd, &form.CheckStatus}) box->OnClick = [this](TControl*) { EnableApply(); };
    if (form.ProfileBox) form.ProfileBox->OnChange = [this](TListBox*) { EnableApply(); };
    form.CloseButton.OnClick = [this](TControl*) { Close(); };
    form.CancelButton.OnClick = [this](TControl*) { Close(); };
    form.ApplyButton.OnClick = [this](TControl*) { Apply(); };
}

// A dialog not made yet has nothing to show: it loads when its first opening makes it.
void SettingManipulator::Load() {
    TSettingForm& form = *g_SettingForm;
    if (!form.ContentsMade()) return;
    const int role = m_store->GetButtonAction() == 1 ? 1 : 0;
    m_radios[static_cast<size_t>(role)]->SetChecked(true);
    SettingLayout::Instance().SetLogo(role);
    SelectRole(role);
    form.CheckOsd.SetChecked(m_store->GetOsdEnabled());
    form.CheckStatus.SetChecked(m_store->GetStatusEnabled());
    FillProfileBox();
    form.ApplyButton.SetEnabled(false);
}

void SettingManipulator::SelectRole(int role) {
    TSettingForm& form = *g_SettingForm;
    if (role != SettingLayout::Instance().CurrentLogo()) SettingLayout::Instance().ChangeLogo(role);
    const bool turbo = role == 1;
    form.CheckOsd.SetEnabled(turbo);
    form.CheckStatus.SetEnabled(turbo);
    for (TLabel* title : {&form.OsdTitle, &form.StatusTitle}) title->Font.SetColor(turbo ? TSettingForm::kTitleColor : kGreyTitle);
    form.ProfileBox->SetEnabled(turbo);
    EnableApply();
}

void SettingManipulator::ToggleByTitle(TControl* title) {
    TSettingForm& form = *g_SettingForm;
    VdCheckBox& box = title->Tag == 0 ? form.CheckOsd : form.CheckStatus;
    if (box.Enabled()) box.SetChecked(!box.GetChecked());
    EnableApply();
}

void SettingManipulator::EnableApply() { g_SettingForm->ApplyButton.SetEnabled(true); }

void SettingManipulator::FillProfileBox() {
    AdvComboBox& box = *g_SettingForm->ProfileBox;
    const ProfileListing listing =
        ListProfiles(PresetNames(), ProfileFolder(), m_store->GetProfileType(), m_store->GetProfileName());
    box.Items().Clear();
    for (const std::string& item : listing.items) box.Items().Add(item);
    box.SetItemIndex(listing.selection);
}

void SettingManipulator::Apply() {
    TSettingForm& form = *g_SettingForm;
    m_store->SetOsdEnabled(form.CheckOsd.GetChecked());
    m_store->SetStatusEnabled(form.CheckStatus.GetChecked());
    if (BtnContronLib::Instance().IsTurboOn()) {
        if (form.CheckStatus.GetChecked())
            OsdManipulator::Instance().ShowStatus();
        else
            OsdManipulator::Instance().HideStatus();
    }
    for (VdRadioButton* radio : m_radios) {
        if (!radio->GetChecked()) continue;
        m_store->SetButtonAction(static_cast<uint32_t>(radio->Tag));
        break;
    }
    if (m_refreshAction) m_refreshAction();
    // Nothing chosen: the stored profile's file is gone, and it stays the profile, so the next
    // press says it is missing instead of applying another one.
    const int selection = form.ProfileBox->ItemIndex();
    if (selection >= 0) {
        m_store->SetProfileType(static_cast<uint32_t>(selection));
        m_store->SetProfileName(form.ProfileBox->Text());
    }
    form.ApplyButton.SetEnabled(false);
    Close();
}

// The first opening makes only the skin before the animation starts; the rest is made between
// its steps, so that the first step comes soon after the click.
void SettingManipulator::Open() {
    TSettingForm& form = *g_SettingForm;
    if (form.Visible()) return;
    WaitForSettingAnimation();
    form.MakeSkin();
    form.HoldSkin();
    RECT work = {}, bounds = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(form.Handle(), &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    form.SetBounds(work.right - width - kRightMargin, work.bottom - height - kBottomMargin, width, height);
    SettingLayout::Instance().HideControls();
    form.Show();
    m_state = State::Opening;
    auto thread = std::make_unique<TLayoutExpandThread>(form.Background.Picture.Bitmap, true);
    if (!form.ContentsMade()) thread->BetweenSteps = [this] { return MakeNextPiece(); };
    thread->OnTerminate = [this] { Opened(); };
    SettingAnimations().Start(std::move(thread));
}

// One piece of the dialog's contents, hidden until the unroll ends; after the last, the stored
// settings go into them. A piece that cannot be made shows the error, and the next opening tries
// again. True while pieces are left.
bool SettingManipulator::MakeNextPiece() {
    TSettingForm& form = *g_SettingForm;
    try {
        const bool more = form.MakeNextPiece();
        SettingLayout::Instance().HideControls();
        if (more) return true;
        Connect();
        Load();
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
    return false;
}

// The expand's end: a dialog already closing keeps its controls hidden, and one whose contents
// could not be made closes again.
void SettingManipulator::Opened() {
    if (m_state != State::Opening) return;
    if (!g_SettingForm->ContentsMade()) return Closed();
    m_state = State::Open;
    g_SettingForm->DropSkin();
    SettingLayout::Instance().ShowControls();
    // The shadow never takes the activation from the dialog.
    if (g_SettingShadowForm != nullptr) ShowWindow(g_SettingShadowForm->Handle(), SW_SHOWNOACTIVATE);
    g_SettingForm->ApplyButton.SetEnabled(false);
    Load();
}

void SettingManipulator::Close() {
    if (m_state == State::Closed || m_state == State::Closing) return;
    m_state = State::Closing;
    WaitForSettingAnimation();
    g_SettingForm->HoldSkin();
    auto thread = std::make_unique<TLayoutExpandThread>(g_SettingForm->Background.Picture.Bitmap, false);
    thread->OnTerminate = [this] { Closed(); };
    SettingAnimations().Start(std::move(thread));
}

// The whole skin stays for the next opening; the dialog holds only the rolled-up strip.
void SettingManipulator::Closed() {
    g_SettingForm->Hide();
    m_state = State::Closed;
}
