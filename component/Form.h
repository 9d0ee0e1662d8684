#pragma once
// Base of the program's forms. A form is built in two steps, as the application object creates it:
// the constructor sets the designed properties, CreateHandle then asks the virtual CreateParams
// for the window's styles and creates it hidden, with the windows of its controls (a form that
// makes its contents when first needed makes them then instead). Derived forms route messages in
// Dispatch. Every form but the main form is owned by the application's window
// (when it exists) and has no taskbar button of its own.
#include "component/Control.h"
#include "component/WinControl.h"

#include <cstdint>
#include <functional>
#include <string>

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

class TForm : public TWinControl {
public:
    explicit TForm(const char* className);

    void CreateHandle() override;
    void Show();
    void Hide();
    bool Visible() const;
    // Closing the main form ends the application; any other form is hidden.
    void Close();
    void SetBounds(int left, int top, int width, int height);

    // Designed properties, read when the window is created.
    std::string Caption;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;

    std::function<void()> OnShow;
    std::string Name;
    // Forms are laid out in pixels; a scaled form is a programming error.
    bool Scaled = false;
    // What the button that closed the dialog stands for.
    TModalResult ModalResult = mrNone;

    // Every message of the window passes through WindowProc, which starts as the form's own
    // handling; a helper may put its own in front and pass the rest on.
    using TWndMethod = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;
    TWndMethod WindowProc;

protected:
    virtual void CreateParams(WindowArgs& params);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) final;
    bool KindMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    const char* m_className;
};

// The form a control lies on, through any panels; null when it lies on none.
TForm* GetParentForm(const TControl& control);
