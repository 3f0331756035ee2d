// The install folder: as every installation step reads it, and what the folder page accepts.
#pragma once

#include <string>
#include <string_view>

class InstallContext;

// FolderEdit's text, made to end with a backslash; the change is written back into FolderEdit
// so the user sees the folder the way the files are installed.
std::string TakeInstallFolder(InstallContext& context);

// The install folder must be absolute: an empty or relative one would install into the root
// of the current drive or into whatever the current directory happens to be.
// "X:\..." (a drive letter, colon and separator) or "\\server\share...". Either slash counts
// as a separator, as it does for Windows itself.
bool IsAbsoluteFolder(std::string_view folder);
