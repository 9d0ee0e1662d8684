#pragma once
// ClOcLib.dll's way to the ACPI interface DLL: the copy in its own folder, loaded by full path on
// first use and called by ordinal. A static import would be found through the calling program's
// search order (its folder, the system's, the current folder, PATH), which may hold another
// VdAcpi.dll or none.
#include <windows.h>

// At attach, with the library's own module: false when no VdAcpi.dll lies beside it, so that
// loading the library fails as it would for a missing import. Loading the DLL itself waits for
// the first call: a library loaded under the loader lock invites deadlocks.
bool BindVdAcpiBeside(HMODULE self);
