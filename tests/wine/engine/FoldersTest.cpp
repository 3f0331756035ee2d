// The folder lookups over the real registry, and ExpandPathMacro over them.
#include <gtest/gtest.h>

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

TEST(Folders, SystemFolders) {
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(W(ValueOf(GetWindowsFolder())), std::wstring(windows, length));

    const auto programFiles = ReadRegValue(
        HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir");
    ASSERT_TRUE(programFiles.has_value());
    EXPECT_EQ(W(ValueOf(GetProgramFilesFolder())), RegString(*programFiles));
    EXPECT_FALSE(ValueOf(GetProgramFilesFolder()).empty());

    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {"%WinDir%\\notepad.exe", A(std::wstring(windows, length)) + "\\notepad.exe"},
        {"%ProgFs%\\Tools", ValueOf(GetProgramFilesFolder()) + "\\Tools"},
        {"%SYSDIR%", ValueOf(GetSystemFolder())},
        {"%ProgDr%\\Brisomel.exe", "C:\\Apps\\Brisomel.exe"},
        {"%PROGDR%", "C:\\Apps"},
        {"C:\\%PROGFS%", "C:\\%PROGFS%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValueOf(ExpandPathMacro(c.text, "C:\\Apps\\")), c.expected);
    }
}

}  // namespace
