#pragma once
// Path pieces as the file enumeration and its users cut them; backslash-separated Windows paths.
#include <string>
#include <string_view>

namespace kiln {

// Up to and including the last backslash; empty without one.
std::string DirectoryPart(std::string_view path);
// Up to, not including, the last backslash; the whole path without one.
std::string ParentPath(std::string_view path);
// After the last backslash or colon; empty when nothing follows or neither occurs.
std::string FileNamePart(std::string_view path);
// Equal length and equal characters once A-Z are folded to lower case (no other letters fold).
bool EqualsNoCase(std::string_view a, std::string_view b);
// `directory` and `name` with one backslash between them; `name` alone when `directory` is empty.
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace kiln
