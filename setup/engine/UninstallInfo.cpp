#include "setup/engine/UninstallInfo.h"

#include "setup/engine/RegistryEntries.h"
#include "setup/package/format/PackageScript.h"
#include "setup/package/format/ValueForms.h"

namespace {

constexpr int kProgramNameLine = 28;
constexpr int kRegistryCountLine = 50;
constexpr int kUninstallNameLine = 55;
constexpr int kFileCountLine = 57;
constexpr int kOption1Line = 59;
constexpr int kOption2Line = 60;
constexpr int kOption4Line = 62;

void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

}  // namespace

std::string UninstallKeyPath(const PackageScript& script) {
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
           script.Header(kUninstallNameLine);
}

std::string QuotedUninstallString(std::string_view installFolder) {
    std::string text = "\"";
    text += installFolder;
    text += kUninstallerFileName;
    text += '"';
    return text;
}

std::string BuildUninstallIni(const PackageScript& script, std::string_view installFolder,
                              std::string_view option3,
                              const std::vector<std::string>& createdShortcuts) {
    std::string text;
    AddLine(text, "[Settings]");
    AddLine(text, script.Header(kFileCountLine));
    AddLine(text, script.Header(kProgramNameLine));
    AddLine(text, script.Header(kOption1Line));
    AddLine(text, script.Header(kOption2Line));
    AddLine(text, option3);
    AddLine(text, script.Header(kOption4Line));
    AddLine(text, script.Header(kRegistryCountLine));
    AddLine(text, std::to_string(createdShortcuts.size()));

    AddLine(text, "[Files]");
    const int files = ParseInteger(script.Header(kFileCountLine));
    for (int i = 0; i < files; ++i) {
        const std::size_t nameLine = static_cast<std::size_t>(i) * kFileEntryLines;
        AddLine(text, std::string(installFolder) + script.FileLines.at(nameLine));
    }

    AddLine(text, "[Regs]");
    const int entries = ParseInteger(script.Header(kRegistryCountLine));
    for (int i = 0; i < entries; ++i) {
        const RegistryEntry entry = RegistryEntryAt(script, i);
        AddLine(text, entry.RootKey);
        AddLine(text, entry.KeyPath);
        AddLine(text, entry.ValueName);
    }

    AddLine(text, "[RegsKeyUn]");
    AddLine(text, script.Header(kUninstallNameLine));
    AddLine(text, "[Links]");
    for (const auto& link : createdShortcuts) AddLine(text, link);
    AddLine(text, "[End]");
    return text;
}
