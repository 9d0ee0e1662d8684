#pragma once
// The application object: owns the forms, runs the message loop, offers hooks that see every
// queued message first and that hear when another program becomes active, runs work of other
// threads on the GUI thread, and shows the standard exception box. Its own hidden top-level
// window stands for the application (it also receives every broadcast, which is how the program
// picks exactly one copy of one) and owns every form but the main one.
#include "component/CriticalSection.h"
#include "component/Event.h"
#include "component/Window.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

// The registered message that carries a worker's call to the GUI thread. Anyone can post it:
// only a call that a thread of this process is waiting for runs.
inline constexpr const char* kSynchronizeMessageName = "TApplication.Synchronize.{5E1B7C0A-3F2D-4B8E-9A61-0C7D2E4F8B13}";

class TApplication : public Window {
public:
    static TApplication& Instance();

    bool ShowMainForm = true;
    std::string Title;
    // Every message taken from the queue passes every hook (the newest first); a hook that sets
    // the flag stops its dispatch, and the later hooks see the flag set.
    TMulticastEvent<MSG&, bool&> OnMessage;
    // What reaches the application window's procedure without passing OnMessage: the system's
    // own loops (a menu's, a window's move, a message box's) hand queued messages there directly.
    // A hook that sets the flag answers the message with 0.
    TMulticastEvent<MSG&, bool&> OnWindowMessage;
    // Another program's window became active.
    TMulticastEvent<> OnDeactivate;

    void Initialize();
    template <typename Form, typename... Args>
    Form* CreateForm(Args&&... args);
    void Run();
    // Handles what is in the queue now, then returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // Forms go in reverse order of creation, so components owned by them (the tray icon) clean up.
    void DestroyForms();

    TForm* MainForm() const { return m_mainForm; }
    HICON Icon() const { return m_icon; }
    void Minimize();
    void Restore();
    void ShowException(const std::exception& e);

    // Runs the call on the GUI thread and returns when it is done. Never while holding a lock
    // that the GUI thread may wait for.
    void Synchronize(const std::function<void()>& call);
    bool IsGuiThread() const { return GetCurrentThreadId() == m_guiThreadId; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    TApplication() = default;
    struct PendingCall {
        WPARAM ticket;
        const std::function<void()>* call;
    };

    void AddForm(std::unique_ptr<TForm> form);
    bool ProcessMessage(MSG& msg);
    WPARAM AddPendingCall(const std::function<void()>& call);
    const std::function<void()>* TakePendingCall(WPARAM ticket, LPARAM call);

    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
    HICON m_icon = nullptr;
    DWORD m_guiThreadId = GetCurrentThreadId();
    bool m_terminated = false;
    UINT m_synchronizeMessage = 0;
    CriticalSection m_pendingLock;
    std::vector<PendingCall> m_pending;
    WPARAM m_lastTicket = 0;
};

inline TApplication& Application() { return TApplication::Instance(); }

#include "component/Form.h"

template <typename Form, typename... Args>
Form* TApplication::CreateForm(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    Form* created = form.get();
    // Known as the main form (or not) before its window is made.
    AddForm(std::move(form));
    created->CreateHandle();
    return created;
}
