#include "setup/engine/PathMacro.h"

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

}  // namespace

std::string ExpandPathMacro(std::string_view text, const FolderLookups& lookups,
                            std::string_view installFolder) {
    const std::string_view s = text.substr(0, kTextLimit);
    if (s.size() < kMacroLength || s[0] != '%' || s[kMacroLength - 1] != '%') return std::string(s);
    const std::string_view rest = s.substr(kMacroLength);

    if (NameIs(s, "%PROGFS%")) return lookups.ProgramFiles() + std::string(rest);
    if (NameIs(s, "%WINDIR%")) return lookups.Windows() + std::string(rest);
    if (NameIs(s, "%SYSDIR%")) return lookups.System() + std::string(rest);
    if (NameIs(s, "%PROGDR%")) {
        if (installFolder.empty()) return std::string(kFallbackInstallFolder) + std::string(rest);
        if (installFolder.back() == '\\') {
            std::string result(installFolder.substr(0, installFolder.size() - 1));
            result += rest;
            return result.substr(0, kTextLimit);
        }
        return std::string(installFolder) + std::string(rest);
    }
    return std::string(s);
}
