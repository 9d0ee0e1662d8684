#pragma once
// The application object: owns the forms, runs the message loop, offers a hook that sees every
// queued message first, runs work of other threads on the GUI thread, and shows the standard
// exception box. Its own hidden top-level window stands for the application (it also receives
// every broadcast, which is how the program picks exactly one copy of one).
#include "component/CriticalSection.h"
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
    // Sees every message taken from the queue; setting the flag stops its dispatch.
    std::function<void(MSG& msg, bool& handled)> OnMessage;

    void Initialize();
    template <typename Form, typename... Args>
    Form* CreateForm(Args&&... args);
    void Run();
    // Handles what is in the queue now, then returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Forms go in reverse order of creation, so components owned by them (the tray icon) clean up.
    void DestroyForms();

    TForm* MainForm() const { return mainForm_; }
    HICON Icon() const { return icon_; }
    void Minimize();
    void Restore();
    void ShowException(const std::exception& e);

    // Runs the call on the GUI thread and returns when it is done. Never while holding a lock
    // that the GUI thread may wait for.
    void Synchronize(const std::function<void()>& call);
    bool IsGuiThread() const { return GetCurrentThreadId() == guiThreadId_; }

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

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    HICON icon_ = nullptr;
    DWORD guiThreadId_ = GetCurrentThreadId();
    bool terminated_ = false;
    UINT synchronizeMessage_ = 0;
    CriticalSection pendingLock_;
    std::vector<PendingCall> pending_;
    WPARAM lastTicket_ = 0;
};

inline TApplication& Application() { return TApplication::Instance(); }

#include "component/Form.h"

template <typename Form, typename... Args>
Form* TApplication::CreateForm(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    Form* created = form.get();
    created->CreateHandle();
    AddForm(std::move(form));
    return created;
}
