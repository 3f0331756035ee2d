/*
 * Builds a package file. WriteScript renders a PackageScript as CR LF lines, computing the three
 * entry counts from the lists, and PlanSetupFile sizes the file. WriteSetupFile copies the stub
 * image, zero padding, the script, the payload files and a four-byte trailer into a ".partial"
 * file, then renames it to the output. Payload bytes are hashed as they are copied, and a banner
 * digest field gets its 64 digits overwritten in place at the end. Any failure returns before the
 * rename, and TemporaryOutput then deletes the partial file.
 */
#include "format/ScriptWriter.h"

#include <array>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "format/PayloadDigest.h"

namespace {

// Copies the path's UTF-8 bytes unchanged, for use in error messages.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Seven file lines with three per entry would be written with the count 2. The reader would then
// read only six and take the seventh as the start of the payload.
Status CheckListShape(const LineList& lines, size_t entryLines, const char* what) {
    if (lines.size() % entryLines != 0) {
        return Fail(std::string("the ") + what + " list does not hold whole entries");
    }
    return {};
}

// The reader ends a line only at a CR (or at byte 26, which ends the whole text), so an LF
// could stay inside a line; it is refused everywhere but in the scrambled licence, where the
// letter "ю" becomes one.
Status AppendLine(std::string& script, std::string_view line, const char* what, size_t index,
                  bool mayHoldLf = false) {
    // Every byte is checked before anything is appended, so a refused line leaves the script text
    // untouched.
    for (char c : line) {
        if (c == '\r' || c == '\x1a' || (c == '\n' && !mayHoldLf)) {
            return Fail(std::string(what) + " line " + std::to_string(index) +
                        (mayHoldLf ? " holds a CR or byte 26" : " holds a CR, LF or byte 26") +
                        ", which cannot be in a script line");
        }
    }
    script += line;
    // The reader ends the line at the CR and swallows the LF directly after it.
    script += "\r\n";
    return {};
}

Status AppendList(std::string& script, const LineList& lines, const char* what) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Status appended = AppendLine(script, lines[i], what, i); !appended) return appended;
    }
    return {};
}

// Copies exactly size bytes, the size measured before writing, so the file matches the planned
// layout and trailer. hash is given only for payload files.
Status CopyStream(std::istream& in, std::ofstream& out, uint64_t size,
                  const std::filesystem::path& source, Sha256* hash = nullptr) {
    std::array<char, 64 * 1024> buffer;
    uint64_t left = size;
    while (left > 0) {
        const auto chunk = static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size()));
        in.read(buffer.data(), chunk);
        // A short read means the source shrank after its size was taken, which would leave the
        // trailer pointing past the real data.
        if (in.gcount() != chunk) {
            return Fail(std::string("'") + PathText(source) +
                        "' became shorter while the package was written");
        }
        out.write(buffer.data(), chunk);
        if (hash) hash->Update(buffer.data(), static_cast<size_t>(chunk));
        left -= static_cast<uint64_t>(chunk);
    }
    // Any byte left after size bytes means the source grew, and that byte would be missing from
    // the package.
    if (in.peek() != std::char_traits<char>::eof()) {
        return Fail(std::string("'") + PathText(source) + "' grew while the package was written");
    }
    return {};
}

Result<std::ifstream> OpenInput(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot open '" + PathText(path) + "'");
    return in;
}

// Removes the temporary output unless the write completed.
class TemporaryOutput {
public:
    explicit TemporaryOutput(std::filesystem::path path) : path_(std::move(path)) {}
    // Removal errors are ignored. A file that cannot be removed stays behind, but the failure
    // already being returned is kept.
    ~TemporaryOutput() {
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    Status MoveTo(const std::filesystem::path& target) {
        std::error_code error;
        std::filesystem::rename(path_, target, error);
        if (error) return Fail("cannot write '" + PathText(target) + "': " + error.message());
        // kept_ is set only after a successful rename, so a failed rename still deletes the
        // partial file.
        kept_ = true;
        return {};
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

}  // namespace

Result<std::string> WriteScript(const PackageScript& script) {
    // The header loop below writes by position, so any other count would shift every later line.
    if (script.HeaderLines.size() != kHeaderLineCount) {
        return Fail("the script needs exactly " + std::to_string(kHeaderLineCount) +
                    " header lines, not " + std::to_string(script.HeaderLines.size()));
    }
    Status status = CheckListShape(script.RegistryLines, kRegistryEntryLines, "registry");
    if (status) status = CheckListShape(script.ShortcutLines, kShortcutEntryLines, "shortcut");
    if (status) status = CheckListShape(script.FileLines, kFileEntryLines, "file");

    std::string text;
    for (size_t number = 0; status && number < script.HeaderLines.size(); ++number) {
        // Whatever text HeaderLines holds on the three count lines is ignored. Ten registry lines,
        // for example, are written as "2".
        switch (static_cast<Line>(number)) {
            case Line::RegistryCount:
                text += std::to_string(script.RegistryEntries()) + "\r\n";
                break;
            case Line::ShortcutCount:
                text += std::to_string(script.ShortcutEntries()) + "\r\n";
                break;
            case Line::FileCount:
                text += std::to_string(script.FileEntries()) + "\r\n";
                break;
            case Line::LicenseText:
                // The scrambled licence may hold an LF, since the letter "ю" becomes one, and the
                // reader keeps it inside the line.
                status = AppendLine(text, script.HeaderLines[number], "header", number, true);
                break;
            default:
                status = AppendLine(text, script.HeaderLines[number], "header", number);
        }
    }
    if (status) status = AppendList(text, script.RegistryLines, "registry");
    if (status) status = AppendList(text, script.ShortcutLines, "shortcut");
    if (status) status = AppendList(text, script.FileLines, "file");
    if (!status) return Fail(status.Error());
    return text;
}

Result<SetupFileLayout> PlanSetupFile(uint64_t imageSize, uint64_t scriptSize,
                                      uint64_t payloadSize) {
    // kMaxBody is 2147483643, leaving room for the four trailer bytes so that Trailer fits a
    // signed 32-bit value. The check is written as a subtraction so the sum cannot overflow.
    constexpr uint64_t kMaxBody = std::numeric_limits<int32_t>::max() - 4;
    if (scriptSize > kMaxBody || payloadSize > kMaxBody - scriptSize) {
        return Fail("the package is too large: script and payload together must stay below 2 GiB");
    }
    SetupFileLayout layout;
    layout.ImageSize = imageSize;
    layout.ScriptSize = scriptSize;
    layout.PayloadSize = payloadSize;
    // Script 1000 bytes and payload 5000 give a trailer of 6004.
    layout.Trailer = static_cast<int32_t>(scriptSize + payloadSize + 4);
    // A FileSize() of 8-multiple-plus-5 gives 3 padding bytes. A multiple of 8 gives 0, not 8.
    layout.Padding = (8 - layout.FileSize() % 8) % 8;
    return layout;
}

Result<SetupFileLayout> WriteSetupFile(const std::filesystem::path& stub, const std::string& script,
                                       const std::vector<PayloadSource>& payload,
                                       const std::filesystem::path& output) {
    Result<std::ifstream> image = OpenInput(stub);
    if (!image) return Fail(image.Error());
    std::error_code error;
    const uint64_t imageSize = std::filesystem::file_size(stub, error);
    if (error) return Fail("cannot read '" + PathText(stub) + "': " + error.message());
    uint64_t payloadSize = 0;
    // These are the sizes declared in the sources. CopyStream then fails if a file no longer has
    // its declared size.
    for (const PayloadSource& file : payload) payloadSize += file.Size;
    const Result<SetupFileLayout> planned = PlanSetupFile(imageSize, script.size(), payloadSize);
    if (!planned) return planned;
    const SetupFileLayout& layout = *planned;
    // The digest field is checked before anything is written.
    const std::string_view banner = std::string_view(script).substr(0, script.find('\r'));
    const Result<std::optional<Sha256Digest>> digest = BannerDigest(banner);
    if (!digest) return Fail(digest.Error());

    std::filesystem::path partial = output;
    partial += ".partial";
    TemporaryOutput temporary(partial);
    {
        std::ofstream out(temporary.Path(), std::ios::binary | std::ios::trunc);
        // trunc discards anything a previous run left in the partial file.
        if (!out) return Fail("cannot create '" + PathText(temporary.Path()) + "'");
        Status copied = CopyStream(*image, out, imageSize, stub);
        if (!copied) return Fail(copied.Error());
        // Writes 0 to 7 zero bytes from the literal, as Padding requires.
        out.write("\0\0\0\0\0\0\0", static_cast<std::streamsize>(layout.Padding));
        out.write(script.data(), static_cast<std::streamsize>(script.size()));
        // Only payload bytes, in the given order, go into the hash, matching what the reader's
        // check covers.
        Sha256 payloadHash;
        for (const PayloadSource& file : payload) {
            Result<std::ifstream> in = OpenInput(file.Source);
            if (!in) return Fail(in.Error());
            copied = CopyStream(*in, out, file.Size, file.Source, &payloadHash);
            if (!copied) return Fail(copied.Error());
        }
        // The trailer is written little-endian: 6004, which is 0x1774, becomes 74 17 00 00.
        const auto trailer = static_cast<uint32_t>(layout.Trailer);
        const char bytes[4] = {
            static_cast<char>(trailer & 0xff), static_cast<char>((trailer >> 8) & 0xff),
            static_cast<char>((trailer >> 16) & 0xff), static_cast<char>((trailer >> 24) & 0xff)};
        out.write(bytes, 4);
        // The digest is known only now; its digits end the banner, the script's first line.
        if (*digest) {
            const std::string digits = DigestText(payloadHash.Finish());
            out.seekp(
                static_cast<std::streamoff>(layout.BodyOffset() + banner.size() - digits.size()));
            out.write(digits.data(), static_cast<std::streamsize>(digits.size()));
        }
        // Closing flushes and releases the file before the rename. The stream state after close
        // reports any write that failed.
        out.close();
        if (!out) return Fail("cannot write '" + PathText(temporary.Path()) + "'");
    }
    const Status moved = temporary.MoveTo(output);
    if (!moved) return Fail(moved.Error());
    return layout;
}
