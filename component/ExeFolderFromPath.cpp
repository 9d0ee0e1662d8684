#include "component/ExeFolder.h"

std::string ExeFolderFromPath(const std::string& path) {
    const size_t backslash = path.rfind('\\');
    if (backslash != std::string::npos) return path.substr(0, backslash + 1);
    const size_t colon = path.find(':');
    if (colon != std::string::npos) return path.substr(0, colon + 1);
    return {};
}
