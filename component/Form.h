#pragma once
// Base of the program's forms. A form is built in two steps, as the application object creates it:
// the constructor sets the designed properties, CreateHandle then asks the virtual CreateParams
// for the window's styles and creates it hidden. Derived forms route messages in Dispatch.
#include "component/Colors.h"
#include "component/GraphicControl.h"
#include "component/Window.h"

#include <cstdint>
#include <functional>
#include <string>

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };

class TForm : public Window {
public:
    explicit TForm(const char* className);

    void CreateHandle();
    void Show();
    void Hide();
    bool Visible() const;
    // Closing the main form ends the application; any other form is hidden.
    void Close();
    void SetBounds(int left, int top, int width, int height);

    // Designed properties, read when the window is created.
    std::string Caption;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TColor Color = 0x00F0F0F0;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;

    std::function<void()> OnShow;
    std::string Name;
    // Forms are laid out in pixels; a scaled form is a programming error.
    bool Scaled = false;

    // Every message of the window passes through WindowProc, which starts as the form's own
    // handling; a helper may put its own in front and pass the rest on.
    using TWndMethod = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;
    TWndMethod WindowProc;
    TGraphicControls& Controls() { return controls_; }

protected:
    virtual void CreateParams(WindowArgs& params);
    // The message map: return true when the message was handled and result holds its answer.
    virtual bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) final;

private:
    LRESULT StandardWndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    const char* className_;
    TGraphicControls controls_;
};
