// Folders for the installation steps.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

bool FolderExists(const std::wstring& folder);
// The folder and those of its parents that do not exist, outermost first, without a trailing
// backslash.
std::vector<std::wstring> MissingFolders(const std::wstring& folder);
// Makes one folder whose parent exists, with the given security descriptor (none: what the
// folder it is made in passes on); true when this call made it. The one place the installation
// creates folders.
bool CreateFolder(const std::wstring& folder, PSECURITY_DESCRIPTOR security);

// Asks after many files in turn. A file whose folder does not exist is not there, so such a
// folder is asked about once instead of every file in it: checking the targets of an
// installation into a new folder costs one call a folder rather than one a file.
class FileFinder {
public:
    // The path's attributes; INVALID_FILE_ATTRIBUTES when nothing is there.
    DWORD Attributes(const std::wstring& path);

private:
    std::map<std::wstring, bool> folderExists_;
};
