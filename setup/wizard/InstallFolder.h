// The install folder must be absolute: an empty or relative one would install into the root
// of the current drive or into whatever the current directory happens to be.
#pragma once

#include <string_view>

// "X:\..." (a drive letter, colon and separator) or "\\server\share...". Either slash counts
// as a separator, as it does for Windows itself.
bool IsAbsoluteFolder(std::string_view folder);
