/*
 * Implements the single application object: a hidden window made by the first Initialize, the
 * owned forms with the first one as the main form, the message loop with its OnMessage hook, and
 * cross-thread calls. Synchronize files the caller's function under a ticket in a locked pending
 * list, then sends a registered message to the application window. WndProc runs a call only when
 * both the ticket and the pointer match an entry, which it removes. The GUI thread id recorded in
 * Initialize decides whether Synchronize runs a call directly.
 */
#include "component/Application.h"

#include "component/Errors.h"

TApplication& TApplication::Instance() {
    static TApplication* instance = new TApplication();  // lives as long as the process
    return *instance;
}

// The application window is made once, however often a program asks.
void TApplication::Initialize() {
    if (Handle() != nullptr) return;
    // The thread that calls Initialize becomes the GUI thread that Synchronize and IsGuiThread
    // compare against.
    m_guiThreadId = GetCurrentThreadId();
    m_synchronizeMessage = RegisterWindowMessageA(kSynchronizeMessageName);
    if (m_synchronizeMessage == 0) throw EComponentError("Cannot register the message for calls of other threads");
    m_icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    // Without icon resource 1, the standard application icon is used.
    if (m_icon == nullptr) m_icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    WindowArgs args;
    args.className = "TApplication";
    args.title = Title;
    args.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    CreateFromArgs(args);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    // The first form added becomes the main form.
    if (m_mainForm == nullptr) m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::Run() {
    if (ShowMainForm && m_mainForm != nullptr) m_mainForm->Show();
    MSG msg;
    while (!m_terminated) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        ProcessMessage(msg);
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT taken here sets the flag, so Run stops too rather than waiting for a quit it
        // will not see again.
        if (msg.message == WM_QUIT) {
            m_terminated = true;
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
    // The flag is set at once, so Terminated reports true before the posted quit is reached.
    m_terminated = true;
    PostQuitMessage(0);
}

void TApplication::DestroyForms() {
    while (!m_forms.empty()) m_forms.pop_back();
    m_mainForm = nullptr;
}

void TApplication::Minimize() { ShowWindow(Handle(), SW_MINIMIZE); }

void TApplication::Restore() {
    if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    // "Disk full" is shown as "Disk full."
    if (!text.empty() && text.back() != '.') text += '.';
    MessageBoxA(nullptr, text.c_str(), Title.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::Synchronize(const std::function<void()>& call) {
    // On the GUI thread, or before Initialize has made the window, the call runs directly.
    if (IsGuiThread() || Handle() == nullptr) {
        call();
        return;
    }
    // A sent message is served even while the GUI thread waits in WaitFor or a modal loop.
    const WPARAM ticket = AddPendingCall(call);
    SendMessageA(Handle(), m_synchronizeMessage, ticket, reinterpret_cast<LPARAM>(&call));
    // After the GUI thread has run the call its entry is already gone, and this finds nothing.
    TakePendingCall(ticket, reinterpret_cast<LPARAM>(&call));  // left when the window was gone
}

WPARAM TApplication::AddPendingCall(const std::function<void()>& call) {
    const SectionLock lock(m_pendingLock);
    // Zero is skipped when the counter wraps, so no ticket is ever 0.
    if (++m_lastTicket == 0) ++m_lastTicket;
    m_pending.push_back({m_lastTicket, &call});
    return m_lastTicket;
}

// The message's arguments are only compared, never followed: a forged message finds no call.
const std::function<void()>* TApplication::TakePendingCall(WPARAM ticket, LPARAM call) {
    const SectionLock lock(m_pendingLock);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->ticket != ticket || reinterpret_cast<LPARAM>(it->call) != call) continue;
        const std::function<void()>* found = it->call;
        m_pending.erase(it);
        return found;
    }
    return nullptr;
}

LRESULT TApplication::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The msg != 0 test keeps message 0 from matching before Initialize has registered the
    // message.
    if (msg == m_synchronizeMessage && msg != 0) {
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
        // FALSE here means the window being activated belongs to another program.
        if (wParam == FALSE) OnDeactivate();
        return DefaultHandler(msg, wParam, lParam);
    default:
        return DefaultHandler(msg, wParam, lParam);
    }
}

void ReportUnhandledException(const std::exception& e) { Application().ShowException(e); }
