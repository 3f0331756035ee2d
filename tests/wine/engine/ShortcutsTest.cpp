// Shortcut files made in redirected Programs, Start menu, Desktop and Quick Launch folders,
// read back through the shell link object.
#include <gtest/gtest.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "common/Unique.h"
#include "setup/engine/Shortcuts_win.h"
#include "tests/wine/engine/EngineFixture.h"

namespace {

// The four text fields of a shortcut as read back; the tests compare each of them as UTF-8 through
// A.
struct LinkFields {
    std::wstring Target, Arguments, WorkingFolder, Description;
};

// Opens the shortcut read-only through the shell link object's IPersistFile. If creating the
// object, getting the interface or loading fails, a non-fatal failure is recorded and all four
// fields stay empty, so the caller's comparisons then fail with readable mismatches.
LinkFields ReadLink(const std::wstring& path) {
    LinkFields fields;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.PutVoid())) ||
        FAILED(link.As(file)) || FAILED(file->Load(path.c_str(), STGM_READ))) {
        ADD_FAILURE() << "cannot load " << A(path);
        return fields;
    }
    // One buffer serves all four reads, and each Get call overwrites it. SLGP_RAWPATH gives the
    // target as stored, without expanding environment variables.
    wchar_t buffer[1024];
    link->GetPath(buffer, 1024, nullptr, SLGP_RAWPATH);
    fields.Target = buffer;
    link->GetArguments(buffer, 1024);
    fields.Arguments = buffer;
    link->GetWorkingDirectory(buffer, 1024);
    fields.WorkingFolder = buffer;
    link->GetDescription(buffer, 1024);
    fields.Description = buffer;
    return fields;
}

// Every shortcut gets the same working folder "%ProgDr%\\", argument "/tray" and description, so
// the cases differ only in place, name and target.
void AddShortcut(ScriptBuilder& script, const char* placeUtf8, const std::string& name,
                 const std::string& target) {
    script.AddShortcut(Cp(placeUtf8), name, target, "%ProgDr%\\", "/tray",
                       Cp("Часы на рабочем столе"));
}

// COM is initialised before the shell folders are redirected, because members are built in
// declaration order; each test gets both anew.
class Shortcuts : public ::testing::Test {
protected:
    ScopedCoInit com;
    ShellFoldersRedirect places{L"places"};
};

TEST_F(Shortcuts, MadeOnlyWhereTicked) {
    ScriptBuilder package = BaseScript();
    AddShortcut(package, "Пуск->Программы", Cp("Удалить"), "Uninstall.exe");
    AddShortcut(package, "Пуск", "Brisomel", "Brisomel.exe");
    AddShortcut(package, "Рабочий стол", Cp("Часы"), "Bin\\Tool.exe");
    AddShortcut(package, "Панель задач", "Brisomel", "Brisomel.exe");
    // A place with a trailing blank, or in another case, matches no place, so these two shortcuts
    // must never appear.
    AddShortcut(package, "Рабочий стол ", "Extra blank", "Brisomel.exe");
    AddShortcut(package, "рабочий стол", "Lower case", "Brisomel.exe");
    PackageScript script = package.Script();

    const std::wstring group = L"\u041C\u043E\u0438 \u0447\u0430\u0441\u044B";  // "Мои часы"
    const std::wstring programs = places.Programs + L"\\" + group +
                                  L"\\\u0423\u0434\u0430\u043B"
                                  L"\u0438\u0442\u044C.lnk";
    const std::wstring startMenu = places.StartMenu + L"\\Brisomel.lnk";
    const std::wstring desktop = places.Desktop + L"\\\u0427\u0430\u0441\u044B.lnk";
    const std::wstring quickLaunch = places.QuickLaunch + L"\\Brisomel.lnk";
    // ticked lists Programs, Start menu, Desktop and Quick Launch in that order, as "desktop not
    // ticked" shows by clearing index 2. A CreateShortcuts header of "1 " (trailing blank) makes
    // no shortcut at all.
    struct Case {
        const char* name;
        bool ticked[4];
        const char* shortcutsOn;
        std::vector<std::wstring> made;
    } cases[] = {
        {"all ticked", {true, true, true, true}, "1", {programs, startMenu, desktop, quickLaunch}},
        {"desktop not ticked", {true, true, false, true}, "1", {programs, startMenu, quickLaunch}},
        {"none ticked", {false, false, false, false}, "1", {}},
        {"shortcuts off", {true, true, true, true}, "1 ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each place is emptied and made again, so a case never finds the shortcuts of the case
        // before it.
        for (const auto* folder :
             {&places.Programs, &places.StartMenu, &places.Desktop, &places.QuickLaunch}) {
            DeleteTree(*folder);
            ::CreateDirectoryW(folder->c_str(), nullptr);
        }
        script.Header(Line::CreateShortcuts) = c.shortcutsOn;
        FakeContext context;
        context.Folder = "C:\\Program Files\\Brisomel";
        context.Group = A(group);
        std::copy(std::begin(c.ticked), std::end(c.ticked), context.Ticked);
        std::vector<std::string> created;
        CommittedTransaction transaction;
        EXPECT_TRUE(CreateShortcuts(script, context, transaction, created));

        // CreateShortcuts appends a backslash to the install folder, and the shortcut targets are
        // built from that folder.
        EXPECT_EQ(context.Folder, "C:\\Program Files\\Brisomel\\");
        std::vector<std::wstring> made;
        for (const auto& path : created) made.push_back(W(path));
        EXPECT_EQ(made, c.made);
        for (const auto& path : c.made) {
            SCOPED_TRACE(A(path));
            ASSERT_TRUE(FileExists(path));
            const LinkFields link = ReadLink(path);
            // The Programs shortcut points at Uninstall.exe, the desktop one at Bin\\Tool.exe, and
            // both Brisomel.lnk files point at Brisomel.exe.
            const std::wstring target = path == programs  ? L"Uninstall.exe"
                                        : path == desktop ? L"Bin\\Tool.exe"
                                                          : L"Brisomel.exe";
            EXPECT_EQ(A(link.Target), A(L"C:\\Program Files\\Brisomel\\" + target));
            EXPECT_EQ(A(link.Arguments), "/tray");
            EXPECT_EQ(A(link.WorkingFolder), "%ProgDr%\\");
            EXPECT_EQ(A(link.Description), Cp("Часы на рабочем столе"));
        }
        // Nothing else appeared in the four places.
        EXPECT_EQ(FileExists(desktop), c.ticked[2] && !c.made.empty());
        EXPECT_FALSE(FileExists(places.Desktop + L"\\Extra blank.lnk"));
        EXPECT_FALSE(FileExists(places.Desktop + L"\\Lower case.lnk"));
    }
}

// Two shortcuts with the same place and name give one file: created names it twice, and the second
// write wins, so the target is Second.exe.
TEST_F(Shortcuts, SameNameTwiceIsListedTwice) {
    ScriptBuilder script = BaseScript();
    AddShortcut(script, "Пуск", "Brisomel", "First.exe");
    AddShortcut(script, "Пуск", "Brisomel", "Second.exe");
    FakeContext context;
    context.Folder = "C:\\App\\";
    std::vector<std::string> created;
    CommittedTransaction transaction;
    EXPECT_TRUE(CreateShortcuts(script.Script(), context, transaction, created));
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0], created[1]);
    EXPECT_EQ(A(ReadLink(W(created[0])).Target), "C:\\App\\Second.exe");
}

}  // namespace
