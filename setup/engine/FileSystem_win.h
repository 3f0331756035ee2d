// Folders for the installation steps.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

bool FolderExists(const std::wstring& folder);
// Creates the folder and every missing parent, each with the given security descriptor (none:
// what the folder it is made in passes on), and returns the folders it made, outermost first.
// The one place the installation creates folders. Failures are not reported here: a folder
// that could not be made shows up when a file is created in it.
std::vector<std::wstring> CreateFolderTree(const std::wstring& folder,
                                           PSECURITY_DESCRIPTOR security);
