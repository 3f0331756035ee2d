/*
 * Expands a path macro that opens a script text, or stands right after an opening quote, into a
 * folder: one of the three lookups handed in, or the install folder's text for "%PROGDR%". The
 * text is first cut to 255 characters. A text without eight characters framed by percent signs, or
 * with an unknown name, comes back as cut. A failed lookup is returned as the result.
 */
#include "setup/engine/PathMacro.h"

#include <algorithm>

namespace {

constexpr std::size_t kTextLimit = 255;
constexpr std::size_t kMacroLength = 8;
// Where "%PROGDR%" points while the install folder is still empty.
constexpr std::string_view kFallbackInstallFolder = "C:\\Program Files\\Vozid";

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares only the six letters between the percent signs, ignoring ASCII case, so "%progdr%"
// matches. The caller has already checked both percent signs and that s holds eight characters.
bool NameIs(std::string_view s, std::string_view macro) {
    for (std::size_t i = 1; i + 1 < kMacroLength; ++i) {
        if (AsciiUpper(s[i]) != macro[i]) return false;
    }
    return true;
}

Result<std::string> FolderAndRest(const std::function<Result<std::string>()>& lookup,
                                  const std::string& quote, std::string_view rest) {
    Result<std::string> folder = lookup();
    if (!folder) return folder;
    return quote + *folder + std::string(rest);
}

}  // namespace

Result<std::string> ExpandPathMacro(std::string_view text, const FolderLookups& lookups,
                                    std::string_view installFolder) {
    const std::string_view s = text.substr(0, kTextLimit);
    // A quote before the macro keeps a path with blanks in it one word ("%ProgDr%\a.exe" in
    // quotes, in a Run value): the macro is expanded inside the quotes.
    const std::size_t at = !s.empty() && s[0] == '"' ? 1 : 0;
    // After a quote the macro spans s[1] to s[8], so the text needs nine characters. A lone "%" or
    // an unclosed name is returned unchanged.
    if (s.size() < at + kMacroLength || s[at] != '%' || s[at + kMacroLength - 1] != '%') {
        return std::string(s);
    }
    const std::string_view macro = s.substr(at, kMacroLength);
    const std::string quote(s.substr(0, at));
    const std::string_view rest = s.substr(at + kMacroLength);

    if (NameIs(macro, "%PROGFS%")) return FolderAndRest(lookups.ProgramFiles, quote, rest);
    if (NameIs(macro, "%WINDIR%")) return FolderAndRest(lookups.Windows, quote, rest);
    if (NameIs(macro, "%SYSDIR%")) return FolderAndRest(lookups.System, quote, rest);
    if (NameIs(macro, "%PROGDR%")) {
        if (installFolder.empty()) {
            return quote + std::string(kFallbackInstallFolder) + std::string(rest);
        }
        // A trailing backslash is dropped: "C:\App\" with "%PROGDR%\a.exe" gives "C:\App\a.exe".
        // Only this branch cuts its result back to 255 characters.
        if (installFolder.back() == '\\') {
            std::string result =
                quote + std::string(installFolder.substr(0, installFolder.size() - 1));
            result += rest;
            result.resize(std::min(result.size(), kTextLimit));
            return result;
        }
        return quote + std::string(installFolder) + std::string(rest);
    }
    return std::string(s);
}
