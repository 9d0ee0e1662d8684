#include "component/Application.h"

#include "component/Errors.h"

TApplication& TApplication::Instance() {
    static TApplication* instance = new TApplication();  // lives as long as the process
    return *instance;
}

// The application window is made once, however often a program asks.
void TApplication::Initialize() {
    if (Handle() != nullptr) return;
    guiThreadId_ = GetCurrentThreadId();
    synchronizeMessage_ = RegisterWindowMessageA(kSynchronizeMessageName);
    if (synchronizeMessage_ == 0) throw EComponentError("Cannot register the message for calls of other threads");
    icon_ = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    if (icon_ == nullptr) icon_ = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    WindowArgs args;
    args.className = "TApplication";
    args.title = Title;
    args.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    CreateFromArgs(args);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::Run() {
    if (ShowMainForm && mainForm_ != nullptr) mainForm_->Show();
    MSG msg;
    while (!terminated_) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        ProcessMessage(msg);
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return;
        }
        ProcessMessage(msg);
    }
}

bool TApplication::ProcessMessage(MSG& msg) {
    bool handled = false;
    if (!OnMessage.Empty()) {
        try {
            OnMessage(msg, handled);
        } catch (const std::exception& e) {
            ShowException(e);
            handled = true;
        }
    }
    if (handled) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
}

void TApplication::Minimize() { ShowWindow(Handle(), SW_MINIMIZE); }

void TApplication::Restore() {
    if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.back() != '.') text += '.';
    MessageBoxA(nullptr, text.c_str(), Title.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::Synchronize(const std::function<void()>& call) {
    if (IsGuiThread() || Handle() == nullptr) {
        call();
        return;
    }
    // A sent message is served even while the GUI thread waits in WaitFor or a modal loop.
    const WPARAM ticket = AddPendingCall(call);
    SendMessageA(Handle(), synchronizeMessage_, ticket, reinterpret_cast<LPARAM>(&call));
    TakePendingCall(ticket, reinterpret_cast<LPARAM>(&call));  // left when the window was gone
}

WPARAM TApplication::AddPendingCall(const std::function<void()>& call) {
    const SectionLock lock(pendingLock_);
    if (++lastTicket_ == 0) ++lastTicket_;
    pending_.push_back({lastTicket_, &call});
    return lastTicket_;
}

// The message's arguments are only compared, never followed: a forged message finds no call.
const std::function<void()>* TApplication::TakePendingCall(WPARAM ticket, LPARAM call) {
    const SectionLock lock(pendingLock_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->ticket != ticket || reinterpret_cast<LPARAM>(it->call) != call) continue;
        const std::function<void()>* found = it->call;
        pending_.erase(it);
        return found;
    }
    return nullptr;
}

LRESULT TApplication::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == synchronizeMessage_ && msg != 0) {
        if (const std::function<void()>* call = TakePendingCall(wParam, lParam)) (*call)();
        return 0;
    }
    if (!OnWindowMessage.Empty()) {
        MSG message = {Handle(), msg, wParam, lParam, 0, {}};
        bool handled = false;
        OnWindowMessage(message, handled);
        if (handled) return 0;
    }
    switch (msg) {
    case WM_CLOSE:
        // The hidden application window is never closed from outside; the program ends through its main form.
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == FALSE) OnDeactivate();
        return DefaultHandler(msg, wParam, lParam);
    default:
        return DefaultHandler(msg, wParam, lParam);
    }
}

void ReportUnhandledException(const std::exception& e) { Application().ShowException(e); }
