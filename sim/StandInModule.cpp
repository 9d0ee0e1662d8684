// The one entry point of each stand-in DLL.
#include "sim/StandInModule.h"

namespace {

HMODULE g_module = nullptr;

}  // namespace

HMODULE StandInModule() { return g_module; }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}
