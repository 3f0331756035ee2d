/*
 * Turns a description into a PackagePlan: DescriptionReader parses the file when constructed, and
 * Plan then fills the header lines from the fixed header sections, given or defaulted, before
 * appending registry, shortcut and file entries in description order and writing the three counts
 * last. SectionValues pairs each section's keys with the file name so that every rejection throws
 * DescriptionError pointing at a file and line. File entries share the reader's fileNames_ and
 * folders_ maps, so each reader plans one package. WritePlannedPackage then turns a plan into a
 * setup file.
 */
#include "tools/PackageBuilder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "format/Cp1251.h"
#include "format/FileEntryCheck.h"
#include "format/PayloadDigest.h"
#include "format/Scramble.h"
#include "format/UninstallNameCheck.h"
#include "format/ValueForms.h"
#include "tools/FormatErrors.h"
#include "tools/PackageFields.h"

namespace {

// Binary mode keeps CR LF intact for ParseIni to check; failure to open has no line to name.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DescriptionError("cannot open '" + PathToUtf8(path) + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The description's values for one entry, one for each line of the entry.
template <typename EntryLine>
class EntryInput {
public:
    void Append(IniEntry value) { values_.push_back(std::move(value)); }
    // Indexes by the line's enum value; at() throws std::out_of_range rather than DescriptionError
    // if fewer values were appended.
    IniEntry& operator[](EntryLine line) { return values_.at(static_cast<size_t>(line)); }
    const IniEntry& operator[](EntryLine line) const {
        return values_.at(static_cast<size_t>(line));
    }

private:
    std::vector<IniEntry> values_;  // in line order, as the fields are
};

// One section's keys, checked against the keys it may hold.
class SectionValues {
public:
    SectionValues(const std::string& fileName, const IniSection& section,
                  const std::vector<const char*>& knownKeys)
        : fileName_(fileName), section_(section.Name) {
        for (const IniEntry& entry : section.Entries) {
            bool known = false;
            // Linear scan of the allowed keys; each comparison is std::string against a C string.
            for (const char* key : knownKeys) known = known || entry.Key == key;
            if (!known) {
                std::string list;
                for (const char* key : knownKeys)
                    list += (list.empty() ? "" : ", ") + std::string(key);
                Reject(entry.Line, "unknown key \"" + entry.Key + "\" in [" + section_ +
                                       "]; it may hold " + list);
            }
            // emplace keeps the first entry, whose line the duplicate message names.
            const auto [it, added] = values_.emplace(entry.Key, entry);
            if (!added) {
                Reject(entry.Line, "\"" + entry.Key + "\" is given twice in [" + section_ +
                                       "] (first on line " + std::to_string(it->second.Line) + ")");
            }
        }
    }
    // An empty section, used for header sections missing from the description and to format
    // rejections for a whole section.
    SectionValues(const std::string& fileName, std::string section)
        : fileName_(fileName), section_(std::move(section)) {}

    void Add(const SectionValues& other) {
        // insert leaves keys already present untouched, so this section's own values win.
        values_.insert(other.values_.begin(), other.values_.end());
    }

    const IniEntry* Find(const std::string& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    // The description cannot be built: the message names the file and the line.
    [[noreturn]] void Reject(int line, const std::string& message) const {
        throw DescriptionError(fileName_ + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                               message);
    }
    [[noreturn]] void Reject(const IniEntry& entry, const std::string& message) const {
        // Prefixes "[section] key: " so the message names the value at fault.
        Reject(entry.Line, "[" + section_ + "] " + entry.Key + ": " + message);
    }

    const std::string& Name() const { return section_; }

private:
    std::string fileName_;
    std::string section_;
    std::map<std::string, IniEntry> values_;
};

class DescriptionReader {
public:
    DescriptionReader(const std::filesystem::path& description,
                      const std::vector<std::filesystem::path>& payloadDirs)
        : fileName_(PathToUtf8(description)),
          searchDirs_(payloadDirs.empty()
                          ? std::vector<std::filesystem::path>{description.parent_path()}
                          : payloadDirs) {
        // Parsing here makes syntax errors surface at construction, before Plan runs.
        sections_ = ParseIni(ReadWholeFile(description), fileName_);
    }

    PackagePlan Plan() {
        std::map<std::string, SectionValues> header = ReadHeaderSections();
        PackagePlan plan;
        // Sized first so that Header(field.Line) can write any header line in field order.
        plan.Script.HeaderLines.resize(kHeaderLineCount);
        // Must precede the loop: it rejects a missing name and sets programLine_, which
        // DefaultEntry uses for defaults built from "{program}".
        const std::string program = ProgramName(header);
        std::optional<IniEntry> uninstallName;
        for (const HeaderField& field : HeaderFields()) {
            // Fields without a key are filled only after every entry is appended, at the end of
            // Plan.
            if (field.Key == nullptr) continue;  // counts follow from the lists
            // ReadHeaderSections adds an empty SectionValues for each name in HeaderSections, so a
            // section absent from the description still yields defaults here.
            const SectionValues& values = header.at(field.Section);
            const IniEntry* given = values.Find(field.Key);
            const IniEntry entry = given ? *given : DefaultEntry(field, values, program);
            std::string& line = plan.Script.Header(field.Line);
            // The licence value is a path: its converted text goes to LicenseText and the
            // scrambled form into the header line.
            if (field.Form == FieldForm::Licence) {
                plan.Script.LicenseText = LicenceText(values, entry);
                line = ScrambledLicence(values, entry, plan.Script.LicenseText);
            } else {
                line = Convert(values, entry, field.Form);
            }
            if (field.Line == Line::UninstallName) uninstallName = entry;
        }
        // Requires HeaderFields to hold the UninstallName line, or the optional is empty here.
        RefuseUnsafeUninstallName(header, plan.Script, *uninstallName);
        // Repeated sections are taken in description order, which fixes the order of entries and
        // of the payload.
        for (const IniSection& section : sections_) {
            if (section.Name == kRegistrySection) AddRegistryEntry(section, plan);
            if (section.Name == kShortcutSection) AddShortcutEntry(section, plan);
            if (section.Name == kFileSection) AddFileEntry(section, plan);
        }
        plan.Script.Header(Line::RegistryCount) = std::to_string(plan.Script.RegistryEntries());
        plan.Script.Header(Line::ShortcutCount) = std::to_string(plan.Script.ShortcutEntries());
        plan.Script.Header(Line::FileCount) = std::to_string(plan.Script.FileEntries());
        return plan;
    }

private:
    // Builds the allowed keys per header section; keys[name] creates an empty list for a section
    // with no keyed field.
    std::map<std::string, SectionValues> ReadHeaderSections() {
        std::map<std::string, std::vector<const char*>> keys;
        for (const char* name : HeaderSections()) keys[name];
        for (const HeaderField& field : HeaderFields()) {
            if (field.Key) keys[field.Section].push_back(field.Key);
        }
        std::map<std::string, SectionValues> header;
        std::map<std::string, int> seenOnLine;
        for (const IniSection& section : sections_) {
            // Repeated entry sections are left to Plan.
            if (section.Name == kRegistrySection || section.Name == kShortcutSection ||
                section.Name == kFileSection) {
                continue;
            }
            const auto known = keys.find(section.Name);
            if (known == keys.end()) {
                std::string list;
                for (const char* name : HeaderSections()) list += std::string("[") + name + "] ";
                // A temporary SectionValues serves only to format and throw the rejection.
                SectionValues(fileName_, section.Name)
                    .Reject(section.Line, "unknown section [" + section.Name +
                                              "]; a description has " + list +
                                              "and repeated [registry], [shortcut], [file]");
            }
            // Each header section may appear only once; the first occurrence's line goes into the
            // message.
            const auto [seen, first] = seenOnLine.emplace(section.Name, section.Line);
            if (!first) {
                SectionValues(fileName_, section.Name)
                    .Reject(section.Line, "[" + section.Name + "] is given twice (first on line " +
                                              std::to_string(seen->second) + ")");
            }
            header.emplace(section.Name, SectionValues(fileName_, section, known->second));
        }
        for (const char* name : HeaderSections())
            header.emplace(name, SectionValues(fileName_, name));
        return header;
    }

    std::string ProgramName(const std::map<std::string, SectionValues>& header) {
        const HeaderField& field = HeaderFieldOf(Line::ProgramName);
        const SectionValues& package = header.at(field.Section);
        const IniEntry* program = package.Find(field.Key);
        // An empty value is rejected like a missing one, and both without a line number.
        if (!program || program->Value.empty()) {
            package.Reject(
                0, "[" + package.Name() + "] needs " + field.Key + ", the name the wizard shows");
        }
        // Converted only to reject a value that cannot be script text; the result is discarded.
        Convert(package, *program, FieldForm::Text);
        programLine_ = program->Line;
        return program->Value;
    }

    // Setup refuses an uninstall name it cannot write safely, but only when it writes one.
    void RefuseUnsafeUninstallName(const std::map<std::string, SectionValues>& header,
                                   const PackageScript& script, const IniEntry& name) const {
        // Nothing is checked when the flag line is off, so any name passes then.
        if (!IsFlagOn(script.Header(Line::WriteUninstallInfo)) ||
            IsSafeUninstallName(script.Header(Line::UninstallName))) {
            return;
        }
        header.at(HeaderFieldOf(Line::UninstallName).Section)
            .Reject(name, "\"" + name.Value +
                              "\" cannot name the uninstall entry: not empty and not \"..\", no "
                              "blank at either end, no control characters and no backslash");
    }

    // A default, attributed to the program name's line when it follows from it.
    IniEntry DefaultEntry(const HeaderField& field, const SectionValues& values,
                          const std::string& program) const {
        IniEntry entry{field.Key, field.Default, 0};
        const size_t marker = entry.Value.find("{program}");
        if (marker != std::string::npos) {
            // Replaces the first "{program}" only, 9 being its length; with program "Foo",
            // "{program}" becomes "Foo", attributed to the program name's line.
            entry.Value.replace(marker, 9, program);
            entry.Line = programLine_;
        }
        // Overrides the default: "yes" when the named key is given and non-empty, else "no".
        if (field.OnWhenSet) {
            const IniEntry* other = values.Find(field.OnWhenSet);
            entry.Value = other && !other->Value.empty() ? "yes" : "no";
        }
        return entry;
    }

    std::string Convert(const SectionValues& values, const IniEntry& entry, FieldForm form) const {
        try {
            // A FormError becomes a DescriptionError at the entry's place; Reject never returns,
            // so control cannot fall off the end.
            return ToScriptLine(form, entry.Value);
        } catch (const FormError& e) {
            values.Reject(entry, e.what());
        }
    }

    std::filesystem::path Resolve(const SectionValues& values, const IniEntry& entry) const {
        // Either separator, so that a description written on Windows builds anywhere.
        std::string generic = entry.Value;
        std::replace(generic.begin(), generic.end(), '\\', '/');
        const std::filesystem::path path = PathFromUtf8(generic);
        std::string tried;
        for (const std::filesystem::path& dir :
             path.is_absolute() ? std::vector<std::filesystem::path>{{}} : searchDirs_) {
            const std::filesystem::path candidate = dir / path;
            std::error_code error;
            // The error_code form keeps an unreadable candidate from throwing; it counts as
            // missing and is listed in the message.
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
            tried += (tried.empty() ? "" : ", ") + PathToUtf8(candidate);
        }
        values.Reject(entry, "no such file: " + tried);
    }

    std::string LicenceText(const SectionValues& values, const IniEntry& entry) const {
        // No licence path gives empty text.
        if (entry.Value.empty()) return {};
        const std::filesystem::path path = Resolve(values, entry);
        std::string text = ReadWholeFile(path);
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (std::string_view(text).substr(0, 3) == kByteOrderMark) text.erase(0, 3);
        // The licence page is a Windows edit control: every line break becomes CR LF.
        std::string cp1251;
        int lineNumber = 1;
        size_t start = 0;
        // "<=" lets a text ending in a break run once more with an empty last line, which adds
        // nothing: "a\n" gives "a\r\n", and empty text gives "".
        while (start <= text.size()) {
            size_t end = text.find_first_of("\r\n", start);
            const std::string line =
                text.substr(start, end == std::string::npos ? end : end - start);
            const auto fail = [&](const std::string& message) {
                values.Reject(entry, "'" + PathToUtf8(path) + "' line " +
                                         std::to_string(lineNumber) + ": " + message);
            };
            if (const Result<std::string> encoded = Utf8ToCp1251(line)) {
                cp1251 += *encoded;
            } else {
                fail(Cp1251ToUtf8(encoded.Error()));
            }
            if (line.find('\0') != std::string::npos) fail("holds a NUL byte");
            if (end == std::string::npos) break;
            // CR LF counts as one break, a lone CR or LF as one each, so "a\rb" gives "a\r\nb".
            end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            cp1251 += "\r\n";
            start = end;
            ++lineNumber;
        }
        return cp1251;
    }

    std::string ScrambledLicence(const SectionValues& values, const IniEntry& entry,
                                 const std::string& text) const {
        // Works on a copy so that the unscrambled text stays for the message below.
        std::string scrambled = text;
        if (!ScrambleText(scrambled)) {
            size_t at = 0;
            while (at < text.size() &&
                   (static_cast<unsigned char>(text[at] + kScrambleOffset) != '\r' &&
                    static_cast<unsigned char>(text[at] + kScrambleOffset) != 26)) {
                ++at;
            }
            // The text holds CR LF breaks, so counting LF before the offending byte gives its
            // 1-based line.
            const int lineNumber =
                1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
            values.Reject(entry, "'" + entry.Value + "' line " + std::to_string(lineNumber) +
                                     ": the control character " +
                                     std::to_string(static_cast<unsigned char>(text[at])) +
                                     " cannot be stored in a scrambled licence");
        }
        return scrambled;
    }

    template <typename EntryLine>
    SectionValues EntryValues(const IniSection& section,
                              std::span<const EntryField<EntryLine>> fields) const {
        // A section may hold exactly the keys of its entry type's fields.
        std::vector<const char*> keys;
        for (const EntryField<EntryLine>& field : fields) keys.push_back(field.Key);
        return SectionValues(fileName_, section, keys);
    }

    // A missing required key fails at the section line.
    template <typename EntryLine>
    EntryInput<EntryLine> ReadEntry(const IniSection& section, const SectionValues& values,
                                    std::span<const EntryField<EntryLine>> fields) const {
        // A field whose Default is null is required: absent it fails at the section line, given
        // empty it fails at its own line.
        EntryInput<EntryLine> input;
        for (const EntryField<EntryLine>& field : fields) {
            const IniEntry* given = values.Find(field.Key);
            if (given) {
                if (!field.Default && given->Value.empty())
                    values.Reject(*given, "a value is required");
                input.Append(*given);
            } else {
                if (!field.Default) {
                    values.Reject(section.Line, "[" + section.Name + "] needs " + field.Key);
                }
                // An absent optional value takes the section's line, so later messages point
                // there.
                input.Append({field.Key, field.Default, section.Line});
            }
        }
        return input;
    }

    // Appends the entry's lines to `list`, each value in its field's form.
    template <typename EntryLine>
    void AppendEntry(const SectionValues& values, const EntryInput<EntryLine>& input,
                     std::span<const EntryField<EntryLine>> fields, LineList& list) const {
        for (const EntryField<EntryLine>& field : fields) {
            // One script line per field, in field order, each converted or rejected at its own
            // entry.
            list.push_back(Convert(values, input[field.Line], field.Form));
        }
    }

    void AddRegistryEntry(const IniSection& section, PackagePlan& plan) const {
        const SectionValues values = EntryValues(section, RegistryFields());
        const EntryInput<RegistryLine> input = ReadEntry(section, values, RegistryFields());
        AppendEntry(values, input, RegistryFields(), plan.Script.RegistryLines);
        // The index of the entry AppendEntry just added.
        const size_t entry = plan.Script.RegistryEntries() - 1;
        int32_t number = 0;
        // The check reads the converted script lines, but a rejection names the value as written
        // in the description.
        if (FindRegistryValueType(plan.Script.Entry(entry, RegistryLine::ValueType)) ==
                RegistryValueType::Dword &&
            !TryParseInteger(plan.Script.Entry(entry, RegistryLine::ValueData), number)) {
            const IniEntry& data = input[RegistryLine::ValueData];
            values.Reject(data,
                          "\"" + data.Value + "\" is not a 32-bit integer, as DWORD data must be");
        }
    }

    void AddShortcutEntry(const IniSection& section, PackagePlan& plan) const {
        const SectionValues values = EntryValues(section, ShortcutFields());
        AppendEntry(values, ReadEntry(section, values, ShortcutFields()), ShortcutFields(),
                    plan.Script.ShortcutLines);
    }

    // Windows folds the case of every letter, Cyrillic included: one name, in any case, is
    // one file, and a name cannot be a file and a folder of the same installation.
    void RefuseClashingName(const SectionValues& values, const IniEntry& name,
                            const std::string& fileName) {
        // Names are cp1251, so the fold covers Cyrillic letters too.
        const std::string folded = UpperCaseCp1251(fileName);
        const auto [first, added] = fileNames_.emplace(folded, name);
        if (!added) {
            values.Reject(name, "\"" + name.Value + "\" is installed twice (first on line " +
                                    std::to_string(first->second.Line) + ")");
        }
        // With "A\b.txt" planned first, a later file "a" folds to "A", a known folder, and is
        // rejected here.
        if (const auto inside = folders_.find(folded); inside != folders_.end()) {
            values.Reject(name, "\"" + name.Value + "\" is installed as a file, but \"" +
                                    inside->second.Value + "\" (line " +
                                    std::to_string(inside->second.Line) +
                                    ") is installed inside it as a folder");
        }
        // Each prefix up to a backslash is a folder; with "a" planned first, a later "A\b.txt"
        // meets the file "A" and is rejected.
        for (size_t end = folded.find('\\'); end != std::string::npos;
             end = folded.find('\\', end + 1)) {
            const std::string folder = folded.substr(0, end);
            if (const auto file = fileNames_.find(folder); file != fileNames_.end()) {
                values.Reject(name, "\"" + name.Value + "\" is installed inside \"" +
                                        Cp1251ToUtf8(fileName.substr(0, end)) +
                                        "\" as a folder, but \"" + file->second.Value +
                                        "\" (line " + std::to_string(file->second.Line) +
                                        ") is installed as a file");
            }
            // emplace keeps the first entry that put a file inside this folder.
            folders_.emplace(folder, name);
        }
    }

    void AddFileEntry(const IniSection& section, PackagePlan& plan) {
        const SectionValues values = EntryValues(section, FileFields());
        EntryInput<FileLine> input = ReadEntry(section, values, FileFields());
        IniEntry& name = input[FileLine::FileName];
        // The source file gives the entry's size line.
        const IniEntry& source = input[FileLine::FileSize];
        const std::filesystem::path path = Resolve(values, source);
        // An empty name falls back to the source's file name, attributed to the source's line.
        if (name.Value.empty()) name = {name.Key, PathToUtf8(path.filename()), source.Line};

        // Checks run on the converted cp1251 name, the form the script holds.
        const std::string fileName = Convert(values, name, FieldForm::FileName);
        if (!IsSafeRelativePath(fileName)) {
            values.Reject(name, "\"" + name.Value +
                                    "\" is not a path inside the install folder: parts separated "
                                    "by \\ (not /), no drive, no leading \\, no \"..\", no empty "
                                    "part, no part ending in a dot or blank, no device name such "
                                    "as CON, NUL, COM1 or LPT1, no \":\" and no control "
                                    "characters");
        }
        RefuseClashingName(values, name, fileName);
        std::error_code error;
        const uint64_t size = std::filesystem::file_size(path, error);
        if (error) values.Reject(source, "cannot read the file: " + error.message());
        // The limit is INT32_MAX bytes, one byte short of 2 GiB.
        if (size > static_cast<uint64_t>(INT32_MAX)) {
            values.Reject(source, "the file is larger than 2 GiB, more than a package holds");
        }
        // Lines follow FileFields order; name and size come from the checks above rather than from
        // the raw values.
        for (const FileField& field : FileFields()) {
            switch (field.Line) {
                case FileLine::FileName:
                    plan.Script.FileLines.push_back(fileName);
                    break;
                case FileLine::FileSize:
                    plan.Script.FileLines.push_back(std::to_string(size));
                    break;
                case FileLine::FileAttributes:
                    plan.Script.FileLines.push_back(Convert(values, input[field.Line], field.Form));
                    break;
            }
        }
        // Payload stays in file-entry order, matching the file lines.
        plan.Payload.push_back({path, size});
    }

    std::string fileName_;
    std::vector<std::filesystem::path> searchDirs_;
    std::vector<IniSection> sections_;
    // Set by ProgramName; 0 until then.
    int programLine_ = 0;
    // Upper-case cp1251 names of the files so far, and of the folders they lie in, each with
    // the first entry's name.
    std::map<std::string, IniEntry> fileNames_;
    std::map<std::string, IniEntry> folders_;
};

}  // namespace

std::string PathToUtf8(const std::filesystem::path& path) {
    // The u8string's bytes are copied one for one into a plain string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

PackagePlan PlanPackage(const std::filesystem::path& description,
                        const std::vector<std::filesystem::path>& payloadDirs) {
    // A fresh reader per call, so the file and folder maps start empty for each package.
    return DescriptionReader(description, payloadDirs).Plan();
}

SetupFileLayout WritePlannedPackage(PackagePlan plan, const std::filesystem::path& stub,
                                    const std::filesystem::path& output) {
    // The writer fills the digest in once it has written the payload.
    plan.Script.Header(Line::Banner) = BannerWithDigest(plan.Script.Header(Line::Banner), {});
    // ValueOrThrow turns a failed result into PackageWriteError.
    const std::string script = ValueOrThrow<PackageWriteError>(WriteScript(plan.Script));
    return ValueOrThrow<PackageWriteError>(WriteSetupFile(stub, script, plan.Payload, output));
}
