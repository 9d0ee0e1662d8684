#pragma once
// Owner of the shell's notification-icon record and of the calls that add, change and remove it.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// The shell reads the version-2 layout (tip, balloon text and title, balloon icon type; no GUID),
// announced by cbSize.
inline constexpr DWORD kNotifyIconDataSize = offsetof(NOTIFYICONDATAA, guidItem);
static_assert(sizeof(void*) != 4 || kNotifyIconDataSize == 488, "notification record must be 488 bytes");

class CsTrayIcon {
public:
    using ShellNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAA* data)>;
    static constexpr size_t kMaxTip = 127;
    static constexpr size_t kMaxBalloonText = 255;

    CsTrayIcon(HWND window, UINT id, UINT callbackMessage, ShellNotify notify = DefaultShellNotify());
    ~CsTrayIcon();
    CsTrayIcon(const CsTrayIcon&) = delete;
    CsTrayIcon& operator=(const CsTrayIcon&) = delete;

    void Show();
    void Hide();
    void SetVisible(bool visible);
    bool Visible() const { return m_visible; }
    void SetTip(const std::string& tip);
    HICON SetIconHandle(HICON icon);
    void SetBalloonText(const std::string& text) { m_balloonText = text; }
    void SetInfoFlags(DWORD flags) { m_data->dwInfoFlags = flags; }
    void Update();
    // After the shell restarted: the icon is added anew, with the image in force.
    void AddAgain();
    void UpdateBalloon(bool show);

    const NOTIFYICONDATAA& Data() const { return *m_data; }
    static ShellNotify DefaultShellNotify();

private:
    void ComputeFlags(bool withBalloon);
    BOOL Notify(DWORD message) { return m_notify(message, m_data.get()); }

    std::unique_ptr<NOTIFYICONDATAA> m_data;
    std::string m_balloonText;
    bool m_visible = false;
    ShellNotify m_notify;
};
