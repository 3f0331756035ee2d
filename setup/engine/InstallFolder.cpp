/*
 * Gives the installation steps the install folder ending in a backslash, writes that form back
 * through the context, and judges by the text alone whether a folder is absolute, either a drive
 * path or a UNC path.
 */
#include "setup/engine/InstallFolder.h"

#include "setup/engine/InstallContext.h"

std::string TakeInstallFolder(InstallContext& context) {
    std::string folder = context.InstallFolder();
    // An empty text becomes "\"; "C:\App" becomes "C:\App\".
    if (folder.empty() || folder.back() != '\\') {
        folder += '\\';
        context.SetInstallFolder(folder);
    }
    return folder;
}

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsAbsoluteFolder(std::string_view folder) {
    if (folder.size() >= 3 && IsDriveLetter(folder[0]) && folder[1] == ':' &&
        IsSeparator(folder[2])) {
        return true;
    }
    if (folder.size() < 2 || !IsSeparator(folder[0]) || !IsSeparator(folder[1])) return false;
    // UNC: a server name and a share name, each non-empty.
    std::string_view rest = folder.substr(2);
    // "\\srv\share" passes, while "\\\share" (no server), "\\srv" and "\\srv\" (no share) fail.
    size_t serverEnd = rest.find_first_of("\\/");
    if (serverEnd == 0 || serverEnd == std::string_view::npos) return false;
    std::string_view share = rest.substr(serverEnd + 1);
    return !share.empty() && !IsSeparator(share[0]);
}
