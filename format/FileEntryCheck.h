// What the loader demands of the file list before anything is installed from it.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/Result.h"
#include "format/PackageScript.h"

// Every file entry has a safe relative FileName (IsSafeRelativePath), a FileSize and a
// FileAttributes line that are non-negative integers, and the sizes add up to exactly
// payloadLength. Fails naming the first entry that does not.
Status CheckFileEntries(const PackageScript& script, int64_t payloadLength);

// A path that, appended to a folder ending with "\", names a file inside that folder:
// components separated by "\" only (extraction makes sub-folders at "\", so a "/" would name
// a folder that is never made), none empty, ".." or ending in a dot or a blank, none a device
// name (IsDeviceName), no ":" (drives, alternate streams) and no control characters anywhere.
bool IsSafeRelativePath(std::string_view path);

// A path component that Windows takes for a device rather than a file: CON, PRN, AUX, NUL,
// COM1 to COM9 or LPT1 to LPT9 in any case, also with an extension or blanks before it
// ("nul.txt", "Com1 .log"). Writing to "Data\nul.txt" would write to no file at all.
bool IsDeviceName(std::string_view component);
