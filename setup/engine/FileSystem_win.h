// Folders for the installation steps.
#pragma once

#include <string>
#include <vector>

bool FolderExists(const std::wstring& folder);
// The folder and those of its parents that do not exist, outermost first, without a trailing
// backslash.
std::vector<std::wstring> MissingFolders(const std::wstring& folder);
// Makes one folder whose parent exists; true when this call made it.
bool CreateFolder(const std::wstring& folder);
// Creates the folder and every missing parent. Failures are not reported here: a folder that
// could not be made shows up when a file is created in it.
void CreateFolderTree(const std::wstring& folder);
