/*
 * Works on path text alone, without asking the file system: splits off the folder part and tells
 * whether a path names one file regardless of the current folder.
 */
#include "component/ExeFolder.h"

std::string ExeFolderFromPath(const std::string& path) {
    const size_t backslash = path.rfind('\\');
    // The last backslash wins: "C:\a\prog.exe" gives "C:\a\". The drive colon decides only when
    // there is no backslash at all.
    if (backslash != std::string::npos) return path.substr(0, backslash + 1);
    const size_t colon = path.find(':');
    if (colon != std::string::npos) return path.substr(0, colon + 1);
    return {};
}

bool IsFullPath(const std::string& path) {
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && isSlash(path[2])) return true;
    // "\\server\share\...": a server name, then a share.
    if (path.size() < 5 || !isSlash(path[0]) || !isSlash(path[1]) || isSlash(path[2])) return false;
    const size_t share = path.find_first_of("\\/", 3);
    // For "\\srv\share" the search from index 3 finds the separator at 5 and "s" follows it, so
    // the path is full; "\\srv" or "\\srv\\" is not.
    return share != std::string::npos && share + 1 < path.size() && !isSlash(path[share + 1]);
}
