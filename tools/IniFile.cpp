/*
 * Splits description text into lines, skips blank and comment lines, and files each "key = value"
 * line under the section header last seen, lower-casing section names and keys. Any malformed line
 * throws DescriptionError carrying the file name and the 1-based line number. QuoteIniValue gives
 * the written form of a value that ParseIni would otherwise trim or unquote.
 */
#include "tools/IniFile.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs count as blanks here, so other whitespace stays part of a key or value.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string result(text);
    // The cast keeps bytes above 0x7F, as in UTF-8 text, from reaching tolower as negative values.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// A lone '"' has size 1 and is not taken as quoted.
bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

}  // namespace

std::vector<IniSection> ParseIni(std::string_view text, const std::string& fileName) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<IniSection> sections;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF takes the rest of the text; "a\n" yields one line, not a trailing
        // empty one.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const auto fail = [&](const std::string& message) {
            throw DescriptionError(fileName + ":" + std::to_string(lineNumber) + ": " + message);
        };
        // Only a CR directly before the LF was removed, so a CR-only line break is reported here.
        if (line.find('\r') != std::string_view::npos) fail("a CR inside a line");
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;

        if (line.front() == '[') {
            if (line.back() != ']') fail("a section line must end with \"]\"");
            // "[]" gives an empty name and fails below; "[" fails the check above before this
            // substr runs.
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            if (name.empty()) fail("a section needs a name");
            sections.push_back({Lower(name), lineNumber, {}});
            continue;
        }
        // The first '=' splits the line, so a value may itself contain '='.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail("expected \"key = value\", a [section] or a comment");
        }
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) fail("a key is missing before \"=\"");
        if (sections.empty())
            fail("\"" + std::string(key) + "\" stands before the first [section]");
        std::string_view value = Trim(line.substr(equals + 1));
        // Only the outer pair is stripped: "\"\"x\"\"" gives "\"x\"".
        if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
        sections.back().Entries.push_back({Lower(key), std::string(value), lineNumber});
    }
    return sections;
}

std::string QuoteIniValue(const std::string& value) {
    // An empty value is written as nothing after "=", which ParseIni reads back as empty.
    if (value.empty()) return value;
    if (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value)) {
        return '"' + value + '"';
    }
    return value;
}
