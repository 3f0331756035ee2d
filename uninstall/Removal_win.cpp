/*
 * Carries out each planned removal and keeps what came of it. Every item first passes through
 * GoOn, which asks the observer and latches stopped_ once it says no. What was not tried or not
 * removed goes into left_ for the record. Each deletion goes through DeleteExact, either one at a
 * time through Delete or in batches through BatchDeleter, and its outcome reaches Account. Account
 * counts removals, lists skipped or failed objects, and queues objects in use for the next
 * restart. The installed-file and tree removals skip the uninstaller's file and its record by
 * comparing PathKey forms against the keys the constructor makes once.
 */
#include "uninstall/Removal_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "common/NumberText.h"
#include "common/SystemMessage_win.h"
#include "common/Unique.h"
#include "common/WideText_win.h"
#include "format/ScriptLayout_win.h"
#include "uninstall/BatchDeleter_win.h"
#include "uninstall/MessageText.h"
#include "uninstall/RegistryCleanup.h"
#include "uninstall/UninstallEntry_win.h"
#include "uninstall/UninstallPaths.h"

namespace {

// Root keys by the names setup writes. The performance and dynamic-data roots hold no values
// a program could have stored, so they are not touched.
HKEY RootKeyToClean(std::string_view name) {
    const std::optional<RegistryRoot> root = FindRegistryRoot(name);
    // An unknown name or an excluded root gives null. RemoveRegistryValue then returns without
    // counting, listing or keeping the value.
    if (!root || *root == RegistryRoot::PerformanceData || *root == RegistryRoot::DynData)
        return nullptr;
    return PredefinedKey(*root);
}

// With no backslash, find_last_of gives npos and the whole path comes back. "A\\b\\c.txt" gives
// "A\\b".
std::u16string_view FolderOf(std::u16string_view path) {
    return path.substr(0, path.find_last_of(u'\\'));
}

// A path made only of backslashes becomes empty. "\\Software\\X" becomes "Software\\X".
std::wstring WithoutLeadingBackslashes(std::wstring path) {
    size_t start = path.find_first_not_of(L'\\');
    return start == std::wstring::npos ? std::wstring() : path.substr(start);
}

}  // namespace

Removal::Removal(std::wstring installFolder, std::wstring ownFile, std::wstring record)
    : installFolder_(std::move(installFolder)),
      ownFile_(std::move(ownFile)),
      record_(std::move(record)),
      ownFileKey_(PathKey(PortableView(ownFile_))),
      recordKey_(PathKey(PortableView(record_))) {}

bool Removal::IsKeptForTheEnd(const std::wstring& path) const {
    const std::u16string key = PathKey(PortableView(path));
    return key == ownFileKey_ || key == recordKey_;
}

bool Removal::GoOn(RemovalStep step, const std::wstring& item) {
    // Once stopped, the observer is not asked again. With no observer, the removal always goes on.
    if (!stopped_ && observer_ && !observer_->Next(step, item)) stopped_ = true;
    return !stopped_;
}

void Removal::CouldNotRemove(const std::wstring& what, unsigned long error) {
    std::wstring why = SystemMessage(error);
    // When the system has no text for the code, the report shows the word and the code in decimal.
    if (why.empty()) why = L"ошибка " + DecimalText<wchar_t>(error);
    remains_.push_back(what + L" (" + why + L")");
}

DeleteOutcome Removal::Delete(const std::wstring& path, bool folder, const std::wstring& base) {
    return Account(path, DeleteExact(path, folder), base);
}

DeleteOutcome Removal::Account(const std::wstring& path, const DeleteAttempt& attempt,
                               const std::wstring& base) {
    // Gone and NotEmpty are neither counted nor listed, so a folder that still holds something
    // simply stays. A failed object is scheduled for restart only when it has a base and the error
    // means it is in use.
    switch (attempt.Outcome) {
        case DeleteOutcome::Deleted:
            ++removed_;
            break;
        case DeleteOutcome::NotPlanned:
            skipped_.push_back(Quoted(path) +
                               L" — ссылка или уже не то, что было установлено: не тронуто");
            break;
        case DeleteOutcome::Failed:
            CouldNotRemove(path, attempt.Error);
            if (!base.empty() && IsInUse(attempt.Error)) inUse_.push_back({path, base});
            break;
        case DeleteOutcome::Gone:
        case DeleteOutcome::NotEmpty:
            break;
    }
    return attempt.Outcome;
}

bool Removal::RemoveFile(const std::wstring& path) {
    DeleteOutcome outcome = Delete(path, false, {});
    // A failure is listed in remains_. With no base, it is never scheduled for restart.
    return outcome == DeleteOutcome::Deleted || outcome == DeleteOutcome::Gone;
}

void Removal::RemoveEmptyFoldersUpTo(const std::wstring& path, const std::wstring& base,
                                     const std::wstring& scheduleBase) {
    for (const std::u16string& folder : FoldersBetween(Portable(path), Portable(base))) {
        DeleteOutcome outcome = Delete(Wide(folder), true, scheduleBase);
        // Once one folder stays, the walk stops without trying the rest.
        if (outcome != DeleteOutcome::Deleted && outcome != DeleteOutcome::Gone) break;
    }
}

void Removal::RemoveInstalledFiles(const std::vector<PlannedPath>& files) {
    BatchDeleter deleter;
    // Two batches, one after the other: the helpers delete one while this thread accounts for
    // the one before.
    std::wstring paths[2 * kFilesInABatch];
    DeleteAttempt attempts[2 * kFilesInABatch];
    size_t next = 0;       // the first file not yet handed to the deleter
    size_t accounted = 0;  // the first file not yet accounted for
    size_t batch = 0;      // where the batch handed out next begins in paths
    // With 100 files: pass 1 hands files 0–63 to the deleter and finishes them. Pass 2 starts
    // 64–99, then accounts 0–63 while they run. Pass 3 has count 0, accounts 64–99 and ends.
    for (;;) {
        // After a stop no new batch starts, but the batch already deleted is still accounted for
        // before the loop ends.
        const size_t count = stopped_ ? 0 : std::min(files.size() - next, kFilesInABatch);
        for (size_t k = 0; k < count; ++k) {
            std::wstring& path = paths[batch + k];
            path = Wide(files[next + k].Path);
            // A cleared path marks the file kept for the end. RemoveInstalledFile then passes it
            // over.
            if (IsKeptForTheEnd(path)) path.clear();
        }
        if (count != 0) {
            // From the first deletion until every file deleted is accounted for.
            batchUnderWay_ = true;
            deleter.Start(paths + batch, count, attempts + batch);
        }
        // batch toggles between 0 and kFilesInABatch. It now points at the half holding the batch
        // finished last, the one accounted for below.
        batch ^= kFilesInABatch;
        for (size_t k = batch; accounted < next; ++k, ++accounted) {
            // For "A\\x" followed by "A\\y", x gets false. y gets true when it is the last file or
            // the next one lies in another folder.
            const bool nextElsewhere =
                accounted + 1 == files.size() ||
                FolderOf(files[accounted + 1].Path) != FolderOf(files[accounted].Path);
            RemoveInstalledFile(files[accounted], paths[k], attempts[k], nextElsewhere);
        }
        if (count == 0) break;
        deleter.Finish();
        next += count;
    }
    // Cleared only after the last batch deleted has been accounted for, so RemovedAnything cannot
    // miss deletions not yet counted.
    batchUnderWay_ = false;
    // Files never handed out because of a stop stay in the record.
    for (; next < files.size(); ++next) left_.Files.push_back(files[next].Entry);
}

void Removal::RemoveInstalledFile(const PlannedPath& file, const std::wstring& path,
                                  const DeleteAttempt& attempt, bool tryFolders) {
    if (path.empty()) return;
    // The file is gone already: a stop asked for meanwhile takes effect after the batch.
    GoOn(RemovalStep::Files, path);
    DeleteOutcome outcome = Account(path, attempt, installFolder_);
    if (outcome == DeleteOutcome::Failed) {
        left_.Files.push_back(file.Entry);
        return;
    }
    if (outcome == DeleteOutcome::NotPlanned || !tryFolders) return;
    // Any line added to remains_ from here on means a folder failed to go.
    size_t failed = remains_.size();
    RemoveEmptyFoldersUpTo(path, installFolder_, installFolder_);
    // A folder that stays is tried again with its file on the next run.
    if (remains_.size() != failed) left_.Files.push_back(file.Entry);
}

void Removal::RemoveRegistryValue(const RegistryValueRef& value) {
    HKEY root = RootKeyToClean(value.RootKey);
    if (!root) return;
    std::wstring keyPath = WithoutLeadingBackslashes(Wide(value.KeyPath));
    const std::wstring valueName = Wide(value.ValueName);
    // For example, RootKey "HKEY_CURRENT_USER", KeyPath "\\Software\\X" and an empty name give
    // "HKEY_CURRENT_USER\\Software\\X : (по умолчанию)".
    std::wstring where = std::wstring(value.RootKey.begin(), value.RootKey.end()) + L"\\" +
                         keyPath + L" : " + (valueName.empty() ? L"(по умолчанию)" : valueName);
    if (!GoOn(RemovalStep::RegistryValues, where)) {
        left_.Values.push_back(value.Entry);
        return;
    }
    UniqueKey key;
    LSTATUS status = RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_SET_VALUE, key.Put());
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key.Get(), valueName.c_str());
        key.Reset();
        if (status == ERROR_SUCCESS) ++removed_;
    }
    // A value or key that is already gone is not a failure, and the cleanup of empty keys still
    // runs.
    if (status != ERROR_SUCCESS && !IsGone(status)) {
        CouldNotRemove(where, status);
        left_.Values.push_back(value.Entry);
        return;
    }
    // Keys already gone are passed over. The walk stops at the first key that cannot be opened or
    // queried, still holds subkeys or values, or cannot be deleted. These key deletions are not
    // counted in removed_.
    for (const std::u16string& removable :
         KeysRemovableWhenEmpty(value.RootKey, Portable(keyPath))) {
        std::wstring path = Wide(removable);
        UniqueKey probe;
        status = RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, probe.Put());
        if (IsGone(status)) continue;
        if (status != ERROR_SUCCESS) break;
        DWORD subkeys = 0, values = 0;
        status = RegQueryInfoKeyW(probe.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr,
                                  nullptr, &values, nullptr, nullptr, nullptr, nullptr);
        // The probe handle is closed before RegDeleteKeyW deletes the key.
        probe.Reset();
        if (status != ERROR_SUCCESS || subkeys != 0 || values != 0) break;
        if (RegDeleteKeyW(root, path.c_str()) != ERROR_SUCCESS) break;
    }
}

void Removal::RemoveUninstallEntry(const std::wstring& name) {
    if (name.empty()) return;
    std::wstring path = UninstallEntryKey(name);
    if (!GoOn(RemovalStep::Entry, L"HKEY_LOCAL_MACHINE\\" + path)) {
        left_.UninstallEntry = true;
        return;
    }
    // The whole key with everything under it counts as one removed item.
    LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status == ERROR_SUCCESS) {
        ++removed_;
    } else if (!IsGone(status)) {
        CouldNotRemove(L"HKEY_LOCAL_MACHINE\\" + path, status);
        left_.UninstallEntry = true;
    }
}

void Removal::RemoveShortcut(const PlannedPath& link,
                             const std::vector<std::wstring>& programsFolders) {
    std::wstring path = Wide(link.Path);
    if (!GoOn(RemovalStep::Shortcuts, path)) {
        left_.Links.push_back(link.Entry);
        return;
    }
    // Shortcuts lie in folders their user may change, so none is left to a restart: it stays
    // listed for the next run instead.
    DeleteOutcome outcome = Delete(path, false, {});
    // A shortcut that is no longer as planned is only reported, not kept in the record.
    if (outcome == DeleteOutcome::Failed) left_.Links.push_back(link.Entry);
    if (outcome != DeleteOutcome::Deleted && outcome != DeleteOutcome::Gone) return;
    // Each Programs folder is tried in turn as the base. The empty schedule base means no folder
    // is scheduled for restart.
    for (const std::wstring& programs : programsFolders) RemoveEmptyFoldersUpTo(path, programs, {});
}

bool Removal::RemoveTree(const std::wstring& root, bool removeRoot,
                         const std::wstring& scheduleBase, RemovalStep step) {
    // Everything is found first, parents before their contents, then deleted from the end, so
    // that a deep tree needs no deep recursion. A folder is listed with a backslash at its end,
    // which no name found can have.
    std::vector<std::wstring> found;
    if (removeRoot) found.push_back(root + L"\\");
    std::vector<std::wstring> pending{root};
    size_t failed = remains_.size();
    while (!pending.empty()) {
        std::wstring folder = std::move(pending.back());
        pending.pop_back();
        WIN32_FIND_DATAW entry;
        // pending is worked last in, first out, but every entry is added to found after its
        // parent. For example, root A holding f and B, with B holding g, lists A\\, f, B\\, g;
        // reversed, that gives g, B, f, A.
        UniqueFind find(FindFirstFileW(LongPath(folder + L"\\*").c_str(), &entry));
        if (!find) {
            DWORD error = GetLastError();
            // A folder that cannot be listed is reported, unless it is gone or empty. Its entries
            // are then never added.
            if (!IsGone(error) && error != ERROR_NO_MORE_FILES) CouldNotRemove(folder, error);
            continue;
        }
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            // A reparse point is neither entered nor deleted. Its parent folder then stays, as
            // NotEmpty, without counting as a failure.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                skipped_.push_back(Quoted(path) +
                                   L" — ссылка: не тронута, удаление в неё не заходит");
            } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                found.push_back(path + L"\\");
                pending.push_back(path);
            } else if (!IsKeptForTheEnd(path)) {
                found.push_back(path);
            }
        } while (FindNextFileW(find.Get(), &entry));
    }
    // The total includes the root itself when it is to go.
    if (observer_) observer_->Add(found.size());
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        std::wstring& path = *it;
        const bool folder = path.back() == L'\\';
        if (folder) path.pop_back();
        // On a stop, the rest of found is left untouched, and the caller keeps the folder in the
        // record.
        if (!GoOn(step, path)) return false;
        Delete(path, folder, scheduleBase);
    }
    // Folders that stay because a link or a kept file is inside add no line, so they do not make
    // this false.
    return remains_.size() == failed;
}

void Removal::RemoveDataFolder(const std::wstring& folder) {
    // The user's data folder is one the user may write, so nothing in it is left to a restart
    // (a link planted there by then would lead the deletion elsewhere): it stays listed.
    if (!GoOn(RemovalStep::DataFolder, folder) ||
        !RemoveTree(folder, true, {}, RemovalStep::DataFolder))
        left_.DataFolder = true;
}

void Removal::RemoveInstallFolderContents() {
    if (!GoOn(RemovalStep::InstallFolder, installFolder_) ||
        !RemoveTree(installFolder_, false, installFolder_, RemovalStep::InstallFolder))
        left_.InstallFolderContents = true;
}

bool Removal::InstallFolderHoldsOtherFiles() const {
    WIN32_FIND_DATAW entry;
    // A folder that cannot be listed counts as holding nothing. Only the uninstaller is excepted,
    // so the record counts as another file.
    UniqueFind find(FindFirstFileW(LongPath(installFolder_ + L"\\*").c_str(), &entry));
    if (!find) return false;
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!IsSamePath(PortableView(installFolder_ + L"\\" + name), PortableView(ownFile_)))
            return true;
    } while (FindNextFileW(find.Get(), &entry));
    return false;
}
