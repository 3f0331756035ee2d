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

bool NameIs(std::string_view s, std::string_view macro) {
    for (std::size_t i = 1; i + 1 < kMacroLength; ++i) {
        if (AsciiUpper(s[i]) != macro[i]) return false;
    }
    return true;
}

Result<std::string> FolderAndRest(const std::function<Result<std::string>()>& lookup,
                                  std::string_view rest) {
    Result<std::string> folder = lookup();
    if (folder) *folder += rest;
    return folder;
}

}  // namespace

Result<std::string> ExpandPathMacro(std::string_view text, const FolderLookups& lookups,
                                    std::string_view installFolder) {
    const std::string_view s = text.substr(0, kTextLimit);
    if (s.size() < kMacroLength || s[0] != '%' || s[kMacroLength - 1] != '%') return std::string(s);
    const std::string_view rest = s.substr(kMacroLength);

    if (NameIs(s, "%PROGFS%")) return FolderAndRest(lookups.ProgramFiles, rest);
    if (NameIs(s, "%WINDIR%")) return FolderAndRest(lookups.Windows, rest);
    if (NameIs(s, "%SYSDIR%")) return FolderAndRest(lookups.System, rest);
    if (NameIs(s, "%PROGDR%")) {
        if (installFolder.empty()) return std::string(kFallbackInstallFolder) + std::string(rest);
        if (installFolder.back() == '\\') {
            std::string result(installFolder.substr(0, installFolder.size() - 1));
            result += rest;
            result.resize(std::min(result.size(), kTextLimit));
            return result;
        }
        return std::string(installFolder) + std::string(rest);
    }
    return std::string(s);
}
