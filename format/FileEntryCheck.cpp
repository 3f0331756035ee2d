/*
 * Validates a package's file list. Each entry's name must pass IsSafeRelativePath, which checks
 * every component, device names included, and its size and attribute lines must parse as
 * non-negative 32-bit integers. The sizes are compared with the payload length only after every
 * entry has passed, and the first failure returns at once with its zero-based entry number.
 */
#include "format/FileEntryCheck.h"

#include <string>

#include "format/ValueForms.h"

namespace {

bool IsSafeComponent(std::string_view component) {
    if (component.empty() || component == ".." || IsDeviceName(component)) return false;
    // Windows drops a trailing dot or blank, so "a." would name "a" and "..." would climb.
    const char last = component.back();
    return last != '.' && last != ' ';
}

char Upper(char c) {
    // ASCII only: EqualsUpper compares against device names that are already in upper case.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upper[i]) return false;
    }
    return true;
}

// The line in quotes, for a message; appended, as GCC 12 warns wrongly on "'" + a string
// (bug 105329).
std::string Quoted(std::string_view line) {
    std::string quoted(1, '\'');
    quoted += line;
    quoted += '\'';
    return quoted;
}

Failure<std::string> BadEntry(size_t entry, const std::string& what) {
    return Fail("File entry " + std::to_string(entry) + ": " + what);
}

}  // namespace

bool IsDeviceName(std::string_view component) {
    // Windows looks at the part before the first dot, without the blanks that end it.
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
        if (EqualsUpper(base, device)) return true;
    }
    // Only a single digit from 1 to 9 after COM or LPT counts, so "COM0" and "COM10" are ordinary
    // names.
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    return EqualsUpper(base.substr(0, 3), "COM") || EqualsUpper(base.substr(0, 3), "LPT");
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty()) return false;
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == ':' || c == '/') return false;
    }
    size_t start = 0;
    // Running up to i == size checks the last component too; a leading, trailing or doubled "\"
    // yields an empty component and fails.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            if (!IsSafeComponent(path.substr(start, i - start))) return false;
            start = i + 1;
        }
    }
    return true;
}

Status CheckFileEntries(const PackageScript& script, int64_t payloadLength) {
    // 64-bit, so adding many 32-bit sizes cannot overflow before the comparison.
    int64_t total = 0;
    for (size_t entry = 0; entry < script.FileEntries(); ++entry) {
        const std::string_view name = script.Entry(entry, FileLine::FileName);
        const std::string_view size = script.Entry(entry, FileLine::FileSize);
        const std::string_view attributes = script.Entry(entry, FileLine::FileAttributes);
        if (!IsSafeRelativePath(name)) {
            return BadEntry(entry, Quoted(name) + " is not a file name inside the install folder");
        }
        // One variable parses both the size and the attributes; the size is added to the total
        // before the variable is reused.
        int32_t value = 0;
        if (!TryParseInteger(size, value) || value < 0) {
            return BadEntry(entry, Quoted(size) + " is not a valid file size");
        }
        total += value;
        if (!TryParseInteger(attributes, value) || value < 0) {
            return BadEntry(entry, Quoted(attributes) + " is not a valid attribute mask");
        }
    }
    if (total != payloadLength) {
        return Fail("The file sizes add up to " + std::to_string(total) +
                    " bytes, but the payload holds " + std::to_string(payloadLength));
    }
    return {};
}
