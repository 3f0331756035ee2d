// The installation's journal: what its records replay to, undone or committed, a record torn by
// a power cut, and journals that must not be acted on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/engine/Journal.h"
#include "tests/support/ValueOf.h"

namespace {

// The installation's id: each moved-aside file is named by its path plus AsideSuffix(kId, n), so
// it appears as the eight hex digits inside kAside.
constexpr uint32_t kId = 0x00C0FFEE;
// The install folder, with its final backslash; plan names are relative to it, so a replay step's
// path is kFolder + name, e.g. "C:\App\" + "b.dll" gives "C:\App\b.dll".
const std::string kFolder = "C:\\App\\";
// AsideSuffix(kId, n) without its number; the expected texts append n. For files of the plan n is
// the file's index there, and for a FileRecord it is the number the record was given.
const std::string kAside = ".~setup-00C0FFEE-";

// The value as it was before the installation, under HKCU Software\App with type 1: existed false
// makes the replay remove the value ("gone"), existed true restores these bytes.
ValueBefore Earlier(const char* name, bool existed, const std::string& data) {
    return {RegistryRoot::CurrentUser, "Software\\App", name, existed, 1, data};
}

// An installation into C:\App\ that had made its folders, replaced b.dll, found Sub\c.txt
// there after all, written two values, the program group and its shortcut over an older one,
// and "Uninstall.ini".
std::vector<std::string> Installation() {
    // One string per record, so tests can drop or tear the last one at a record boundary. The
    // plan's flags {false, true, false} make b.dll a replaced file, and FileStateRecord(2,
    // Replaced) turns Sub\c.txt, index 2, from a delete into a restore. "old\0" keeps its zero
    // byte, which the replay reports as 4 bytes.
    return {
        BeginRecord(kId),
        PlanRecord(kFolder, {"C:\\App", "C:\\App\\Sub"}, {"a.exe", "b.dll", "Sub\\c.txt"},
                   {false, true, false}),
        FileStateRecord(2, FileChange::Replaced),
        KeyRecord(RegistryRoot::CurrentUser, "Software\\App"),
        ValueRecord(Earlier("Run", false, "")),
        ValueRecord(Earlier("Path", true, std::string("old\0", 4))),
        FolderRecord("C:\\Menu\\App"),
        FileRecord("C:\\Menu\\App\\App.lnk", 3, FileChange::Replaced),
        FileRecord("C:\\App\\Uninstall.ini", 4, FileChange::Created),
    };
}

// Joins the first count records; a count past the end is clamped, so records.size() - 1 drops
// exactly the last record.
std::string Joined(const std::vector<std::string>& records, size_t count) {
    std::string journal;
    for (size_t i = 0; i < count && i < records.size(); ++i) journal += records[i];
    return journal;
}

// One line per step, so a failed comparison shows the whole sequence.
std::string Described(const Replay& replay) {
    // Indexed by StepKind's integer value, so this order must follow the enum's order.
    static const char* const kNames[] = {"delete ",        "restore ",       "delete aside ",
                                         "remove folder ", "restore value ", "remove key "};
    // Committed is printed as a first line of its own, so an undone replay and a committed one
    // never give the same text.
    std::string text = replay.Committed ? "committed\n" : "";
    for (size_t i = 0; i < replay.StepCount(); ++i) {
        const ReplayStep step = replay.Step(i);
        text += kNames[static_cast<int>(step.Kind)];
        switch (step.Kind) {
            case StepKind::RestoreFile:
                text += step.Aside + " -> " + step.Path;
                break;
            case StepKind::DeleteAside:
                text += step.Aside;
                break;
            case StepKind::RestoreValue:
            case StepKind::RemoveKey:
                // The root is printed as its integer: RegistryRoot::CurrentUser shows as 1 in the
                // expected texts.
                text +=
                    std::to_string(static_cast<int>(step.Value.Root)) + " " + step.Value.KeyPath;
                if (step.Kind == StepKind::RestoreValue) {
                    // A value that existed prints its size and type, to be put back; one that did
                    // not prints "gone", to be deleted.
                    text += " " + step.Value.ValueName +
                            (step.Value.Existed
                                 ? " = " + std::to_string(step.Value.Data.size()) +
                                       " bytes of type " + std::to_string(step.Value.Type)
                                 : " gone");
                }
                break;
            // Deleting a file and removing a folder carry only a path.
            default:
                text += step.Path;
        }
        text += "\n";
    }
    return text;
}

// The replay's text, or "fails: " and the error, so one string comparison checks both outcome and
// steps.
std::string ReplayOf(const std::string& journal) {
    const Result<Replay> replay = PlanReplay(journal);
    return replay ? Described(*replay) : "fails: " + replay.Error();
}

// Traced: records after the plan are undone newest first (Uninstall.ini deleted as Created,
// App.lnk and then the values restored in reverse), then the plan's files in reverse index order,
// then folders innermost first (the shortcut's folder recorded last goes first), and the key last
// of all.
TEST(Journal, UndoesInReverseThenFoldersAndKeysInnermostFirst) {
    const std::vector<std::string> records = Installation();
    EXPECT_EQ(ReplayOf(Joined(records, records.size())),
              "delete C:\\App\\Uninstall.ini\n"
              "restore C:\\Menu\\App\\App.lnk" +
                  kAside +
                  "3 -> C:\\Menu\\App\\App.lnk\n"
                  "restore value 1 Software\\App Path = 4 bytes of type 1\n"
                  "restore value 1 Software\\App Run gone\n"
                  "restore C:\\App\\Sub\\c.txt" +
                  kAside +
                  "2 -> C:\\App\\Sub\\c.txt\n"
                  "restore C:\\App\\b.dll" +
                  kAside +
                  "1 -> C:\\App\\b.dll\n"
                  "delete C:\\App\\a.exe\n"
                  "remove folder C:\\Menu\\App\n"
                  "remove folder C:\\App\\Sub\n"
                  "remove folder C:\\App\n"
                  "remove key 1 Software\\App\n");
}

// With a commit nothing is undone: created files, folders and values stay, and only the aside
// copies go, in the order they were recorded (1, 2, 3).
TEST(Journal, CommittedDeletesOnlyTheMovedAsideFiles) {
    std::vector<std::string> records = Installation();
    records.push_back(CommitRecord());
    EXPECT_EQ(ReplayOf(Joined(records, records.size())),
              "committed\n"
              "delete aside C:\\App\\b.dll" +
                  kAside +
                  "1\n"
                  "delete aside C:\\App\\Sub\\c.txt" +
                  kAside +
                  "2\n"
                  "delete aside C:\\Menu\\App\\App.lnk" +
                  kAside + "3\n");
}

// The payload's files keep their place among the records: the restart's pending operations
// are cleared before the plan, the uninstaller's record is written after it.
TEST(Journal, ThePayloadKeepsItsPlaceAmongTheRecords) {
    // The plan sits between two FileRecords and has no folders; file "a" existed (aside 0) and "b"
    // did not, so undoing it restores "a" and deletes "b".
    const std::string undone = BeginRecord(kId) +
                               FileRecord("C:\\Before.txt", 2, FileChange::Replaced) +
                               PlanRecord(kFolder, {}, {"a", "b"}, {true, false}) +
                               FileRecord("C:\\After.txt", 3, FileChange::Replaced) +
                               FileRecord("C:\\Last.txt", 4, FileChange::Created);
    struct Case {
        const char* name;
        std::string journal;
        std::string steps;
    } cases[] = {
        {"undone", undone,
         "delete C:\\Last.txt\n"
         "restore C:\\After.txt" +
             kAside +
             "3 -> C:\\After.txt\n"
             "delete C:\\App\\b\n"
             "restore C:\\App\\a" +
             kAside +
             "0 -> C:\\App\\a\n"
             "restore C:\\Before.txt" +
             kAside + "2 -> C:\\Before.txt\n"},
        {"committed", undone + CommitRecord(),
         "committed\n"
         "delete aside C:\\Before.txt" +
             kAside +
             "2\n"
             "delete aside C:\\App\\a" +
             kAside +
             "0\n"
             "delete aside C:\\After.txt" +
             kAside + "3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplayOf(c.journal), c.steps);
    }
}

// A power cut while a record is appended leaves part of it: the journal ends before it, as if
// it had never been written (its step had not begun).
TEST(Journal, ATornLastRecordIsNotThere) {
    // before is the replay without the last record; every torn version of the whole journal must
    // give exactly that.
    const std::vector<std::string> records = Installation();
    const std::string whole = Joined(records, records.size());
    const std::string before = ReplayOf(Joined(records, records.size() - 1));
    const size_t last = records.back().size();
    // Cuts after 1 and 4 bytes fall in the length field, which the frame writes first as four
    // bytes; 9 falls in the body; last - 4 and last - 1 leave the checksum partly written.
    for (const size_t kept : {size_t{1}, size_t{4}, size_t{9}, last - 4, last - 1}) {
        SCOPED_TRACE("kept " + std::to_string(kept) + " of " + std::to_string(last) + " bytes");
        EXPECT_EQ(ReplayOf(whole.substr(0, whole.size() - last + kept)), before);
    }
    std::string flipped = whole;
    flipped[flipped.size() - 6] ^= 0x20;  // in the last record's path
    // Changing a byte makes the checksum fail, and a last record that fails its checksum counts as
    // torn, not as an error.
    EXPECT_EQ(ReplayOf(flipped), before);
    // Without this, the cuts above could pass even if the last record were always ignored.
    EXPECT_NE(before, ReplayOf(whole)) << "the last record counts when it is whole";
}

// The journal file is made before its first record is written.
TEST(Journal, WithoutAWholeRecordNothingWasDone) {
    // Cuts inside the first record give an empty text: no steps and not committed, rather than a
    // failure.
    const std::string begin = BeginRecord(kId);
    for (const size_t kept : {size_t{0}, size_t{3}, begin.size() - 1}) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(ReplayOf(begin.substr(0, kept)), "");
    }
}

// Unlike a torn tail, a whole record whose frame checks out but whose content makes no sense fails
// the replay.
TEST(Journal, RefusesWhatItCannotRead) {
    const std::string begin = BeginRecord(kId);
    const std::string plan = PlanRecord(kFolder, {}, {"a"}, {false});
    // A frame that checks out around a body no writer makes.
    const auto framed = [](const std::string& body) {
        // Low byte first: a 32-bit number becomes four little-endian bytes.
        const auto number = [](std::string& to, uint32_t n) {
            for (int shift = 0; shift < 32; shift += 8) to += static_cast<char>(n >> shift);
        };
        uint32_t hash = 2166136261u;  // FNV-1a, the journal's checksum
        for (const char c : body) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        std::string frame;
        number(frame, static_cast<uint32_t>(body.size()));
        frame += body;
        number(frame, hash);
        return frame;
    };
    // Each body starts with the byte that chooses the record's kind. "\x04" ends its literal
    // before "C:\\x" because C is a hex digit and would otherwise join the escape.
    struct Case {
        const char* name;
        std::string journal;
    } cases[] = {
        {"no beginning", plan + begin},
        {"an unknown kind", begin + framed("\x63xyz")},
        {"a file state beyond the plan", begin + plan + FileStateRecord(1, FileChange::Created)},
        {"a file state without a plan", begin + FileStateRecord(0, FileChange::Created)},
        {"a second plan", begin + plan + plan},
        {"a folder record without its zero", begin + framed("\x04"
                                                            "C:\\x")},
        {"bytes after a record's fields", begin + framed(std::string("\x08", 1) + "junk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The streamed replay text is only built when the expectation fails, to show what was
        // accepted.
        EXPECT_FALSE(PlanReplay(c.journal)) << ReplayOf(c.journal);
    }
}

// A payload of many files costs the journal a few bytes per file besides the file's name, in
// one record, whatever the number of files.
TEST(Journal, ThePlanCostsTwoBytesPerFileBesidesItsName) {
    // 5000 names spread over ten folders, so the plan record is large and its size can be checked
    // against the names.
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        names.push_back("dir" + std::to_string(i % 10) + "\\file" + std::to_string(i) + ".bin");
    }
    std::vector<std::string_view> views;
    std::vector<bool> existed;
    size_t bytes = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        views.push_back(names[i]);
        existed.push_back(i % 3 == 0);
        // Running total of the names' bytes, the part of the record that the formula below may not
        // add to.
        bytes += names[i].size();
    }
    const std::string record = PlanRecord(kFolder, {}, views, existed);
    // Beyond the names the record costs 2 bytes per file, kFolder with one more byte, the frame's
    // 4-byte length and 4-byte checksum, and fixed bytes: 5000 files add 10000 bytes.
    EXPECT_EQ(record.size(), bytes + 2 * names.size() + kFolder.size() + 1 + 4 + 4 + 1 + 8);
    const std::string journal = BeginRecord(kId) + record;
    // Files are undone in reverse, so step 0 is the last file and the last step is file 0, which
    // existed and is restored from aside 0.
    const Replay replay = ValueOf(PlanReplay(journal));
    ASSERT_EQ(replay.StepCount(), names.size());
    EXPECT_EQ(replay.Step(0).Path, kFolder + names.back());
    EXPECT_EQ(replay.Step(names.size() - 1).Kind, StepKind::RestoreFile) << "file 0 existed";
    EXPECT_EQ(replay.Step(names.size() - 1).Aside, kFolder + names.front() + kAside + "0");
}

// The transaction writes the plan to its file a piece at a time and keeps it without the
// names, which it gives the replay from the script: the pieces make the record made whole, and
// the replay is the one of the journal that holds the names.
TEST(Journal, APlanWrittenInPiecesIsTheRecordMadeWhole) {
    std::vector<std::string> names;
    std::vector<std::string_view> views;
    std::vector<bool> existed;
    // 12000 names make the record larger than three 64 KiB pieces.
    for (int i = 0; i < 12000; ++i) {
        names.push_back("dir" + std::to_string(i % 10) + "\\file" + std::to_string(i) + ".bin");
        existed.push_back(i % 3 == 0);
    }
    for (const std::string& name : names) views.push_back(name);
    const std::vector<std::string> folders = {"C:\\App", "C:\\App\\dir0"};
    const std::string whole = PlanRecord(kFolder, folders, views, existed);
    ASSERT_GT(whole.size(), 3 * 64 * 1024u) << "several pieces";

    // Keeps every piece it is handed and refuses the refuse_-th one, counting from 1; with 0 it
    // never refuses, since the count is at least 1 after a push.
    class Pieces final : public JournalSink {
    public:
        explicit Pieces(size_t refuse) : refuse_(refuse) {}
        bool Write(std::string_view piece) override {
            pieces.emplace_back(piece);
            return pieces.size() != refuse_;
        }
        std::vector<std::string> pieces;

    private:
        size_t refuse_;
    };
    Pieces all(0);
    EXPECT_TRUE(WritePlanRecord(kFolder, folders, ListedPayloadNames(views), existed, all));
    std::string joined;
    for (const std::string& piece : all.pieces) {
        // No piece may be much larger than 64 KiB, however many names the plan holds.
        EXPECT_LE(piece.size(), 65 * 1024u);
        joined += piece;
    }
    EXPECT_GT(all.pieces.size(), 3u);
    EXPECT_EQ(joined, whole);

    // Refusing the second piece makes WritePlanRecord return false and hand over nothing more.
    Pieces refusing(2);
    EXPECT_FALSE(WritePlanRecord(kFolder, folders, ListedPayloadNames(views), existed, refusing));
    EXPECT_EQ(refusing.pieces.size(), 2u) << "nothing is handed over after a refusal";
}

// A journal whose plan holds only the count of files, replayed with the names from outside, must
// give the same steps as the one that holds them.
TEST(Journal, AnUnnamedPlanReplaysWithTheNamesGiven) {
    const std::vector<std::string> folders = {"C:\\App", "C:\\App\\Sub"};
    const std::vector<std::string_view> views = {"a.exe", "b.dll", "Sub\\c.txt"};
    const std::vector<bool> existed = {false, true, false};
    const ListedPayloadNames names(views);
    std::vector<std::string> records = Installation();
    const std::string named = Joined(records, records.size());
    // Cleared first because AppendUnnamedPlanRecord appends to the string it is given.
    records[1].clear();
    AppendUnnamedPlanRecord(records[1], kFolder, folders, views.size(), existed);
    const std::string unnamed = Joined(records, records.size());
    // The unnamed record must be the smaller one, since it leaves the names out.
    ASSERT_LT(unnamed.size(), named.size());

    // An empty string and a commit record: the undone and the committed replay are both checked.
    for (const std::string& commit : {std::string(), CommitRecord()}) {
        SCOPED_TRACE(commit.empty() ? "undone" : "committed");
        const std::string journal = unnamed + commit;
        const Result<Replay> replay = PlanReplay(journal, names);
        ASSERT_TRUE(replay) << replay.Error();
        EXPECT_EQ(Described(*replay), ReplayOf(named + commit));
    }

    const std::vector<std::string_view> fewer = {"a.exe", "b.dll"};
    const ListedPayloadNames tooFew(fewer);
    // A replay must not mix the two forms: names are needed exactly when the plan leaves them out,
    // and must cover all of its files.
    EXPECT_FALSE(PlanReplay(unnamed)) << "an unnamed plan replayed without its names";
    EXPECT_FALSE(PlanReplay(named, names)) << "a named plan given names as well";
    EXPECT_FALSE(PlanReplay(unnamed, tooFew)) << "names of other files";
}

TEST(Journal, AsideNames) {
    // The id as eight uppercase hex digits with leading zeros, the number in decimal without
    // padding, up to values near the top of 32 bits.
    EXPECT_EQ(AsideSuffix(0x1A2B, 7), ".~setup-00001A2B-7");
    EXPECT_EQ(AsideSuffix(0xFFFFFFFFu, 4000000000u), ".~setup-FFFFFFFF-4000000000");
}

}  // namespace

// The transaction makes the plan at the end of the records it keeps, after the first record:
// framed there, it is the record made on its own.
TEST(Journal, APlanMadeAfterOtherRecordsIsFramedAsOneOfItsOwn) {
    // Three files and two folders: a.exe deleted, b.dll restored, c.txt deleted and both folders
    // removed give the 5 steps checked below.
    const std::vector<std::string> folders = {"C:\\App", "C:\\App\\Sub"};
    const std::vector<std::string_view> names = {"a.exe", "b.dll", "Sub\\c.txt"};
    const std::vector<bool> existed = {false, true, false};
    std::string records = BeginRecord(kId);
    // The plan appended after another record must come out exactly as the record framed on its
    // own, whatever its position in the string.
    AppendPlanRecord(records, kFolder, folders, ListedPayloadNames(names), existed);
    EXPECT_EQ(records, BeginRecord(kId) + PlanRecord(kFolder, folders, names, existed));
    EXPECT_EQ(ValueOf(PlanReplay(records)).StepCount(), 5u);
}
