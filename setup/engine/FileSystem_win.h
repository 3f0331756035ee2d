// Folders for the installation steps.
#pragma once

#include <string>

bool FolderExists(const std::wstring& folder);
// Creates the folder and every missing parent. Failures are not reported here: a folder that
// could not be made shows up when a file is created in it.
void CreateFolderTree(const std::wstring& folder);
