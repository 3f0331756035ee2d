// What the uninstaller will remove, decided before anything is touched. Every path of the
// record is first resolved to its final form (long names, the drive it really lies on), so
// that the folder rules judge the place itself and not the way the record spells it: an 8.3
// name, another drive letter for the same folder. A path that passes through a junction or a
// symbolic link anywhere from the volume root is never followed. A file of [Files] is resolved
// through its folder only: the file itself is checked through its own handle as it is deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

// A path as the file system knows it.
struct ResolvedPath {
    enum class State {
        Exists,       // Final is the path itself in its final form
        Missing,      // Final is the final form of what exists, with the rest as written
        Link,         // Final is the junction or link met on the way
        Network,      // on another machine, or on this one through its shares
        Unavailable,  // cannot be checked (a missing drive, no access); Error says why
    };
    State What = State::Unavailable;
    std::u16string Final;
    unsigned long Error = 0;
};
using ResolvePathFunction = std::function<ResolvedPath(std::u16string_view path)>;

struct PlannedPath {
    std::u16string Path;  // final form
    size_t Entry = 0;     // its place in the record's list
};

// The entry of the system's lists of installed programs that the record names, as the
// registry holds it under HKEY_LOCAL_MACHINE, where only administrators can write.
struct UninstallEntry {
    bool Exists = false;
    std::optional<std::string> Digest;          // kRecordDigestValue; none: missing, or no text
    std::optional<uint32_t> FolderPreexisting;  // kFolderPreexistingValue
    std::u16string UninstallString;
    std::u16string InstallLocation;
};

struct RemovalPlan {
    std::u16string InstallFolder;    // final form
    std::vector<PlannedPath> Files;  // inside the install folder; the uninstaller not among them
    std::vector<PlannedPath> Links;  // shortcuts
    std::u16string DataFolder;       // option 3 in final form; empty: none or already gone
    bool RemoveWholeFolder = false;  // option 2, for a folder that held nothing before setup
    // Option 2 was asked for, but the install folder held something before setup: only what
    // setup installed goes, and the folder only when that leaves it empty.
    bool KeepsEarlierFolder = false;
    bool RemoveEntry = false;  // the uninstall entry is this installation's
    // Why the entry stays when it is not, a sentence in Russian for the report; empty otherwise.
    std::u16string EntryKept;
    std::vector<std::u16string> Skipped;  // what is left alone and why, in Russian
};

// Going on would be unsafe; nothing may be removed. Reason is Russian text for the user.
struct RemovalRefused {
    std::u16string Reason;
};

// Where the uninstaller runs from, in final form: every rule below is measured against it.
struct InstallPlace {
    std::u16string Folder;   // the install folder
    std::u16string OwnFile;  // the uninstaller itself
};

// Refused when the uninstaller's own file is not on a plain local path: on the network, behind
// a link, or not to be checked.
Result<InstallPlace, RemovalRefused> ResolveInstallPlace(std::u16string_view ownFile,
                                                         const ResolvePathFunction& resolve);

// The record lies in a folder a standard user may be able to change: it is used only when the
// entry it names holds the digest of exactly its bytes (recordPath is where it was read, for the
// message). An entry that is missing, or holds no digest (a record no setup of ours vouched
// for), is refused as well: nothing tells what such a record may be trusted with.
Result<void, RemovalRefused> CheckRecord(std::string_view bytes, std::u16string_view recordPath,
                                         std::u16string_view entryName,
                                         const UninstallEntry& entry);

// The entry is this installation's: its UninstallString starts this uninstaller, or its
// InstallLocation is this install folder, both judged in their final forms.
bool IsThisInstallationsEntry(const UninstallEntry& entry, const InstallPlace& place,
                              const ResolvePathFunction& resolve);

// The whole removal is refused when a file of [Files] really lies outside the install folder,
// or when option 2's or option 3's folder is protected, reached through a link, on the network
// or holds the install folder. A file or shortcut whose path passes through a link, or that
// cannot be checked, is skipped and reported, as are the lines ParseUninstallIni left out; an
// entry that is not this installation's stays and is reported. Option 2 takes the whole folder only
// when the entry says the folder held nothing before setup; a missing value counts as "held
// something".
Result<RemovalPlan, RemovalRefused> PlanRemoval(const UninstallIni& ini, const InstallPlace& place,
                                                const UninstallEntry& entry,
                                                const ProtectedFolders& kept,
                                                const ResolvePathFunction& resolve);
