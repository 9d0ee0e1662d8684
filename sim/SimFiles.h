#pragma once
// Files of the virtual board shared by the stand-in DLLs and the tools: where they lie, whole-file
// reads and replacements, the journal lines, and the named lock every process takes around them.
#include <windows.h>

#include <string>

#include "sim/SimHandles.h"

namespace simfiles {

// The folder of a module (the program itself for null), ending in a backslash.
std::string ModuleFolder(HMODULE module);
// The variable's value when set, else `defaultName` in the module's folder.
std::string PathFromEnvironment(const char* variable, const char* defaultName, HMODULE module);
// The board's state file, found as the ACPI stand-in finds it.
std::string BoardStatePath(HMODULE module);

bool ReadWholeFile(const std::string& path, std::string& text);
// The new text replaces the old file in one step, so no reader ever sees half of it.
bool ReplaceFile(const std::string& path, const std::string& text);
bool AppendToFile(const std::string& path, const std::string& text);

// The ACPI stand-in takes this lock around every item write: a test that holds it keeps another
// process's switch under way at its first write for as long as it checks what happens meanwhile.
constexpr char kBoardWriteGate[] = "VdAcpiBoardWriteGate";

// Held for the life of the object; an abandoned lock is taken over.
class NamedLock {
public:
    explicit NamedLock(const char* name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    OwnedHandle m_mutex;
};

}  // namespace simfiles
