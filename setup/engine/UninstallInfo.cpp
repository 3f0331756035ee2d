#include "setup/engine/UninstallInfo.h"

#include <algorithm>

#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/RegistryEntries.h"

std::string UninstallKeyPath(const PackageScript& script) {
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
           script.Header(Line::UninstallName);
}

std::string QuotedUninstallString(std::string_view installFolder) {
    std::string text = "\"";
    text += installFolder;
    text += kUninstallerFileName;
    text += '"';
    return text;
}

Result<UninstallRecord> BuildUninstallRecord(const PackageScript& script,
                                             std::string_view installFolder,
                                             std::string_view option3,
                                             const std::vector<std::string>& createdShortcuts) {
    UninstallRecord record;
    record.FileCount = script.Header(Line::FileCount);
    record.ProgramName = script.Header(Line::ProgramName);
    record.Option1 = script.Header(Line::UninstallOption1);
    record.Option2 = script.Header(Line::UninstallOption2);
    record.Option3 = option3;
    record.Option4 = script.Header(Line::UninstallOption4);
    record.RegistryCount = script.Header(Line::RegistryCount);
    record.LinkCount = CountText(createdShortcuts.size());

    const Result<int32_t> files = ParseInteger(script.Header(Line::FileCount));
    if (!files) return Fail(files.Error());
    record.Files.reserve(static_cast<size_t>(std::max(*files, 0)));
    std::string path;
    for (int i = 0; i < *files; ++i) {
        path.assign(installFolder).append(script.Entry(static_cast<size_t>(i), FileLine::FileName));
        record.Files.push_back(path);
    }
    // Listed whether or not the script lets setup write them.
    const Result<int32_t> entries = ParseInteger(script.Header(Line::RegistryCount));
    if (!entries) return Fail(entries.Error());
    for (int i = 0; i < *entries; ++i) {
        const RegistryEntry entry = RegistryEntryAt(script, i);
        record.Values.push_back({entry.RootKey, entry.KeyPath, entry.ValueName});
    }
    record.UninstallName = script.Header(Line::UninstallName);
    record.Links = createdShortcuts;
    return record;
}

Result<std::string> BuildUninstallIni(const PackageScript& script, std::string_view installFolder,
                                      std::string_view option3,
                                      const std::vector<std::string>& createdShortcuts) {
    const Result<UninstallRecord> record =
        BuildUninstallRecord(script, installFolder, option3, createdShortcuts);
    if (!record) return Fail(record.Error());
    return WriteUninstallRecord(*record);
}
