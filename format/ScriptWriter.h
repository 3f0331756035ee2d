// Writes what the package loader reads: the script text and the whole setup file
// (setup program image, padding, script, payload, trailer). Used by the package builder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Result.h"
#include "format/PackageScript.h"

// The failures of this writer are UTF-8 messages (they may name files).

// The script: the 65 header lines, then the registry, shortcut and file lines, each line
// followed by CR LF. The count lines (Line::RegistryCount, ShortcutCount and FileCount) are
// written as the number of entries of their lists, whatever HeaderLines holds there; every
// other line is written as it is (Line::LicenseText must already be scrambled). Fails when
// HeaderLines does not hold 65 lines, a list does not hold whole entries, or a line holds a CR
// or byte 26, which would end it early or cut the script. An LF is refused too, except in the
// scrambled licence: the reader keeps it inside the line, and the letter "ю" scrambles to one.
Result<std::string> WriteScript(const PackageScript& script);

// Where the parts of a setup file lie.
struct SetupFileLayout {
    uint64_t ImageSize = 0;    // the setup program as given
    uint64_t Padding = 0;      // zero bytes after it, so the file length is a multiple of 8
    uint64_t ScriptSize = 0;   // equals the loader's ScriptLength
    uint64_t PayloadSize = 0;  // sum of the file sizes
    int32_t Trailer = 0;       // package body + 4, the last four bytes of the file

    uint64_t BodyOffset() const { return ImageSize + Padding; }
    uint64_t FileSize() const { return BodyOffset() + ScriptSize + PayloadSize + 4; }
};

// Code signing appends its certificate table 8-byte aligned and pads the file first; with
// the file already aligned it adds no bytes in between. Fails when the package body does not
// fit the signed 32-bit trailer.
Result<SetupFileLayout> PlanSetupFile(uint64_t imageSize, uint64_t scriptSize,
                                      uint64_t payloadSize);

// One payload file on the builder's disk, copied in chunks so that large files never sit in
// memory whole. (The installation's own view of a file entry is PayloadFile.)
struct PayloadSource {
    std::filesystem::path Source;
    uint64_t Size = 0;  // as written into its FileSize line
};

// Writes the setup file `output`: the image of `stub`, the padding, `script`, the payload
// files in order and the trailer. When the script's banner (Line::Banner) ends in a digest
// field (PayloadDigest.h), its digits become the SHA-256 of the payload written; a damaged
// field fails with the digest's (cp1251) message. A payload file whose size is not its Size
// any more (changed while the package was built) fails the write. Writes a temporary file
// beside `output` and renames it at the end, so a failed write leaves no partial setup file.
Result<SetupFileLayout> WriteSetupFile(const std::filesystem::path& stub, const std::string& script,
                                       const std::vector<PayloadSource>& payload,
                                       const std::filesystem::path& output);
