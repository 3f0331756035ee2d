// Reads an existing setup file through the loader's own code, for inspect and verify.
#pragma once

#include <cstdint>
#include <filesystem>

#include "format/PackageScript.h"
#include "format/SetupFile.h"

struct SetupFileContents {
    uint64_t FileSize = 0;
    PackageLocation Location;
    PackageScript Script;
    bool PayloadDigestChecked = false;  // the banner carries a digest, and the payload matches

    uint64_t PayloadOffset() const { return Location.BodyOffset + Script.ScriptLength; }
    // Whether anything (a certificate table) follows the trailer.
    bool HasDataBehindTrailer() const {
        return Location.BodyOffset + Location.BodySize + 4 < FileSize;
    }
};

// Finds the package and reads its script, checking it as setup does at load: counts met,
// file names safe, sizes adding up to the payload, the payload matching the banner's digest. Throws
// PackageFormatError when the package is damaged, PackageWriteError when the file cannot be
// read.
SetupFileContents ReadSetupFile(const std::filesystem::path& setupFile);

// Copies size bytes at offset of setupFile into target, in chunks.
void ExtractBytes(const std::filesystem::path& setupFile, uint64_t offset, uint64_t size,
                  const std::filesystem::path& target);
