/*
 * Builds the power-button warning dialog, which g_PwrBtnChangeFrom points to while it lives. The
 * constructor sets only the designed properties. ShowText makes the skin, button images, hint and
 * layered and flicker helpers once, then raises the window, sets the text and moves it to its
 * corner. Each move is passed on to the warning shadow.
 */
#include "forms/Warndialog.h"

#include "component/ExeFolder.h"
#include "controls/VdSkin.h"
#include "forms/VdMultiLang.h"
#include "forms/Warnshadow.h"

TPwrBtnChangeFrom* g_PwrBtnChangeFrom = nullptr;

namespace {
constexpr BYTE kShiftJisCharset = 128;
}

TPwrBtnChangeFrom::TPwrBtnChangeFrom()
    : TForm("TPwrBtnChangeFrom"), Background(this), Message(this), OkButton(this), CloseButton(this) {
    g_PwrBtnChangeFrom = this;
    Name = "PwrBtnChangeFrom";
    BorderStyle = TFormBorderStyle::bsNone;
    Scaled = false;
    SetDesignedProperties();
}

TPwrBtnChangeFrom::~TPwrBtnChangeFrom() {
    // The flicker helper is attached only once the contents exist, so it is detached only in that
    // case.
    if (m_contentsMade) m_flicker.Detach();
    g_PwrBtnChangeFrom = nullptr;
}

// The files first, so that one that cannot be read leaves the contents to be made at the next show.
void TPwrBtnChangeFrom::MakeContents() {
    if (m_contentsMade) return;
    const std::string folder = GetResourceFolder();
    Background.Picture.Bitmap.LoadFromFile(folder + "warning_bg.bmp");
    // The bitmaps' own bottom-left pixel is the key they were drawn with.
    CloseButton.LoadBitmap(folder, "close_n.bmp", "close_d.bmp", "close_o.bmp", "");
    // Over this dialog's own skin, where the button lies, not over the settings dialog's.
    LoadAppearance(Background.Picture.Bitmap, OkButton.Appearance(), OkButton.Left(), OkButton.Top(), "button_n.png",
                   "button_d.png", "button_o.png", "button_un.png");
    const kiln::VdMultiLang& texts = kiln::VdMultiLang::Instance();
    // A Japanese language name switches the message font to the Shift-JIS character set.
    if (texts.LanguageName() == "Japanese") Message.Font.SetCharset(kShiftJisCharset);
    CloseButton.SetHint(texts.Text("Close"));
    // The child handles are made only after the images are loaded. m_contentsMade, set last, is
    // what ChildHandlesWithParent reports.
    CreateChildHandles();
    m_layeredMaker.Attach(&Background);
    m_flicker.Attach(this);
    m_contentsMade = true;
}

// The fixed properties the dialog's designer gave it.
void TPwrBtnChangeFrom::SetDesignedProperties() {
    Background.Name = "Background";
    Message.Name = "Message";
    OkButton.Name = "OkButton";
    CloseButton.Name = "CloseButton";
    Background.SetAutoSize(true);

    Message.SetAutoSize(false);
    Message.SetWordWrap(true);
    Message.Transparent = true;
    // The message box has a fixed size and wraps its words, so a long text grows downward only
    // within these 177 x 105 pixels.
    Message.SetBounds(120, 48, 177, 105);
    Message.Font.SetName("Arial");
    Message.Font.SetColor(kTextColor);
    Message.Font.SetHeight(-11);

    OkButton.SetBounds(218, 170, 78, 21);
    OkButton.SetText("OK");
    OkButton.Font.SetName("Arial");
    OkButton.Font.SetColor(kTextColor);
    OkButton.Font.SetHeight(-11);
    // White pixels of the button's images are treated as transparent.
    OkButton.SetTransparentColor(clWhite);
    OkButton.OnClick = [this](TControl*) { Hide(); };

    CloseButton.SetBounds(261, 9, 44, 20);
    CloseButton.SetTransparent(true);
    CloseButton.SetShowHint(true);
    // Both buttons only hide the dialog.
    CloseButton.OnClick = [this](TControl*) { Hide(); };
}

void TPwrBtnChangeFrom::CreateParams(WindowArgs& params) {
    TForm::CreateParams(params);
    params.exStyle = (params.exStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST) & ~static_cast<DWORD>(WS_EX_APPWINDOW);
}

void TPwrBtnChangeFrom::ShowText(const std::string& text) {
    MakeContents();
    // The top-most raise keeps the position and size, and the later move keeps the window order;
    // neither one activates the dialog.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Message.SetCaption(text);
    SetWindowPos(Handle(), nullptr, kScreenLeft, kScreenTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Show();
}

bool TPwrBtnChangeFrom::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The shadow follows each move, if it exists yet, before the form handles the message.
    if (msg == WM_MOVE && g_PwrBtnChangeShadow != nullptr) g_PwrBtnChangeShadow->FollowOwner(Handle());
    return TForm::Dispatch(msg, wParam, lParam, result);
}
