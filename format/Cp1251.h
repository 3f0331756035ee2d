// The Windows Cyrillic code page, in both directions, without any Windows call.
#pragma once

#include <string>
#include <string_view>

#include "common/Result.h"

// cp1251 bytes to UTF-16. Every byte has a character (0x98, unassigned, maps to U+0098).
std::u16string DecodeCp1251(std::string_view bytes);
// cp1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 to cp1251. Fails naming the character when it has no cp1251 byte, or naming the
// position where the UTF-8 is malformed.
Result<std::string> Utf8ToCp1251(std::string_view utf8);
// UTF-16 to cp1251, failing like Utf8ToCp1251.
Result<std::string> EncodeCp1251(std::u16string_view text);
// A fixed text of the program, written in UTF-8 in its source, as cp1251. The program's own
// texts are Russian and all have their bytes; anything else would become '?'.
std::string Cp1251Text(std::string_view utf8);
