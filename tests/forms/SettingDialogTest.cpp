// The settings dialog driven in-process on the display, on the virtual board: opening and closing
// through their animations (checked step by step), a Cancel while it still unrolls, the logo's
// cross-fade (also when its image is missing), what Load shows and Apply stores, the profile list
// from a real folder, and repeated openings without a leak.
#include "forms/SettingAnimation.h"
#include "forms/SettingLayout.h"
#include "forms/SettingManipulator.h"
#include "oc/BtnContronLib.h"
#include "support/GuiObjects.h"
#include "support/VirtualMachine.h"
#include "SkinTestSupport.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

namespace {

using namespace skintest;
using setting_animation::Step;
using setting_animation::StepKind;

// The settings in memory, with every write journaled.
class FakeStore : public SettingsStore {
public:
    // Public fields, so a test builds a whole stored state and copies it in. The defaults are role
    // 1, both boxes on, type 0 and an empty name.
    uint32_t role = 1, type = 0;
    bool osd = true, status = true;
    std::string name;
    std::vector<std::string> writes;

    uint32_t GetButtonAction() override { return role; }
    // Each setter assigns inside the Write call, so the field and the journal entry agree; a bool
    // converts to uint32_t, so SetOsdEnabled(true) logs "OsdEnabled=1".
    void SetButtonAction(uint32_t value) override { Write("ButtonAction", role = value); }
    bool GetOsdEnabled() override { return osd; }
    void SetOsdEnabled(bool value) override { Write("OsdEnabled", osd = value); }
    bool GetStatusEnabled() override { return status; }
    void SetStatusEnabled(bool value) override { Write("StatusEnabled", status = value); }
    uint32_t GetProfileType() override { return type; }
    void SetProfileType(uint32_t value) override { Write("ProfileType", type = value); }
    std::string GetProfileName() override { return name; }
    // The name is journaled as text, for example "ProfileName=Fast".
    void SetProfileName(const std::string& value) override { writes.push_back("ProfileName=" + (name = value)); }

private:
    void Write(const char* what, uint32_t value) { writes.push_back(std::string(what) + "=" + std::to_string(value)); }
};

// Both animation threads' hooks append here in the order the steps are reported. It is cleared for
// each test.
std::vector<Step> g_steps;

// copy_if keeps the steps in their recorded order.
std::vector<Step> StepsOf(StepKind kind) {
    std::vector<Step> found;
    std::copy_if(g_steps.begin(), g_steps.end(), std::back_inserter(found), [kind](const Step& s) { return s.kind == kind; });
    return found;
}

std::vector<int> Alphas() {
    std::vector<int> alphas;
    // Each SetAlpha step's alpha value, in recorded order.
    for (const Step& s : StepsOf(StepKind::SetAlpha)) alphas.push_back(s.alpha);
    return alphas;
}

bool IsMagentaRow(TBitmap& bitmap, int y) {
    GdiFlush();  // drawing through the bitmap's DC may still be batched
    const kiln::PixelSurface s = bitmap.Pixels();
    for (int x = 0; x < s.Width; ++x) {
        const uint8_t* p = s.Pixel(x, y);
        // Byte 0 and byte 2 are both 0xFF, so the check holds for magenta in either RGB or BGR
        // order. A zero-width bitmap counts as magenta.
        if (p[0] != 0xFF || p[1] != 0 || p[2] != 0xFF) return false;
    }
    return true;
}

DWORD ThreadsOfThisProcess() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    DWORD count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

// Each thread of this process with the module its code starts in, so that a thread left over
// names its maker.
std::string ThreadOrigins() {
    using QueryFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    // NtQueryInformationThread is looked up by name at run time. If it is absent, start stays null
    // and the thread is still listed.
    const auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    constexpr int kThreadQuerySetWin32StartAddress = 9;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    std::string origins;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
        void* start = nullptr;
        const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        // If the thread cannot be opened, start stays null, GetModuleHandleExA fails and the name
        // stays "?".
        if (thread != nullptr && query != nullptr) query(thread, kThreadQuerySetWin32StartAddress, &start, sizeof start, nullptr);
        if (thread != nullptr) CloseHandle(thread);
        HMODULE module = nullptr;
        char name[MAX_PATH] = "?";
        // UNCHANGED_REFCOUNT returns the module without taking a reference, so no FreeLibrary is
        // needed.
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCSTR>(start), &module))
            GetModuleFileNameA(module, name, sizeof name);
        char line[MAX_PATH + 48];
        // Each thread is appended as " [id start-address module]" for the failure message.
        std::snprintf(line, sizeof line, " [%lu %p %s]", static_cast<unsigned long>(entry.th32ThreadID), start, name);
        origins += line;
    }
    CloseHandle(snapshot);
    return origins;
}

class SettingDialog : public ::testing::Test {
protected:
    // The manipulator is a process-wide instance, so it is initialized once, in the first test.
    // The refresh callback counts into refreshes.
    SettingDialog() {
        static bool initialized = false;
        if (!initialized) SettingManipulator::Instance().Initialize(store, [] { ++refreshes; });
        initialized = true;
        TLayoutExpandThread::OnStep = [](const Step& s) { g_steps.push_back(s); };
        TLogoChangeThread::OnStep = [](const Step& s) { g_steps.push_back(s); };
        // The store is reset by assignment, so the static object handed to Initialize stays the
        // same object.
        store = FakeStore();
        refreshes = 0;
        g_steps.clear();
    }
    ~SettingDialog() override {
        // The hooks may name a finished test's locals.
        TLayoutExpandThread::OnStep = nullptr;
        TLogoChangeThread::OnStep = nullptr;
        Close();
    }

    static bool Open() {
        // Open and Close make the request, then pump until the state is reached, and return the
        // result of that wait.
        SettingManipulator::Instance().Open();
        return PumpAppUntil([] { return SettingManipulator::Instance().CurrentState() == SettingManipulator::State::Open; });
    }
    static bool Close() {
        SettingManipulator::Instance().Close();
        return PumpAppUntil([] { return SettingManipulator::Instance().CurrentState() == SettingManipulator::State::Closed; });
    }
    static bool LogoThreadDone() {
        // The logo cross-fade disables the dialog while it runs, so an enabled dialog means the
        // fade is over.
        return PumpAppUntil([] { return IsWindowEnabled(g_SettingForm->Handle()) != FALSE; });
    }

    // Members are built in declaration order, so the virtual machine exists before MakeForms runs.
    VirtualMachine machine;
    TSettingForm& form = MakeForms();  // made before the constructor's body uses them
    static FakeStore store;
    static int refreshes;
};
FakeStore SettingDialog::store;
int SettingDialog::refreshes = 0;

TEST_F(SettingDialog, OpensAtTheWorkAreasCornerFadingInTheStripThenUnrollingThreeRowsAStep) {
    bool stripCutOut = false;
    TLayoutExpandThread::OnStep = [&](const Step& s) {
        TBitmap& shown = form.Background.Picture.Bitmap;
        // The check runs only on the first DrawBottom step, while none has been recorded yet. Row
        // 77 and row 372 must be magenta, row 75 and row 0 must not.
        if (s.kind == StepKind::DrawBottom && StepsOf(StepKind::DrawBottom).empty())
            // Rows 40 to 76 are the skin's bottom band, whose own last row is the key colour.
            stripCutOut = IsMagentaRow(shown, 77) && IsMagentaRow(shown, 372) && !IsMagentaRow(shown, 75) && !IsMagentaRow(shown, 0);
        g_steps.push_back(s);
    };
    ASSERT_TRUE(Open());
    EXPECT_TRUE(stripCutOut) << "the first step shows the title band, the bottom band below it, and nothing further";

    std::vector<int> fadeIn;
    // The fade-in is 0, 10, …, 250 and then 255: 27 values.
    for (int a = 0; a <= 250; a += 10) fadeIn.push_back(a);
    fadeIn.push_back(255);
    EXPECT_EQ(Alphas(), fadeIn);

    const std::vector<Step> rows = StepsOf(StepKind::DrawRows);
    // The first step draws rows 0 to 40. Then 98 steps of 3 rows run from 43 to 334, since 43 + 3
    // × 97 = 334. The last step covers only the 2 rows from 334 to 336.
    ASSERT_EQ(rows.size(), 1u + 99u);
    EXPECT_EQ(rows[0].row, 40);
    EXPECT_EQ(rows[0].previousRow, 0);
    EXPECT_EQ(rows[1].row, 43);
    // The loop skips the first two steps and the last one, which don't advance by exactly 3.
    for (size_t i = 2; i < rows.size() - 1; ++i) {
        EXPECT_EQ(rows[i].row - rows[i].previousRow, 3) << "step " << i;
        EXPECT_EQ(rows[i].previousRow, rows[i - 1].row) << "step " << i;
    }
    EXPECT_EQ(rows.back().row, 336);
    EXPECT_EQ(rows.back().previousRow, 334);
    EXPECT_EQ(g_steps.back().kind, StepKind::ShowControls);

    TBitmap skin;
    LoadResourceBitmap("setting_bg.bmp", skin);
    // Once opened, the shown bitmap must match the skin file pixel for pixel.
    EXPECT_EQ(Mismatches(BitmapPixels(form.Background.Picture.Bitmap), BitmapPixels(skin)), 0) << "the whole skin shown";

    RECT work = {}, placed = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(form.Handle(), &placed);
    // The dialog is 329 x 373 and sits 20 px in from the work area's right edge and 5 px above its
    // bottom: a work area ending at (1920, 1040) puts it at (1571, 662).
    EXPECT_EQ(placed.left, work.right - 329 - 20);
    EXPECT_EQ(placed.top, work.bottom - 373 - 5);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(IsWindowVisible(g_SettingShadowForm->Handle()));
    EXPECT_TRUE(form.CancelButton.Visible());
    // Apply stays disabled until something changes.
    EXPECT_FALSE(form.ApplyButton.Enabled());
}

TEST_F(SettingDialog, ClosesRollingUpThenFadingOutAndEndsHidden) {
    ASSERT_TRUE(Open());
    g_steps.clear();
    ASSERT_TRUE(Close());
    EXPECT_EQ(g_steps.front().kind, StepKind::HideControls);
    const std::vector<Step> bottoms = StepsOf(StepKind::DrawBottom);
    ASSERT_EQ(bottoms.size(), 1u + 99u) << "the whole dialog once, then 99 roll-up steps";
    EXPECT_EQ(bottoms[0].row, 336);
    // The roll-up goes 336, 333, 330 and so on, so step 98 is 336 − 294 = 42, and the last step
    // ends at 40.
    for (size_t i = 1; i < bottoms.size(); ++i) EXPECT_EQ(bottoms[i].row, i < 99 ? 336 - 3 * int(i) : 40) << i;
    std::vector<int> fadeOut;
    // The fade-out is 255, 245, …, 5 and then 0.
    for (int a = 255; a >= 0; a -= 10) fadeOut.push_back(a);
    fadeOut.push_back(0);
    EXPECT_EQ(Alphas(), fadeOut);
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_FALSE(IsWindowVisible(g_SettingShadowForm->Handle()));
    // After closing, row 77 is magenta again: the dialog is back to the strip.
    EXPECT_TRUE(IsMagentaRow(form.Background.Picture.Bitmap, 77));

    g_steps.clear();
    ASSERT_TRUE(Open()) << "a second opening starts from the rolled-up strip at opacity 0";
    EXPECT_EQ(Alphas().front(), 0);
}

TEST_F(SettingDialog, ACancelWhileUnrollingWaitsForTheExpandAndEndsHidden) {
    SettingManipulator::Instance().Open();
    // A single ProcessMessages pass lets the expand start, so the Close arrives while it is still
    // unrolling.
    Application().ProcessMessages();
    SettingManipulator::Instance().Close();  // what Cancel calls
    ASSERT_TRUE(PumpAppUntil([] { return SettingManipulator::Instance().CurrentState() == SettingManipulator::State::Closed; }));
    SettleApp();
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_FALSE(IsWindowVisible(g_SettingShadowForm->Handle()));
    EXPECT_FALSE(form.CancelButton.Visible());
    const auto unrolled = StepsOf(StepKind::DrawRows);
    ASSERT_FALSE(unrolled.empty());
    EXPECT_EQ(std::find_if(unrolled.begin(), unrolled.end(), [](const Step& s) { return s.row == 336; })->previousRow, 334)
        << "the expand ran to its end before the collapse began";
    // The collapse still fades fully out.
    EXPECT_EQ(Alphas().back(), 0);
}

TEST_F(SettingDialog, TheLogoCrossFadesIn31FramesWithTheDialogDisabledAndIsEnabledAfterEvenWithoutItsImage) {
    ASSERT_TRUE(Open());
    const std::string missing = TestProgramFolder() + "logo-missing\\";
    CreateDirectoryA(missing.c_str(), nullptr);
    // The missing-logo folder holds only turbo_black.png, so the logo that ChangeLogo(1) needs is
    // absent there.
    CopyFileA((GetResourceFolder() + "turbo_black.png").c_str(), (missing + "turbo_black.png").c_str(), FALSE);
    struct Case {
        const char* what;
        std::string folder;
        size_t frames;
    };
    const Case cases[] = {{"both logos", GetResourceFolder(), 31}, {"the red logo missing", missing, 0}};
    for (const Case& c : cases) {
        // SetLogo(0) resets the logo. The step log is cleared after it, so only ChangeLogo's
        // frames are counted.
        SettingLayout::Instance().SetLogo(0);
        g_steps.clear();
        SettingLayout::Instance().ChangeLogo(1, c.folder);
        // CurrentLogo changes at once, before the fade thread is done.
        EXPECT_EQ(SettingLayout::Instance().CurrentLogo(), 1) << c.what;
        ASSERT_TRUE(LogoThreadDone()) << c.what;
        SettleApp();
        const auto frames = StepsOf(StepKind::LogoFrame);
        ASSERT_EQ(frames.size(), c.frames) << c.what;
        if (c.frames == 0) continue;
        // The alphas follow 255 × (30 − i) / 30 in integer division: frame 1 is 7395 / 30 = 246,
        // and frame 15 is 3825 / 30 = 127.
        const int expected[] = {255, 246, 238, 229, 221, 212, 204, 195, 187, 178, 170, 161, 153, 144, 136, 127,
                                119, 110, 102, 93,  85,  76,  68,  59,  51,  42,  34,  25,  17,  8,   0};
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].alpha, expected[i]) << "frame " << i;
        TBitmap alone;
        alone.SetPixelFormat(TPixelFormat::pf32bit);
        SettingLayout::Instance().SetLogo(1);
        alone.Assign(form.PowerLogo.Picture.Bitmap);
        EXPECT_EQ(Mismatches(BitmapPixels(form.PowerLogo.Picture.Bitmap), BitmapPixels(alone)), 0);
    }
    DeleteFileA((missing + "turbo_black.png").c_str());
    RemoveDirectoryA(missing.c_str());

    g_steps.clear();
    // The logo is already 1, so this call changes nothing and must leave the dialog enabled.
    SettingLayout::Instance().ChangeLogo(1);
    EXPECT_TRUE(IsWindowEnabled(form.Handle())) << "the logo shown starts no cross-fade";
    EXPECT_TRUE(StepsOf(StepKind::LogoFrame).empty());
}

TEST_F(SettingDialog, LoadShowsTheStoreAndApplyWritesEverythingEvenWhatIsDisabled) {
    const std::string firstPreset = BtnContronLib::Instance().PresetName(1);
    struct Case {
        const char* what;
        FakeStore stored;
        bool clickTurboTitle;
        std::vector<std::string> written;
    };
    FakeStore powerRole;
    // The commas chain the assignments into one statement.
    powerRole.role = 0, powerRole.osd = true, powerRole.status = false, powerRole.type = 1, powerRole.name = "old";
    FakeStore unknownFile;
    unknownFile.role = 1, unknownFile.osd = false, unknownFile.status = true, unknownFile.type = 99, unknownFile.name = "Gone";
    const Case cases[] = {
        {"power role: the disabled boxes keep and store their values", powerRole, false,
         {"OsdEnabled=1", "StatusEnabled=0", "ButtonAction=0", "ProfileType=1", "ProfileName=" + firstPreset}},
        {"a stored file that is gone: the stored profile left alone", unknownFile, false,
         {"OsdEnabled=0", "StatusEnabled=1", "ButtonAction=1"}},
        {"the turbo title chooses the turbo role", powerRole, true,
         {"OsdEnabled=1", "StatusEnabled=0", "ButtonAction=1", "ProfileType=1", "ProfileName=" + firstPreset}},
    };
    const uint32_t presets = BtnContronLib::Instance().PresetCount();
    for (const Case& c : cases) {
        store = c.stored;
        ASSERT_TRUE(Open()) << c.what;
        ASSERT_TRUE(LogoThreadDone());
        // Role 1 is the turbo role and role 0 the power role.
        const bool turbo = c.stored.role == 1;
        EXPECT_EQ(form.RadioTurbo.GetChecked(), turbo) << c.what;
        EXPECT_EQ(form.RadioPower.GetChecked(), !turbo) << c.what;
        EXPECT_EQ(form.CheckOsd.Enabled(), turbo) << c.what;
        EXPECT_EQ(form.CheckOsd.GetChecked(), c.stored.osd) << c.what;
        EXPECT_EQ(form.CheckStatus.GetChecked(), c.stored.status) << c.what;
        // A stored type below the preset count selects that index. Any other type leaves the box
        // with no choice (-1).
        EXPECT_EQ(form.ProfileBox->ItemIndex(), c.stored.type < presets ? int(c.stored.type) : -1) << c.what;
        EXPECT_EQ(form.OsdTitle.Font.Color(), turbo ? TSettingForm::kTitleColor : TColor(0x808080)) << c.what;
        EXPECT_FALSE(form.ApplyButton.Enabled()) << c.what;
        if (c.clickTurboTitle) {
            // The title's click handler is called directly, not through a real mouse click.
            form.TurboTitle.OnClick(&form.TurboTitle);
            EXPECT_TRUE(form.RadioTurbo.GetChecked());
            EXPECT_TRUE(form.ApplyButton.Enabled());
            EXPECT_FALSE(IsWindowEnabled(form.Handle())) << "the logo cross-fades";
            ASSERT_TRUE(LogoThreadDone());
        }
        // The journal is cleared so only Apply's writes are compared. Apply must call the refresh
        // callback once and then close the dialog.
        store.writes.clear();
        refreshes = 0;
        SettingManipulator::Instance().Apply();
        EXPECT_EQ(store.writes, c.written) << c.what;
        EXPECT_EQ(refreshes, 1) << c.what;
        // For a type outside the presets, Apply writes no profile at all, so the stored type and
        // name keep their old values.
        if (c.stored.type >= presets) {
            EXPECT_EQ(store.type, c.stored.type) << c.what;
            EXPECT_EQ(store.name, c.stored.name) << c.what;
        }
        ASSERT_TRUE(PumpAppUntil([] { return SettingManipulator::Instance().CurrentState() == SettingManipulator::State::Closed; }));
    }
}

// A folder of profile files made for one test, removed after it.
class ProfileFolderCase {
public:
    // path is a member initializer, so it is set before this body creates the folder.
    ProfileFolderCase() { CreateDirectoryA(path.c_str(), nullptr); }
    ~ProfileFolderCase() {
        // Files first, then subfolders, then the root, since each folder must be empty before
        // RemoveDirectoryA can remove it.
        for (const std::string& f : m_files) DeleteFileA((path + f).c_str());
        for (const std::string& d : m_folders) RemoveDirectoryA((path + d).c_str());
        RemoveDirectoryA(path.c_str());
    }
    void File(const std::string& name, size_t size = 16) {
        // The file is filled with size bytes of 0x01; a size of 0 makes an empty file.
        std::ofstream(path + name, std::ios::binary) << std::string(size, '\x01');
        m_files.push_back(name);
    }
    void Folder(const std::string& name) {
        CreateDirectoryA((path + name).c_str(), nullptr);
        m_folders.push_back(name);
    }
    const std::string path = TestProgramFolder() + "profiles-case\\";

private:
    std::vector<std::string> m_files, m_folders;
};

TEST(ProfileList, PresetsFirstThenTheOcFilesWithoutTheirExtensionWhateverTheirContent) {
    ProfileFolderCase folder;
    const std::string longName(200, 'p');
    const std::string localName = "R\xE9glage";  // "Réglage" in the Western code page
    // "Fast.OC" shows the extension is matched in any case. "a.b.oc" shows only the last extension
    // is removed. "Fast.oc.bak", "noext", the folder "dir.oc" and "sub" must not be listed.
    for (const char* name : {"Fast.OC", "Fast.oc.bak", "a.b.oc", "noext", "empty.oc"}) folder.File(name, std::string(name) == "empty.oc" ? 0 : 16);
    folder.File(longName + ".oc");
    folder.File(localName + ".oc");
    folder.File("big.oc", 10 * 1024 * 1024);
    folder.Folder("dir.oc");
    folder.Folder("sub");

    const std::vector<std::string> presets = {"Level A", "Level B"};
    struct Case {
        uint32_t type;
        std::string name;
        std::string selected;  // empty: none
    };
    // Types 0 and 1 pick a preset by index, whatever the name. A higher type is looked up by name,
    // ignoring case ("FAST" finds "Fast"), and a name not found ("Gone") selects nothing.
    const Case cases[] = {{1, "ignored", "Level B"}, {2, "FAST", "Fast"}, {5, "a.b", "a.b"}, {2, "Gone", ""}, {7, localName, localName}};
    for (const Case& c : cases) {
        const ProfileListing listing = ListProfiles(presets, folder.path, c.type, c.name);
        ASSERT_GE(listing.items.size(), 2u);
        EXPECT_EQ(listing.items[0], "Level A");
        EXPECT_EQ(listing.items[1], "Level B");
        std::vector<std::string> files(listing.items.begin() + 2, listing.items.end());
        // The order of the files is not checked, so both lists are sorted before comparing.
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected = {"Fast", "a.b", "empty", longName, localName, "big"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << c.name;
        EXPECT_EQ(listing.selection < 0 ? std::string() : listing.items[size_t(listing.selection)], c.selected) << c.name;
    }
    EXPECT_EQ(ListProfiles(presets, folder.path + "absent\\", 9, "x").items, presets) << "an unreadable folder lists the presets only";
}

// A leak of one object an opening shows after a few; 200 openings take about 13 minutes under
// Wine, so the suite makes 40 and VANTOR_DIALOG_OPENINGS asks for another count.
// The dialog's windows have painted what they show: a paint draws the logo through a handle of
// its bitmap, which a later reload drops, so a cycle ends the same way only once its paint is in.
bool Painted() {
    // A window counts as painted when GetUpdateRect finds no pending update region. The lambda
    // captures nothing, so it converts to the enumeration callback, and the flag travels through
    // the LPARAM. Returning TRUE keeps the enumeration going over every child.
    bool painted = GetUpdateRect(g_SettingForm->Handle(), nullptr, FALSE) == FALSE;
    EnumChildWindows(
        g_SettingForm->Handle(),
        [](HWND child, LPARAM all) {
            if (GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(all) = false;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&painted));
    return painted;
}

int Openings() {
    const char* count = std::getenv("VANTOR_DIALOG_OPENINGS");
    // atoi gives 0 for non-numeric text, so an unset, zero, negative or non-numeric value falls
    // back to 40.
    return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 40;
}

TEST_F(SettingDialog, RepeatedOpeningsLeakNoGdiOrUserObjectAndNoThread) {
    // One full cycle runs before the baseline, so what only the first opening allocates is not
    // counted as a leak.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(PumpAppUntil(Painted));
    ASSERT_TRUE(Close());
    // Each animation thread has handed over its last step by now; its owner joins it.
    SettingAnimations().Finish();
    SettleApp();
    const DWORD gdi = guiobjects::GdiObjects(), user = guiobjects::UserObjects(), threads = ThreadsOfThisProcess();
    for (int i = 0; i < Openings(); ++i) {
        ASSERT_TRUE(Open()) << i;
        ASSERT_TRUE(PumpAppUntil(Painted)) << i;
        ASSERT_TRUE(Close()) << i;
    }
    SettingAnimations().Finish();
    // Threads first: the first failure a thread reports starts GoogleTest's own watcher thread.
    EXPECT_TRUE(PumpAppUntil([&] { return ThreadsOfThisProcess() == threads; }))
        << ThreadsOfThisProcess() << " threads, " << threads << " before:" << ThreadOrigins();
    EXPECT_TRUE(PumpAppUntil([&] { return guiobjects::GdiObjects() == gdi; }))
        << guiobjects::GdiObjects() << " GDI objects, " << gdi << " before";
    // The USER object count is checked once, without waiting for it to settle.
    EXPECT_EQ(guiobjects::UserObjects(), user);
}

}  // namespace
