// What a folder tree or a registry key holds, as one text to compare before and after: an
// installation that is undone must leave exactly what was there.
#pragma once

#include <windows.h>

#include <string>

// Every file and folder below folder (names, sizes, attributes and a digest of the bytes), in
// name order; "(none)" when the folder does not exist.
std::string FolderSnapshot(const std::wstring& folder);
// Every value (name, type, bytes) and key below the key, in name order; "(none)" when the key
// does not exist.
std::string KeySnapshot(HKEY root, const std::wstring& key);
