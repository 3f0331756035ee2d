// Files as a test makes and reads them, through the W functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/Unique.h"

// The whole file; nullopt when it cannot be opened. Shares writing and deleting, so it also reads
// a package copy that setup holds open.
std::optional<std::string> ReadFileBytes(const std::wstring& path);
// Creates or empties the file and writes the bytes; a failure is a test failure as well.
bool WriteFileBytes(const std::wstring& path, std::string_view bytes);
bool FileExists(const std::wstring& path);
// The folder with everything in it, read-only files included; a missing folder is no error.
void DeleteTree(const std::wstring& folder);
// The folder emptied of an earlier run's leftovers and made anew, with its parents.
std::wstring MakeEmptyFolder(const std::wstring& folder);
// Opens an existing file as another program holding it would: others may read it, but not
// write, replace or delete it while the handle lives. An empty handle when it cannot.
UniqueFile HoldOpen(const std::wstring& path);
// A read-only file as a user without administrator rights meets it (the tests run as root,
// which the file's mode does not stop), and back to an ordinary file.
void MakeReadOnly(const std::wstring& path);
void MakeWritable(const std::wstring& path);
