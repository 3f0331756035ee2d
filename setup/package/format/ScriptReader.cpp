/*
 * Reads the package script from the start of the body: 65 header lines, then the registry,
 * shortcut and file lists, whose sizes come from counts in the header. ScriptLineReader pulls
 * blocks through the read function and splits them at CR, with an optional LF, stopping at
 * kEndOfText. The summed line lengths give ScriptLength, the payload's offset; the licence is then
 * unscrambled and the entries are checked.
 */
#include "setup/package/format/ScriptReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "setup/package/format/FileEntryCheck.h"
#include "setup/package/format/Scramble.h"
#include "setup/package/format/SetupError.h"
#include "setup/package/format/UninstallNameCheck.h"
#include "setup/package/format/ValueForms.h"

namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr char kEndOfText = 26;

// The lines of one list, each counted into scriptLength as its bytes + 2. A script that
// ends before the count is met is damaged: reading on would only yield empty lines.
void ReadLines(ScriptLineReader& reader, int64_t count, const char* listName,
               std::vector<std::string>& lines, int64_t& scriptLength, uint64_t bodySize) {
    for (int64_t i = 0; i < count; ++i) {
        std::string line;
        if (!reader.ReadLine(line)) {
            throw SetupError("The script ends at line " + std::to_string(i) + " of the " +
                             listName + " (" + std::to_string(count) + " lines expected)");
        }
        // Each line counts as if CR LF ended it: "abc" adds 5.
        scriptLength += static_cast<int64_t>(line.size()) + 2;
        // The payload cannot start beyond the end of the body.
        if (static_cast<uint64_t>(scriptLength) > bodySize) {
            throw SetupError(std::string("The script runs past the end of the package in the ") +
                             listName);
        }
        lines.push_back(std::move(line));
    }
}

int64_t CountOfLines(const PackageScript& script, Line countLine, int linesPerEntry) {
    const int32_t entries = ParseInteger(script.Header(countLine));
    // A zero or negative count means an empty list; the 64-bit product cannot overflow, even for
    // 2147483647 entries of 6 lines.
    return entries > 0 ? int64_t{entries} * linesPerEntry : 0;
}

}  // namespace

ScriptLineReader::ScriptLineReader(BodyReadFunction read) : read_(std::move(read)) {}

bool ScriptLineReader::Fill() {
    // While unread bytes are left, nothing is fetched; once a read has returned 0, ended_ stops
    // any further reads.
    if (pos_ < buffer_.size()) return true;
    if (ended_) return false;
    buffer_.resize(kReadBlock);
    const size_t got = read_(buffer_.data(), buffer_.size());
    buffer_.resize(got);
    pos_ = 0;
    if (got == 0) ended_ = true;
    return got != 0;
}

bool ScriptLineReader::ReadLine(std::string& line) {
    line.clear();
    // With no bytes left, or kEndOfText next, the text ends here; dropping the buffer with ended_
    // set makes every later call return false as well.
    if (!Fill() || buffer_[pos_] == kEndOfText) {
        ended_ = true;
        buffer_.clear();
        pos_ = 0;
        return false;
    }
    while (Fill()) {
        const char* start = buffer_.data() + pos_;
        const size_t available = buffer_.size() - pos_;
        size_t n = 0;
        while (n < available && start[n] != '\r' && start[n] != kEndOfText) ++n;
        line.append(start, n);
        pos_ += n;
        // The line runs past this block, so the loop refills and keeps appending.
        if (n == available) continue;
        if (start[n] == kEndOfText) return true;  // the next call sees it and ends the text
        ++pos_;                                   // the CR
        // An LF after the CR is skipped, even when it starts the next block; a CR alone also ends
        // the line.
        if (Fill() && buffer_[pos_] == '\n') ++pos_;
        return true;
    }
    return true;  // the last line, cut off by the end of the body
}

PackageScript ReadPackageScript(uint64_t bodySize, const BodyReadFunction& read) {
    // The trailer is a signed 32-bit length, so no body is larger; ScriptLength relies on it.
    if (bodySize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        throw SetupError("The package is larger than 2 GB");
    }
    PackageScript script;
    ScriptLineReader reader(read);
    int64_t scriptLength = 0;
    ReadLines(reader, kHeaderLineCount, "header", script.HeaderLines, scriptLength, bodySize);
    ReadLines(reader, CountOfLines(script, Line::RegistryCount, kRegistryEntryLines),
              "registry list", script.RegistryLines, scriptLength, bodySize);
    ReadLines(reader, CountOfLines(script, Line::ShortcutCount, kShortcutEntryLines),
              "shortcut list", script.ShortcutLines, scriptLength, bodySize);
    ReadLines(reader, CountOfLines(script, Line::FileCount, kFileEntryLines), "file list",
              script.FileLines, scriptLength, bodySize);
    // The value fits, because ReadLines keeps scriptLength at most bodySize, which is at most
    // INT32_MAX.
    script.ScriptLength = static_cast<int32_t>(scriptLength);
    script.LicenseText = script.Header(Line::LicenseText);
    UnscrambleText(script.LicenseText);
    // The bytes behind the script are the payload; the same bound keeps this difference at zero or
    // above.
    CheckFileEntries(script, static_cast<int64_t>(bodySize) - scriptLength);
    CheckUninstallName(script);
    return script;
}

PackageScript ReadPackageScript(std::string_view body) {
    size_t pos = 0;
    // Serves the in-memory body in slices of up to size bytes, and 0 at its end.
    return ReadPackageScript(body.size(), [&](char* buffer, size_t size) {
        const size_t n = std::min(size, body.size() - pos);
        std::memcpy(buffer, body.data() + pos, n);
        pos += n;
        return n;
    });
}
