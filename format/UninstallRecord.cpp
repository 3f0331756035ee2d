/*
 * Writes and reads the uninstall record, a text of CR LF lines in sections from [Settings] to
 * [End]. EachLine alone fixes the order of the lines; one writer walks it twice, to size the text
 * and then fill it, the other streams it to a RecordSink in pieces. ReadUninstallRecord takes the
 * lines back in the same order through LineReader, and the line-number functions count through
 * that order too, so a layout change must reach all of them.
 */
#include "format/UninstallRecord.h"

#include <cstdint>
#include <optional>

#include "format/PayloadDigest.h"
#include "format/Sha256.h"
#include "format/ValueForms.h"

namespace {

constexpr std::string_view kSettings = "[Settings]";
constexpr std::string_view kFiles = "[Files]";
constexpr std::string_view kRegs = "[Regs]";
constexpr std::string_view kRegsKeyUn = "[RegsKeyUn]";
constexpr std::string_view kLinks = "[Links]";
constexpr std::string_view kEnd = "[End]";

// Root key, key path and value name.
constexpr int kLinesPerValue = 3;
// [Settings] and its eight lines, then [Files].
constexpr int kFirstFileLine = static_cast<int>(SettingsLine::LinkCount) + 2;

using Problem = UninstallRecordError::Problem;

// The record's own list of files.
class ListedPaths final : public RecordFilePaths {
public:
    // Keeps a reference: the list must outlive this object.
    explicit ListedPaths(const LineList& files) : files_(files) {}
    size_t Count() const override { return files_.size(); }
    void Append(size_t i, std::string& line) const override { line += files_[i]; }

private:
    const LineList& files_;
};

// Every line of the file in order, each handed to add.
template <typename Add>
void EachLine(const UninstallRecord& record, const RecordFilePaths& files, Add add) {
    add(kSettings);
    for (const std::string* line :
         {&record.FileCount, &record.ProgramName, &record.Option1, &record.Option2, &record.Option3,
          &record.Option4, &record.RegistryCount, &record.LinkCount}) {
        add(*line);
    }
    add(kFiles);
    std::string path;
    for (size_t i = 0; i < files.Count(); ++i) {
        // One buffer is reused for every path, so its storage carries over from file to file.
        path.clear();
        files.Append(i, path);
        add(path);
    }
    add(kRegs);
    for (const UninstallRegistryValue& value : record.Values) {
        add(value.RootKey);
        add(value.KeyPath);
        add(value.ValueName);
    }
    add(kRegsKeyUn);
    add(record.UninstallName);
    add(kLinks);
    for (const std::string& link : record.Links) add(link);
    add(kEnd);
}

// Reads the lines in order. The first line that does not fit the layout is kept as the error;
// from then on every line reads empty and every count as none, so that the reader can check
// for the error where it matters instead of after every line.
class LineReader {
public:
    // Splits at LF and drops one CR before it; a final LF adds no empty line, so a, CR, LF, b, LF
    // gives the lines a and b. The lines are views into bytes, which must outlive the reader.
    explicit LineReader(std::string_view bytes) {
        size_t pos = 0;
        while (pos < bytes.size()) {
            size_t end = bytes.find('\n', pos);
            if (end == std::string_view::npos) end = bytes.size();
            std::string_view line = bytes.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            pos = end + 1;
        }
    }

    int Number() const { return static_cast<int>(next_) + 1; }
    size_t Left() const { return lines_.size() - next_; }

    const std::optional<UninstallRecordError>& Error() const { return error_; }

    std::string Next() {
        // After an error every read gives an empty line and moves no further.
        if (error_) return {};
        if (next_ >= lines_.size()) {
            Refuse(Problem::EndsEarly, Number(), {}, {});
            return {};
        }
        return std::string(lines_[next_++]);
    }

    void Section(std::string_view name) {
        int number = Number();
        std::string line = Next();
        // The number is taken before Next moves on, so the error names the section's own line.
        if (line != name) Refuse(Problem::NoSection, number, name, line);
    }

    // A count as written, and the entries it stands for: none when negative.
    std::string Count(int32_t& entries) {
        int number = Number();
        std::string line = Next();
        if (!TryParseInteger(line, entries)) Refuse(Problem::NotANumber, number, {}, line);
        // A negative count is kept as written but stands for no entries: "-3" returns "-3" with
        // entries 0.
        if (error_ || entries < 0) entries = 0;
        return line;
    }

    // The lines a list needs must be there before it is read.
    void Expect(int64_t lines, std::string_view section) {
        // Without this, a count larger than the file would make the loop add empty entries after
        // EndsEarly; int64 holds three times the largest int32 count.
        if (static_cast<int64_t>(Left()) < lines) Refuse(Problem::ShortList, Number(), section, {});
    }

private:
    void Refuse(Problem problem, int line, std::string_view expected, std::string_view found) {
        if (!error_) {
            error_ = UninstallRecordError{problem, line, std::string(expected), std::string(found)};
        }
    }

    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    std::optional<UninstallRecordError> error_;
};

}  // namespace

int FileLineNumber(const UninstallRecord&, size_t file) {
    return kFirstFileLine + static_cast<int>(file);
}

// Example: with two files at kFirstFileLine and kFirstFileLine + 1, [Regs] is at + 2 and value 0's
// root key at + 3.
int ValueLineNumber(const UninstallRecord& record, size_t value) {
    // After the files comes [Regs].
    return FileLineNumber(record, record.Files.size()) + 1 +
           kLinesPerValue * static_cast<int>(value);
}

// ValueLineNumber past the last value lands on [RegsKeyUn]; the name is the line after.
int UninstallNameLineNumber(const UninstallRecord& record) {
    return ValueLineNumber(record, record.Values.size()) + 1;
}

int LinkLineNumber(const UninstallRecord& record, size_t link) {
    // After the uninstall name comes [Links].
    return UninstallNameLineNumber(record) + 2 + static_cast<int>(link);
}

std::string CountText(size_t entries) {
    return std::to_string(entries);
}

std::string WriteUninstallRecord(const UninstallRecord& record) {
    const ListedPaths files(record.Files);
    // Sized first: a text of many files grown step by step would stand in memory up to three
    // times over while it is copied to ever larger places.
    size_t bytes = 0;
    EachLine(record, files, [&bytes](std::string_view line) { bytes += line.size() + 2; });
    std::string text;
    text.reserve(bytes);
    EachLine(record, files, [&text](std::string_view line) {
        text += line;
        text += "\r\n";
    });
    return text;
}

// Gathers lines into pieces of at least 64 KiB, which one long line can make larger, and stops
// writing at the sink's first false; true only when every write succeeded.
bool WriteUninstallRecord(const UninstallRecord& record, const RecordFilePaths& files,
                          RecordSink& sink) {
    constexpr size_t kPiece = 64 * 1024;
    std::string piece;
    bool going = true;
    EachLine(record, files, [&](std::string_view line) {
        // After a failed write the remaining lines are still walked but dropped.
        if (!going) return;
        piece += line;
        piece += "\r\n";
        if (piece.size() >= kPiece) {
            going = sink.Write(piece);
            piece.clear();
        }
    });
    return going && (piece.empty() || sink.Write(piece));
}

// Reads in the order EachLine writes. The check after each Expect is what stops a loop whose count
// outruns the lines; other reads after an error only give empty lines.
Result<UninstallRecord, UninstallRecordError> ReadUninstallRecord(std::string_view bytes) {
    LineReader lines(bytes);
    UninstallRecord record;
    int32_t files = 0, values = 0, links = 0;

    lines.Section(kSettings);
    record.FileCount = lines.Count(files);
    record.ProgramName = lines.Next();
    record.Option1 = lines.Next();
    record.Option2 = lines.Next();
    record.Option3 = lines.Next();
    record.Option4 = lines.Next();
    record.RegistryCount = lines.Count(values);
    record.LinkCount = lines.Count(links);

    lines.Section(kFiles);
    lines.Expect(files, kFiles);
    if (lines.Error()) return Fail(*lines.Error());
    for (int32_t i = 0; i < files; ++i) record.Files.push_back(lines.Next());

    lines.Section(kRegs);
    lines.Expect(int64_t{kLinesPerValue} * values, kRegs);
    if (lines.Error()) return Fail(*lines.Error());
    for (int32_t i = 0; i < values; ++i) {
        UninstallRegistryValue value;
        value.RootKey = lines.Next();
        value.KeyPath = lines.Next();
        value.ValueName = lines.Next();
        record.Values.push_back(std::move(value));
    }

    lines.Section(kRegsKeyUn);
    // Taken as it stands, even when empty.
    record.UninstallName = lines.Next();

    lines.Section(kLinks);
    lines.Expect(links, kLinks);
    if (lines.Error()) return Fail(*lines.Error());
    for (int32_t i = 0; i < links; ++i) record.Links.push_back(lines.Next());

    lines.Section(kEnd);
    if (lines.Error()) return Fail(*lines.Error());
    // Only empty lines may follow [End], such as one left by an extra CR LF at the end.
    while (lines.Left() > 0) {
        int number = lines.Number();
        std::string line = lines.Next();
        if (!line.empty())
            return Fail(UninstallRecordError{Problem::TextAfterEnd, number, {}, line});
    }
    return record;
}

// The digest covers the bytes exactly, so the same record with other line ends gets another
// digest.
std::string RecordDigest(std::string_view bytes) {
    Sha256 sha;
    sha.Update(bytes.data(), bytes.size());
    return DigestText(sha.Finish());
}
