// The installation as one transaction. Every change it makes is recorded in its journal
// (Journal.h) and the record flushed to disk before the change takes effect: a replaced file is
// moved aside beside its target instead of being overwritten; a registry value's earlier type
// and bytes are kept; the folders, keys, files and shortcuts made are listed. At the end the
// installation either stands (Commit: the moved-aside files are deleted) or is undone to the
// last byte (Undo). A journal left by a setup that was killed or lost its power is settled by
// the next setup run (RecoverInterruptedInstallations) before its wizard shows.
//
// The journal is the file "%ProgramData%\Tolvane Setup\<id>.journal", in a folder made with a
// protected DACL for SYSTEM and the administrators. Its identity (volume serial number and file
// index) is recorded under HKLM\SOFTWARE\Tolvane\Setup\Journals, value <id>, where a standard
// user cannot write: a journal is acted on only when that value names that very file. The
// running setup holds its journal open without sharing, so another setup leaves it alone.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "common/Unique.h"
#include "format/ScriptLayout.h"
#include "setup/engine/Journal.h"

class InstallContext;

// A registry key opened for the installation, with the names its journal records carry. The
// handle is empty when the key could not be opened or created; the write that needs it fails.
struct RegistryKey {
    UniqueKey Handle;
    RegistryRoot Root = RegistryRoot::LocalMachine;
    std::string Path;  // below the root, cp1251
};

class Transaction {
public:
    Transaction() = default;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // A transaction neither committed nor undone leaves its journal for the next setup run.
    ~Transaction() = default;

    // Opens a new journal for an installation. Nothing of the installation is changed before
    // this succeeds.
    Status Begin();

    // One record for the payload before its first file: the folders to make and, for each
    // name (below installFolder, which ends with "\"), whether its target exists. Then makes
    // the folders, each with folderSecurity (none: what its parent passes on). The names are
    // kept (they read from wherever the caller holds them, which must outlive the transaction)
    // for Undo and Commit instead of a copy of the plan's.
    Status PlanPayload(const std::string& installFolder, std::unique_ptr<const PayloadNames> names,
                       PSECURITY_DESCRIPTOR folderSecurity);
    // Payload file `index` (of the plan) at target: an existing file is moved aside and a new
    // one created in its place. Empty when it cannot be; GetLastError tells why.
    UniqueFile CreatePayloadFile(uint32_t index, const std::wstring& target);
    // Before setup writes a file outside the payload (a shortcut, "Uninstall.ini") at path: an
    // existing file there is moved aside. The system's error code, or 0.
    uint32_t ClearPlace(const std::string& path);
    // The folder and its missing parents, recorded before they are made.
    Status MakeFolders(const std::string& folder);

    // Opens the key, creating it and the missing keys on its path, each recorded first. Fails
    // only when the journal cannot be written.
    Result<RegistryKey> CreateKey(RegistryRoot root, std::string_view keyPath);
    // Records the value's earlier type and bytes (or that it did not exist), then writes it;
    // "Failed to set data for '<name>'" when the key is missing or the system refuses.
    Status SetValue(const RegistryKey& key, std::string_view valueName, DWORD type,
                    const void* data, DWORD size);
    Status DeleteValue(const RegistryKey& key, std::string_view valueName);

    // Everything is written: records so, deletes the moved-aside files (one still in use goes
    // at the next restart) and the journal.
    Status Commit();
    // Undoes everything in reverse order: the installing page says so and its bar runs back,
    // and the window keeps answering. True when all of it was undone and the journal is gone;
    // otherwise the journal stays for the next setup run.
    bool Undo(InstallContext& context);

private:
    // Writes the record to the journal and keeps it.
    Status Append(const std::string& record);
    // Writes the record to the journal file, which holds it when the call returns.
    Status WriteToJournal(std::string_view record);
    // What settling the journal takes, from the records kept and the plan's names.
    Result<Replay> PlannedReplay() const;
    // The value's earlier type and bytes, or that it did not exist, into the journal.
    Status RecordValue(const RegistryKey& key, std::string_view valueName);
    void Close();

    UniqueFile journal_;
    std::string records_;  // everything appended (the plan unnamed), for Undo and Commit
    std::unique_ptr<const PayloadNames> names_;  // the plan's names
    uint32_t id_ = 0;
    std::vector<bool> existed_;  // the plan's targets that existed
    uint32_t written_ = 0;       // payload files created so far
    uint32_t nextAside_ = 0;
};

// Settles every journal that a setup run left behind (one that is not running any more): a
// committed one loses its moved-aside files, any other is undone. Fails with the path of the
// first change that could not be undone (a file in use, for example); its journal stays.
Status RecoverInterruptedInstallations();
