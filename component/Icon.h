#pragma once
// An icon picture: loaded from a .ico file at the small-icon size the notification area
// shows, copied by Assign, with a change event.
#include "component/Handles.h"

#include <functional>
#include <string>

class TIcon {
public:
    TIcon() = default;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    // Throws EComponentError when the file cannot be read as an icon.
    void LoadFromFile(const std::string& path);
    void Assign(const TIcon& source);
    void SetHandle(HICON icon);  // takes ownership of a copy
    HICON Handle() const { return m_icon.get(); }
    bool Empty() const { return !m_icon; }

    std::function<void()> OnChange;

private:
    void Replace(HICON icon);
    UniqueIcon m_icon;
};
