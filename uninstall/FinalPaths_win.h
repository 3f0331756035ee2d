// Paths as the file system knows them, and deletion of exactly the object that was planned.
// Every call goes through the long form ("\\?\C:\..."), so a path longer than MAX_PATH is
// neither refused nor mistaken for one that does not exist.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "uninstall/RemovalPlan.h"

// "\\?\" followed by the path, which is a final form or one Windows gave ("C:\...", separators
// "\", no "." or ".." names): the long form takes every name as it stands, so a name that ends
// in a dot or a blank is not mistaken for another.
std::wstring LongPath(const std::wstring& path);

// Walks the path from its volume root: the final form of every name that exists (long names,
// the drive the volume really is), stopping at the first junction or symbolic link.
ResolvedPath ResolvePath(std::u16string_view path);

// What became of an object the uninstaller set out to delete.
enum class DeleteOutcome {
    Deleted,
    Gone,        // nothing there: counts as removed
    NotEmpty,    // a folder that still holds something
    NotPlanned,  // a link, or not the object that was planned: left alone
    Failed,      // the attempt's Error says why
};
struct DeleteAttempt {
    DeleteOutcome Outcome;
    DWORD Error = ERROR_SUCCESS;
};

// Deletes the file or the empty folder whose final form is finalPath. The object is opened
// without following a link and deleted through that handle, only when it is still the one that
// was planned: a folder on its path swapped for a junction since does not lead elsewhere. A
// read-only file is deleted as well.
DeleteAttempt DeleteExact(const std::wstring& finalPath, bool folder);

// The error says there is nothing there (no file, no folder on the way, no registry key): what
// was to be removed counts as removed.
bool IsGone(DWORD error);
// The error leaves the file to be deleted at the next restart: another program holds it.
bool IsInUse(DWORD error);

// Leaves the file or empty folder to Windows to delete at the next restart. Only for places
// that the user cannot change meanwhile: a link planted on the path by then would be followed.
bool DeleteAtRestart(const std::wstring& path);
