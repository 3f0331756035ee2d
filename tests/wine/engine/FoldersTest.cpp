// The folder lookups over the real registry, and ExpandPathMacro over them.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <utility>

#include "setup/engine/Folders_win.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/engine/EngineFixture.h"

namespace {

TEST(Folders, LookupsReadTheRegistryAnew) {
    ShellFoldersRedirect places(L"lookups");
    EXPECT_EQ(W(ValueOf(GetProgramsFolder())), places.Programs);
    EXPECT_EQ(W(ValueOf(GetStartMenuFolder())), places.StartMenu);
    EXPECT_EQ(W(ValueOf(GetDesktopFolder())), places.Desktop);
    EXPECT_EQ(W(ValueOf(GetQuickLaunchFolder())), places.QuickLaunch);

    // Nothing is cached: a changed value shows at once, a missing one is the empty text.
    const std::wstring cyrillic = places.Root + L"\u0420\u0430\u0431\u043E\u0447\u0438\u0439";
    SetRegString(HKEY_CURRENT_USER, kShellFoldersKey, L"Desktop", cyrillic);
    EXPECT_EQ(W(ValueOf(GetDesktopFolder())), cyrillic);
    SetRegString(HKEY_CURRENT_USER, kMapGroupsKey, L"Quick Launch", std::nullopt);
    EXPECT_EQ(ValueOf(GetQuickLaunchFolder()), "");

    // A value of another type is an error naming the value.
    const DWORD number = 7;
    SetRegValue(
        HKEY_CURRENT_USER, kShellFoldersKey, L"Desktop",
        RegValue{REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)});
    const Result<std::string> desktop = GetDesktopFolder();
    ASSERT_FALSE(desktop) << "read as " << *desktop;
    EXPECT_EQ(desktop.Error(), "Invalid data type for 'Desktop'");
}

// Sets one registry value for the length of a test and puts the old one back after.
class ScopedRegValue {
public:
    ScopedRegValue(HKEY root, std::wstring key, std::wstring name, const std::wstring& value)
        : root_(root),
          key_(std::move(key)),
          name_(std::move(name)),
          saved_(ReadRegValue(root_, key_, name_)) {
        SetRegString(root_, key_, name_, value);
    }
    ~ScopedRegValue() { SetRegValue(root_, key_, name_, saved_); }
    ScopedRegValue(const ScopedRegValue&) = delete;
    ScopedRegValue& operator=(const ScopedRegValue&) = delete;

private:
    HKEY root_;
    std::wstring key_, name_;
    std::optional<RegValue> saved_;
};

// Each folder is expected as the system or the registry gives it, never as the code under test
// reads it: the program files and system folders are set in the registry to folders of their
// own, so a lookup that read anything else could not agree.
TEST(Folders, SystemFolders) {
    wchar_t windows[MAX_PATH];
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, SHGFP_TYPE_CURRENT, windows),
              S_OK);
    EXPECT_EQ(W(ValueOf(GetWindowsFolder())), windows);

    const wchar_t* kCurrentVersion = L"Software\\Microsoft\\Windows\\CurrentVersion";
    const std::wstring programFiles = L"D:\\Программы";
    const std::wstring system = L"E:\\Система\\system32";
    ScopedRegValue programFilesValue(HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir",
                                     programFiles);
    ScopedRegValue systemValue(HKEY_LOCAL_MACHINE, std::wstring(kCurrentVersion) + L"\\Setup",
                               L"SysDir", system);
    EXPECT_EQ(W(ValueOf(GetProgramFilesFolder())), programFiles);
    EXPECT_EQ(W(ValueOf(GetSystemFolder())), system);

    struct Case {
        const char* text;
        std::wstring expected;
    } cases[] = {
        {"%WinDir%\\notepad.exe", windows + std::wstring(L"\\notepad.exe")},
        {"%ProgFs%\\Tools", programFiles + L"\\Tools"},
        {"%SYSDIR%", system},
        {"%SysDir%\\drivers", system + L"\\drivers"},
        {"%ProgDr%\\Brisomel.exe", L"C:\\Apps\\Brisomel.exe"},
        {"%PROGDR%", L"C:\\Apps"},
        {"C:\\%PROGFS%", L"C:\\%PROGFS%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(W(ValueOf(ExpandPathMacro(c.text, "C:\\Apps\\"))), c.expected);
    }
}

}  // namespace
