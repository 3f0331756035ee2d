// "Uninstall.ini" through its one layout: what is written reads back the same, and every entry
// stands on the line its number names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/UninstallRecord.h"
#include "tests/support/Cp1251Text.h"
#include "tests/support/ValueOf.h"

namespace {

// The counts are text and come back exactly as written, so the cases below can make them disagree
// with the list lengths.
UninstallRecord Example() {
    UninstallRecord record;
    record.FileCount = "2";
    record.ProgramName = "Brisomel";
    record.Option1 = "1";
    record.Option2 = "0";
    record.Option3 = " ";
    record.Option4 = " ";
    record.RegistryCount = "1";
    record.LinkCount = "1";
    record.Files = {"C:\\Program Files\\Brisomel\\Brisomel.exe",
                    "C:\\Program Files\\Brisomel\\Uninstall.exe"};
    record.Values = {
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Brisomel"}};
    record.UninstallName = Cp1251Text("Удалить");
    record.Links = {Cp1251Text("C:\\Меню\\Программы\\Часы\\Удалить.lnk")};
    return record;
}

// Expects every line to end with CR LF; the final CR LF yields no empty trailing entry.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

}  // namespace

// The line counts show the layout: 15 lines with empty lists. Each file and each link adds one
// line and each value adds three, so the example gives 15 + 2 + 3 + 1 = 21. Counts such as " $2",
// "+1" or "-5" must read back byte for byte, and the line positions follow the list sizes, not the
// counts.
TEST(UninstallRecord, ReadsBackWhatItWrote) {
    UninstallRecord none = Example();
    none.FileCount = "-1";
    none.RegistryCount = "0";
    none.LinkCount = "-5";
    none.Files.clear();
    none.Values.clear();
    none.Links.clear();
    UninstallRecord countsAsTheScriptWrites = Example();
    countsAsTheScriptWrites.FileCount = " $2";
    countsAsTheScriptWrites.RegistryCount = "+1";
    UninstallRecord emptyTexts = Example();
    emptyTexts.ProgramName = emptyTexts.Option3 = emptyTexts.Option4 = "";
    emptyTexts.UninstallName = "";
    emptyTexts.Values[0].ValueName = "";
    // High cp1251 bytes and a value shaped like an INI section header must survive the round trip
    // as ordinary text.
    UninstallRecord everyByte = Example();
    everyByte.ProgramName = "\x98\xC0\xFF \t[End]";
    everyByte.Files[1] = Cp1251Text("C:\\Program Files\\Brisomel\\Ёлка №1.txt");

    struct Case {
        const char* name;
        UninstallRecord record;
        size_t lines;
    } cases[] = {
        {"the example installation", Example(), 21},
        {"empty lists, negative counts", none, 15},
        {"counts as the script writes them", countsAsTheScriptWrites, 21},
        {"empty texts", emptyTexts, 21},
        {"any cp1251 byte, a section name as a value", everyByte, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = WriteUninstallRecord(c.record);
        EXPECT_EQ(ValueOf(ReadUninstallRecord(text)), c.record);

        const std::vector<std::string> lines = SplitLines(text);
        ASSERT_EQ(lines.size(), c.lines);
        // SettingsLine values and the LineNumber helpers count lines from 1, hence the - 1 when
        // indexing lines.
        EXPECT_EQ(lines[static_cast<int>(SettingsLine::FileCount) - 1], c.record.FileCount);
        EXPECT_EQ(lines[static_cast<int>(SettingsLine::Option3) - 1], c.record.Option3);
        EXPECT_EQ(lines[static_cast<int>(SettingsLine::LinkCount) - 1], c.record.LinkCount);
        for (size_t i = 0; i < c.record.Files.size(); ++i)
            EXPECT_EQ(lines.at(FileLineNumber(c.record, i) - 1), c.record.Files[i]);
        for (size_t i = 0; i < c.record.Values.size(); ++i) {
            // Value i spans three lines starting at ValueLineNumber: the root key on the first and
            // the value name two lines below. The middle line is not checked here.
            EXPECT_EQ(lines.at(ValueLineNumber(c.record, i) - 1), c.record.Values[i].RootKey);
            EXPECT_EQ(lines.at(ValueLineNumber(c.record, i) + 1), c.record.Values[i].ValueName);
        }
        EXPECT_EQ(lines.at(UninstallNameLineNumber(c.record) - 1), c.record.UninstallName);
        for (size_t i = 0; i < c.record.Links.size(); ++i)
            EXPECT_EQ(lines.at(LinkLineNumber(c.record, i) - 1), c.record.Links[i]);
    }
}

// The digest the uninstall entry keeps of the file: SHA-256 of the exact bytes, lowercase.
TEST(UninstallRecord, DigestIsTheSha256OfTheExactBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string digest;
    } cases[] = {
        {"nothing", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"a line ending of its own", "abc\r\n",
         "552bab6864c7a7b69a502ed1854b9245c0e1a30f008aaa0b281da62585fdb025"},
    };
    // The third case shows that a trailing CR LF is hashed as part of the bytes, not trimmed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordDigest(c.bytes), c.digest);
    }
}

// Written a piece at a time, a record of many files gives the bytes it gives whole, however the
// pieces fall across its lines; a sink that stops is given nothing more.
TEST(UninstallRecord, PiecesMakeTheSameBytesAsTheWholeText) {
    // The paths from elsewhere; the record's own list is not to be read.
    class Numbered final : public RecordFilePaths {
    public:
        explicit Numbered(size_t count) : count_(count) {}
        size_t Count() const override { return count_; }
        // Appends to line rather than replacing it, so a caller passes an empty string to get the
        // bare path; each path is built from i alone.
        void Append(size_t i, std::string& line) const override {
            line += "C:\\Program Files\\Brisomel\\data\\file" + std::to_string(i) + ".bin";
        }

    private:
        size_t count_;
    };
    // Collects every piece and counts the calls. Write returns false on the call that brings
    // pieces up to stopAfter_, so a stopAfter of 1 refuses the very first piece and SIZE_MAX never
    // refuses in practice.
    class Pieces final : public RecordSink {
    public:
        explicit Pieces(size_t stopAfter) : stopAfter_(stopAfter) {}
        bool Write(std::string_view bytes) override {
            text += bytes;
            ++pieces;
            return pieces < stopAfter_;
        }
        std::string text;
        size_t pieces = 0;

    private:
        size_t stopAfter_;
    };

    struct Case {
        const char* name;
        size_t files;
        size_t stopAfter;
        bool written;
        size_t pieces;  // 0: at least two
    } cases[] = {
        {"no files", 0, SIZE_MAX, true, 1},
        {"two files", 2, SIZE_MAX, true, 1},
        {"files for many pieces", 20000, SIZE_MAX, true, 0},
        {"a sink that stops at the first piece", 20000, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallRecord record = Example();
        // A file list the streaming writer must ignore: had it read record.Files, its bytes would
        // not match those of whole.
        record.Files = {"never read"};
        const Numbered paths(c.files);
        // whole holds the same paths as plain strings, so the one-shot writer gives the reference
        // bytes.
        UninstallRecord whole = record;
        whole.Files = {};
        for (size_t i = 0; i < c.files; ++i) {
            std::string path;
            paths.Append(i, path);
            whole.Files.push_back(path);
        }
        Pieces sink(c.stopAfter);
        // Small records arrive in a single Write, while 20,000 paths take several. A sink that
        // refuses the first piece makes the writer return false after that one call.
        EXPECT_EQ(WriteUninstallRecord(record, paths, sink), c.written);
        if (c.pieces != 0) {
            EXPECT_EQ(sink.pieces, c.pieces);
        } else {
            EXPECT_GE(sink.pieces, 2u);
        }
        const std::string expected = WriteUninstallRecord(whole);
        if (c.written) {
            EXPECT_EQ(sink.text, expected);
        } else {
            // After a refusal the sink holds a strict prefix of the full text.
            EXPECT_EQ(sink.text, expected.substr(0, sink.text.size()));
            EXPECT_LT(sink.text.size(), expected.size());
        }
    }
}
