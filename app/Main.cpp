#include "app/Main.h"

#include "component/Application.h"
#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "oc/Broadcast.h"
#include "oc/BroadcastMessage.h"

namespace {

// Windows XP has no user-interface privilege filter, so the function is looked up once.
using ChangeWindowMessageFilterFn = BOOL(WINAPI*)(UINT message, DWORD flag);
const auto g_ChangeWindowMessageFilter = ProcAddress<ChangeWindowMessageFilterFn>("user32.dll", "ChangeWindowMessageFilter");
constexpr DWORD kMsgFltAdd = 1;
// The tray component's mouse condition for the right button's release.
constexpr uint8_t kRightButtonUp = 6;
// A session end that did not end the process within this time was not the system's: the
// program ends itself, as the end was announced.
constexpr UINT kSessionEndGraceMs = 5000;

std::unique_ptr<TIcon> LoadTrayImage(const char* name) {
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromFile(GetResourceFolder() + name);
    return icon;
}

}  // namespace

TMainForm::TMainForm() : TForm("TMainForm") {
    BorderStyle = TFormBorderStyle::bsNone;
    Caption = "Vantor";
    ClientWidth = 242;
    ClientHeight = 200;
    Color = 0x000000;
    OnShow = [this] { FormShow(); };
    CheckTimer.SetEnabled(false);
    CheckTimer.SetInterval(5000);
    CheckTimer.OnTimer = [this] { CheckTimerTimer(); };
    m_sessionEndTimer.SetEnabled(false);
    m_sessionEndTimer.SetInterval(kSessionEndGraceMs);
    m_sessionEndTimer.OnTimer = [this] { Close(); };

    m_broadcastId = RegisterBroadcastMessage();
    m_messageHook = Application().OnMessage.Add([this](MSG& msg, bool& handled) { AppMessage(msg, handled); });
    m_windowHook = Application().OnWindowMessage.Add([this](MSG& msg, bool& handled) { ApplicationWindowMessage(msg, handled); });
    if (g_ChangeWindowMessageFilter != nullptr) g_ChangeWindowMessageFilter(m_broadcastId, kMsgFltAdd);
    m_trayIcon = std::make_unique<TsTrayIcon>(1, kTrayCallbackMessage);
    m_trayIcon->SetHint("Vantor");
    m_trayIcon->SetVisible(true);
    m_trayIcon->SetBalloonIconType(2);
    m_trayIcon->PopupMenu = m_trayMenu.Handle();
    m_trayIcon->PopupOn = kRightButtonUp;
    m_trayImages[0] = LoadTrayImage("Z_Button.ico");
    m_trayImages[1] = LoadTrayImage("Z_Button_red16.ico");
    m_trayIcon->SetIcon(*m_trayImages[0]);
}

void TMainForm::CreateParams(WindowArgs& params) {
    TForm::CreateParams(params);
    // No taskbar button, ever, and no owner: it stands for the program.
    params.exStyle = (params.exStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST) & ~static_cast<DWORD>(WS_EX_APPWINDOW);
    params.parent = nullptr;
}

void TMainForm::StartUp(MainFormEvents& events, TextsPort& texts) {
    m_events = &events;
    m_texts = &texts;
    events.Start();
    ShowWindow(Application().Handle(), SW_HIDE);
}

// The icon's removal waits for the shell, and meanwhile serves what the shell sends: a click
// still on its way must find no handler.
void TMainForm::StopEvents() {
    m_events = nullptr;
    CheckTimer.SetEnabled(false);
    m_sessionEndTimer.SetEnabled(false);
    m_messageHook.Reset();
    m_windowHook.Reset();
    m_trayIcon->OnClick = nullptr;
    m_trayIcon->PopupMenu = nullptr;
    m_trayIcon->SetVisible(false);
}

void TMainForm::FormShow() { ShowWindow(Application().Handle(), SW_HIDE); }

void TMainForm::CheckTimerTimer() { m_events->CheckPowerButtonConfig(); }

void TMainForm::SetTrayState(int index) {
    m_trayIcon->SetIcon(*m_trayImages[index == 1 ? 1 : 0]);
    m_trayIcon->Refresh();
}

void TMainForm::SetTrayClick(std::function<void()> handler) { m_trayIcon->OnClick = std::move(handler); }

void TMainForm::EnableCheckTimer(bool enabled) { CheckTimer.SetEnabled(enabled); }

// Switches report from the feedback thread: the tray belongs to the GUI thread.
void TMainForm::ShowBalloon(const std::string& text) {
    const auto show = [this, &text] {
        m_trayIcon->SetBalloonText(text);
        m_trayIcon->ShowBalloon();
    };
    if (Application().IsGuiThread())
        show();
    else
        Application().Synchronize(show);
}

void TMainForm::AppMessage(MSG& msg, bool& handled) {
    // Every top-level window gets its own copy of a broadcast: act on the application window's only.
    if (msg.hwnd != Application().Handle()) return;
    ApplicationWindowMessage(msg, handled);
    if (msg.message == WM_SYSCOMMAND && msg.wParam == SC_CLOSE) handled = true;
}

// The application window's copy of the broadcast, from this program's loop (which then does not
// dispatch it) or from a loop of the system's, which hands it to the window's procedure: either
// way it is acted on once.
void TMainForm::ApplicationWindowMessage(MSG& msg, bool& handled) {
    if (m_events == nullptr || msg.message != m_broadcastId || m_broadcastId == 0 || !HasBroadcastSignature(msg.wParam)) return;
    HandleBroadcast(msg.wParam, msg.lParam);
    handled = true;
}

// An open tray menu closes first: its items show the state from before the press or the change.
void TMainForm::HandleBroadcast(WPARAM wParam, LPARAM lParam) {
    switch (DecodeBroadcast(wParam, lParam)) {
    case BroadcastEvent::ButtonPressed:
        EndMenu();
        m_events->OnButtonPressed();
        break;
    case BroadcastEvent::OcSettingsChanged:
        EndMenu();
        m_events->OnOcSettingsChanged();
        break;
    case BroadcastEvent::None: break;
    }
}

void TMainForm::WMPowerBroadcast(WPARAM wParam) {
    if (wParam == PBT_APMSUSPEND)
        m_events->OnSuspend();
    else if (wParam == PBT_APMRESUMECRITICAL || wParam == PBT_APMRESUMESUSPEND)
        m_events->OnResume();
}

bool TMainForm::WMUserCommand(WPARAM wParam) {
    if (!HasBroadcastSignature(wParam)) return false;
    Close();
    return true;
}

// Restart Manager closes a program with ENDSESSION_CLOSEAPP and waits for it to end; any other
// end the process outlives by the grace time ends the program too. Only a cancelled end lets it run on.
void TMainForm::WMEndSession(WPARAM ending, LPARAM reason) {
    if (ending == FALSE) {
        m_sessionEndTimer.SetEnabled(false);
        m_events->OnEndSessionCancelled();
        return;
    }
    m_events->OnEndSession();
    if ((reason & ENDSESSION_CLOSEAPP) != 0)
        Close();
    else
        m_sessionEndTimer.SetEnabled(true);
}

bool TMainForm::WMUserIgnored(WPARAM wParam) { return HasBroadcastSignature(wParam); }

bool TMainForm::WMInitMenuPopup(WPARAM wParam) {
    if (reinterpret_cast<HMENU>(wParam) != m_trayMenu.Handle()) return false;
    m_trayMenu.Update(m_events->MenuState(), *m_texts);
    return true;
}

bool TMainForm::WMCommand(WPARAM wParam) {
    switch (TrayMenu::CommandOf(wParam)) {
    case TrayCommand::Settings: m_events->OnMenuSettings(); return true;
    case TrayCommand::Turbo: m_events->OnMenuTurbo(); return true;
    case TrayCommand::StartWithWindows: m_events->OnMenuStartWithWindows(); return true;
    case TrayCommand::Exit: return WMUserCommand(BroadcastSignature);  // the close command's own path
    case TrayCommand::None: return false;
    }
    return false;
}

bool TMainForm::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (m_events == nullptr) return false;
    switch (msg) {
    case WM_POWERBROADCAST:
        WMPowerBroadcast(wParam);
        result = TRUE;
        return true;
    case WM_INITMENUPOPUP: return WMInitMenuPopup(wParam);
    case WM_COMMAND: return WMCommand(wParam);
    case WM_QUERYENDSESSION:
        m_events->OnEndSession();
        result = TRUE;
        return true;
    case WM_ENDSESSION:
        WMEndSession(wParam, lParam);
        result = 0;
        return true;
    case WM_USER: return WMUserCommand(wParam);
    case WM_USER + 1:
    case WM_USER + 2:
    case WM_USER + 3:
    case WM_USER + 6: return WMUserIgnored(wParam);
    default: return false;
    }
}
