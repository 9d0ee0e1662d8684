#pragma once
// The module of the stand-in DLL this is linked into, recorded when the DLL attaches: the board's
// files are found beside it.
#include <windows.h>

HMODULE StandInModule();
