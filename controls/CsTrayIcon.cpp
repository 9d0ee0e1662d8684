#include "controls/CsTrayIcon.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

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
    : data_(std::make_unique<NOTIFYICONDATAA>()), notify_(std::move(notify)) {
    std::memset(data_.get(), 0, sizeof(NOTIFYICONDATAA));
    data_->cbSize = kNotifyIconDataSize;
    data_->hWnd = window;
    data_->uID = id;
    data_->uCallbackMessage = callbackMessage;
    data_->uVersion = NOTIFYICON_VERSION;
    Notify(NIM_SETVERSION);
    if (visible_) Notify(NIM_MODIFY);
}

CsTrayIcon::~CsTrayIcon() {
    if (visible_) Hide();
}

void CsTrayIcon::ComputeFlags(bool withBalloon) {
    data_->uFlags = NIF_MESSAGE;
    if (data_->hIcon != nullptr) data_->uFlags |= NIF_ICON;
    if (data_->szTip[0] != '\0') data_->uFlags |= NIF_TIP;
    if (withBalloon) {
        data_->uFlags |= NIF_INFO;
        CopyTerminated(data_->szInfo, sizeof(data_->szInfo), balloonText_);
    } else {
        data_->szInfo[0] = '\0';
    }
}

void CsTrayIcon::Show() {
    ComputeFlags(false);
    for (int attempt = 0; attempt < 3; ++attempt) {
        visible_ = Notify(NIM_ADD) == TRUE;
        if (visible_) return;
    }
}

void CsTrayIcon::Hide() {
    ComputeFlags(false);
    if (Notify(NIM_DELETE)) visible_ = false;
}

void CsTrayIcon::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (visible)
        Show();
    else
        Hide();
}

void CsTrayIcon::SetTip(const std::string& tip) { CopyTerminated(data_->szTip, kMaxTip + 1, tip); }

HICON CsTrayIcon::SetIconHandle(HICON icon) { return std::exchange(data_->hIcon, icon); }

void CsTrayIcon::AddAgain() {
    if (!visible_) return;
    ComputeFlags(false);
    Notify(NIM_DELETE);  // harmless when the shell forgot it; needed where it did not
    Show();
}

void CsTrayIcon::Update() { UpdateBalloon(false); }

void CsTrayIcon::UpdateBalloon(bool show) {
    if (!visible_) return;
    ComputeFlags(show);
    Notify(NIM_MODIFY);
}
