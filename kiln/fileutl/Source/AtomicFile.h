#pragma once
// Replacing a file's whole content so that the old file stays as it was until the new one is
// complete on disk: a failure or a power loss midway leaves the old file, never a torn one.
#include <cstdint>
#include <string>
#include <vector>

namespace kiln {

// Writes a temporary file beside `path`, flushes it and moves it over `path`. The new file gets
// the folder's inherited security. False, with `path` untouched and no temporary file left, when
// any step fails (a missing folder, no room, `path` open elsewhere without delete sharing).
bool ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kiln
