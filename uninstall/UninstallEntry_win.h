// The uninstall entry the record names, in the system's list of installed programs under
// HKEY_LOCAL_MACHINE (the registry view of the uninstaller's own bitness, as setup of the same
// bitness wrote it).
#pragma once

#include <string>

#include "uninstall/RemovalPlan.h"

// The list's key below HKEY_LOCAL_MACHINE, and an entry's key in it.
inline constexpr wchar_t kUninstallList[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
std::wstring UninstallEntryKey(const std::wstring& name);

// What the entry holds; Exists is false when it is not there (or the name is empty, which
// would name the whole list).
UninstallEntry ReadUninstallEntry(const std::wstring& name);

// Sets the entry's digest of the record to digest (kRecordDigestValue).
bool SetRecordDigest(const std::wstring& name, const std::string& digest);
