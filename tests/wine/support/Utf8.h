// UTF-8, the text of the Unix side (command lines, file names, the environment), to and from
// the UTF-16 of the W functions.
#pragma once

#include <string>
#include <string_view>

std::wstring FromUtf8(std::string_view utf8);
std::string ToUtf8(std::wstring_view text);
