// Reads the script at the front of a package body into a PackageScript and checks the
// file list against the payload behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "format/PackageScript.h"

// Hands out the next bytes of the package body: fills up to size bytes and returns how
// many, 0 at the end; fails when the bytes cannot be read.
using BodyReadFunction = std::function<Result<size_t>(char* buffer, size_t size)>;

// Script lines, read front to back: a line runs up to its CR, and an LF directly after the
// CR goes with it; the byte 26 ends the text.
class ScriptLineReader {
public:
    explicit ScriptLineReader(BodyReadFunction read);
    // The next line, or false once the text has ended; fails when the body cannot be read.
    Result<bool> ReadLine(std::string& line);

private:
    Result<bool> Fill();

    BodyReadFunction read_;
    std::string buffer_;
    size_t pos_ = 0;
    bool ended_ = false;
};

// Reads the 65 header lines and the counted registry, shortcut and file lines, sets
// ScriptLength and LicenseText, then checks the file entries (CheckFileEntries) against the
// payload of bodySize - ScriptLength bytes (FileEntryCheck.h) and the uninstall entry's name
// (UninstallNameCheck.h). Fails when the package is damaged: a count that is no integer, a
// script that ends before its counts are met, a file list that does not fit the payload, or an
// uninstall name that cannot be written safely; and when read fails.
Result<PackageScript> ReadPackageScript(uint64_t bodySize, const BodyReadFunction& read);
// The same for a body held in memory.
Result<PackageScript> ReadPackageScript(std::string_view body);
