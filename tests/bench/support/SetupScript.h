// The script of a setup file and where its payload starts, read straight from the file, so
// that a benchmark can count what setup will do and replay its payload without setup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "format/PackageScript.h"

struct SetupScript {
    PackageScript Script;
    uint64_t PayloadOffset = 0;  // in the setup file: the body's start plus the script's length
};

// Nothing when the file cannot be read or holds no readable package.
std::optional<SetupScript> ReadSetupScript(const std::wstring& setupFile);
