// Path rules of the uninstaller: what a full path is, what lies inside a folder, which
// folders may be removed. Windows paths as UTF-16 text, compared the way the file system
// does: case-insensitive, "/" as "\", repeated separators and trailing dots and blanks of a
// name ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "X:\..." or "\\server\share\...", with no name made only of dots and blanks ("." and ".."
// would let a path climb out of the folder it names) and no character Windows refuses in a
// name (wildcards would make a lookup match other files; ":" names a stream). Device paths
// ("\\?\", "\\.\") are not.
bool IsFullPath(std::u16string_view path);
// "\\server\share\...": a folder on another machine, or this one's through its shares.
bool IsNetworkPath(std::u16string_view path);

// The comparison form of a full path: lower case, "\" only, no repeated or trailing
// separator, trailing dots and blanks of every name removed.
std::u16string PathKey(std::u16string_view path);

// path lies strictly below folder.
bool IsInsideFolder(std::u16string_view path, std::u16string_view folder);
// path names folder itself.
bool IsSamePath(std::u16string_view a, std::u16string_view b);
// The path names a shortcut: it ends in ".lnk", any letter case.
bool IsShortcutPath(std::u16string_view path);
// The program a command line starts (an UninstallString): the text between its leading quotes,
// or the whole text when it does not begin with one (an unquoted path keeps its blanks).
std::u16string ProgramOfCommand(std::u16string_view command);
// The folder a full path lies in (a drive's root keeps its "\") and the path's last name as
// Windows takes it, without trailing dots and blanks: "C:\a\b.txt." gives "C:\a" and "b.txt".
struct FolderAndName {
    std::u16string_view Folder;
    std::u16string_view Name;
};
FolderAndName SplitLastName(std::u16string_view path);
// "C:\" or "\\server\share": a folder that is a whole drive.
bool IsDriveRoot(std::u16string_view path);

// The folders strictly between base and path, innermost first: those that may be removed
// when left empty after path is deleted. Empty when path is not strictly inside base.
std::vector<std::u16string> FoldersBetween(std::u16string_view path, std::u16string_view base);

// A folder whose sub-folders belong to others: inside it only what lies in one of Allowed (or
// is one) may be removed as a whole. The profiles folder allows the user's own profile and the
// public one; Program Files allows the install folder.
struct SharedArea {
    std::u16string Folder;
    std::vector<std::u16string> Allowed;
    std::u16string Whose;  // "другого пользователя", in the reason given to the user
};

// Folders of the system, of the user and of other programs that a removal of a whole folder
// must never take. Every folder is listed in its final form (long names, no links) and, where
// that differs, in the form the system names it.
struct ProtectedFolders {
    // Neither these nor any folder that holds one of them may be removed.
    std::vector<std::u16string> Kept;
    // Nothing inside these may be removed as a whole (the Windows folder).
    std::vector<std::u16string> KeptWithContents;
    std::vector<SharedArea> Areas;
    // The folders of other installed programs: not they, nothing inside them, nothing that
    // holds them.
    std::vector<std::u16string> OtherPrograms;
};

// Why removing folder with everything in it is refused, in Russian for the user; empty when
// it is allowed. The folder is taken as written: callers hand in its final form.
std::u16string WhyFolderIsProtected(std::u16string_view folder, const ProtectedFolders& kept);
