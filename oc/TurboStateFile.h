#pragma once
// The file the turbo engine keeps its state in while turbo is on: "Vantor\TurboState.dat" in the
// user's application-data folder. Replaced atomically, so a power loss leaves the old state or
// the new one; a file that cannot be used is moved aside, never deleted unread.
#include <string>

#include "oc/TurboState.h"

class TurboStateFile {
public:
    enum class Read { Missing, Loaded, Damaged };

    // An empty path keeps no state: nothing is found and nothing can be saved.
    explicit TurboStateFile(std::string path) : m_path(std::move(path)) {}
    // The per-user file; its folder is created. Empty when the system names no such folder.
    static std::string DefaultPath();

    Read Load(TurboState& state) const;
    bool Save(const TurboState& state) const;
    // True when no file remains.
    bool Remove() const;
    // Renames the file with the suffix ".bad" (".2.bad", ".3.bad" ... when taken); the new name,
    // or empty when it could not be moved.
    std::string SetAside() const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
