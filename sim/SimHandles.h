#pragma once
// Owners of the handles the stand-ins open. The virtual board plays outside parts: it shares the
// interfaces it serves with the program, none of the program's own code.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace simfiles {

struct KernelCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
struct ModuleFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};

using OwnedHandle = std::unique_ptr<void, KernelCloser>;
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;
using OwnedModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// Files and pipes report failure as INVALID_HANDLE_VALUE, other kernel objects as null.
inline OwnedHandle Own(HANDLE handle) { return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

}  // namespace simfiles
