// The INI-style syntax of package descriptions: sections, "key = value" lines, comments.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A description that cannot be built. The message names the file and, where there is one,
// the line ("brisomel.ini:12: ..."); it is UTF-8.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IniEntry {
    std::string Key;  // lower case
    std::string Value;
    int Line = 0;
};

struct IniSection {
    std::string Name;  // lower case
    int Line = 0;
    std::vector<IniEntry> Entries;
};

// Parses UTF-8 text. Lines end with LF or CR LF; a UTF-8 byte-order mark is skipped. Blank
// lines and lines starting with ";" or "#" are ignored. Keys and values are trimmed of blanks
// and tabs; a value written in double quotes keeps everything between them, so leading and
// trailing blanks or quotes of its own can be expressed. Throws DescriptionError naming
// `fileName` and the line.
std::vector<IniSection> ParseIni(std::string_view text, const std::string& fileName);

// A value as it must be written after "key = " for ParseIni to give it back unchanged.
std::string QuoteIniValue(const std::string& value);
