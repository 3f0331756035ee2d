// "Uninstall.ini", the record setup leaves in the install folder (its layout is
// setup/package/format/UninstallRecord.h), read and checked as a whole before anything is
// removed, and decoded from cp1251 for the Win32 calls.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct RegistryValueRef {
    std::string RootKey;  // "HKEY_CURRENT_USER", ... exactly as setup wrote it
    std::u16string KeyPath;
    std::u16string ValueName;  // empty: the key's default value
};

struct UninstallIni {
    std::u16string ProgramName;
    bool AskFirst = false;           // option 1 "1": confirm before removing anything
    bool RemoveWholeFolder = false;  // option 2 "1": the install folder with all it holds
    std::u16string UserDataFolder;   // option 3: a folder removed with its contents; empty: none
    std::u16string ProgramToClose;   // option 4: file name of a program closed first; empty: none
    std::vector<std::u16string> Files;
    std::vector<RegistryValueRef> Values;
    std::u16string UninstallKeyName;  // below ...\CurrentVersion\Uninstall; empty: none
    std::vector<std::u16string> Links;
};

// A file that does not hold what setup writes. Line counts from 1; Reason is Russian text.
class UninstallIniError : public std::runtime_error {
public:
    UninstallIniError(int line, std::u16string reason)
        : std::runtime_error("Uninstall.ini is damaged"), Line(line), Reason(std::move(reason)) {}
    int Line;
    std::u16string Reason;
};

// Reads the whole file; installFolder is the folder the uninstaller runs from, which every
// file of [Files] must lie in. Throws UninstallIniError.
UninstallIni ParseUninstallIni(std::string_view bytes, std::u16string_view installFolder);
