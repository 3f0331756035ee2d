// A test's text, written in UTF-8, as the cp1251 bytes that scripts, records and setup's
// controls hold. A character the code page lacks is the test's own mistake: it throws, which
// fails the test that wrote it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "format/Cp1251.h"

inline std::string Cp1251Text(std::string_view utf8) {
    Result<std::string> bytes = Utf8ToCp1251(utf8);
    if (!bytes)
        throw std::invalid_argument("a test text that cp1251 cannot hold: " + bytes.Error());
    return std::move(*bytes);
}
