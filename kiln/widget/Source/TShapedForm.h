#pragma once
// A borderless form that takes the size and shape of its skin image and moves when the image
// is dragged. The shaping itself is left to a subclass (the layered one).
#include "component/Form.h"
#include "component/Image.h"

#include <memory>

namespace kiln {

class TDragDelegate {
public:
    virtual ~TDragDelegate() = default;
    bool IsAttached() const { return m_image != nullptr; }
    void Attach(TForm* form, TImage* image);
    virtual void Hook(TImage* image) = 0;
    virtual void Unhook(TImage* image) = 0;

protected:
    TImage* m_image = nullptr;
    TForm* m_form = nullptr;
};

// Pressing the left button on the image moves the window as if its caption bar were pressed.
class TNormalDrag : public TDragDelegate {
public:
    void Hook(TImage* image) override;
    void Unhook(TImage* image) override;

private:
    void MouseDown(TControl* sender, TMouseButton button, TShiftState shift, int x, int y);

    TMouseEvent m_previousMouseDown;
};

class TShapedFormMaker {
public:
    virtual ~TShapedFormMaker() = default;

    bool IsAttached() const { return m_form != nullptr && m_image != nullptr; }
    // Binds the maker to the form that holds `image`; false without an image or a form.
    bool Attach(TImage* image);
    void Update();

    virtual void Apply(TForm* form, TImage* image) = 0;
    virtual void Detach(TForm* form) = 0;
    virtual void PrepareForm();
    virtual void SetTransparentColor(TColor colour) = 0;
    virtual TColor GetTransparentColor() const = 0;

protected:
    virtual std::unique_ptr<TDragDelegate> CreateDragDelegate() { return nullptr; }
    // The form's window, created now if it does not exist yet.
    static HWND FormWindow(TForm* form);

    TForm* m_form = nullptr;
    TImage* m_image = nullptr;
    std::unique_ptr<TDragDelegate> m_drag;
};

}  // namespace kiln
