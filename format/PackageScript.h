// What the package loader reads from the script; every other part of setup works from it.
// Every text is kept as the raw cp1251 bytes of its script line. Lines are addressed by the
// names of ScriptLayout.h: script.Header(Line::FileCount), script.Entry(k, FileLine::FileSize).
// The header's 65 lines are strings of their own; the lists, which grow with the package, keep
// their lines in one LineList each, a few bytes a line besides the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/LineList.h"
#include "format/ScriptLayout.h"

struct PackageScript {
    std::vector<std::string> HeaderLines;  // exactly kHeaderLineCount lines once loaded
    LineList RegistryLines;                // kRegistryEntryLines per registry entry
    LineList ShortcutLines;                // kShortcutEntryLines per shortcut entry
    LineList FileLines;                    // kFileEntryLines per file entry
    std::string LicenseText;               // Line::LicenseText, unscrambled
    int32_t ScriptLength = 0;              // offset of the payload in the package copy

    const std::string& Header(Line line) const { return HeaderLines.at(LineNumber(line)); }
    std::string& Header(Line line) { return HeaderLines.at(LineNumber(line)); }

    // Line `line` of entry `entry` of its list.
    std::string_view Entry(size_t entry, RegistryLine line) const {
        return RegistryLines.at(entry * kRegistryEntryLines + static_cast<size_t>(line));
    }
    std::string_view Entry(size_t entry, ShortcutLine line) const {
        return ShortcutLines.at(entry * kShortcutEntryLines + static_cast<size_t>(line));
    }
    std::string_view Entry(size_t entry, FileLine line) const {
        return FileLines.at(entry * kFileEntryLines + static_cast<size_t>(line));
    }

    // The entries the lists hold (the counts of Line::RegistryCount and the others are texts
    // that may say otherwise until the loader has checked them).
    size_t RegistryEntries() const { return RegistryLines.size() / kRegistryEntryLines; }
    size_t ShortcutEntries() const { return ShortcutLines.size() / kShortcutEntryLines; }
    size_t FileEntries() const { return FileLines.size() / kFileEntryLines; }
};
