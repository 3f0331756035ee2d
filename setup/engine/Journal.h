// The installation's journal: every change the installation makes, recorded before the change
// takes effect, so that a stopped, failed or interrupted installation can be undone to the
// last byte, and a finished one cleaned up. Records are appended, never rewritten; each is
// framed (length, kind, fields, checksum), so a record torn by a power cut ends the journal
// where it was torn. Texts are cp1251 like every script text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "format/ScriptLayout.h"
#include "setup/engine/PayloadNames.h"

// What the installation did at a path: made a new file, or moved the file there aside first.
enum class FileChange : uint8_t { Created, Replaced };

// A registry value as it was before the installation wrote it.
struct ValueBefore {
    RegistryRoot Root = RegistryRoot::LocalMachine;
    std::string KeyPath;
    std::string ValueName;
    bool Existed = false;
    uint32_t Type = 0;
    std::string Data;
};

// The first record: the journal's own number, which names the files moved aside.
std::string BeginRecord(uint32_t id);

// One record for the whole payload, before its first file: the install folder (ending with
// "\"), the folders extraction makes, outermost first, and every payload file (a few bytes
// besides its name): its name below the install folder and whether a file stood at its target.
std::string PlanRecord(std::string_view installFolder, const std::vector<std::string>& folders,
                       const std::vector<std::string_view>& names,
                       const std::vector<bool>& existed);
// The same record at the end of journal, without a copy of its own.
void AppendPlanRecord(std::string& journal, std::string_view installFolder,
                      const std::vector<std::string>& folders, const PayloadNames& names,
                      const std::vector<bool>& existed);
// Whoever takes a record handed over a piece at a time.
class JournalSink {
public:
    // False when the piece could not be taken: the record is given up.
    virtual bool Write(std::string_view piece) = 0;

protected:
    ~JournalSink() = default;
};
// The same record handed to sink in pieces of about 64 KB, so that the names of a payload of
// many files never stand in memory once more. False when the sink refused a piece.
bool WritePlanRecord(std::string_view installFolder, const std::vector<std::string>& folders,
                     const PayloadNames& names, const std::vector<bool>& existed,
                     JournalSink& sink);
// The plan as the installation keeps it in memory beside the journal file: each of the count
// names left empty, to be given again to PlanReplay from where they are kept anyway.
void AppendUnnamedPlanRecord(std::string& journal, std::string_view installFolder,
                             const std::vector<std::string>& folders, size_t count,
                             const std::vector<bool>& existed);
// Payload file `index` was found otherwise than planned when its turn came.
std::string FileStateRecord(uint32_t index, FileChange change);
std::string FolderRecord(std::string_view folder);
// A file outside the payload (a shortcut, "Uninstall.ini"); asideNumber names its moved-aside
// file.
std::string FileRecord(std::string_view path, uint32_t asideNumber, FileChange change);
std::string KeyRecord(RegistryRoot root, std::string_view keyPath);
std::string ValueRecord(const ValueBefore& before);
// Everything is written: from here on the installation stands and is never undone.
std::string CommitRecord();

// A replaced file waits beside its target until the installation ends: "<name>.~setup-<id in
// 8 hex digits>-<number>", the payload file's index or the record's aside number.
std::string AsideSuffix(uint32_t id, uint32_t number);

// What settling a journal takes, in order.
enum class StepKind : uint8_t {
    DeleteFile,    // Path, a file the installation made
    RestoreFile,   // Aside back to Path, whatever the installation put there going first
    DeleteAside,   // Aside, once the installation stands
    RemoveFolder,  // Path, when it is empty
    RestoreValue,  // Value: its earlier data back, or gone when it did not exist
    RemoveKey,     // Value.Root and Value.KeyPath, when it holds no value and no key
};
struct ReplayStep {
    StepKind Kind;
    std::string Path;
    std::string Aside;
    ValueBefore Value;
};

// The steps in order. The payload's files, which may be a great many, are read from the plan
// record where it stands in the journal (or from the names given for an unnamed plan), and
// made into steps one at a time, so that a replay costs a few bytes a file: the journal and
// the names must outlive the replay.
class Replay {
public:
    bool Committed = false;

    size_t StepCount() const { return steps_.size() + planSteps_.size(); }
    ReplayStep Step(size_t index) const;

private:
    friend Result<Replay> PlanReplayOf(std::string_view journal, const PayloadNames* names);

    uint32_t id_ = 0;
    std::vector<ReplayStep> steps_;        // every step but those of the payload's files
    size_t planAt_ = 0;                    // where the payload's steps stand among steps_
    std::string folder_;                   // the install folder the payload's names are below
    std::string_view plan_;                // the plan record, whose names close with a zero byte
    std::vector<uint32_t> nameAt_;         // where each payload file's name begins in plan_
    const PayloadNames* names_ = nullptr;  // instead, for an unnamed plan
    std::vector<FileChange> changes_;
    std::vector<uint32_t> planSteps_;  // the payload files that take a step, in step order
};

// A committed journal asks for the moved-aside files to be deleted; any other is undone:
// files and values in the reverse order of their records, then the folders and keys made,
// innermost first. Each step can be repeated without harm, so a replay cut short is simply
// replayed again. A journal without a whole record asks for nothing. Fails when the journal
// does not begin with its Begin record, plans its payload twice, names no file in its plan or
// holds a record it cannot read.
Result<Replay> PlanReplay(std::string_view journal);
// The same for a journal whose plan is unnamed (AppendUnnamedPlanRecord): the payload's names
// are taken from names. Fails when the plan holds a name or another number of files.
Result<Replay> PlanReplay(std::string_view journal, const PayloadNames& names);
// The replay would outlive a journal or names made for the call.
Result<Replay> PlanReplay(std::string&& journal) = delete;
Result<Replay> PlanReplay(std::string&& journal, const PayloadNames& names) = delete;
Result<Replay> PlanReplay(std::string_view journal, const PayloadNames&& names) = delete;
