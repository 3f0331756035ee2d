// The removal itself: files, folders, registry values and keys, shortcuts. Nothing that is
// already gone counts as a failure; whatever cannot be removed is collected for the report.
#pragma once

#include <string>
#include <vector>

#include "uninstall/UninstallIni.h"

class Removal {
public:
    // The uninstaller's own file and its record are left for the very end (a running program
    // cannot delete its own file; the record lets an uninstall cut short be run again), and so
    // is the install folder.
    Removal(std::wstring installFolder, std::wstring ownFile, std::wstring record);

    // A file of the installation, then its sub-folders of the install folder left empty.
    void RemoveInstalledFile(const std::wstring& path);
    // A registry value, then the keys it leaves empty as far as KeysRemovableWhenEmpty allows.
    void RemoveRegistryValue(const RegistryValueRef& value);
    // The entry of the system's list of installed programs, with all it holds.
    void RemoveUninstallEntry(const std::wstring& name);
    // A shortcut, then its program-group folders under a Programs folder left empty.
    void RemoveShortcut(const std::wstring& path, const std::vector<std::wstring>& programsFolders);
    // A folder with everything in it, without following junctions out of it. The install folder
    // itself, the uninstaller's own file and its record stay for the end.
    void RemoveFolderTree(const std::wstring& folder);
    // Deletes one file; the failure is recorded.
    void RemoveFile(const std::wstring& path);

    // Whether the install folder holds anything but the uninstaller itself.
    bool InstallFolderHoldsOtherFiles() const;

    // What could not be removed, one line each, with the reason.
    const std::vector<std::wstring>& Remains() const { return remains_; }

private:
    void RemoveTreeContents(const std::wstring& folder);
    bool IsKeptForTheEnd(const std::wstring& path) const;
    void Fail(const std::wstring& what, unsigned long error);

    std::wstring installFolder_;
    std::wstring ownFile_;
    std::wstring record_;
    std::vector<std::wstring> remains_;
};
