/*
 * Puts together the shared setup of the engine's Wine tests. A package is described by a
 * ScriptBuilder, written to disk as its script text with the payload right after it, then held as
 * an InstallerState that pairs the parsed script with the held copy, which is what the
 * installation functions take. Test folders sit under TempFolder()'s "engine-test" and are emptied
 * before use. Paths and texts move between wide strings and cp1251 through W, A and Cp.
 * ShellFoldersRedirect saves four current-user registry values before it overwrites them and
 * writes them back in its destructor, so the redirection lasts exactly as long as the object.
 */
#include "tests/wine/engine/EngineFixture.h"

#include <utility>

#include "common/Unique.h"
#include "format/SystemText.h"
#include "setup/WideCp1251_win.h"
#include "tests/support/Cp1251Text.h"

ScriptBuilder BaseScript() {
    ScriptBuilder script = InstallableScript();
    script.Set(Line::Banner, "packsetup")
        .Set(Line::ProgramName, "Brisomel")
        .Set(Line::ProgramGroup, "Brisomel")
        .Set(Line::WriteRegistry, "1")
        .Set(Line::CreateShortcuts, "1")
        .Set(Line::UninstallName, Cp("Удалить Brisomel"))
        .Set(Line::WriteUninstallInfo, "1");
    return script;
}

InstallerState WritePackageCopy(const ScriptBuilder& package, const std::wstring& path) {
    return WritePackageCopy(package, package.Payload(), path);
}

InstallerState WritePackageCopy(const ScriptBuilder& package, const std::string& payload,
                                const std::wstring& path) {
    ::CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    // The file holds the script text with the payload right after it; the copy is then held with
    // the parsed script's ScriptLength.
    WriteFileBytes(path, package.Text() + payload);
    PackageScript script = package.Script();
    PackageCopy copy = HoldPackageCopy(path, script.ScriptLength);
    return {std::move(script), std::move(copy)};
}

void ExpectNoJournal() {
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tolvane")) << "a journal's anchor";
    EXPECT_FALSE(FileExists(L"C:\\ProgramData\\Tolvane Setup")) << "the journals' folder";
}

void PrintTo(InstallOutcome outcome, std::ostream* out) {
    // A value outside the three names falls out of the switch and prints as a number, e.g.
    // "InstallOutcome 7".
    switch (outcome) {
        case InstallOutcome::Finished:
            *out << "Finished";
            return;
        case InstallOutcome::StoppedByUser:
            *out << "StoppedByUser";
            return;
        case InstallOutcome::CancelledAtBusyTarget:
            *out << "CancelledAtBusyTarget";
            return;
    }
    *out << "InstallOutcome " << static_cast<int>(outcome);
}

std::wstring TestPackageCopyPath() {
    return TempFolder() + L"KWOR\\Tmp_Data.tmp";
}

std::wstring FreshFolder(const wchar_t* name) {
    const std::wstring root = TempFolder() + L"engine-test\\";
    ::CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring folder = root + name + L"\\";
    // The folder is left absent after DeleteTree: tests that need it to exist create it
    // themselves, otherwise the installation has to make it.
    DeleteTree(folder);
    return folder;
}

std::wstring W(const std::string& cp1251) {
    return WidenCp1251(cp1251);
}

std::string A(const std::wstring& text) {
    return SystemTextToCp1251(Portable(text));
}

std::string Cp(const char* utf8) {
    return Cp1251Text(utf8);
}

ShellFoldersRedirect::ShellFoldersRedirect(const wchar_t* name) {
    // Root ends with a backslash, so the four names appended below are its direct children.
    Root = FreshFolder(name);
    ::CreateDirectoryW(Root.c_str(), nullptr);
    Programs = Root + L"Programs";
    StartMenu = Root + L"Start Menu";
    Desktop = Root + L"Desktop";
    QuickLaunch = Root + L"Quick Launch";
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {kShellFoldersKey, L"Programs"},
        {kShellFoldersKey, L"Start Menu"},
        {kShellFoldersKey, L"Desktop"},
        {kMapGroupsKey, L"Quick Launch"},
    };
    const std::wstring* folders[] = {&Programs, &StartMenu, &Desktop, &QuickLaunch};
    // values and folders are parallel arrays: entry i's registry value is pointed at folder i, and
    // its old value, which may be absent, is saved before it is overwritten.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& [key, valueName] = values[i];
        saved_.push_back({key, valueName, ReadRegValue(HKEY_CURRENT_USER, key, valueName)});
        ::CreateDirectoryW(folders[i]->c_str(), nullptr);
        SetRegString(HKEY_CURRENT_USER, key, valueName, *folders[i]);
    }
}

ShellFoldersRedirect::~ShellFoldersRedirect() {
    // The registry values go back before Root is deleted, so the user's shell folders never point
    // at a removed folder.
    for (const auto& s : saved_) SetRegValue(HKEY_CURRENT_USER, s.Key, s.Name, s.Value);
    DeleteTree(Root);
}
