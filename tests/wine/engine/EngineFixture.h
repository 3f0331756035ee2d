// What the engine's Wine tests share: a wizard stand-in that records what the engine shows,
// a package copy written by the test itself, and readers for files and registry values.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/engine/InstallContext.h"
#include "setup/package/format/PackageCopy_win.h"
#include "setup/package/format/PackageScript.h"

// Stands in for SetupForm: the folder and group edits, the four boxes, and a record of every
// status text, bar width and message pump.
class FakeContext : public InstallContext {
public:
    std::string Folder;
    std::string Group = "Brisomel";
    bool Ticked[4] = {true, true, true, true};
    std::vector<std::string> Statuses;
    std::vector<int> Widths;
    int Pumps = 0;
    bool Finished = false;
    // Called at every pump; a test may confirm the close from here.
    std::function<void(FakeContext&)> OnPump;
    bool CloseWasConfirmed = false;
    // Every question about a target that cannot be replaced: the target and the running
    // program offered for closing (empty when none). OnBusyTarget answers; Cancel without it.
    struct BusyQuestion {
        std::string Target;
        std::string RunningProgram;
    };
    std::vector<BusyQuestion> BusyQuestions;
    std::function<BusyTargetAnswer(FakeContext&)> OnBusyTarget;

    std::string InstallFolder() override { return Folder; }
    void SetInstallFolder(const std::string& folder) override { Folder = folder; }
    std::string ProgramGroup() override { return Group; }
    bool IsPlaceTicked(ShortcutPlace place) override { return Ticked[static_cast<int>(place)]; }
    void SetStatus(const std::string& text) override { Statuses.push_back(text); }
    void DrawProgress(int width) override { Widths.push_back(width); }
    void PumpMessages() override {
        ++Pumps;
        if (OnPump) OnPump(*this);
    }
    bool CloseConfirmed() override { return CloseWasConfirmed; }
    BusyTargetAnswer AskAboutBusyTarget(const std::string& target,
                                        const std::string& runningProgram) override {
        BusyQuestions.push_back({target, runningProgram});
        return OnBusyTarget ? OnBusyTarget(*this) : BusyTargetAnswer::Cancel;
    }
    void MoveToFinishPage() override { Finished = true; }
};

struct PayloadSpec {
    std::string FileName;  // cp1251
    std::string Bytes;
    std::string Attributes = "32";
};

// A script with every header line set as the clock's package has it, no entries.
PackageScript BaseScript();
// Adds the files to the script's file list and returns their bytes in payload order.
std::string AddFiles(PackageScript& script, const std::vector<PayloadSpec>& files);
// Writes script lines and payload as the loader would have left them, sets ScriptLength and
// returns the copy held the way the loader holds it.
PackageCopy WritePackageCopy(PackageScript& script, const std::string& payload,
                             const std::wstring& path);
// The file at path held the way the loader holds its copy (an empty handle when it cannot be
// opened).
PackageCopy HoldPackageCopy(const std::wstring& path, int32_t payloadOffset);

// Bytes from a fixed-seed generator.
std::string RandomBytes(std::size_t size, uint32_t seed);

std::wstring TempFolder();                      // the system's, ending with "\"
std::wstring TestPackageCopyPath();             // TempFolder() + "KWOR\Tmp_Data.tmp"
std::wstring FreshFolder(const wchar_t* name);  // emptied test folder, ending with "\"
void DeleteTree(const std::wstring& folder);
std::optional<std::string> ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

std::wstring W(const std::string& cp1251);
std::string A(const std::wstring& text);  // cp1251
std::string Cp(const char* utf8);         // cp1251 of a UTF-8 literal

struct RegValue {
    DWORD Type = 0;
    std::string Bytes;
};
std::optional<RegValue> ReadRegValue(HKEY root, const std::wstring& key, const std::wstring& name);
bool RegKeyExists(HKEY root, const std::wstring& key);
std::wstring RegString(const RegValue& value);  // REG_SZ data without its terminator

// Starts a Unix program through Wine (its exit code is not reliable, nor is waiting for it:
// poll for its effect with WaitUntil).
void RunUnix(const std::wstring& commandLine);
// Polls the condition until it holds or the time is up; false when it never held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000);
// The Unix path Wine maps a Windows path to (ASCII paths only).
std::wstring UnixPath(const std::wstring& path);
// Byte dump for failure messages.
std::string Hex(const std::string& bytes);

// Points the four shortcut folders (Programs, Start Menu, Desktop, Quick Launch) of the
// current user at fresh test folders, and puts the old values back at the end.
class ShellFoldersRedirect {
public:
    explicit ShellFoldersRedirect(const wchar_t* name);
    ~ShellFoldersRedirect();
    ShellFoldersRedirect(const ShellFoldersRedirect&) = delete;
    ShellFoldersRedirect& operator=(const ShellFoldersRedirect&) = delete;

    std::wstring Root;                                       // holds the four, ending with "\"
    std::wstring Programs, StartMenu, Desktop, QuickLaunch;  // no trailing backslash

private:
    struct Saved {
        std::wstring Key, Name;
        std::optional<RegValue> Value;
    };
    std::vector<Saved> saved_;
};

// Sets a REG_SZ value (creating the key) or, with nullopt, deletes the value.
void SetRegString(HKEY root, const std::wstring& key, const std::wstring& name,
                  const std::optional<std::wstring>& value);

constexpr const wchar_t* kShellFoldersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const wchar_t* kMapGroupsKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups";
