// The control gallery, for people and for the demo's screenshot: a borderless form with, on the
// left, the settings dialog's skin and its controls to try with the mouse and the keyboard (the
// skin's close button ends the gallery), on the right every skinned control in every look and
// value. The controls are skinned as the dialogs skin theirs:
// each PNG is blended once over the background that lies under the control.
#include "component/Application.h"
#include "component/ExeFolder.h"
#include "component/Image.h"
#include "component/Label.h"
#include "component/Panel.h"
#include "controls/VdButton.h"
#include "controls/VdButtonTx.h"
#include "controls/VdCheckBox.h"
#include "controls/VdRadioButton.h"
#include "controls/VdSkin.h"
#include "gfx/Graphicutility.h"
#include "kiln/widget/Source/TShapedForm.h"
#include "kiln/widget/layout/source/TLayout.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor kGridColour = RGB(33, 35, 43);  // the dialog skin's body
constexpr TColor kTextColour = 0xDADADA;
constexpr TColor kCaptionColour = 0xD5C4C8;
constexpr int kSkinWidth = 329;
constexpr int kSkinHeight = 373;
// The grid panel begins here, to the right of the skin.
constexpr int kGridLeft = 340;
constexpr int kLabelWidth = 120;
constexpr int kCellWidth = 86;
constexpr int kCellHeight = 36;
constexpr int kGridTop = 40;

using Looks = std::array<const char*, kLooksPerGroup>;  // raised, sunken, focused, disabled; null keeps

// Null names become empty strings, which LoadAppearance skips, so those looks keep their bitmaps
// and fall back as the control's value groups do.
void LoadLooks(TBitmap& background, VdFourStateAppearance& appearance, int x, int y, const Looks& names) {
    auto name = [&](int look) { return std::string(names[look] != nullptr ? names[look] : ""); };
    LoadAppearance(background, appearance, x, y, name(lookRaised), name(lookSunken), name(lookFocused), name(lookDisabled));
}

const Looks kButtonLooks = {"button_n.png", "button_d.png", "button_o.png", "button_un.png"};
const Looks kArrowLooks = {"arrow_n.png", "arrow_d.png", "arrow_o.png", "arrow_un.png"};
// Check boxes and radio buttons have no sunken or focused art, so those looks fall back to the
// raised bitmap of their value's group.
const Looks kUncheckedBoxLooks = {"chack_n.png", nullptr, nullptr, "chack_un1.png"};
const Looks kCheckedBoxLooks = {"chack_o.png", nullptr, nullptr, "chack_un2.png"};
const Looks kUncheckedRadioLooks = {"radio_n.png", nullptr, nullptr, nullptr};
const Looks kCheckedRadioLooks = {"radio_o.png", nullptr, nullptr, nullptr};

class TGalleryForm : public TForm {
public:
    TGalleryForm() : TForm("ControlGallery") {
        Caption = "Control gallery";
        BorderStyle = TFormBorderStyle::bsNone;
        Color = kGridColour;
        Left = 40;
        Top = 40;
        // With four looks: 340 + 120 + 4 × 86 + 10 = 814 pixels.
        ClientWidth = kGridLeft + kLabelWidth + kLooksPerGroup * kCellWidth + 10;
        ClientHeight = kSkinHeight;
        // Report writes to m_status, which BuildGrid sets. The dialog's handlers run only on user
        // input, which comes after both builds.
        BuildDialog();
        BuildGrid();
    }
    // Children go before the panels that hold them.
    ~TGalleryForm() override {
        while (!m_owned.empty()) m_owned.pop_back();
    }

private:
    // m_owned keeps each control for the form's life in creation order, so a parent always comes
    // before its children and popping from the back destroys children first. The returned
    // reference stays valid because the object itself never moves.
    template <typename Control, typename... Args>
    Control& Make(Args&&... args) {
        auto control = std::make_unique<Control>(std::forward<Args>(args)...);
        Control& made = *control;
        m_owned.push_back(std::move(control));
        return made;
    }

    TLabel& Text(TWinControl* parent, int left, int top, const std::string& text, bool bold = false) {
        TLabel& label = Make<TLabel>(parent);
        label.Transparent = true;
        label.Font.SetColor(kTextColour);
        label.Font.SetHeight(bold ? -13 : -11);
        label.Font.SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{0});
        label.SetAutoSize(false);
        // Fixed 160 × 18 bounds, with auto-size off.
        label.SetBounds(left, top, 160, 18);
        label.SetCaption(text);
        return label;
    }

    VdButtonTx& TextButton(TWinControl* parent, TBitmap& background, int left, int top, const std::string& caption) {
        VdButtonTx& button = Make<VdButtonTx>(parent);
        // The looks are blended over the background at the same (left, top) that the control
        // occupies, so the two must agree.
        button.SetBounds(left, top, 0, 0);
        LoadLooks(background, button.Appearance(), left, top, kButtonLooks);
        button.Font.SetColor(kCaptionColour);
        button.FontColors().SetDisabled(clGray);
        button.SetText(caption);
        return button;
    }

    void Report(const std::string& what) { m_status->SetCaption(what); }

    // The settings dialog's skin and controls, live.
    void BuildDialog() {
        // Fuchsia marks the skin's transparent pixels.
        m_skin.Picture.Bitmap.LoadFromFile(GetResourceFolder() + "setting_bg.bmp");
        m_skin.Picture.Bitmap.SetTransparentColor(clFuchsia);
        m_skin.SetTransparent(true);
        m_skin.SetAutoSize(true);
        m_drag.Attach(this, &m_skin);
        // Every dialog control blends its art over this bitmap, so the bitmap is loaded first.
        TBitmap& background = m_skin.Picture.Bitmap;
        TImage& logo = Make<TImage>(this);
        // The logo is placed at the same point its art is blended from.
        logo.SetBounds(30, 52, 0, 0);
        BlendPngOver(background, GetResourceFolder() + "turbo_red.png", 30, 52, logo.Picture.Bitmap);
        logo.SetAutoSize(true);
        Text(this, 143, 51, "Power Button Action", true);
        Text(this, 27, 164, "Display Settings", true);
        Text(this, 27, 228, "Turbo Profile", true);

        VdRadioButton& power = Make<VdRadioButton>(this);
        VdRadioButton& turbo = Make<VdRadioButton>(this);
        // Both radios share this form as parent and class, so they form one group: checking either
        // unchecks the other.
        for (auto [radio, top, title] : {std::tuple{&power, 84, "Normal power button"}, std::tuple{&turbo, 113, "Turbo button"}}) {
            radio->SetBounds(150, top, 0, 0);
            LoadLooks(background, radio->Appearance().Uncheck(), 150, top, kUncheckedRadioLooks);
            LoadLooks(background, radio->Appearance().Check(), 150, top, kCheckedRadioLooks);
            radio->SetTabStop(true);
            // Each handler keeps its own copy of the title for the report.
            radio->OnClick = [this, name = std::string(title)](TControl*) { Report(name + " chosen"); };
            Text(this, 167, top - 1, title);
        }
        // ExcludeOther unchecks power here. SetChecked raises no click, so no report is made.
        turbo.SetChecked(true);

        for (auto [left, title] : {std::pair{53, "Show OSD"}, std::pair{178, "Show status"}}) {
            VdCheckBox& box = Make<VdCheckBox>(this);
            box.SetBounds(left, 192, 0, 0);
            LoadLooks(background, box.Appearance().Uncheck(), left, 192, kUncheckedBoxLooks);
            LoadLooks(background, box.Appearance().Check(), left, 192, kCheckedBoxLooks);
            box.SetTabStop(true);
            box.OnClick = [this, name = std::string(title)](TControl* sender) {
                Report(name + (static_cast<VdControl*>(sender)->GetChecked() ? " checked" : " unchecked"));
            };
            Text(this, left + 21, 191, title);
        }

        VdButton& arrow = Make<VdButton>(this);
        arrow.SetBounds(213, 261, 0, 0);
        LoadLooks(background, arrow.Appearance(), 213, 261, kArrowLooks);
        arrow.OnClick = [this](TControl*) { Report("Profile list arrow clicked"); };

        VdButtonTx& apply = TextButton(this, background, 128, 306, "Apply");
        VdButtonTx& cancel = TextButton(this, background, 218, 306, "Cancel");
        apply.SetTabStop(true);
        cancel.SetTabStop(true);
        apply.OnClick = [this](TControl*) { Report("Apply clicked"); };
        cancel.OnClick = [this](TControl*) { Report("Cancel clicked"); };

        VdButton& close = Make<VdButton>(this);
        close.SetBounds(262, 8, 0, 0);
        // The close button's looks are bitmap files loaded as they are, not blended over the skin.
        close.LoadBitmap(GetResourceFolder(), "close_n.bmp", "close_d.bmp", "close_o.bmp", "");
        close.SetTransparent(true);
        close.Cursor = TCursor::crHandPoint;
        close.SetHint("Close");
        close.SetShowHint(true);
        close.OnClick = [this](TControl*) { Close(); };
    }

    // Every control in every look (columns) and value (rows), on a disabled panel so that the
    // mouse does not change what is shown.
    void BuildGrid() {
        TPanel& grid = Make<TPanel>(this);
        grid.Color = kGridColour;
        // The grid fills the form to the right of kGridLeft, at full height.
        grid.SetBounds(kGridLeft, 0, ClientWidth - kGridLeft, ClientHeight);
        grid.SetEnabled(false);
        // Only the grid colour lies behind every grid cell, so one solid bitmap serves as the
        // background of every cell, sampled at (0, 0).
        m_gridBackground.SetSize(grid.Width(), grid.Height());
        m_gridBackground.Canvas().Brush.Color = kGridColour;
        m_gridBackground.Canvas().FillRect(RECT{0, 0, grid.Width(), grid.Height()});

        static constexpr const char* kLookNames[kLooksPerGroup] = {"raised", "sunken", "focused", "disabled"};
        // These are the column headers; for example, the sunken one sits at 120 + 1 × 86 + 20 =
        // 226 in the grid.
        for (int look = 0; look < kLooksPerGroup; ++look) Text(&grid, kLabelWidth + look * kCellWidth + 20, 12, kLookNames[look], true);

        struct Row {
            const char* title;
            std::function<VdCustomControl&(TPanel&, int left, int top)> make;
        };
        // Each row's factory builds a fresh control for one column at the cell's corner and
        // returns the control whose look is then set.
        const std::vector<Row> rows = {
            {"Close button", [this](TPanel& p, int l, int t) -> VdCustomControl& {
                 VdButton& b = Make<VdButton>(&p);
                 b.LoadBitmap(GetResourceFolder(), "close_n.bmp", "close_d.bmp", "close_o.bmp", "");
                 b.SetTransparent(true);
                 return Place(b, l, t);
             }},
            {"Text button", [this](TPanel& p, int l, int t) -> VdCustomControl& {
                 // The button is built at (0, 0) so its looks sample the solid background, then
                 // moved into its cell.
                 return Place(TextButton(&p, m_gridBackground, 0, 0, "Apply"), l, t);
             }},
            {"Arrow button", [this](TPanel& p, int l, int t) -> VdCustomControl& {
                 VdButton& b = Make<VdButton>(&p);
                 LoadLooks(m_gridBackground, b.Appearance(), 0, 0, kArrowLooks);
                 return Place(b, l, t);
             }},
            {"Check box", [this](TPanel& p, int l, int t) -> VdCustomControl& { return Box(p, l, t, TCheckBoxState::cbUnchecked); }},
            {"  checked", [this](TPanel& p, int l, int t) -> VdCustomControl& { return Box(p, l, t, TCheckBoxState::cbChecked); }},
            {"  grayed", [this](TPanel& p, int l, int t) -> VdCustomControl& { return Box(p, l, t, TCheckBoxState::cbGrayed); }},
            {"Radio button", [this](TPanel& p, int l, int t) -> VdCustomControl& { return Radio(p, l, t, false); }},
            {"  checked", [this](TPanel& p, int l, int t) -> VdCustomControl& { return Radio(p, l, t, true); }},
        };
        for (size_t row = 0; row < rows.size(); ++row) {
            // Worked: row 3, the check box, starts at 40 + 3 × 36 = 148.
            const int top = kGridTop + static_cast<int>(row) * kCellHeight;
            Text(&grid, 8, top + 11, rows[row].title);
            for (int look = 0; look < kLooksPerGroup; ++look) {
                // Every column gets its own control, so each one can hold a different look.
                VdCustomControl& control = rows[row].make(grid, kLabelWidth + look * kCellWidth, top);
                ShowLook(control, look);
            }
        }
        // The status line sits below the eight rows, at 40 + 8 × 36 + 14 = 342, inside the
        // 373-pixel height.
        m_status = &Text(&grid, 8, kGridTop + static_cast<int>(rows.size()) * kCellHeight + 14, "Try the controls on the left.");
    }

    // Centred in its cell.
    VdCustomControl& Place(VdCustomControl& control, int cellLeft, int cellTop) {
        // Integer halves of the spare room centre the control. For example, a 20-pixel-wide
        // control in the cell at 206 goes to 206 + (86 − 20) / 2 = 239. An odd spare pixel falls
        // to the right and bottom.
        control.SetBounds(cellLeft + (kCellWidth - control.Width()) / 2, cellTop + (kCellHeight - control.Height()) / 2, 0, 0);
        return control;
    }

    VdCustomControl& Box(TPanel& grid, int left, int top, TCheckBoxState state) {
        VdCheckBox& box = Make<VdCheckBox>(&grid);
        // Both value groups get looks, so the checked rows have art to show.
        LoadLooks(m_gridBackground, box.Appearance().Uncheck(), 0, 0, kUncheckedBoxLooks);
        LoadLooks(m_gridBackground, box.Appearance().Check(), 0, 0, kCheckedBoxLooks);
        // SetState picks the value; ShowLook sets the look afterwards.
        box.SetState(state);
        return Place(box, left, top);
    }

    VdCustomControl& Radio(TPanel& grid, int left, int top, bool checked) {
        // A radio button per panel would uncheck its row; the cells are their own groups.
        TPanel& cell = Make<TPanel>(&grid);
        cell.Color = kGridColour;
        cell.SetBounds(left, top, kCellWidth, kCellHeight);
        VdRadioButton& radio = Make<VdRadioButton>(&cell);
        LoadLooks(m_gridBackground, radio.Appearance().Uncheck(), 0, 0, kUncheckedRadioLooks);
        LoadLooks(m_gridBackground, radio.Appearance().Check(), 0, 0, kCheckedRadioLooks);
        // The radio is alone on its cell panel, so checking it unchecks nothing.
        radio.SetChecked(checked);
        // Placement is relative to the cell panel, which already sits at the cell's corner.
        return Place(radio, 0, 0);
    }

    static void ShowLook(VdCustomControl& control, int look) {
        // Look 0, raised, falls to the default and needs no call. The disabled look is reached by
        // disabling the control.
        switch (look) {
        case lookSunken: control.ShowSunken(); break;
        case lookFocused: control.ShowFocused(); break;
        case lookDisabled: control.SetEnabled(false); break;
        default: break;
        }
    }

    // Holds the skin bitmap that every dialog control is blended over.
    TImage m_skin{this};
    // The skin moves the borderless form, as the dialogs' skins do.
    kiln::TNormalDrag m_drag;
    TBitmap m_gridBackground;
    // Set at the end of BuildGrid; Report dereferences it.
    TLabel* m_status = nullptr;
    std::vector<std::unique_ptr<TControl>> m_owned;
};

}  // namespace

// DestroyForms runs whether or not an exception was shown, and the exit code is 0 either way.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application().Title = "Control gallery";
        Application().Initialize();
        Application().CreateForm<TGalleryForm>();
        Application().Run();
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
    Application().DestroyForms();
    return 0;
}
