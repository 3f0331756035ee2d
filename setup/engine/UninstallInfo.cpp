/*
 * Turns a package script into what the uninstaller reads: the Uninstall key path, the quoted
 * uninstaller command and the "Uninstall.ini" record. RecordWithoutFiles gathers the header
 * fields, registry values and the file count. BuildUninstallRecord then stores every file path,
 * while WriteUninstallIni passes ScriptFilePaths to WriteUninstallRecord, which makes each path as
 * it writes it into a sink. BuildUninstallIni collects that sink's output into one string.
 */
#include "setup/engine/UninstallInfo.h"

#include <algorithm>
#include <utility>

#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/RegistryEntries.h"

// The name is appended unchanged: "Foo" gives
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Foo".
std::string UninstallKeyPath(const PackageScript& script) {
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
           script.Header(Line::UninstallName);
}

// No separator is added, so the folder must end with a backslash: "C:\App\" gives
// "\"C:\App\Uninstall.exe\"".
std::string QuotedUninstallString(std::string_view installFolder) {
    std::string text = "\"";
    text += installFolder;
    text += kUninstallerFileName;
    text += '"';
    return text;
}

namespace {

// The installed files' paths: the install folder followed by each file name of the script.
class ScriptFilePaths final : public RecordFilePaths {
public:
    // Keeps a reference to the script and a view of the folder, so both must outlive this object.
    ScriptFilePaths(const PackageScript& script, std::string_view installFolder, size_t count)
        : script_(script), installFolder_(installFolder), count_(count) {}
    size_t Count() const override { return count_; }
    // Appends without clearing, so the caller empties line before each path.
    void Append(size_t i, std::string& line) const override {
        line.append(installFolder_).append(script_.Entry(i, FileLine::FileName));
    }

private:
    const PackageScript& script_;
    std::string_view installFolder_;
    size_t count_;
};

// Everything of the record but its list of files, and the number of files.
Result<UninstallRecord> RecordWithoutFiles(const PackageScript& script, std::string_view option3,
                                           const std::vector<std::string>& createdShortcuts,
                                           size_t& files) {
    UninstallRecord record;
    record.FileCount = script.Header(Line::FileCount);
    record.ProgramName = script.Header(Line::ProgramName);
    record.Option1 = script.Header(Line::UninstallOption1);
    record.Option2 = script.Header(Line::UninstallOption2);
    record.Option3 = option3;
    record.Option4 = script.Header(Line::UninstallOption4);
    record.RegistryCount = script.Header(Line::RegistryCount);
    // Counts the shortcuts actually created, not what the script lists.
    record.LinkCount = CountText(createdShortcuts.size());

    const Result<int32_t> count = ParseInteger(script.Header(Line::FileCount));
    if (!count) return Fail(count.Error());
    // A negative count yields no files ("-3" gives 0), while FileCount keeps the raw text.
    files = static_cast<size_t>(std::max(*count, 0));
    // Listed whether or not the script lets setup write them.
    const Result<int32_t> entries = ParseInteger(script.Header(Line::RegistryCount));
    if (!entries) return Fail(entries.Error());
    // A count of zero or less lists no values.
    for (int i = 0; i < *entries; ++i) {
        const RegistryEntry entry = RegistryEntryAt(script, i);
        record.Values.push_back({entry.RootKey, entry.KeyPath, entry.ValueName});
    }
    record.UninstallName = script.Header(Line::UninstallName);
    record.Links = createdShortcuts;
    return record;
}

}  // namespace

Result<UninstallRecord> BuildUninstallRecord(const PackageScript& script,
                                             std::string_view installFolder,
                                             std::string_view option3,
                                             const std::vector<std::string>& createdShortcuts) {
    size_t files = 0;
    // files is set only when the record succeeds.
    Result<UninstallRecord> record = RecordWithoutFiles(script, option3, createdShortcuts, files);
    if (!record) return record;
    const ScriptFilePaths paths(script, installFolder, files);
    std::string path;
    for (size_t i = 0; i < files; ++i) {
        // One buffer is reused for every path; it is cleared because Append only adds to it.
        path.clear();
        paths.Append(i, path);
        record->Files.push_back(path);
    }
    return record;
}

Result<bool> WriteUninstallIni(const PackageScript& script, std::string_view installFolder,
                               std::string_view option3,
                               const std::vector<std::string>& createdShortcuts, RecordSink& sink) {
    size_t files = 0;
    const Result<UninstallRecord> record =
        RecordWithoutFiles(script, option3, createdShortcuts, files);
    if (!record) return Fail(record.Error());
    // The temporary ScriptFilePaths lives until WriteUninstallRecord returns, which is as long as
    // it is used.
    return WriteUninstallRecord(*record, ScriptFilePaths(script, installFolder, files), sink);
}

Result<std::string> BuildUninstallIni(const PackageScript& script, std::string_view installFolder,
                                      std::string_view option3,
                                      const std::vector<std::string>& createdShortcuts) {
    class Text final : public RecordSink {
    public:
        // This sink never stops the writing, so only a parse failure can make the result fail.
        bool Write(std::string_view bytes) override {
            text += bytes;
            return true;
        }
        std::string text;
    } text;
    const Result<bool> written =
        WriteUninstallIni(script, installFolder, option3, createdShortcuts, text);
    if (!written) return Fail(written.Error());
    return std::move(text.text);
}
