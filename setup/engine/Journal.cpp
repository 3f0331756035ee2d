/*
 * Writes the installation's undo journal as framed records and reads it back into a Replay of undo
 * steps. Each record is a four-byte little-endian length, a body that starts with its Kind byte,
 * and a four-byte FNV-1a checksum of that body. Writer builds a record in memory, and PieceWriter
 * streams one to a JournalSink in pieces. A journal opens with Begin, may hold one Plan of the
 * payload's files, then File, Folder, Key, Value and FileState records, and may end with Commit.
 * PlanReplayOf turns the complete records into undo steps, or after a commit into asides to
 * delete, and Replay::Step builds each plan file's step only when it is asked for.
 */
#include "setup/engine/Journal.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/NumberText.h"

namespace {

// Written as the body's first byte; a byte outside these values makes PlanReplayOf fail.
enum class Kind : uint8_t { Begin = 1, Plan, FileState, Folder, File, Key, Value, Commit };

// Little-endian: 0x0102 appends the bytes 02 01 00 00.
void AppendNumber(std::string& to, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) to += static_cast<char>(value >> shift);
}

// The record's fields: numbers little-endian, texts closed by a zero byte, a value's data last.
class Writer {
public:
    // A record of its own.
    explicit Writer(Kind kind, size_t bytes = 0) : Writer(kind, own_, bytes) {}
    // A record at the end of journal, its frame built in place, so that a record of many files
    // is never copied whole.
    Writer(Kind kind, std::string& journal, size_t bytes) : out_(journal), start_(journal.size()) {
        // Nine bytes beyond the body after the kind: four of length, one of kind and four of
        // checksum.
        out_.reserve(start_ + bytes + 9);
        out_.append(4, '\0');  // the length, once the body is complete
        out_ += static_cast<char>(kind);
    }
    // Copies are refused because out_ may refer to this writer's own own_, and a copy would go on
    // writing into it.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    Writer& Byte(uint8_t value) {
        out_ += static_cast<char>(value);
        return *this;
    }
    Writer& Number(uint32_t value) {
        AppendNumber(out_, value);
        return *this;
    }
    Writer& Text(std::string_view text) {
        out_ += text;
        out_ += '\0';
        return *this;
    }
    Writer& Rest(std::string_view bytes) {
        out_ += bytes;
        return *this;
    }
    // Length before the body, checksum after it.
    void Frame();
    // The record of its own, framed; the writer is spent.
    std::string Framed() {
        Frame();
        return std::move(own_);
    }

private:
    // Declared before out_, so it is built before the delegating constructor binds out_ to it and
    // reads its size.
    std::string own_;
    std::string& out_;
    size_t start_;
};

// Detects a torn or damaged record; trust comes from where the journal lives.
uint32_t Checksum(std::string_view bytes) {
    // FNV-1a over 32 bits, which PieceWriter repeats byte by byte so that both framings agree.
    uint32_t hash = 2166136261u;
    for (const char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

uint32_t NumberAt(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    // Unchecked: callers make sure four bytes stand at `at`. The bytes 01 02 00 00 read as 0x0201.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void Writer::Frame() {
    // The body starts right after the length, so the kind byte is counted and checksummed with the
    // fields.
    const std::string_view body = std::string_view(out_).substr(start_ + 4);
    const uint32_t length = static_cast<uint32_t>(body.size());
    const uint32_t checksum = Checksum(body);
    for (int i = 0; i < 4; ++i)
        out_[start_ + static_cast<size_t>(i)] = static_cast<char>(length >> (8 * i));
    AppendNumber(out_, checksum);
}

// Reads one record's fields; any read past its end marks the record bad.
class Reader {
public:
    explicit Reader(std::string_view body) : body_(body) {}
    uint8_t Byte() {
        if (at_ >= body_.size()) return Bad();
        return static_cast<uint8_t>(body_[at_++]);
    }
    uint32_t Number() {
        // at_ never passes the body's size, so the subtraction cannot wrap.
        if (body_.size() - at_ < 4) return Bad();
        const uint32_t value = NumberAt(body_, at_);
        at_ += 4;
        return value;
    }
    std::string_view Text() {
        const size_t end = body_.find('\0', at_);
        // A text without its zero byte would run past the record, so the record is bad.
        if (end == std::string_view::npos) return Bad(), std::string_view();
        const std::string_view text = body_.substr(at_, end - at_);
        at_ = end + 1;
        return text;
    }
    std::string Rest() {
        // Takes everything left, zero bytes included, which is why a value's data is written last.
        std::string rest(body_.substr(at_));
        at_ = body_.size();
        return rest;
    }
    bool AtEnd() const { return at_ == body_.size(); }
    bool Good() const { return good_; }

private:
    // at_ moves to the end, so every later read fails too and yields 0 or an empty text.
    uint8_t Bad() {
        good_ = false;
        at_ = body_.size();
        return 0;
    }
    std::string_view body_;
    size_t at_ = 0;
    bool good_ = true;
};

// The complete records in order; a frame cut short or failing its checksum ends the journal.
std::vector<std::string_view> Records(std::string_view journal) {
    std::vector<std::string_view> records;
    size_t at = 0;
    // Eight bytes are the least a frame can hold: a length and a checksum.
    while (journal.size() - at >= 8) {
        const uint32_t length = NumberAt(journal, at);
        // A zero length (a body always holds its kind byte), or a body and checksum longer than
        // what remains, marks a torn tail; the records before it are kept.
        if (length == 0 || journal.size() - at - 8 < length) break;
        const std::string_view body = journal.substr(at + 4, length);
        // A damaged record ends the journal as well: the records after it are not read, even if
        // they are intact.
        if (NumberAt(journal, at + 4 + length) != Checksum(body)) break;
        records.push_back(body);
        at += 8 + length;
    }
    return records;
}

// Hands one record to a sink in pieces of about kPiece bytes, its frame made on the way: the
// length is known ahead, the checksum follows the body.
class PieceWriter {
public:
    PieceWriter(JournalSink& sink, Kind kind, uint32_t length) : sink_(sink) {
        piece_.reserve(kPiece + 4096);
        // The length goes in outside Put and is not hashed; the kind byte goes through Put and is.
        AppendNumber(piece_, length);
        Put(std::string_view(reinterpret_cast<const char*>(&kind), 1));
    }
    PieceWriter& Byte(uint8_t value) {
        // Kind has a one-byte underlying type, so its address views exactly one byte.
        return Put(std::string_view(reinterpret_cast<const char*>(&value), 1));
    }
    PieceWriter& Number(uint32_t value) {
        char bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
        return Put(std::string_view(bytes, sizeof bytes));
    }
    PieceWriter& Text(std::string_view text) { return Put(text).Put(std::string_view("", 1)); }
    // The checksum, then the last piece; false when the sink refused any piece.
    bool Finish() {
        // The checksum follows the body unhashed, just as Writer::Frame appends it.
        AppendNumber(piece_, hash_);
        Hand();
        return good_;
    }

private:
    static constexpr size_t kPiece = 64 * 1024;

    PieceWriter& Put(std::string_view bytes) {
        for (const char c : bytes) hash_ = (hash_ ^ static_cast<uint8_t>(c)) * 16777619u;
        piece_ += bytes;
        // A piece can exceed kPiece by the last Put's bytes; it is handed on as soon as it reaches
        // that size.
        if (piece_.size() >= kPiece) Hand();
        return *this;
    }
    void Hand() {
        // After one refusal nothing more is handed on, and Finish reports false.
        if (good_ && !piece_.empty()) good_ = sink_.Write(piece_);
        piece_.clear();
    }

    JournalSink& sink_;
    std::string piece_;
    uint32_t hash_ = 2166136261u;  // the body's checksum so far (Checksum's)
    bool good_ = true;
};

// The names of a plan that leaves them out.
class Unnamed final : public PayloadNames {
public:
    // Every name is empty, so the plan holds only each file's existed byte, and the names must be
    // given again at replay.
    explicit Unnamed(size_t count) : count_(count) {}
    size_t Count() const override { return count_; }
    std::string_view Name(size_t) const override { return {}; }

private:
    size_t count_;
};

// The plan record's body after its kind, in bytes.
size_t PlanBodyBytes(std::string_view installFolder, const std::vector<std::string>& folders,
                     const PayloadNames& names) {
    // Nine bytes: the folder's zero byte and the two four-byte counts. Each folder adds its zero
    // byte, and each file adds its existed byte and its zero. "C:\A\" with no folders and one file
    // "a.exe" gives 5 + 9 + 7 = 21; the kind byte is not counted.
    size_t bytes = installFolder.size() + 9;
    for (const std::string& folder : folders) bytes += folder.size() + 1;
    for (size_t i = 0; i < names.Count(); ++i) bytes += names.Name(i).size() + 2;
    return bytes;
}

// The plan record's fields, into a Writer or a PieceWriter.
template <class Out>
void PlanFields(Out& out, std::string_view installFolder, const std::vector<std::string>& folders,
                const PayloadNames& names, const std::vector<bool>& existed) {
    out.Text(installFolder).Number(static_cast<uint32_t>(folders.size()));
    for (const std::string& folder : folders) out.Text(folder);
    out.Number(static_cast<uint32_t>(names.Count()));
    // existed needs an entry for every name, since at() throws std::out_of_range otherwise.
    for (size_t i = 0; i < names.Count(); ++i) out.Byte(existed.at(i)).Text(names.Name(i));
}

FileChange ChangeOf(uint8_t byte) {
    // Any nonzero byte reads as Replaced, and zero reads as Created.
    return byte ? FileChange::Replaced : FileChange::Created;
}

// A replaced file is restored from its aside copy, and a created one is deleted.
ReplayStep FileStep(FileChange change, std::string path, std::string aside) {
    return {change == FileChange::Replaced ? StepKind::RestoreFile : StepKind::DeleteFile,
            std::move(path),
            std::move(aside),
            {}};
}

}  // namespace

std::string BeginRecord(uint32_t id) {
    // This id later names every aside copy through AsideSuffix.
    return Writer(Kind::Begin).Number(id).Framed();
}

void AppendPlanRecord(std::string& journal, std::string_view installFolder,
                      const std::vector<std::string>& folders, const PayloadNames& names,
                      const std::vector<bool>& existed) {
    // Sized ahead: a payload of many files makes one large record.
    const size_t bytes = PlanBodyBytes(installFolder, folders, names);
    // With room for the records that follow (values, shortcuts, "Uninstall.ini"), which would
    // otherwise move the whole journal to a place twice its size.
    constexpr size_t kRoomAfter = 64 * 1024;
    // A second reserve inside Writer then finds the room already there.
    journal.reserve(journal.size() + bytes + 9 + kRoomAfter);
    Writer writer(Kind::Plan, journal, bytes);
    PlanFields(writer, installFolder, folders, names, existed);
    writer.Frame();
}

bool WritePlanRecord(std::string_view installFolder, const std::vector<std::string>& folders,
                     const PayloadNames& names, const std::vector<bool>& existed,
                     JournalSink& sink) {
    PieceWriter writer(sink, Kind::Plan,
                       static_cast<uint32_t>(PlanBodyBytes(installFolder, folders, names) + 1));
    PlanFields(writer, installFolder, folders, names, existed);
    return writer.Finish();
}

void AppendUnnamedPlanRecord(std::string& journal, std::string_view installFolder,
                             const std::vector<std::string>& folders, size_t count,
                             const std::vector<bool>& existed) {
    // The same record with every name empty.
    AppendPlanRecord(journal, installFolder, folders, Unnamed(count), existed);
}

std::string PlanRecord(std::string_view installFolder, const std::vector<std::string>& folders,
                       const std::vector<std::string_view>& names,
                       const std::vector<bool>& existed) {
    std::string record;
    AppendPlanRecord(record, installFolder, folders, ListedPayloadNames(names), existed);
    return record;
}

std::string FileStateRecord(uint32_t index, FileChange change) {
    return Writer(Kind::FileState).Number(index).Byte(static_cast<uint8_t>(change)).Framed();
}

std::string FolderRecord(std::string_view folder) {
    return Writer(Kind::Folder).Text(folder).Framed();
}

std::string FileRecord(std::string_view path, uint32_t asideNumber, FileChange change) {
    return Writer(Kind::File)
        .Number(asideNumber)
        .Byte(static_cast<uint8_t>(change))
        .Text(path)
        .Framed();
}

std::string KeyRecord(RegistryRoot root, std::string_view keyPath) {
    return Writer(Kind::Key).Byte(static_cast<uint8_t>(root)).Text(keyPath).Framed();
}

std::string ValueRecord(const ValueBefore& before) {
    return Writer(Kind::Value)
        .Byte(static_cast<uint8_t>(before.Root))
        .Byte(before.Existed)
        .Number(before.Type)
        .Text(before.KeyPath)
        .Text(before.ValueName)
        .Rest(before.Data)
        .Framed();
}

std::string CommitRecord() {
    return Writer(Kind::Commit).Framed();
}

// Joined to a target's path to name its aside copy: the journal's id through HexText at width 8,
// then the number in decimal, so number 3 ends in "-3".
std::string AsideSuffix(uint32_t id, uint32_t number) {
    return ".~setup-" + HexText(id, 8) + "-" + std::to_string(number);
}

ReplayStep Replay::Step(size_t index) const {
    // Steps run as steps_ before planAt_, then the plan's files, then the rest of steps_. The plan
    // files are composed here rather than stored, so each costs only an index.
    if (index < planAt_) return steps_[index];
    index -= planAt_;
    // Past the plan: with planAt_ 2 and three plan steps, index 6 reads steps_[3].
    if (index >= planSteps_.size()) return steps_[planAt_ + index - planSteps_.size()];
    const uint32_t file = planSteps_[index];
    std::string path = folder_;
    // The name comes from the given names, or from the plan record at the stored offset, read up
    // to its zero byte.
    path += names_ ? names_->Name(file) : std::string_view(plan_.data() + nameAt_[file]);
    std::string aside = path + AsideSuffix(id_, file);
    // After a commit only replaced files are in planSteps_, and their asides are deleted.
    if (Committed) return {StepKind::DeleteAside, {}, std::move(aside), {}};
    return FileStep(changes_[file], std::move(path), std::move(aside));
}

Result<Replay> PlanReplayOf(std::string_view journal, const PayloadNames* names) {
    const std::vector<std::string_view> records = Records(journal);
    // The journal is made before its first record: without one, nothing was done.
    if (records.empty()) return Replay{};
    // A journal must open with its Begin record.
    if (records[0][0] != static_cast<char>(Kind::Begin))
        return Fail("the journal has no beginning");

    Replay replay;
    replay.id_ = Reader(records[0].substr(1)).Number();
    replay.names_ = names;
    // Folders and keys wait until the end; file and value steps go into undo in record order.
    std::vector<ReplayStep> folders, keys;
    std::vector<ReplayStep> undo;  // in record order but for the payload's files
    bool planned = false;
    size_t planAt = 0;  // where the payload's files stand in `undo`
    for (size_t r = 1; r < records.size(); ++r) {
        Reader read(records[r].substr(1));
        switch (static_cast<Kind>(records[r][0])) {
            case Kind::Plan: {
                if (planned) return Fail("the journal plans its payload twice");
                planned = true;
                // The entries already in undo were recorded before the plan, and the plan's files
                // stand after them.
                planAt = undo.size();
                replay.folder_ = read.Text();
                const uint32_t folderCount = read.Number();
                for (uint32_t i = 0; i < folderCount && read.Good(); ++i) {
                    folders.push_back({StepKind::RemoveFolder, std::string(read.Text()), {}, {}});
                }
                const uint32_t fileCount = read.Number();
                // Each file takes at least two bytes of the record.
                const size_t files = std::min<size_t>(fileCount, records[r].size() / 2);
                // A damaged count cannot reserve more than the record could hold: 0xFFFFFFFF in a
                // 100-byte record reserves 50.
                replay.changes_.reserve(files);
                if (!names) replay.nameAt_.reserve(files);
                // Kept so that Step can read names by their offsets.
                replay.plan_ = records[r];
                for (uint32_t i = 0; i < fileCount && read.Good(); ++i) {
                    replay.changes_.push_back(ChangeOf(read.Byte()));
                    const std::string_view name = read.Text();
                    // A record cut short stops here, and the check after the switch reports it.
                    if (!read.Good()) break;
                    // Every file is named in the plan, or none is and the names are given.
                    if (name.empty() != (names != nullptr))
                        return Fail("the journal holds a damaged record");
                    if (!names) {
                        // Only the name's offset within the record is kept, not a copy of the
                        // name.
                        replay.nameAt_.push_back(
                            static_cast<uint32_t>(name.data() - records[r].data()));
                    }
                }
                // Checked only when the record was read whole: a given list must name as many
                // files as the plan.
                if (names && read.Good() && fileCount != names->Count())
                    return Fail("the journal plans other files than those given");
                break;
            }
            case Kind::FileState: {
                const uint32_t index = read.Number();
                const FileChange change = ChangeOf(read.Byte());
                // A state recorded before the plan, or for an index past it, fails.
                if (index >= replay.changes_.size()) {
                    return Fail("the journal changes a file it did not plan");
                }
                // A later state for the same file replaces the earlier one.
                replay.changes_[index] = change;
                break;
            }
            case Kind::Folder:
                folders.push_back({StepKind::RemoveFolder, std::string(read.Text()), {}, {}});
                break;
            case Kind::File: {
                const uint32_t number = read.Number();
                const FileChange change = ChangeOf(read.Byte());
                std::string path(read.Text());
                // A File record carries its own aside number, while plan files use their index.
                std::string aside = path + AsideSuffix(replay.id_, number);
                undo.push_back(FileStep(change, std::move(path), std::move(aside)));
                break;
            }
            case Kind::Key: {
                ReplayStep step{StepKind::RemoveKey, {}, {}, {}};
                step.Value.Root = static_cast<RegistryRoot>(read.Byte());
                step.Value.KeyPath = read.Text();
                keys.push_back(std::move(step));
                break;
            }
            case Kind::Value: {
                ReplayStep step{StepKind::RestoreValue, {}, {}, {}};
                step.Value.Root = static_cast<RegistryRoot>(read.Byte());
                step.Value.Existed = read.Byte() != 0;
                step.Value.Type = read.Number();
                step.Value.KeyPath = read.Text();
                step.Value.ValueName = read.Text();
                step.Value.Data = read.Rest();
                undo.push_back(std::move(step));
                break;
            }
            case Kind::Commit:
                // Records after Commit are still read and checked.
                replay.Committed = true;
                break;
            default:
                return Fail("the journal holds a record it cannot read");
        }
        // Every record must be read exactly to its end, so a field that is missing or left over
        // fails the whole replay.
        if (!read.Good() || !read.AtEnd()) return Fail("the journal holds a damaged record");
    }

    const auto fileCount = static_cast<uint32_t>(replay.changes_.size());
    replay.planSteps_.reserve(replay.Committed ? 0 : fileCount);
    // After a commit nothing is undone: only the asides of replaced files remain to delete, and
    // created files, values, folders and keys give no step.
    if (replay.Committed) {
        for (size_t i = 0; i < undo.size(); ++i) {
            // planAt_ counts the DeleteAside steps before the plan, not the undo entries.
            if (i == planAt) replay.planAt_ = replay.steps_.size();
            if (undo[i].Kind == StepKind::RestoreFile) {
                replay.steps_.push_back({StepKind::DeleteAside, {}, std::move(undo[i].Aside), {}});
            }
        }
        // A plan with no entry after it, or no plan and no entries at all, puts the plan's files
        // at the end.
        if (planAt == undo.size()) replay.planAt_ = replay.steps_.size();
        for (uint32_t file = 0; file < fileCount; ++file) {
            if (replay.changes_[file] == FileChange::Replaced) replay.planSteps_.push_back(file);
        }
        return replay;
    }
    // Unfinished: the last change recorded is undone first.
    replay.steps_.assign(std::make_move_iterator(undo.rbegin()),
                         std::make_move_iterator(undo.rend()));
    // Reversed, the entries recorded after the plan come first: with 3 entries and the plan after
    // the first (planAt 1), the plan's files start at index 2.
    replay.planAt_ = undo.size() - planAt;
    for (uint32_t file = fileCount; file > 0; --file) replay.planSteps_.push_back(file - 1);
    // Folders come after every file and keys after every value, newest first in each group.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) replay.steps_.push_back(*it);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) replay.steps_.push_back(*it);
    return replay;
}

Result<Replay> PlanReplay(std::string_view journal) {
    // The names come from the plan record itself.
    return PlanReplayOf(journal, nullptr);
}

Result<Replay> PlanReplay(std::string_view journal, const PayloadNames& names) {
    // Replay keeps a pointer to names, so names must outlive it.
    return PlanReplayOf(journal, &names);
}
