/*
 * Reads a built setup file. It opens the file in binary and finds the package inside by the file's
 * size, then reads the script from the start of the package body. When the banner line carries a
 * digest, it hashes the payload after the script and checks it. ExtractBytes copies a byte range
 * of the file to a new file. File trouble raises PackageWriteError; bad package content raises
 * PackageFormatError.
 */
#include "tools/SetupFileContents.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "format/PayloadDigest.h"
#include "format/ScriptReader.h"
#include "format/ScriptWriter.h"
#include "tools/FormatErrors.h"
#include "tools/PackageBuilder.h"

namespace {

std::ifstream OpenSetupFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackageWriteError("cannot open '" + PathToUtf8(path) + "'");
    return in;
}

}  // namespace

SetupFileContents ReadSetupFile(const std::filesystem::path& setupFile) {
    std::ifstream in = OpenSetupFile(setupFile);
    SetupFileContents contents;
    std::error_code error;
    contents.FileSize = std::filesystem::file_size(setupFile, error);
    if (error) {
        throw PackageWriteError("cannot read '" + PathToUtf8(setupFile) + "': " + error.message());
    }
    contents.Location = ValueOrThrow<PackageFormatError>(
        LocatePackage(contents.FileSize, [&](uint64_t offset, void* buffer, size_t size) {
            // clear() comes before each seek because a short read leaves failbit set, which would
            // make every later seek and read fail.
            in.clear();
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
            // A read counts only when every requested byte arrived.
            return in.gcount() == static_cast<std::streamsize>(size);
        }));
    in.clear();
    in.seekg(static_cast<std::streamoff>(contents.Location.BodyOffset));
    // left caps each read at the end of the body and shrinks by the bytes read, so the script
    // reader never reads into what follows.
    uint64_t left = contents.Location.BodySize;
    contents.Script = ValueOrThrow<PackageFormatError>(
        ReadPackageScript(left, [&](char* buffer, size_t size) -> Result<size_t> {
            in.read(buffer, static_cast<std::streamsize>(std::min<uint64_t>(size, left)));
            const auto got = static_cast<size_t>(in.gcount());
            left -= got;
            return got;
        }));
    const std::optional<Sha256Digest> expected =
        ValueOrThrow<PackageFormatError>(BannerDigest(contents.Script.Header(Line::Banner)));
    // Without a digest in the banner, no payload is hashed and PayloadDigestChecked keeps its
    // default.
    if (expected) {
        Sha256 hash;
        in.clear();
        in.seekg(static_cast<std::streamoff>(contents.PayloadOffset()));
        std::array<char, 64 * 1024> buffer;
        // The payload is the body minus the script, hashed in 64 KiB chunks; a short read throws
        // rather than hashing a truncated payload.
        for (uint64_t payload = contents.Location.BodySize - contents.Script.ScriptLength;
             payload > 0;) {
            const auto chunk =
                static_cast<std::streamsize>(std::min<uint64_t>(payload, buffer.size()));
            if (!in.read(buffer.data(), chunk)) {
                throw PackageWriteError("cannot read '" + PathToUtf8(setupFile) + "'");
            }
            hash.Update(buffer.data(), static_cast<size_t>(chunk));
            payload -= static_cast<uint64_t>(chunk);
        }
        ThrowIfFailed<PackageFormatError>(CheckPayloadDigest(*expected, hash.Finish()));
        contents.PayloadDigestChecked = true;
    }
    return contents;
}

void ExtractBytes(const std::filesystem::path& setupFile, uint64_t offset, uint64_t size,
                  const std::filesystem::path& target) {
    std::ifstream in = OpenSetupFile(setupFile);
    in.seekg(static_cast<std::streamoff>(offset));
    // trunc replaces any existing target; a later failure leaves it partly written.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) throw PackageWriteError("cannot create '" + PathToUtf8(target) + "'");
    std::array<char, 64 * 1024> buffer;
    while (size > 0) {
        const auto chunk = static_cast<std::streamsize>(std::min<uint64_t>(size, buffer.size()));
        if (!in.read(buffer.data(), chunk)) {
            throw PackageWriteError("'" + PathToUtf8(setupFile) + "' ended early");
        }
        out.write(buffer.data(), chunk);
        size -= static_cast<uint64_t>(chunk);
    }
    // Closing before the check makes a failed final flush show in the stream state.
    out.close();
    if (!out) throw PackageWriteError("cannot write '" + PathToUtf8(target) + "'");
}
