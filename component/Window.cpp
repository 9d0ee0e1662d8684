/*
 * Registers a window class on first use and creates the window with the object as creation
 * parameter, so StaticWndProc binds handle and object from WM_NCCREATE on. The binding is undone
 * either by DestroyHandle, which detaches before destroying, or by WM_NCDESTROY when the window is
 * destroyed otherwise; either way m_hwnd ends null.
 */
#include "component/Window.h"

#include "component/Errors.h"

#include <utility>

namespace {

void RegisterClassOnce(const WindowArgs& args, WNDPROC proc) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = args.classStyle;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = args.background;
    wc.lpszClassName = args.className;
    // A class already registered by an earlier window of the same name is not an error; that first
    // registration's style, cursor and brush stay in force.
    if (RegisterClassExA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EComponentError(std::string("Cannot register window class ") + args.className);
}

}  // namespace

Window::~Window() { DestroyHandle(); }

void Window::CreateFromArgs(const WindowArgs& args) {
    RegisterClassOnce(args, StaticWndProc);
    HWND hwnd = CreateWindowExA(args.exStyle, args.className, args.title.c_str(), args.style, args.x, args.y,
                                args.width, args.height, args.parent, nullptr, GetModuleHandleA(nullptr), this);
    if (hwnd == nullptr) throw EComponentError(std::string("Cannot create window ") + args.className);
}

void Window::DestroyHandle() {
    if (m_hwnd == nullptr) return;
    // Detach first: a destructor must not dispatch into a half-destroyed object.
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
    // m_hwnd is cleared before DestroyWindow runs, so the object no longer holds the handle being
    // destroyed.
    DestroyWindow(std::exchange(m_hwnd, nullptr));
}

LRESULT Window::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultHandler(msg, wParam, lParam); }

LRESULT Window::DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // A window of one of our class names made by someone else carries no object.
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
        self->m_hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages before WM_NCCREATE, and any after detaching, find no object and get the default
    // handling.
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // No exception crosses the system's callback: it ends in the application's exception box.
    try {
        return self->WndProc(msg, wParam, lParam);
    } catch (const std::exception& e) {
        ReportUnhandledException(e);
        return 0;
    }
}
