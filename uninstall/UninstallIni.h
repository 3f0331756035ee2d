// "Uninstall.ini", the record setup leaves in the install folder (its layout is
// format/UninstallRecord.h), read and checked before anything is removed, and
// decoded from cp1251 for the Win32 calls. A file whose layout is damaged is refused as a whole:
// no line of it can be trusted to mean what its position says. A single line that makes no
// sense where it stands is left out and reported instead; everything else is still removed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "format/UninstallRecord.h"

struct RegistryValueRef {
    std::string RootKey;  // "HKEY_CURRENT_USER", ... exactly as setup wrote it
    std::u16string KeyPath;
    std::u16string ValueName;  // empty: the key's default value
    size_t Entry = 0;          // its place in the record's [Regs]
};

// A path of [Files] or [Links] and its place in the record's list.
struct ListedPath {
    std::u16string Path;
    size_t Entry = 0;
};

// A line left out, and why, in Russian for the user.
struct SkippedLine {
    int Line = 0;
    std::u16string Reason;
};

struct UninstallIni {
    UninstallRecord Record;  // the file as read, for writing back what could not be removed
    std::u16string ProgramName;
    bool AskFirst = false;           // option 1 "1": confirm before removing anything
    bool RemoveWholeFolder = false;  // option 2 "1": the install folder with all it holds
    std::u16string UserDataFolder;   // option 3: a folder removed with its contents; empty: none
    std::u16string ProgramToClose;   // option 4: file name of a program closed first; empty: none
    std::vector<ListedPath> Files;   // full paths, not yet known to lie in the install folder
    std::vector<RegistryValueRef> Values;
    std::u16string UninstallKeyName;  // below ...\CurrentVersion\Uninstall; empty: none
    std::vector<ListedPath> Links;    // full paths ending in ".lnk"
    std::vector<SkippedLine> Skipped;
};

// A file that cannot be used at all. Line counts from 1; Reason is Russian text.
struct UninstallIniError {
    int Line = 0;
    std::u16string Reason;
};

// Reads the whole file. Fails when the layout is damaged, or when the name of the uninstall
// entry has an empty part: that entry could never be found, and removing the rest would leave
// it in the list of installed programs with nothing behind it.
Result<UninstallIni, UninstallIniError> ParseUninstallIni(std::string_view bytes);

// What is left of an installation, by entries of the record it was read from.
struct Leftovers {
    std::vector<size_t> Files, Values, Links;
    bool DataFolder = false;             // option 3's folder is still there
    bool InstallFolderContents = false;  // option 2 could not empty the install folder
    bool UninstallEntry = false;

    bool Empty() const {
        return Files.empty() && Values.empty() && Links.empty() && !DataFolder &&
               !InstallFolderContents && !UninstallEntry;
    }
};

// The record to write back for the next run: the lists hold only what is left, the counts say
// so, option 3 is blank once its folder is gone; everything else is as read.
UninstallRecord RecordOfWhatIsLeft(const UninstallRecord& read, const Leftovers& left);
