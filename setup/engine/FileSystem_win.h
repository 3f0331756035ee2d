// Folders for the installation steps.
#pragma once

#include <windows.h>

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
