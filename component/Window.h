#pragma once
// Base of every window the component layer creates. One window procedure serves all of them:
// the object arrives in lpCreateParams at WM_NCCREATE, is kept in GWLP_USERDATA, and the
// virtual WndProc does the rest.
#include <windows.h>
#include <string>

struct WindowArgs {
    const char* className = nullptr;
    UINT classStyle = 0;
    std::string title;
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;
    HBRUSH background = nullptr;
};

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return m_hwnd; }

protected:
    // Throws EComponentError when the class cannot be registered or the window not created.
    void CreateFromArgs(const WindowArgs& args);
    void DestroyHandle();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
};
