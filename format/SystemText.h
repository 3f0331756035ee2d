// Texts the system hands back (folders from the registry, paths) turned into the script's
// code page, where the rest of setup keeps every text.
#pragma once

#include <string>
#include <string_view>

// A character cp1251 lacks becomes '?', so a lookup never fails on an odd folder name.
std::string SystemTextToCp1251(std::u16string_view text);
