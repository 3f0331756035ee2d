#include "format/SetupFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr uint32_t kSecurityDirectory = 4;
constexpr uint64_t kMaxSigningPadding = 7;

uint32_t Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}

// What a PE file says about its signature and its image; every field read is bounds-checked
// by readAt, so a file that only looks like a PE yields nothing.
struct PeFacts {
    uint64_t CertificateOffset = 0;  // the certificate table, when it ends the file
    uint64_t ImageEnd = 0;           // end of the last section's raw data
};

std::optional<PeFacts> ReadPeFacts(uint64_t fileSize, const FileReadAtFunction& readAt) {
    unsigned char dos[64];
    if (!readAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
    const uint64_t pe = Le32(dos + 0x3C);
    unsigned char coff[24];
    if (!readAt(pe, coff, sizeof coff) || std::memcmp(coff, "PE\0\0", 4) != 0) return std::nullopt;
    const uint32_t sectionCount = Le16(coff + 6);
    const uint32_t optionalSize = Le16(coff + 20);
    const uint64_t optional = pe + 24;

    unsigned char magic[2];
    if (!readAt(optional, magic, sizeof magic)) return std::nullopt;
    uint64_t directoryCountAt;
    switch (Le16(magic)) {
        case 0x10B:
            directoryCountAt = 92;
            break;  // PE32
        case 0x20B:
            directoryCountAt = 108;
            break;  // PE32+
        default:
            return std::nullopt;
    }
    unsigned char countBytes[4];
    unsigned char security[8];
    const uint64_t securityAt = directoryCountAt + 4 + kSecurityDirectory * 8;
    if (securityAt + sizeof security > optionalSize ||
        !readAt(optional + directoryCountAt, countBytes, sizeof countBytes) ||
        Le32(countBytes) <= kSecurityDirectory ||
        !readAt(optional + securityAt, security, sizeof security)) {
        return std::nullopt;
    }
    PeFacts facts;
    // The security directory holds a file offset, not an address.
    const uint64_t certificateOffset = Le32(security);
    const uint64_t certificateSize = Le32(security + 4);
    if (certificateOffset != 0 && certificateSize != 0 &&
        certificateOffset + certificateSize == fileSize) {
        facts.CertificateOffset = certificateOffset;
    }
    for (uint32_t i = 0; i < sectionCount; ++i) {
        unsigned char section[40];
        if (!readAt(optional + optionalSize + uint64_t{i} * 40, section, sizeof section)) {
            return std::nullopt;
        }
        const uint64_t rawSize = Le32(section + 16);
        const uint64_t rawOffset = Le32(section + 20);
        if (rawSize != 0) facts.ImageEnd = std::max(facts.ImageEnd, rawOffset + rawSize);
    }
    return facts;
}

// The trailer value at the end of the first end bytes, when it fits them.
std::optional<PackageLocation> TrailerEndingAt(uint64_t end, const FileReadAtFunction& readAt) {
    unsigned char bytes[4];
    if (end < 4 || !readAt(end - 4, bytes, sizeof bytes)) return std::nullopt;
    const auto value = static_cast<int32_t>(Le32(bytes));
    if (value < 4 || static_cast<uint64_t>(value) > end) return std::nullopt;
    return PackageLocation{end - value, static_cast<uint64_t>(value) - 4};
}

// The trailer of a signed file. Its last bytes may be zero themselves, so every amount of
// padding that the zeros allow is a candidate; the wrong ones read a shifted trailer whose
// body starts later than the true one (fewer padding bytes) or inside the image (more), so
// the true body is the earliest that starts behind the image.
Result<PackageLocation> LocateBeforeCertificates(const PeFacts& pe,
                                                 const FileReadAtFunction& readAt) {
    std::optional<PackageLocation> best;
    for (uint64_t padding = 0; padding <= kMaxSigningPadding && padding <= pe.CertificateOffset;
         ++padding) {
        if (padding > 0) {
            unsigned char byte;
            if (!readAt(pe.CertificateOffset - padding, &byte, 1) || byte != 0) break;
        }
        const auto location = TrailerEndingAt(pe.CertificateOffset - padding, readAt);
        if (location && location->BodyOffset >= pe.ImageEnd &&
            (!best || location->BodyOffset < best->BodyOffset)) {
            best = location;
        }
    }
    if (!best) return Fail("No package trailer before the certificate table");
    return *best;
}

}  // namespace

Result<PackageLocation> LocatePackage(uint64_t fileSize, const FileReadAtFunction& readAt) {
    if (fileSize < 4) return Fail("The setup file is too short to hold a package");
    const auto pe = ReadPeFacts(fileSize, readAt);
    if (pe && pe->CertificateOffset != 0) return LocateBeforeCertificates(*pe, readAt);

    unsigned char bytes[4];
    if (!readAt(fileSize - 4, bytes, sizeof bytes)) {
        return Fail("The package trailer cannot be read");
    }
    const auto value = static_cast<int32_t>(Le32(bytes));
    if (value < 4) {
        return Fail("The package trailer " + std::to_string(value) + " is below 4");
    }
    if (static_cast<uint64_t>(value) > fileSize) {
        return Fail("The package trailer " + std::to_string(value) + " is larger than the file (" +
                    std::to_string(fileSize) + " bytes)");
    }
    return PackageLocation{fileSize - value, static_cast<uint64_t>(value) - 4};
}

Result<PackageLocation> LocatePackage(std::string_view file) {
    return LocatePackage(file.size(), [file](uint64_t offset, void* buffer, size_t size) {
        if (offset > file.size() || size > file.size() - offset) return false;
        std::memcpy(buffer, file.data() + offset, size);
        return true;
    });
}
