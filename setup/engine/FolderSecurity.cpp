/*
 * Builds the access list for a protected install folder and decides whether a folder needs it.
 * ProtectedFolderAccess lists trustees and rights, and ProtectedFolderSddl turns them into an SDDL
 * string. IsAtOrInside compares cp1251 paths regardless of case or slash kind, so
 * NeedsProtectedDacl can skip folders at or inside any of the given roots.
 */
#include "setup/engine/FolderSecurity.h"

#include "common/NumberText.h"
#include "format/Cp1251.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The character of a cp1251 byte in upper case, for the letters of the code page that have two.
char16_t Upper(char c) {
    // The byte is mapped to its Unicode character first, so Cyrillic letters compare without
    // regard to case too.
    const char16_t ch = cp1251::CharOfByte(static_cast<unsigned char>(c));
    if (ch >= u'a' && ch <= u'z') return static_cast<char16_t>(ch - 0x20);
    // 0x0430-0x044F become 0x0410-0x042F by subtracting 0x20, 0x0450-0x045F become 0x0400-0x040F
    // by subtracting 0x50, and 0x0491 becomes 0x0490.
    if (ch >= 0x0430 && ch <= 0x044F) return static_cast<char16_t>(ch - 0x20);
    if (ch >= 0x0450 && ch <= 0x045F) return static_cast<char16_t>(ch - 0x50);
    if (ch == 0x0491) return 0x0490;
    return ch;
}

std::string_view WithoutFinalSeparators(std::string_view path) {
    while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
    return path;
}

bool HasDotPart(std::string_view path) {
    size_t start = 0;
    // The loop runs one past the end so that the last part is checked: "C:\A\.." gives the parts
    // "C:", "A" and "..".
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            const std::string_view part = path.substr(start, i - start);
            if (part == "." || part == "..") return true;
            start = i + 1;
        }
    }
    return false;
}

}  // namespace

const std::vector<FolderAccess>& ProtectedFolderAccess() {
    // Built once, on the first call, and shared by every later call.
    static const std::vector<FolderAccess> access{
        {"SY", file_rights::kFullControl},
        {"BA", file_rights::kFullControl},
        {"BU", file_rights::kReadAndExecute},
    };
    return access;
}

std::string ProtectedFolderSddl() {
    // P: nothing inherited from the parent; AI: the entries pass on to what is made inside;
    // OICI: to folders and files alike.
    std::string sddl = "D:PAI";
    for (const FolderAccess& entry : ProtectedFolderAccess()) {
        // Each entry adds one allow entry with its rights written as eight hex digits and its
        // trustee abbreviation.
        sddl += "(A;OICI;0x" + HexText(entry.Rights, 8) + ";;;" + entry.Trustee + ")";
    }
    return sddl;
}

bool IsAtOrInside(std::string_view folder, std::string_view root) {
    folder = WithoutFinalSeparators(folder);
    root = WithoutFinalSeparators(root);
    // A folder with "." or ".." parts is refused, since its text could match root while naming a
    // place outside it.
    if (root.empty() || folder.size() < root.size() || HasDotPart(folder)) return false;
    for (size_t i = 0; i < root.size(); ++i) {
        // "\" and "/" match each other.
        const bool separators = IsSeparator(folder[i]) && IsSeparator(root[i]);
        if (!separators && Upper(folder[i]) != Upper(root[i])) return false;
    }
    // The match has to end at a part boundary: root "C:\App" matches "C:\App" and "C:\App\Data"
    // but not "C:\Apps".
    return folder.size() == root.size() || IsSeparator(folder[root.size()]);
}

bool NeedsProtectedDacl(std::string_view installFolder,
                        const std::vector<std::string>& protectedFolders) {
    for (const std::string& root : protectedFolders) {
        if (IsAtOrInside(installFolder, root)) return false;
    }
    // True when no root holds the folder, including when the list is empty.
    return true;
}
