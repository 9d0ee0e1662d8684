/*
 * Binds a shaped-form maker to the form that holds a skin image. Attach strips the form's frame
 * and sizes it to the image. It then takes the skin's transparent colour, installs a drag delegate
 * and lets the subclass shape the window through Apply. Update repeats the preparation and shaping
 * on the form and image that Attach stored, so it needs a successful Attach first. The default
 * delegate replaces the image's mouse-down handler and chains to the previous one. It turns a left
 * press into a caption-bar press, so the system moves the window.
 */
#include "kiln/widget/Source/TShapedForm.h"

#include "kiln/KilnAssert.h"

namespace kiln {

// A delegate binds only once. Hook is where each subclass installs its own handler on the image.
void TDragDelegate::Attach(TForm* form, TImage* image) {
    KILN_ASSERT(!IsAttached());
    m_form = form;
    m_image = image;
    Hook(image);
}

void TNormalDrag::Hook(TImage* image) {
    // The old handler is kept so that Unhook can restore it and MouseDown can still forward to it.
    m_previousMouseDown = image->OnMouseDown;
    image->OnMouseDown = [this](TControl* sender, TMouseButton button, TShiftState shift, int x, int y) {
        MouseDown(sender, button, shift, x, y);
    };
}

void TNormalDrag::Unhook(TImage* image) { image->OnMouseDown = m_previousMouseDown; }

void TNormalDrag::MouseDown(TControl* sender, TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        // The image holds mouse capture from the press. Releasing it lets WM_NCLBUTTONDOWN with
        // HTCAPTION start the system's own move loop, as if the caption bar had been pressed.
        ReleaseCapture();
        SendMessageA(m_form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    }
    // Every button is forwarded to the earlier handler, the left one included once its move has
    // been handed to the system.
    if (m_previousMouseDown) m_previousMouseDown(sender, button, shift, x, y);
}

bool TShapedFormMaker::Attach(TImage* image) {
    KILN_ASSERT(!IsAttached());
    // Only an image whose direct parent is a form qualifies. Otherwise false is returned with no
    // state changed.
    TForm* form = image != nullptr ? dynamic_cast<TForm*>(image->Parent()) : nullptr;
    if (form == nullptr) return false;
    m_form = form;
    m_image = image;
    PrepareForm();
    TBitmap& skin = image->Picture.Bitmap;
    skin.TransparentMode = TTransparentMode::tmAuto;
    SetTransparentColor(skin.TransparentColor());
    // A delegate from the subclass wins, and TNormalDrag is the fallback when it gives none.
    if (!m_drag) m_drag = CreateDragDelegate();
    if (!m_drag) m_drag = std::make_unique<TNormalDrag>();
    m_drag->Attach(m_form, image);
    Apply(m_form, image);
    return true;
}

void TShapedFormMaker::Update() {
    PrepareForm();
    Apply(m_form, m_image);
}

HWND TShapedFormMaker::FormWindow(TForm* form) {
    form->CreateHandle();
    return form->Handle();
}

void TShapedFormMaker::PrepareForm() {
    m_form->BorderStyle = TFormBorderStyle::bsNone;
    // A scaled form is reported in a message box and then asserted against.
    if (m_form->Scaled) {
        MessageBoxA(nullptr, "Scaled is not set false", m_form->Name.c_str(), MB_OK);
        KILN_ASSERT(m_form->Scaled == false);
    }
    // AutoSize makes the image take its bitmap's size, and that size then becomes the client size.
    m_image->SetAutoSize(true);
    m_form->ClientWidth = m_image->Width();
    m_form->ClientHeight = m_image->Height();
    // A window made before the maker came keeps neither frame nor caption.
    HWND window = FormWindow(m_form);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    // Clears the caption, frame, system-menu and sizing bits of WS_OVERLAPPEDWINDOW and adds
    // WS_POPUP.
    const LONG_PTR popup = (style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // SWP_FRAMECHANGED is requested only when the style really changed, so the non-client area is
    // recalculated just then.
    if (popup != style) {
        SetWindowLongPtrA(window, GWL_STYLE, popup);
        flags |= SWP_FRAMECHANGED;
    }
    // With no frame left, the window size equals the client size taken from the image.
    SetWindowPos(window, nullptr, 0, 0, m_form->ClientWidth, m_form->ClientHeight, flags);
}

}  // namespace kiln
