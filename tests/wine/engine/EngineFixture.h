// What the engine's Wine tests share: the clock package's header, a package copy written by the
// test itself, test folders, cp1251 texts, and shell folders redirected into a test folder.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "format/PackageScript.h"
#include "setup/engine/InstallOutcome.h"
#include "setup/engine/InstallerState_win.h"
#include "setup/engine/Transaction_win.h"
#include "tests/support/FakeContext.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/HeldPackageCopy.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Wait.h"

// The installable script with the clock's names and every step of the installation switched
// on (registry values, shortcuts, uninstall information), no entries.
ScriptBuilder BaseScript();

// Writes the package body as the loader would have left it and holds it as the loader does:
// the script it read and the copy it holds, as setup keeps them for the installation.
InstallerState WritePackageCopy(const ScriptBuilder& package, const std::wstring& path);
// The same with a payload of the test's own in place of the package's.
InstallerState WritePackageCopy(const ScriptBuilder& package, const std::string& payload,
                                const std::wstring& path);

// A transaction for a test of one installation step on its own: begun here, committed at the
// end, so that what the step wrote stays for the test and no journal is left behind.
class CommittedTransaction : public Transaction {
public:
    CommittedTransaction() { EXPECT_TRUE(Begin()); }
    ~CommittedTransaction() { EXPECT_TRUE(Commit()); }
};

// No journal of an installation is left: neither its anchor in HKLM nor its folder.
void ExpectNoJournal();

// An outcome by name in a failed check's message.
void PrintTo(InstallOutcome outcome, std::ostream* out);

std::wstring TestPackageCopyPath();             // TempFolder() + "KWOR\Tmp_Data.tmp"
std::wstring FreshFolder(const wchar_t* name);  // emptied test folder, ending with "\"

std::wstring W(const std::string& cp1251);
std::string A(const std::wstring& text);  // cp1251
std::string Cp(const char* utf8);         // cp1251 of a UTF-8 literal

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

constexpr const wchar_t* kShellFoldersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const wchar_t* kMapGroupsKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups";
