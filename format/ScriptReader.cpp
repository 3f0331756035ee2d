#include "format/ScriptReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "format/FileEntryCheck.h"
#include "format/Scramble.h"
#include "format/UninstallNameCheck.h"
#include "format/ValueForms.h"

namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr char kEndOfText = 26;

// The lines of one list, each counted into scriptLength as its bytes + 2. A script that
// ends before the count is met is damaged: reading on would only yield empty lines.
template <typename Lines>
Status ReadLines(ScriptLineReader& reader, int64_t count, const char* listName, Lines& lines,
                 int64_t& scriptLength, uint64_t bodySize) {
    // Every line takes at least its CR LF of the body, so a count beyond that fails below
    // before it could be reserved for.
    const uint64_t room = (bodySize - static_cast<uint64_t>(scriptLength)) / 2;
    lines.reserve(lines.size() + static_cast<size_t>(std::min(static_cast<uint64_t>(count), room)));
    std::string line;
    for (int64_t i = 0; i < count; ++i) {
        const Result<bool> read = reader.ReadLine(line);
        if (!read) return Fail(read.Error());
        if (!*read) {
            return Fail("The script ends at line " + std::to_string(i) + " of the " + listName +
                        " (" + std::to_string(count) + " lines expected)");
        }
        scriptLength += static_cast<int64_t>(line.size()) + 2;
        // The payload cannot start beyond the end of the body.
        if (static_cast<uint64_t>(scriptLength) > bodySize) {
            return Fail(std::string("The script runs past the end of the package in the ") +
                        listName);
        }
        lines.push_back(line);
    }
    return {};
}

// The lines of the list whose entry count stands on countLine.
Status ReadList(ScriptLineReader& reader, PackageScript& script, Line countLine, int linesPerEntry,
                const char* listName, LineList& lines, int64_t& scriptLength, uint64_t bodySize) {
    const Result<int32_t> entries = ParseInteger(script.Header(countLine));
    if (!entries) return Fail(entries.Error());
    const int64_t count = *entries > 0 ? int64_t{*entries} * linesPerEntry : 0;
    return ReadLines(reader, count, listName, lines, scriptLength, bodySize);
}

}  // namespace

ScriptLineReader::ScriptLineReader(BodyReadFunction read) : read_(std::move(read)) {}

Result<bool> ScriptLineReader::Fill() {
    if (pos_ < buffer_.size()) return true;
    if (ended_) return false;
    buffer_.resize(kReadBlock);
    const Result<size_t> read = read_(buffer_.data(), buffer_.size());
    if (!read) return Fail(read.Error());
    const size_t got = *read;
    buffer_.resize(got);
    pos_ = 0;
    if (got == 0) ended_ = true;
    return got != 0;
}

Result<bool> ScriptLineReader::ReadLine(std::string& line) {
    line.clear();
    Result<bool> filled = Fill();
    if (!filled) return filled;
    if (!*filled || buffer_[pos_] == kEndOfText) {
        ended_ = true;
        buffer_.clear();
        pos_ = 0;
        return false;
    }
    for (; filled && *filled; filled = Fill()) {
        const char* start = buffer_.data() + pos_;
        const size_t available = buffer_.size() - pos_;
        size_t n = 0;
        while (n < available && start[n] != '\r' && start[n] != kEndOfText) ++n;
        line.append(start, n);
        pos_ += n;
        if (n == available) continue;
        if (start[n] == kEndOfText) return true;  // the next call sees it and ends the text
        ++pos_;                                   // the CR
        const Result<bool> more = Fill();
        if (!more) return more;
        if (*more && buffer_[pos_] == '\n') ++pos_;
        return true;
    }
    if (!filled) return filled;
    return true;  // the last line, cut off by the end of the body
}

Result<PackageScript> ReadPackageScript(uint64_t bodySize, const BodyReadFunction& read) {
    // The trailer is a signed 32-bit length, so no body is larger; ScriptLength relies on it.
    if (bodySize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return Fail("The package is larger than 2 GB");
    }
    PackageScript script;
    ScriptLineReader reader(read);
    int64_t length = 0;
    Status status =
        ReadLines(reader, kHeaderLineCount, "header", script.HeaderLines, length, bodySize);
    if (status) {
        status = ReadList(reader, script, Line::RegistryCount, kRegistryEntryLines, "registry list",
                          script.RegistryLines, length, bodySize);
    }
    if (status) {
        status = ReadList(reader, script, Line::ShortcutCount, kShortcutEntryLines, "shortcut list",
                          script.ShortcutLines, length, bodySize);
    }
    if (status) {
        status = ReadList(reader, script, Line::FileCount, kFileEntryLines, "file list",
                          script.FileLines, length, bodySize);
    }
    if (!status) return Fail(status.Error());
    script.ScriptLength = static_cast<int32_t>(length);
    script.LicenseText = script.Header(Line::LicenseText);
    UnscrambleText(script.LicenseText);
    status = CheckFileEntries(script, static_cast<int64_t>(bodySize) - length);
    if (status) status = CheckUninstallName(script);
    if (!status) return Fail(status.Error());
    return script;
}

Result<PackageScript> ReadPackageScript(std::string_view body) {
    size_t pos = 0;
    return ReadPackageScript(body.size(), [&](char* buffer, size_t size) -> Result<size_t> {
        const size_t n = std::min(size, body.size() - pos);
        std::memcpy(buffer, body.data() + pos, n);
        pos += n;
        return n;
    });
}
