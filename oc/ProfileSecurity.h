#pragma once
// Who may change a profile file. A profile sets voltages that other users' programs apply, so a
// file is used only when nobody but its owner, SYSTEM and the Administrators may write, replace or
// delete it: through the file's access list, or through its folder's (removing or renaming what
// lies in it, or changing the folder's own list, which its owner may always do unless an OWNER
// RIGHTS entry takes that away). The shared folder is made that way; a folder that exists with
// other security is left as it is, and only the profiles it does not expose are used.
#include <windows.h>

#include <string>

// The shared folder's access list: SYSTEM and Administrators full control; users list the folder,
// read its files and create files; each file's creator has full control of it; the folder's own
// owner (whoever made it) may only read it. Protected: nothing comes from the parent folder, whose
// lists on Windows XP let Power Users change every file.
extern const char* const kProfileFolderSddl;

// Vista and later honour an OWNER RIGHTS entry; Windows XP knows no such account.
bool OwnerRightsHonoured();

// The decision on a file's descriptor and its folder's (owner and access list of each).
bool OnlyOwnerMayChange(PSECURITY_DESCRIPTOR file, PSECURITY_DESCRIPTOR folder, bool ownerRightsHonoured);

// The same for a file open with READ_CONTROL and the folder it lies in; false when either
// descriptor cannot be read.
bool OnlyOwnerMayChange(HANDLE file, const std::string& path);

// Makes the folder with kProfileFolderSddl. An existing one keeps its access list; when it would
// let someone other than SYSTEM and the Administrators change other users' profiles, the debugger
// log says so once. False when the folder neither exists nor can be made.
bool MakeProfileFolder(const std::string& folder);
