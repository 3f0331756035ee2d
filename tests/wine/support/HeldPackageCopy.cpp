/*
 * Opens the file for reading, writing and deletion, lets others only read or delete it, and
 * returns the handle with its path and payload offset.
 */
#include "tests/wine/support/HeldPackageCopy.h"

#include <windows.h>

PackageCopy HoldPackageCopy(const std::wstring& path, int32_t payloadOffset) {
    PackageCopy copy;
    copy.File.Reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    copy.Path = path;
    copy.PayloadOffset = payloadOffset;
    return copy;
}
