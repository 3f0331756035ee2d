// What the package loader reads from the script; every other part of setup works from it.
// Every text is kept as the raw cp1251 bytes of its script line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackageScript {
    std::vector<std::string> HeaderLines;    // exactly 65 lines once loaded
    std::vector<std::string> RegistryLines;  // 5 lines per registry entry
    std::vector<std::string> ShortcutLines;  // 6 lines per shortcut entry
    std::vector<std::string> FileLines;      // 3 lines per file entry
    std::string LicenseText;                 // header line 31, unscrambled
    int32_t ScriptLength = 0;                // offset of the payload in the package copy

    const std::string& Header(int line) const { return HeaderLines.at(line); }
};

constexpr int kHeaderLineCount = 65;
constexpr int kRegistryEntryLines = 5;
constexpr int kShortcutEntryLines = 6;
constexpr int kFileEntryLines = 3;
