// The real Uninstall.exe on an installation made here the way setup makes one: payload files
// (one in a sub-folder), registry values under HKEY_CURRENT_USER and under the machine's "Run"
// key, the uninstall entry, a shortcut in a program group, and Uninstall.ini. The test answers
// the uninstaller's message boxes as a person does, with real clicks, and then reads back the
// files, the registry and the shortcuts.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/Unique.h"
#include "setup/package/format/Cp1251.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/support/Screenshot.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

constexpr DWORD kWaitMilliseconds = 30000;
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kUninstallList[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kProgramFile[] = L"BrisomelTest.exe";

// Exit codes of Uninstall.exe.
constexpr DWORD kRemoved = 0, kNothingRemoved = 1, kCancelled = 2, kPartlyRemoved = 3, kBusy = 4;

std::string Cp1251(const std::wstring& text) {
    return EncodeCp1251(std::u16string(text.begin(), text.end()));
}

bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name) {
    return RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

void MakeShortcut(const std::wstring& link, const std::wstring& target) {
    ScopedCoInit com;
    ComPtr<IShellLinkW> shellLink;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               shellLink.PutVoid()),
              S_OK);
    ASSERT_EQ(shellLink->SetPath(target.c_str()), S_OK);
    ComPtr<IPersistFile> file;
    ASSERT_EQ(shellLink.As(file), S_OK);
    ASSERT_EQ(file->Save(link.c_str(), TRUE), S_OK);
}

std::wstring ProgramsFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The uninstaller's copy of itself in the temporary folder, while it exists.
bool TemporaryCopyExists() {
    WIN32_FIND_DATAW entry;
    UniqueFind find(FindFirstFileW((TempFolder() + L"uni*.tmp").c_str(), &entry));
    return static_cast<bool>(find);
}

// The four option lines of Uninstall.ini, as setup copies them from the package.
struct Options {
    std::wstring AskFirst = L"1";
    std::wstring RemoveWholeFolder = L"0";
    std::wstring DataFolder = L" ";
    std::wstring ProgramToClose = L" ";
};

// One installation, named by a tag so that the tests never share anything.
struct Installation {
    explicit Installation(const std::wstring& tag)
        : Name(L"Брисомель " + tag),
          Folder(L"C:\\Program Files\\Брисомель " + tag),
          Group(ProgramsFolder() + L"\\Часы " + tag),
          Link(Group + L"\\Удалить.lnk"),
          OwnKey(L"Software\\TolvaneTest" + tag + L"\\Brisomel\\Options"),
          OwnKeyTop(L"Software\\TolvaneTest" + tag),
          SharedKey(L"Software\\TolvaneShared" + tag),
          RunValue(L"Brisomel " + tag),
          UninstallKey(kUninstallList + Name),
          Files{Folder + L"\\" + kProgramFile, Folder + L"\\Data\\skin.bmp",
                Folder + L"\\Uninstall.exe"},
          UserFile(Folder + L"\\Мои заметки.txt") {}

    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Whatever a test left behind goes, so that the shared Wine prefix holds no trace of it.
    ~Installation() {
        for (const std::wstring& file : Files) DeleteFileW(file.c_str());
        DeleteFileW(IniPath().c_str());
        DeleteFileW(UserFile.c_str());
        RemoveDirectoryW((Folder + L"\\Data").c_str());
        RemoveDirectoryW(Folder.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, OwnKeyTop.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, SharedKey.c_str());
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, RunValue.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKey.c_str());
        DeleteFileW(Link.c_str());
        RemoveDirectoryW(Group.c_str());
    }

    void Make(const Options& options) {
        CreateDirectoryW(Folder.c_str(), nullptr);
        CreateDirectoryW((Folder + L"\\Data").c_str(), nullptr);
        WriteFileBytes(Files[0], "program");
        WriteFileBytes(Files[1], "skin");
        ASSERT_TRUE(CopyFileW(WindowsPath(UNINSTALL_EXE).c_str(), Files[2].c_str(), FALSE));
        WriteFileBytes(UserFile, "заметки пользователя");
        SetRegString(HKEY_CURRENT_USER, OwnKey, L"Left", L"1200");
        SetRegString(HKEY_CURRENT_USER, SharedKey, RunValue, L"1");
        SetRegString(HKEY_CURRENT_USER, SharedKey, L"Other", L"not ours");
        SetRegString(HKEY_LOCAL_MACHINE, kRunKey, RunValue, Files[0]);
        SetRegString(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayName", Name);
        SetRegString(HKEY_LOCAL_MACHINE, UninstallKey, L"UninstallString",
                     L"\"" + Files[2] + L"\"");
        SetRegString(HKEY_LOCAL_MACHINE, UninstallKey, L"InstallLocation", Folder + L"\\");
        CreateDirectoryW(Group.c_str(), nullptr);
        MakeShortcut(Link, Files[2]);
        WriteFileBytes(IniPath(), IniText(options));
    }

    std::wstring IniPath() const { return Folder + L"\\Uninstall.ini"; }

    // Exactly what setup writes: cp1251, CR LF, no byte-order mark.
    std::string IniText(const Options& options) const {
        std::vector<std::wstring> lines = {L"[Settings]",
                                           std::to_wstring(Files.size()),
                                           Name,
                                           options.AskFirst,
                                           options.RemoveWholeFolder,
                                           options.DataFolder,
                                           options.ProgramToClose,
                                           L"3",
                                           L"1",
                                           L"[Files]"};
        lines.insert(lines.end(), Files.begin(), Files.end());
        lines.insert(lines.end(),
                     {L"[Regs]", L"HKEY_CURRENT_USER", OwnKey, L"Left", L"HKEY_CURRENT_USER",
                      SharedKey, RunValue, L"HKEY_LOCAL_MACHINE", kRunKey, RunValue, L"[RegsKeyUn]",
                      Name, L"[Links]", Link, L"[End]"});
        std::string text;
        for (const std::wstring& line : lines) text += Cp1251(line) + "\r\n";
        return text;
    }

    void ExpectAllThere() const {
        for (const std::wstring& file : Files) EXPECT_TRUE(FileExists(file)) << ToUtf8(file);
        EXPECT_TRUE(FileExists(IniPath()));
        EXPECT_TRUE(FileExists(UserFile));
        EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, OwnKey, L"Left"));
        EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, SharedKey, RunValue));
        EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, RunValue));
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallKey));
        EXPECT_TRUE(FileExists(Link));
    }

    // Everything the installation made is gone; what was there before or is the user's stays.
    void ExpectInstallationGone() const {
        for (const std::wstring& file : Files) EXPECT_FALSE(FileExists(file)) << ToUtf8(file);
        EXPECT_FALSE(FileExists(Folder + L"\\Data"));
        EXPECT_FALSE(FileExists(IniPath()));
        EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, OwnKeyTop)) << "a key left empty is removed";
        EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, SharedKey, RunValue));
        EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, SharedKey, L"Other"))
            << "a key holding other values stays";
        EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, RunValue));
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kRunKey));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallKey));
        EXPECT_FALSE(FileExists(Link));
        EXPECT_FALSE(FileExists(Group)) << "the program group left empty is removed";
    }

    std::wstring Name, Folder, Group, Link, OwnKey, OwnKeyTop, SharedKey, RunValue, UninstallKey;
    std::vector<std::wstring> Files;
    std::wstring UserFile;
};

// Started in C:\\, as from a shortcut, so that nothing holds the install folder open. One still
// running when the test is over is ended, so that a failed test cannot hold the uninstaller's
// single-run lock for the next.
Process Start(const std::wstring& program, const std::wstring& arguments = {}) {
    return Process(program, {.Arguments = arguments, .WorkingFolder = L"C:\\"});
}

// The message box the process shows, once its text holds the given words.
HWND WaitForMessageBox(const Process& started, const std::wstring& words) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            HWND box = VisibleTopLevel(started.Id(), L"#32770");
            if (box && TextOf(GetDlgItem(box, 0xFFFF)).find(words) != std::wstring::npos)
                found = box;
            return found != nullptr;
        },
        kWaitMilliseconds);
    return found;
}

std::wstring MessageOf(HWND box) {
    return TextOf(GetDlgItem(box, 0xFFFF));
}

// Clicks a button of the box with the real pointer, then waits for the box to go. The pointer
// comes from outside the button, as a hand's would; a click that does not take is given again,
// as a person would.
void Press(HWND box, int button) {
    HWND control = GetDlgItem(box, button);
    ASSERT_NE(control, nullptr) << "no button " << button;
    RECT rect{};
    GetWindowRect(control, &rect);
    std::string x = std::to_string((rect.left + rect.right) / 2);
    std::string y = std::to_string((rect.top + rect.bottom) / 2);
    for (int attempt = 0; attempt < 3 && IsWindow(box); ++attempt) {
        Xdotool("mousemove 5 5 sleep 0.2 mousemove " + x + " " + y + " sleep 0.2 click 1");
        WaitUntil([&] { return !IsWindow(box); }, kWaitMilliseconds / 3);
    }
    EXPECT_FALSE(IsWindow(box)) << "the box stays after the click";
}

}  // namespace

TEST(Uninstaller, RemovesTheInstallationAfterTheUserAgrees) {
    Installation installation(L"1");
    installation.Make(Options{});
    Process run = Start(installation.Files[2]);

    HWND question = WaitForMessageBox(run, L"Удалить программу");
    ASSERT_NE(question, nullptr) << "no confirmation appeared";
    EXPECT_NE(MessageOf(question).find(installation.Name), std::wstring::npos)
        << ToUtf8(MessageOf(question));
    Screenshot("uninstall-question");
    Press(question, IDYES);

    HWND report = WaitForMessageBox(run, L"удалена");
    ASSERT_NE(report, nullptr) << "no final report appeared";
    EXPECT_NE(MessageOf(report).find(L"оставлена"), std::wstring::npos)
        << "the report tells why the folder stays: " << ToUtf8(MessageOf(report));
    Screenshot("uninstall-done");
    Press(report, IDOK);
    EXPECT_EQ(run.WaitExit(), kRemoved);

    // The uninstaller's own file goes once it has ended, through its copy in the temp folder.
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    installation.ExpectInstallationGone();
    EXPECT_TRUE(FileExists(installation.UserFile)) << "the user's own file stays";
    EXPECT_TRUE(WaitUntil([] { return !TemporaryCopyExists(); }, kWaitMilliseconds))
        << "the temporary copy deletes itself";
}

TEST(Uninstaller, RemovesTheWholeFolderWithoutAskingWhenTold) {
    Installation installation(L"2");
    Options options;
    options.AskFirst = L"0";
    options.RemoveWholeFolder = L"1";
    installation.Make(options);
    Process run = Start(installation.Files[2]);
    EXPECT_EQ(run.WaitExit(), kRemoved);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Folder); }, kWaitMilliseconds))
        << "the install folder goes with the user's file in it";
    installation.ExpectInstallationGone();
}

TEST(Uninstaller, RemovesAUserDataFolderNamedInTheFile) {
    Installation installation(L"3");
    std::wstring data = TempFolder() + L"Брисомель 3 данные";
    CreateDirectoryW(data.c_str(), nullptr);
    CreateDirectoryW((data + L"\\Skins").c_str(), nullptr);
    WriteFileBytes(data + L"\\Skins\\mine.bmp", "user skin");
    Options options;
    options.AskFirst = L"0";
    options.DataFolder = data;
    installation.Make(options);
    Process run = Start(installation.Files[2]);
    EXPECT_EQ(run.WaitExit(), kRemoved);
    EXPECT_FALSE(FileExists(data));
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    installation.ExpectInstallationGone();
}

TEST(Uninstaller, DamagedOrMissingFileRemovesNothing) {
    struct Case {
        const char* name;
        // The file's text from the one setup writes; nullopt: no file at all.
        std::optional<std::string> (*ini)(const Installation&);
        const wchar_t* words;  // in the message
    } cases[] = {
        {"missing", [](const Installation&) -> std::optional<std::string> { return std::nullopt; },
         L"Не найден файл"},
        {"cut short",
         [](const Installation& i) -> std::optional<std::string> {
             return i.IniText(Options{}).substr(0, 120);
         },
         L"повреждён"},
        {"counts that do not match",
         [](const Installation& i) -> std::optional<std::string> {
             std::string text = i.IniText(Options{});
             return "[Settings]\r\n4" + text.substr(text.find("\r\n", 12));
         },
         L"повреждён"},
        {"a file outside the install folder",
         [](const Installation& i) -> std::optional<std::string> {
             std::string text = i.IniText(Options{});
             std::string own = Cp1251(i.Files[1]);
             return text.replace(text.find(own), own.size(), "C:\\windows\\win.ini");
         },
         L"за пределы папки"},
        {"the Windows folder as user data",
         [](const Installation& i) -> std::optional<std::string> {
             Options options;
             options.DataFolder = L"C:\\windows";
             return i.IniText(options);
         },
         L"нельзя удалить"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"D" + std::to_wstring(++row));
        installation.Make(Options{});
        std::optional<std::string> text = c.ini(installation);
        if (text) {
            WriteFileBytes(installation.IniPath(), *text);
        } else {
            ASSERT_TRUE(DeleteFileW(installation.IniPath().c_str()));
        }
        Process run = Start(installation.Files[2]);
        HWND box = WaitForMessageBox(run, L"Ничего не удалено");
        ASSERT_NE(box, nullptr) << "no message about the file";
        EXPECT_NE(MessageOf(box).find(c.words), std::wstring::npos) << ToUtf8(MessageOf(box));
        if (row == 2) Screenshot("uninstall-damaged");
        Press(box, IDOK);
        EXPECT_EQ(run.WaitExit(), kNothingRemoved);
        if (text) {
            installation.ExpectAllThere();
        } else {
            EXPECT_TRUE(FileExists(installation.Files[0]));
            EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
            EXPECT_TRUE(FileExists(installation.Link));
        }
    }
}

TEST(Uninstaller, ASecondStartEndsAtOnceAndNoMeansNothingIsRemoved) {
    Installation installation(L"4");
    installation.Make(Options{});
    Process first = Start(installation.Files[2]);
    HWND question = WaitForMessageBox(first, L"Удалить программу");
    ASSERT_NE(question, nullptr);

    Process second = Start(installation.Files[2]);
    EXPECT_EQ(second.WaitExit(), kBusy);

    Press(question, IDNO);
    EXPECT_EQ(first.WaitExit(), kCancelled);
    installation.ExpectAllThere();
}

TEST(Uninstaller, ReportsAFileInUseAndRemovesTheRest) {
    Installation installation(L"5");
    Options options;
    options.AskFirst = L"0";
    installation.Make(options);
    UniqueFile locked(CreateFileW(installation.Files[0].c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(locked);
    Process run = Start(installation.Files[2]);
    HWND report = WaitForMessageBox(run, L"не полностью");
    ASSERT_NE(report, nullptr) << "no report of what stayed";
    EXPECT_NE(MessageOf(report).find(installation.Files[0]), std::wstring::npos)
        << ToUtf8(MessageOf(report));
    Screenshot("uninstall-file-in-use");
    Press(report, IDOK);
    EXPECT_EQ(run.WaitExit(), kPartlyRemoved);
    locked.Reset();

    EXPECT_TRUE(FileExists(installation.Files[0]));
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    EXPECT_FALSE(FileExists(installation.Files[1]));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
    EXPECT_FALSE(FileExists(installation.Link));
}

TEST(Uninstaller, ClosesTheProgramFirstOrStopsWhenItStaysOpen) {
    struct Case {
        const char* name;
        const wchar_t* arguments;
        DWORD exitCode;
    } cases[] = {
        {"closes when asked", L"", kRemoved},
        {"ignores WM_CLOSE", L" /stubborn", kNothingRemoved},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"P" + std::to_wstring(++row));
        Options options;
        options.AskFirst = L"0";
        options.ProgramToClose = kProgramFile;
        installation.Make(options);
        ASSERT_TRUE(
            CopyFileW(WindowsPath(TEST_PROGRAM_EXE).c_str(), installation.Files[0].c_str(), FALSE));
        Process program = Start(installation.Files[0], c.arguments);
        ASSERT_TRUE(
            WaitUntil([&] { return VisibleTopLevel(program.Id(), L"UninstallTestProgram"); },
                      kWaitMilliseconds));

        Process run = Start(installation.Files[2]);
        if (c.exitCode == kNothingRemoved) {
            HWND box = WaitForMessageBox(run, L"всё ещё работает");
            ASSERT_NE(box, nullptr);
            Press(box, IDOK);
        }
        EXPECT_EQ(run.WaitExit(), c.exitCode);
        if (c.exitCode == kRemoved) {
            EXPECT_TRUE(program.HasEnded());
            EXPECT_TRUE(
                WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
            installation.ExpectInstallationGone();
        } else {
            installation.ExpectAllThere();
            program.Terminate();
        }
    }
}
