// The removal itself: files, folders, registry values and keys, shortcuts, as planned. Nothing
// that is already gone counts as a failure. Whatever cannot be removed is kept as an entry of
// the record for the next run and listed for the report; links met inside a folder and
// objects that are no longer what was planned are left alone and reported.
#pragma once

#include <string>
#include <vector>

#include "uninstall/FinalPaths_win.h"
#include "uninstall/RemovalPlan.h"
#include "uninstall/RemovalProgress.h"
#include "uninstall/UninstallIni.h"

// Whoever shows the removal: told of each item before it is removed, and asked whether to go
// on. Called on the removal's own thread, between items.
class RemovalObserver {
public:
    // False once the user has asked to stop: the item is then not touched, unless it is an
    // installed file of the batch under way (Removal::RemoveInstalledFiles), deleted already.
    virtual bool Next(RemovalStep step, const std::wstring& item) = 0;
    // More items than counted: the contents of a folder removed as a whole, once listed.
    virtual void Add(size_t items) = 0;

protected:
    ~RemovalObserver() = default;
};

class Removal {
public:
    // The uninstaller's own file and its record are left for the very end (a running program
    // cannot delete its own file; the record lets an uninstall cut short be run again), and so
    // is the install folder. All paths are final forms.
    Removal(std::wstring installFolder, std::wstring ownFile, std::wstring record);

    // Shown each item from now on; once it asks to stop, every item still to come is left, as
    // entries of the record, untouched; the batch of installed files under way is finished.
    void Watch(RemovalObserver* observer) { observer_ = observer; }
    // Whether the user asked to stop.
    bool Stopped() const { return stopped_; }

    // The files of the installation, each followed by its sub-folders of the install folder
    // once they are left empty. They are deleted a batch at a time (BatchDeleter) and accounted
    // for one by one while the next batch is deleted; a stop takes effect after the batch under
    // way.
    void RemoveInstalledFiles(const std::vector<PlannedPath>& files);
    static constexpr size_t kFilesInABatch = 64;
    // A registry value, then the keys it leaves empty as far as KeysRemovableWhenEmpty allows.
    void RemoveRegistryValue(const RegistryValueRef& value);
    // The entry of the system's list of installed programs, with all it holds.
    void RemoveUninstallEntry(const std::wstring& name);
    // A shortcut, then its program-group folders under a Programs folder left empty.
    void RemoveShortcut(const PlannedPath& link, const std::vector<std::wstring>& programsFolders);
    // Option 3's folder with everything in it.
    void RemoveDataFolder(const std::wstring& folder);
    // Option 2: everything in the install folder but the uninstaller and its record.
    void RemoveInstallFolderContents();
    // Deletes one file, such as the record at the very end; a failure is reported.
    bool RemoveFile(const std::wstring& path);

    // Whether the install folder holds anything but the uninstaller itself.
    bool InstallFolderHoldsOtherFiles() const;

    // Whether anything is gone, or may be: from the first deletion of the installed files until
    // all deleted are accounted for, what the deleting threads have done is not all counted.
    bool RemovedAnything() const { return removed_ > 0 || batchUnderWay_; }
    // What stays, as entries of the record.
    const Leftovers& Left() const { return left_; }
    // What could not be removed, one line each, with the reason.
    const std::vector<std::wstring>& Remains() const { return remains_; }
    // What was left alone on purpose, one line each, with the reason.
    const std::vector<std::wstring>& Skipped() const { return skipped_; }

    // A file (or folder) another program holds, to be deleted at the next restart together
    // with the folders between it and Base that it leaves empty.
    struct InUse {
        std::wstring Path;
        std::wstring Base;
    };
    const std::vector<InUse>& InUseAtTheEnd() const { return inUse_; }

private:
    // Accounts for one installed file at path (empty: kept for the end) that attempt deleted.
    // The folders are tried only when the next file lies elsewhere: before, the folder still
    // holds that file, and trying it would be in vain.
    void RemoveInstalledFile(const PlannedPath& file, const std::wstring& path,
                             const DeleteAttempt& attempt, bool tryFolders);
    // Deletes one object; base, when not empty, is where an object in use is scheduled up to.
    DeleteOutcome Delete(const std::wstring& path, bool folder, const std::wstring& base);
    // Counts, lists or schedules what the deletion of path came to.
    DeleteOutcome Account(const std::wstring& path, const DeleteAttempt& attempt,
                          const std::wstring& base);
    void RemoveEmptyFoldersUpTo(const std::wstring& path, const std::wstring& base,
                                const std::wstring& scheduleBase);
    // Everything below root (and root itself when asked), never entering a link. False when
    // something could not be removed.
    bool RemoveTree(const std::wstring& root, bool removeRoot, const std::wstring& scheduleBase,
                    RemovalStep step);
    // Tells the observer of the next item; false when the removal is to stop before it.
    bool GoOn(RemovalStep step, const std::wstring& item);
    bool IsKeptForTheEnd(const std::wstring& path) const;
    // Lists what stays for the report, with the system's reason.
    void CouldNotRemove(const std::wstring& what, unsigned long error);

    std::wstring installFolder_;
    std::wstring ownFile_;
    std::wstring record_;
    // Their comparison forms (PathKey), made once: every file of the removal is held to them.
    std::u16string ownFileKey_;
    std::u16string recordKey_;
    int removed_ = 0;
    Leftovers left_;
    std::vector<std::wstring> remains_;
    std::vector<std::wstring> skipped_;
    std::vector<InUse> inUse_;
    RemovalObserver* observer_ = nullptr;
    bool stopped_ = false;
    bool batchUnderWay_ = false;
};
