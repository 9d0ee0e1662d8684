/*
 * Holds one notification-icon record and sends it to the shell through the injected notify
 * function, so a test can stand in for Shell_NotifyIconA. The setters only change the record.
 * Show, Hide, AddAgain, Update and UpdateBalloon recompute the flags from what the record holds
 * and then send it. Only Show and Hide change the visible flag.
 */
#include "controls/CsTrayIcon.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Copies at most capacity - 1 characters and always ends with a terminator; a 200-character tip
// copied into 128 bytes keeps the first 127.
void CopyTerminated(char* target, size_t capacity, const std::string& text) {
    const size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

}  // namespace

CsTrayIcon::ShellNotify CsTrayIcon::DefaultShellNotify() {
    return [](DWORD message, NOTIFYICONDATAA* data) { return Shell_NotifyIconA(message, data); };
}

CsTrayIcon::CsTrayIcon(HWND window, UINT id, UINT callbackMessage, ShellNotify notify)
    : m_data(std::make_unique<NOTIFYICONDATAA>()), m_notify(std::move(notify)) {
    // Starting from zero means no icon, tip or balloon is flagged until one is set.
    std::memset(m_data.get(), 0, sizeof(NOTIFYICONDATAA));
    m_data->cbSize = kNotifyIconDataSize;
    m_data->hWnd = window;
    m_data->uID = id;
    m_data->uCallbackMessage = callbackMessage;
    m_data->uVersion = NOTIFYICON_VERSION;
    Notify(NIM_SETVERSION);
    if (m_visible) Notify(NIM_MODIFY);
}

CsTrayIcon::~CsTrayIcon() {
    if (m_visible) Hide();
}

void CsTrayIcon::ComputeFlags(bool withBalloon) {
    // Each send rebuilds the flags from the record's contents, so an icon or tip appears in the
    // flags only while it is present.
    m_data->uFlags = NIF_MESSAGE;
    if (m_data->hIcon != nullptr) m_data->uFlags |= NIF_ICON;
    if (m_data->szTip[0] != '\0') m_data->uFlags |= NIF_TIP;
    if (withBalloon) {
        m_data->uFlags |= NIF_INFO;
        CopyTerminated(m_data->szInfo, sizeof(m_data->szInfo), m_balloonText);
    } else {
        // Without a balloon the text is emptied, so a later send does not carry the previous
        // balloon.
        m_data->szInfo[0] = '\0';
    }
}

void CsTrayIcon::Show() {
    ComputeFlags(false);
    // Tries the add up to three times; the visible flag ends up as the result of the last attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_visible = Notify(NIM_ADD) == TRUE;
        if (m_visible) return;
    }
}

void CsTrayIcon::Hide() {
    ComputeFlags(false);
    // A failed delete leaves the icon counted as visible, so the destructor tries again.
    if (Notify(NIM_DELETE)) m_visible = false;
}

void CsTrayIcon::SetVisible(bool visible) {
    if (visible == m_visible) return;
    if (visible)
        Show();
    else
        Hide();
}

void CsTrayIcon::SetTip(const std::string& tip) { CopyTerminated(m_data->szTip, kMaxTip + 1, tip); }

// Returns the previous handle to the caller; the shell sees the new one only at the next send.
HICON CsTrayIcon::SetIconHandle(HICON icon) { return std::exchange(m_data->hIcon, icon); }

void CsTrayIcon::AddAgain() {
    if (!m_visible) return;
    ComputeFlags(false);
    Notify(NIM_DELETE);  // harmless when the shell forgot it; needed where it did not
    Show();
}

void CsTrayIcon::Update() { UpdateBalloon(false); }

void CsTrayIcon::UpdateBalloon(bool show) {
    if (!m_visible) return;
    ComputeFlags(show);
    Notify(NIM_MODIFY);
}
