/*
 * Keeps one owned icon and raises OnChange after every replacement, whether loaded from a file,
 * copied from another icon or cleared.
 */
#include "component/Icon.h"

#include "component/Errors.h"

void TIcon::LoadFromFile(const std::string& path) {
    auto icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
    // A failed load throws before Replace, so the held icon stays and OnChange is not raised.
    if (icon == nullptr) throw EComponentError("Cannot load icon " + path);
    Replace(icon);
}

void TIcon::Assign(const TIcon& source) { SetHandle(source.Handle()); }

// The given handle is copied, so the caller still owns and releases its own; null clears the icon,
// so Assign from an empty icon clears this one too.
void TIcon::SetHandle(HICON icon) { Replace(icon != nullptr ? CopyIcon(icon) : nullptr); }

void TIcon::Replace(HICON icon) {
    m_icon.reset(icon);
    if (OnChange) OnChange();
}
