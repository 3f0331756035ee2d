#include "uninstall/UninstallPaths.h"

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Case folding of the letters an install path is written in: Latin and Cyrillic.
char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + (u'a' - u'A');
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
    return c;
}

// Length of the root: "X:" or "\\server\share"; 0 when the path has no such root.
size_t RootLength(std::u16string_view path) {
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && IsSeparator(path[2]))
        return 2;
    if (path.size() < 5 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
    if (path[2] == u'?' || path[2] == u'.') {
        if (path.size() == 3 || IsSeparator(path[3])) return 0;
    }
    size_t server = path.find_first_of(u"\\/", 2);
    if (server == 2 || server == std::u16string_view::npos) return 0;
    size_t share = path.find_first_of(u"\\/", server + 1);
    if (share == server + 1) return 0;
    return share == std::u16string_view::npos ? path.size() : share;
}

// Calls each with every name of rest, in order; empty names (repeated separators) are none.
template <typename Each>
void ForEachName(std::u16string_view rest, Each each) {
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        if (end > pos) each(rest.substr(pos, end - pos));
        pos = end + 1;
    }
}

std::vector<std::u16string_view> Names(std::u16string_view rest) {
    std::vector<std::u16string_view> names;
    ForEachName(rest, [&names](std::u16string_view name) { names.push_back(name); });
    return names;
}

// What Windows refuses in a name: control characters, the wildcards and the stream separator.
bool IsRefusedInName(char16_t c) {
    return c < 0x20 || std::u16string_view(u"*?\"<>|:").find(c) != std::u16string_view::npos;
}

std::u16string_view TrimDotsAndBlanks(std::u16string_view name) {
    while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.remove_suffix(1);
    return name;
}

bool IsAncestorOrSame(std::u16string_view ancestor, std::u16string_view path) {
    std::u16string a = PathKey(ancestor);
    std::u16string p = PathKey(path);
    return p == a ||
           (p.size() > a.size() && p.compare(0, a.size(), a) == 0 && p[a.size()] == u'\\');
}

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted(1, u'«');
    quoted.append(text);
    quoted += u'»';
    return quoted;
}

}  // namespace

bool IsFullPath(std::u16string_view path) {
    size_t root = RootLength(path);
    if (root == 0) return false;
    for (std::u16string_view name : Names(path.substr(root))) {
        if (TrimDotsAndBlanks(name).empty()) return false;
        for (char16_t c : name) {
            if (IsRefusedInName(c)) return false;
        }
    }
    return true;
}

FolderAndName SplitLastName(std::u16string_view path) {
    while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
    size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
    const size_t folderEnd = cut > 0 && cut - 1 > RootLength(path) ? cut - 1 : cut;
    return {path.substr(0, folderEnd), TrimDotsAndBlanks(path.substr(cut))};
}

bool IsNetworkPath(std::u16string_view path) {
    return RootLength(path) > 2;
}

std::u16string PathKey(std::u16string_view path) {
    size_t root = RootLength(path);
    std::u16string key;
    // In one allocation: the removal keys a path for every file it goes through.
    key.reserve(path.size());
    for (char16_t c : path.substr(0, root)) key += IsSeparator(c) ? u'\\' : FoldCase(c);
    ForEachName(path.substr(root), [&key](std::u16string_view name) {
        key += u'\\';
        for (char16_t c : TrimDotsAndBlanks(name)) key += FoldCase(c);
    });
    return key;
}

bool IsInsideFolder(std::u16string_view path, std::u16string_view folder) {
    return IsAncestorOrSame(folder, path) && !IsSamePath(path, folder);
}

bool IsSamePath(std::u16string_view a, std::u16string_view b) {
    return PathKey(a) == PathKey(b);
}

bool IsShortcutPath(std::u16string_view path) {
    constexpr std::u16string_view kExtension = u".lnk";
    if (path.size() < kExtension.size()) return false;
    std::u16string_view tail = path.substr(path.size() - kExtension.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (FoldCase(tail[i]) != kExtension[i]) return false;
    }
    return true;
}

std::u16string ProgramOfCommand(std::u16string_view command) {
    const size_t start = command.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) return {};
    command.remove_prefix(start);
    if (command.front() != u'"') return std::u16string(command);
    const size_t end = command.find(u'"', 1);
    return std::u16string(command.substr(1, end == std::u16string_view::npos ? end : end - 1));
}

bool IsDriveRoot(std::u16string_view path) {
    size_t root = RootLength(path);
    return root != 0 && Names(path.substr(root)).empty();
}

std::vector<std::u16string> FoldersBetween(std::u16string_view path, std::u16string_view base) {
    std::vector<std::u16string> folders;
    if (!IsInsideFolder(path, base)) return folders;
    std::u16string folder(path);
    for (;;) {
        while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
        size_t cut = folder.find_last_of(u"\\/");
        if (cut == std::u16string::npos) break;
        folder.resize(cut);
        if (!IsInsideFolder(folder, base)) break;
        folders.push_back(folder);
    }
    return folders;
}

std::u16string WhyFolderIsProtected(std::u16string_view folder, const ProtectedFolders& kept) {
    if (!IsFullPath(folder)) return u"путь " + Quoted(folder) + u" не полный";
    if (IsDriveRoot(folder)) return Quoted(folder) + u" — корень диска";
    for (const std::u16string& system : kept.KeptWithContents) {
        if (!system.empty() && IsInsideFolder(folder, system))
            return Quoted(folder) + u" лежит в системной папке " + Quoted(system);
    }
    for (const auto* list : {&kept.KeptWithContents, &kept.Kept}) {
        for (const std::u16string& other : *list) {
            if (!other.empty() && IsSamePath(folder, other))
                return Quoted(folder) + u" — папка системы или пользователя";
        }
    }
    for (const auto* list : {&kept.KeptWithContents, &kept.Kept}) {
        for (const std::u16string& other : *list) {
            if (!other.empty() && IsInsideFolder(other, folder))
                return Quoted(folder) + u" содержит папку " + Quoted(other);
        }
    }
    for (const SharedArea& area : kept.Areas) {
        if (area.Folder.empty() || !IsInsideFolder(folder, area.Folder)) continue;
        bool allowed = false;
        for (const std::u16string& own : area.Allowed)
            allowed = allowed || (!own.empty() && IsAncestorOrSame(own, folder));
        if (!allowed) return Quoted(folder) + u" — папка " + area.Whose;
    }
    for (const std::u16string& other : kept.OtherPrograms) {
        if (!other.empty() && (IsAncestorOrSame(other, folder) || IsInsideFolder(other, folder)))
            return Quoted(folder) + u" — папка другой установленной программы " + Quoted(other);
    }
    return {};
}
