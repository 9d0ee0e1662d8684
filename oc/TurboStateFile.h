#pragma once
// The file the turbo engine keeps its state in while turbo is on: "Vantor\TurboState.dat" in the
// user's application-data folder. Replaced atomically, so a power loss leaves the old state or
// the new one; a file that does not decode is moved aside, one that cannot be read stays.
#include <string>

#include "oc/TurboState.h"

class TurboStateFile {
public:
    // Unreadable: the file is there but could not be opened or read (held open by another
    // program, access denied, a folder not there yet); Damaged: it was read and does not decode.
    enum class Read { Missing, Loaded, Damaged, Unreadable };

    // An empty path keeps no state: nothing is found and nothing can be saved.
    explicit TurboStateFile(std::string path) : m_path(std::move(path)) {}
    // The per-user file; its folder is created. Empty when the system names no such folder.
    static std::string DefaultPath();

    Read Load(TurboState& state) const;
    bool Save(const TurboState& state) const;
    // True when no file remains.
    bool Remove() const;
    // Renames the file with the suffix ".bad"; the files set aside before move on to ".2.bad" and
    // ".3.bad", and an older one goes. The new name, or empty when it could not be moved.
    std::string SetAside() const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
