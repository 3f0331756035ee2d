// Finds the package body inside a setup file: the executable image, the body, the
// four-byte trailer, and possibly a code-signing certificate table behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/Result.h"

struct PackageLocation {
    uint64_t BodyOffset = 0;
    uint64_t BodySize = 0;  // trailer value - 4
};

// Reads exactly size bytes at offset into buffer; false when they cannot be read.
using FileReadAtFunction = std::function<bool(uint64_t offset, void* buffer, size_t size)>;

// The trailer is the last four bytes of the file: L, signed little-endian, the body size
// plus four, so the body starts L bytes before the end. A file signed after its package
// was appended ends in a certificate table instead, which the executable's security
// directory points at; then the trailer lies just before that table, behind the zero bytes
// (at most 7) with which signing aligned the table to 8 bytes.
// Fails when no trailer fits: a file shorter than 4 bytes, L below 4, or L larger than the
// file.
Result<PackageLocation> LocatePackage(uint64_t fileSize, const FileReadAtFunction& readAt);
// The same for a file held in memory.
Result<PackageLocation> LocatePackage(std::string_view file);
