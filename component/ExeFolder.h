#pragma once
// Folders beside the program: where the images, the language files and the board's DLLs lie.
#include <string>

// The folder part of a program path, ending in a backslash ("C:" alone for "C:prog.exe", empty without either).
std::string ExeFolderFromPath(const std::string& path);
// A path that names one file wherever the current folder is: "X:\..." or "\\server\...".
bool IsFullPath(const std::string& path);
// The program file's full path, however long.
std::string GetExePath();
std::string GetExeFolder();
std::string GetResourceFolder();

#ifdef _WIN32
#include <windows.h>
// The folder of a loaded module, such as a DLL's own, ending in a backslash.
std::string GetModuleFolder(HMODULE module);
#endif
