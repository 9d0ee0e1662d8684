/*
 * UniqueResource holds one handle value and relies on a traits struct for three things: the empty
 * value, the test for a live handle, and the call that releases one. Each traits struct picks the
 * release call for its kind of handle, such as CloseHandle, DestroyWindow, FreeLibrary or
 * VirtualFree, and the aliases at the end name the pairings. Moving leaves the source empty.
 */
#pragma once
// Owning wrappers for the Win32 handles the component layer hands out: each releases its
// handle in the destructor, moves but never copies.
#include <windows.h>
#include <utility>

template <typename T, typename Traits>
class UniqueResource {
public:
    UniqueResource() = default;
    // Takes ownership without checking, so a failed call's result can be stored directly and then
    // tested with operator bool.
    explicit UniqueResource(T value) : m_value(value) {}
    ~UniqueResource() { reset(); }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : m_value(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        // Self-move does nothing; otherwise the held handle is released before the other's is
        // taken over.
        if (this != &other) reset(other.release());
        return *this;
    }

    T get() const { return m_value; }
    // Live means whatever the traits accept, so for kernel handles both null and
    // INVALID_HANDLE_VALUE count as empty.
    explicit operator bool() const { return Traits::valid(m_value); }
    // Gives up ownership without closing; the caller must release the returned value itself.
    T release() { return std::exchange(m_value, Traits::invalid()); }
    void reset(T value = Traits::invalid()) {
        // close never receives an invalid value, so reset on an empty wrapper, or after release,
        // only stores the new value.
        if (Traits::valid(m_value)) Traits::close(m_value);
        m_value = value;
    }

private:
    T m_value = Traits::invalid();
};

struct KernelHandleTraits {
    static HANDLE invalid() { return nullptr; }
    // CreateFile reports failure with INVALID_HANDLE_VALUE while most other kernel calls return
    // null, so both count as no handle; the empty value stays null.
    static bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { CloseHandle(h); }
};
struct WindowTraits {
    static HWND invalid() { return nullptr; }
    static bool valid(HWND h) { return h != nullptr; }
    // DestroyWindow only destroys windows made by the calling thread, so the wrapper must be
    // released on that thread.
    static void close(HWND h) { DestroyWindow(h); }
};
struct IconTraits {
    static HICON invalid() { return nullptr; }
    static bool valid(HICON h) { return h != nullptr; }
    static void close(HICON h) { DestroyIcon(h); }
};
struct ModuleTraits {
    static HMODULE invalid() { return nullptr; }
    static bool valid(HMODULE h) { return h != nullptr; }
    static void close(HMODULE h) { FreeLibrary(h); }
};
struct RegKeyTraits {
    static HKEY invalid() { return nullptr; }
    static bool valid(HKEY h) { return h != nullptr; }
    static void close(HKEY h) { RegCloseKey(h); }
};
struct PagesTraits {
    static void* invalid() { return nullptr; }
    static bool valid(void* p) { return p != nullptr; }
    // MEM_RELEASE needs size 0 and the base address VirtualAlloc returned, and frees the whole
    // allocation at once.
    static void close(void* p) { VirtualFree(p, 0, MEM_RELEASE); }
};
struct LocalTraits {
    static HLOCAL invalid() { return nullptr; }
    static bool valid(HLOCAL h) { return h != nullptr; }
    static void close(HLOCAL h) { LocalFree(h); }
};
struct MenuTraits {
    static HMENU invalid() { return nullptr; }
    static bool valid(HMENU h) { return h != nullptr; }
    static void close(HMENU h) { DestroyMenu(h); }
};

using UniqueHandle = UniqueResource<HANDLE, KernelHandleTraits>;
using UniqueWindow = UniqueResource<HWND, WindowTraits>;
using UniqueMenu = UniqueResource<HMENU, MenuTraits>;
using UniqueIcon = UniqueResource<HICON, IconTraits>;
using UniqueModule = UniqueResource<HMODULE, ModuleTraits>;
using UniqueRegKey = UniqueResource<HKEY, RegKeyTraits>;
// Memory the system allocated for the caller with LocalAlloc (security descriptors, SID strings).
using UniqueLocal = UniqueResource<HLOCAL, LocalTraits>;
// Pages from VirtualAlloc: zero until written, given back to the system whole when released.
using UniquePages = UniqueResource<void*, PagesTraits>;
