// The real Uninstall.exe on an installation made here the way setup makes one: payload files
// (one in a sub-folder), registry values under HKEY_CURRENT_USER and under the machine's "Run"
// key, the uninstall entry, a shortcut in a program group, and Uninstall.ini. The test answers
// the uninstaller's message boxes as a person does, with real clicks, and then reads back the
// files, the registry and the shortcuts. Junctions and symbolic links are Unix symbolic links in
// the Wine prefix, which is what Wine shows as links; each hostile record has a canary outside
// the installation that must survive.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Unique.h"
#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "format/UninstallRecord.h"
#include "setup/engine/Installation_win.h"
#include "setup/engine/InstallerState_win.h"
#include "tests/support/FakeContext.h"
#include "tests/support/ScriptBuilder.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/HeldPackageCopy.h"
#include "tests/wine/support/Input.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/support/Screenshot.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"
#include "uninstall/ProgressWindow_win.h"
#include "uninstall/Removal_win.h"

namespace {

constexpr DWORD kWaitMilliseconds = 30000;
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kUninstallList[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kProgramFile[] = L"BrisomelTest.exe";

// Exit codes of Uninstall.exe.
constexpr DWORD kRemoved = 0, kNothingRemoved = 1, kCancelled = 2, kSomeLeft = 3, kBusy = 4,
                kRemovedSkipping = 5;

std::string Cp1251(const std::wstring& text) {
    return SystemTextToCp1251(std::u16string(text.begin(), text.end()));
}

std::wstring Utf16(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

RegValue Dword(DWORD value) {
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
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

// The folder the uninstaller's copy of itself runs from, in the temporary folder, and the
// copy moved out of it at its end: named after the folder.
constexpr wchar_t kCopyFolderPrefix[] = L"Brisomel.Uninstall.";

// The folders of the uninstaller's copies, and the copies moved out of them, in the
// temporary folder.
std::vector<std::wstring> TemporaryCopies() {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    UniqueFind find(FindFirstFileW((TempFolder() + kCopyFolderPrefix + L"*").c_str(), &entry));
    if (!find) return found;
    do {
        found.push_back(TempFolder() + entry.cFileName);
    } while (FindNextFileW(find.Get(), &entry));
    return found;
}

// Whether a copy's folder, or a copy moved out of it, is there that was not among before: what
// earlier runs, perhaps cut short, left in this prefix is not this test's.
bool NewTemporaryCopyExists(const std::vector<std::wstring>& before) {
    for (const std::wstring& found : TemporaryCopies()) {
        if (std::find(before.begin(), before.end(), found) == before.end()) return true;
    }
    return false;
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
        SetRegValue(HKEY_LOCAL_MACHINE, UninstallKey, L"InstallFolderPreexisting", Dword(0));
        CreateDirectoryW(Group.c_str(), nullptr);
        MakeShortcut(Link, Files[2]);
        WriteRecord(IniText(options));
    }

    std::wstring IniPath() const { return Folder + L"\\Uninstall.ini"; }

    // The record as setup would have written it: the file, and its digest in the entry, where
    // only administrators write.
    void WriteRecord(const std::string& text) const {
        WriteFileBytes(IniPath(), text);
        SetRegString(HKEY_LOCAL_MACHINE, UninstallKey, L"UninstallIniSha256",
                     Utf16(RecordDigest(text)));
    }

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

// Process in C:\\, as from a shortcut, so that nothing holds the install folder open. One still
// running when the test is over is ended, so that a failed test cannot hold the uninstaller's
// single-run lock for the next.
Process Start(const std::wstring& program, const std::wstring& arguments = {}) {
    return Process(program, {.Arguments = arguments, .WorkingFolder = L"C:\\"});
}

// The message box the process shows, once its text holds the given words.
HWND WaitForMessageBox(const Process& started, const std::wstring& words,
                       DWORD timeout = kWaitMilliseconds) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            HWND box = VisibleTopLevel(started.Id(), L"#32770");
            if (box && TextOf(GetDlgItem(box, 0xFFFF)).find(words) != std::wstring::npos)
                found = box;
            return found != nullptr;
        },
        timeout);
    return found;
}

std::wstring MessageOf(HWND box) {
    return TextOf(GetDlgItem(box, 0xFFFF));
}

// Clicks a button of the box with the real pointer, then waits for the box to go. The pointer
// comes from outside the button, as a hand's would, once the box is in front and takes input; a
// click the box ignores is a failure, not given again.
void Press(HWND box, int button) {
    HWND control = GetDlgItem(box, button);
    ASSERT_NE(control, nullptr) << "no button " << button;
    ASSERT_TRUE(WaitUntil([&] {
        return GetForegroundWindow() == box && IsWindowVisible(control) && IsWindowEnabled(box);
    })) << "the box never came to the front";
    RECT rect{};
    GetWindowRect(control, &rect);
    std::string x = std::to_string((rect.left + rect.right) / 2);
    std::string y = std::to_string((rect.top + rect.bottom) / 2);
    Xdotool("mousemove 5 5 sleep 0.2 mousemove " + x + " " + y + " sleep 0.2 click 1");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWaitMilliseconds))
        << "the box stays after the click";
}

// A Unix symbolic link in the prefix, which Wine shows as a junction (to a folder) or a
// symbolic link (to a file); removed again, never what it points to.
class UnixLink {
public:
    UnixLink(const std::wstring& link, const std::wstring& target)
        : link_(link), unixLink_(UnixPath(link)) {
        const std::string unixTarget = UnixPath(target);
        EXPECT_FALSE(unixLink_.empty() || unixTarget.empty()) << ToUtf8(link);
        EXPECT_EQ(RunUnix("/bin/ln -s " + ShellQuote(unixTarget) + " " + ShellQuote(unixLink_)), 0);
        EXPECT_TRUE(WaitUntil([&] { return FileExists(link_); })) << "no link " << ToUtf8(link);
    }
    UnixLink(const UnixLink&) = delete;
    UnixLink& operator=(const UnixLink&) = delete;
    ~UnixLink() {
        RunUnix("/bin/rm -f " + ShellQuote(unixLink_));
        EXPECT_TRUE(WaitUntil([&] { return !FileExists(link_); }))
            << "the link stays: " << ToUtf8(link_);
    }

private:
    std::wstring link_;
    std::string unixLink_;
};

// A folder outside every installation with one file in it, which no record may take.
class Canary {
public:
    explicit Canary(const std::wstring& folder, const std::wstring& name = L"canary.txt")
        : Folder(folder), File(folder + L"\\" + name) {
        CreateDirectoryW(Folder.c_str(), nullptr);
        WriteFileBytes(File, kContent);
    }
    Canary(const Canary&) = delete;
    Canary& operator=(const Canary&) = delete;
    ~Canary() {
        DeleteFileW(File.c_str());
        RemoveDirectoryW(Folder.c_str());
    }
    bool Alive() const { return ReadFileBytes(File) == kContent; }

    std::wstring Folder, File;

private:
    static constexpr char kContent[] = "canary";
};

// Windows deletes these at the next restart: the sources of the pairs with an empty target.
constexpr wchar_t kSessionManager[] = L"System\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPendingOperations[] = L"PendingFileRenameOperations";

std::vector<std::pair<std::wstring, std::wstring>> PendingOperations() {
    const std::optional<RegValue> value =
        ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingOperations);
    if (!value || value->Type != REG_MULTI_SZ) return {};
    const std::wstring data(reinterpret_cast<const wchar_t*>(value->Bytes.data()),
                            value->Bytes.size() / sizeof(wchar_t));
    std::vector<std::wstring> strings;
    for (size_t pos = 0; pos < data.size();) {
        size_t end = data.find(L'\0', pos);
        if (end == std::wstring::npos) end = data.size();
        strings.push_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (size_t i = 0; i + 1 < strings.size() && !strings[i].empty(); i += 2)
        pairs.push_back({strings[i], strings[i + 1]});
    return pairs;
}

std::vector<std::wstring> DeletionsAtRestart() {
    std::vector<std::wstring> paths;
    for (const auto& [source, target] : PendingOperations()) {
        if (target.empty()) paths.push_back(source);
    }
    return paths;
}

// Takes back what a test left to the next restart under folder, so that no later start of the
// prefix acts on it.
void ForgetDeletionsAtRestart(const std::wstring& folder) {
    std::wstring kept;
    for (const auto& [source, target] : PendingOperations()) {
        if (source.find(folder) == std::wstring::npos) kept += source + L'\0' + target + L'\0';
    }
    std::optional<RegValue> value;
    if (!kept.empty()) {
        kept += L'\0';
        value = RegValue{REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(kept.data()),
                                                   kept.size() * sizeof(wchar_t))};
    }
    SetRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingOperations, value);
}

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return {};
    UniqueLocalMemory<wchar_t> owned(text);
    return text;
}

std::wstring DescriptorText(PSECURITY_DESCRIPTOR descriptor) {
    wchar_t* text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return {};
    UniqueLocalMemory<wchar_t> owned(text);
    return text;
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    UniqueHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
    return SidText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
}

std::wstring UserName() {
    wchar_t profile[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile);
    std::wstring path = profile;
    return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring ShortPath(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? shortPath : std::wstring();
}

}  // namespace

TEST(Uninstaller, RemovesTheInstallationAfterTheUserAgrees) {
    const std::vector<std::wstring> copiesBefore = TemporaryCopies();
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
    EXPECT_TRUE(WaitUntil([&] { return !NewTemporaryCopyExists(copiesBefore); }, kWaitMilliseconds))
        << "the temporary copy deletes itself";
}

// A fault the uninstaller cannot go on from (memory that runs out, planted in a build of its
// own) ends it through its last-resort report: before anything is removed with "nothing removed"
// and exit code 1; once part of the installation is gone with exit code 3 and the record, the
// entry and the uninstaller kept, so that another run removes the rest.
TEST(Uninstaller, AFaultTellsWhetherAnythingWasRemovedByItsExitCode) {
    struct Case {
        const wchar_t* tag;
        const char* point;  // common/PlantedFault.h
        DWORD exitCode;
        std::wstring caption, text;
        bool filesRemoved;
    } cases[] = {
        {L"fault-before", "removal-start", kNothingRemoved, L"Удаление программы",
         L"Непредвиденная ошибка: Out of memory\n\nНичего не удалено.", false},
        {L"fault-after", "after-files", kSomeLeft, L"Удаление программы Брисомель fault-after",
         L"Удаление прервано непредвиденной ошибкой: Out of memory.\n\nЧасть программы уже "
         L"удалена. Если она осталась в списке установленных программ, запустите удаление снова.",
         true},
        // On the helper threads that delete a batch with the window's thread, all at once as
        // they wake, before they take a file; the window's thread deletes the batch alone. One
        // report must come, hiding the progress window first, and must not say that nothing
        // was removed.
        {L"fault-helper", "batch-helper", kSomeLeft, L"Удаление программы Брисомель fault-helper",
         L"Удаление прервано непредвиденной ошибкой: Out of memory.\n\nЧасть программы уже "
         L"удалена. Если она осталась в списке установленных программ, запустите удаление снова.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.tag));
        Installation installation(c.tag);
        Options options;
        options.AskFirst = L"0";
        installation.Make(options);
        ASSERT_TRUE(CopyFileW(WindowsPath(PLANTED_FAULT_UNINSTALL_EXE).c_str(),
                              installation.Files[2].c_str(), FALSE));
        SetEnvironmentVariableA("BRISOMEL_PLANTED_FAULT", c.point);
        Process run = Start(installation.Files[2]);
        SetEnvironmentVariableA("BRISOMEL_PLANTED_FAULT", nullptr);

        HWND report = WaitForMessageBox(run, L"Out of memory");
        ASSERT_NE(report, nullptr) << "no report of the fault";
        EXPECT_EQ(ToUtf8(TextOf(report)), ToUtf8(c.caption));
        EXPECT_EQ(ToUtf8(MessageOf(report)), ToUtf8(c.text));
        Press(report, IDOK);
        EXPECT_EQ(run.WaitExit(), c.exitCode);

        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(FileExists(installation.Files[i]), !c.filesRemoved)
                << ToUtf8(installation.Files[i]);
        EXPECT_TRUE(FileExists(installation.Files[2])) << "the uninstaller stays";
        EXPECT_TRUE(ReadFileBytes(installation.IniPath()) == installation.IniText(options))
            << "the record still lists everything";
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
        EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, installation.RunValue));
        EXPECT_TRUE(FileExists(installation.Link));
    }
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
        bool namesTheRecord;   // the message is about the record and names it
    } cases[] = {
        {"missing", [](const Installation&) -> std::optional<std::string> { return std::nullopt; },
         L"Не найден файл", true},
        {"cut short",
         [](const Installation& i) -> std::optional<std::string> {
             return i.IniText(Options{}).substr(0, 120);
         },
         L"повреждён", true},
        {"counts that do not match",
         [](const Installation& i) -> std::optional<std::string> {
             std::string text = i.IniText(Options{});
             return "[Settings]\r\n4" + text.substr(text.find("\r\n", 12));
         },
         L"повреждён", true},
        {"a file outside the install folder",
         [](const Installation& i) -> std::optional<std::string> {
             std::string text = i.IniText(Options{});
             std::string own = Cp1251(i.Files[1]);
             return text.replace(text.find(own), own.size(), "C:\\windows\\win.ini");
         },
         L"за пределы папки", false},
        {"the Windows folder as user data",
         [](const Installation& i) -> std::optional<std::string> {
             Options options;
             options.DataFolder = L"C:\\windows";
             return i.IniText(options);
         },
         L"нельзя удалить", false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"D" + std::to_wstring(++row));
        installation.Make(Options{});
        std::optional<std::string> text = c.ini(installation);
        if (text) {
            installation.WriteRecord(*text);
        } else {
            ASSERT_TRUE(DeleteFileW(installation.IniPath().c_str()));
        }
        Process run = Start(installation.Files[2]);
        HWND box = WaitForMessageBox(run, L"Ничего не удалено");
        ASSERT_NE(box, nullptr) << "no message about the file";
        EXPECT_NE(MessageOf(box).find(c.words), std::wstring::npos) << ToUtf8(MessageOf(box));
        // The record it reads is the one beside its own file.
        if (c.namesTheRecord) {
            EXPECT_NE(MessageOf(box).find(L"«" + installation.IniPath() + L"»"), std::wstring::npos)
                << ToUtf8(MessageOf(box));
        }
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

// A second start while one runs brings the running one's window to the front, in front of
// another program's window the user had gone on to, says why nothing else happens and ends.
void ExpectSecondStartBringsForward(const Installation& installation, HWND running) {
    RECT area{};
    GetWindowRect(running, &area);
    HWND other = CreateWindowExW(0, L"STATIC", L"Другая программа", WS_POPUP | WS_VISIBLE,
                                 area.left - 20, area.top - 20, area.right - area.left + 40,
                                 area.bottom - area.top + 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    struct Destroy {
        HWND window;
        ~Destroy() { DestroyWindow(window); }
    } destroy{other};
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }))
        << "the other program's window does not come to the front";

    Process second = Start(installation.Files[2]);
    HWND said = WaitForMessageBox(second, L"уже идёт");
    ASSERT_NE(said, nullptr) << "the second start says nothing";
    EXPECT_NE(MessageOf(said).find(L"передний план"), std::wstring::npos)
        << ToUtf8(MessageOf(said));
    Screenshot("uninstall-already-running");
    Press(said, IDOK);
    EXPECT_EQ(second.WaitExit(), kBusy);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == running; }, kWaitMilliseconds))
        << "the running uninstaller's window is not in front";
}

TEST(Uninstaller, ASecondStartBringsTheFirstForwardAndNoMeansNothingIsRemoved) {
    Installation installation(L"4");
    installation.Make(Options{});
    Process first = Start(installation.Files[2]);
    HWND question = WaitForMessageBox(first, L"Удалить программу");
    ASSERT_NE(question, nullptr);

    ExpectSecondStartBringsForward(installation, question);

    Press(question, IDNO);
    EXPECT_EQ(first.WaitExit(), kCancelled);
    installation.ExpectAllThere();
}

// Enough files that removing them takes a while, listed in the record after the installation's
// own, in its Data folder. Every one is checked before anything is removed, which on a busy
// machine takes a while too: the waits for the uninstaller's first window and for its end are
// bounded by kManyFilesWaitMilliseconds.
constexpr int kManyFiles = 3000;
constexpr DWORD kManyFilesWaitMilliseconds = 300000;

void AddManyFiles(Installation& installation, const Options& options) {
    for (int i = 0; i < kManyFiles; ++i) {
        installation.Files.push_back(installation.Folder + L"\\Data\\файл " + std::to_wstring(i) +
                                     L".dat");
        ASSERT_TRUE(WriteFileBytes(installation.Files.back(), "data"));
    }
    installation.WriteRecord(installation.IniText(options));
}

LRESULT BarPosition(HWND bar) {
    return SendMessageW(bar, PBM_GETPOS, 0, 0);
}

// The progress window, once the uninstaller shows it.
HWND WaitForProgressWindow(const Process& run, DWORD timeout = kWaitMilliseconds) {
    HWND window = nullptr;
    WaitUntil(
        [&] {
            window = VisibleTopLevel(run.Id(), kProgressWindowClass);
            return window != nullptr;
        },
        timeout);
    return window;
}

// After "Yes" the removal of a few thousand files shows at once a window with the program's name
// in its caption, the step, the item and a bar that moves; it closes before the report.
TEST(Uninstaller, ShowsItsProgressWhileItRemoves) {
    Installation installation(L"P");
    installation.Make(Options{});
    AddManyFiles(installation, Options{});
    Process run = Start(installation.Files[2]);
    HWND question = WaitForMessageBox(run, L"Удалить программу", kManyFilesWaitMilliseconds);
    ASSERT_NE(question, nullptr) << "no confirmation appeared";
    Press(question, IDYES);

    HWND window = WaitForProgressWindow(run, 500);
    EXPECT_NE(window, nullptr) << "no progress window within half a second after the answer";
    if (!window) window = WaitForProgressWindow(run);
    ASSERT_NE(window, nullptr) << "no progress window at all";
    EXPECT_EQ(TextOf(window), L"Удаление программы " + installation.Name);
    // A window of fixed size shows its close box only: no minimize box, no greyed maximize box.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_SYSMENU)
        << "style " << std::hex << style;
    HWND bar = ChildById(window, kBarId);
    ASSERT_NE(bar, nullptr);
    LRESULT first = 0;
    EXPECT_TRUE(WaitUntil([&] { return (first = BarPosition(bar)) > 0; }, kWaitMilliseconds))
        << "the bar stays at its start";
    EXPECT_EQ(TextOf(ChildById(window, kStatusId)), L"Удаление файлов...");
    const std::wstring item = TextOf(ChildById(window, kItemId));
    EXPECT_EQ(item.rfind(installation.Folder + L"\\Data\\файл ", 0), 0u) << ToUtf8(item);
    Screenshot("uninstall-progress");
    EXPECT_TRUE(WaitUntil([&] { return BarPosition(bar) > first; }, kWaitMilliseconds))
        << "the bar does not move on from " << first;

    HWND report = WaitForMessageBox(run, L"удалена");
    ASSERT_NE(report, nullptr) << "no final report appeared";
    EXPECT_FALSE(IsWindowVisible(window)) << "the progress window stays over the report";
    Press(report, IDOK);
    EXPECT_EQ(run.WaitExit(kManyFilesWaitMilliseconds), kRemoved);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    installation.ExpectInstallationGone();
}

// A close request to the progress window asks whether to stop. Stopped, the removal ends after
// the item under way, as one that left something: the record lists exactly what is still there,
// the entry vouches for it, and a second run removes the rest. Meanwhile a second start brings
// the question forward. Not stopped, the removal goes on to its end.
TEST(Uninstaller, ACloseRequestStopsTheRemovalForASecondRunToFinish) {
    struct Case {
        const char* name;
        int answer;
        DWORD exitCode;
    } cases[] = {{"stopped", IDYES, kSomeLeft}, {"going on", IDNO, kRemoved}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"S" + std::to_wstring(++row));
        Options options;
        options.AskFirst = L"0";
        installation.Make(options);
        AddManyFiles(installation, options);
        Process run = Start(installation.Files[2]);
        HWND window = WaitForProgressWindow(run, kManyFilesWaitMilliseconds);
        ASSERT_NE(window, nullptr) << "no progress window";
        HWND bar = ChildById(window, kBarId);
        EXPECT_TRUE(WaitUntil([&] { return BarPosition(bar) > 0; }, kWaitMilliseconds));
        PostMessageW(window, WM_CLOSE, 0, 0);
        HWND ask = WaitForMessageBox(run, L"Остановить удаление?");
        ASSERT_NE(ask, nullptr) << "the close request asks nothing";
        // While the question is open, nothing goes but the batch of files under way.
        const auto present = [&] {
            return std::count_if(installation.Files.begin(), installation.Files.end(),
                                 [](const std::wstring& file) { return FileExists(file); });
        };
        const auto asked = present();
        Sleep(1000);
        EXPECT_LE(asked - present(), static_cast<std::ptrdiff_t>(Removal::kFilesInABatch))
            << "files went while the question was open";
        if (row == 1) {
            Screenshot("uninstall-stop-question");
            ExpectSecondStartBringsForward(installation, ask);
        }
        Press(ask, c.answer);
        if (c.answer == IDNO) {
            EXPECT_EQ(run.WaitExit(kManyFilesWaitMilliseconds), c.exitCode);
            EXPECT_TRUE(
                WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
            installation.ExpectInstallationGone();
            continue;
        }
        HWND report = WaitForMessageBox(run, L"остановлено");
        ASSERT_NE(report, nullptr) << "no report of the stop";
        EXPECT_NE(MessageOf(report).find(L"запустите удаление снова"), std::wstring::npos)
            << ToUtf8(MessageOf(report));
        EXPECT_FALSE(IsWindowVisible(window)) << "the progress window stays over the report";
        Screenshot("uninstall-stopped");
        Press(report, IDOK);
        EXPECT_EQ(run.WaitExit(), c.exitCode);

        // The record lists what is still there, and only that; the entry vouches for it.
        const std::string rewritten = ReadFileBytes(installation.IniPath()).value_or("");
        const UninstallRecord left = ValueOf(ReadUninstallRecord(rewritten));
        size_t there = 0;
        for (const std::wstring& file : installation.Files) {
            const bool listed =
                std::find(left.Files.begin(), left.Files.end(), Cp1251(file)) != left.Files.end();
            if (file == installation.Files[2]) {
                EXPECT_TRUE(FileExists(file)) << "the uninstaller stays";
                continue;
            }
            EXPECT_EQ(FileExists(file), listed) << ToUtf8(file);
            there += listed;
        }
        EXPECT_GT(there, 0u) << "the removal was not stopped";
        EXPECT_EQ(left.FileCount, std::to_string(left.Files.size()));
        EXPECT_EQ(left.Values.size(), 3u) << "the registry values, after the files, stay listed";
        EXPECT_EQ(left.Links.size(), 1u);
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
        const std::optional<RegValue> digest =
            ReadRegValue(HKEY_LOCAL_MACHINE, installation.UninstallKey, L"UninstallIniSha256");
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(RegString(*digest), Utf16(RecordDigest(rewritten)));

        Process again = Start(installation.Files[2]);
        EXPECT_EQ(again.WaitExit(kManyFilesWaitMilliseconds), kRemoved);
        EXPECT_TRUE(
            WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
        installation.ExpectInstallationGone();
    }
}

// A file in use stays with everything needed to remove it later: the entry in the list of
// installed programs, the uninstaller and a record of only that file; Windows is asked to
// delete it and the folder it leaves empty at the next restart. A second run, once the file is
// free, removes the rest.
TEST(Uninstaller, ReportsAFileInUseAndRemovesTheRest) {
    const std::vector<std::wstring> copiesBefore = TemporaryCopies();
    Installation installation(L"5");
    Options options;
    options.AskFirst = L"0";
    installation.Make(options);
    const std::wstring& held = installation.Files[1];
    UniqueFile locked(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(locked);
    struct Forget {
        std::wstring Folder;
        ~Forget() { ForgetDeletionsAtRestart(Folder); }
    } forget{installation.Folder};

    Process run = Start(installation.Files[2]);
    HWND report = WaitForMessageBox(run, L"не полностью");
    ASSERT_NE(report, nullptr) << "no report of what stayed";
    std::wstring message = MessageOf(report);
    EXPECT_NE(message.find(held), std::wstring::npos) << ToUtf8(message);
    // The reason is the system's own words for the error, without their closing full stop or
    // line break, rather than its bare number.
    const size_t reasonAt = message.find(held + L" (");
    ASSERT_NE(reasonAt, std::wstring::npos) << ToUtf8(message);
    const size_t reasonStart = reasonAt + held.size() + 2;
    const std::wstring reason =
        message.substr(reasonStart, message.find(L')', reasonStart) - reasonStart);
    EXPECT_FALSE(reason.empty() || reason.rfind(L"ошибка ", 0) == 0 ||
                 std::wstring_view(L". \r\n").find(reason.back()) != std::wstring_view::npos)
        << "reason: " << ToUtf8(reason);
    EXPECT_NE(message.find(L"при следующей перезагрузке"), std::wstring::npos) << ToUtf8(message);
    EXPECT_NE(message.find(L"запустите удаление снова"), std::wstring::npos) << ToUtf8(message);
    Screenshot("uninstall-file-in-use");
    Press(report, IDOK);
    EXPECT_EQ(run.WaitExit(), kSomeLeft);

    EXPECT_TRUE(FileExists(held));
    EXPECT_FALSE(FileExists(installation.Files[0]));
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, installation.RunValue));
    EXPECT_FALSE(FileExists(installation.Link));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey)) << "the entry stays";
    EXPECT_TRUE(FileExists(installation.Files[2])) << "the uninstaller stays";
    EXPECT_FALSE(NewTemporaryCopyExists(copiesBefore))
        << "nothing was handed over to remove the uninstaller";
    const UninstallRecord left =
        ValueOf(ReadUninstallRecord(ReadFileBytes(installation.IniPath()).value_or("")));
    EXPECT_EQ(left.Files, std::vector<std::string>{Cp1251(held)});
    EXPECT_EQ(left.FileCount, "1");
    EXPECT_TRUE(left.Values.empty());
    EXPECT_TRUE(left.Links.empty());
    EXPECT_EQ(left.UninstallName, Cp1251(installation.Name));
    std::vector<std::wstring> atRestart = DeletionsAtRestart();
    const std::wstring heldFolder = installation.Folder + L"\\Data";
    auto scheduled = [&](const std::wstring& path) {
        for (const std::wstring& pending : atRestart) {
            if (pending.size() >= path.size() &&
                pending.compare(pending.size() - path.size(), path.size(), path) == 0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(scheduled(held)) << "the file goes at the restart";
    EXPECT_TRUE(scheduled(heldFolder)) << "and the folder it leaves empty";

    // The entry vouches for the record the uninstaller wrote back, and no longer for the one
    // setup wrote: put back, that one would remove again what is gone, and is refused.
    const std::string rewritten = ReadFileBytes(installation.IniPath()).value_or("");
    const std::optional<RegValue> digest =
        ReadRegValue(HKEY_LOCAL_MACHINE, installation.UninstallKey, L"UninstallIniSha256");
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(RegString(*digest), Utf16(RecordDigest(rewritten)));
    WriteFileBytes(installation.IniPath(), installation.IniText(options));
    Process replayed = Start(installation.Files[2]);
    HWND refused = WaitForMessageBox(replayed, L"изменён после установки");
    ASSERT_NE(refused, nullptr) << "the record setup wrote is taken again";
    Press(refused, IDOK);
    EXPECT_EQ(replayed.WaitExit(), kNothingRemoved);
    WriteFileBytes(installation.IniPath(), rewritten);

    // The record the uninstaller itself wrote is accepted on the next run.
    locked.Reset();
    Process again = Start(installation.Files[2]);
    EXPECT_EQ(again.WaitExit(), kRemoved);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    installation.ExpectInstallationGone();
}

// What stands at the path of one of the installation's files may no longer be the plain file
// setup wrote: a read-only file still goes, a folder in a file's place is left alone and
// reported.
TEST(Uninstaller, RemovesAReadOnlyFileAndLeavesAFolderInAFilesPlace) {
    struct Case {
        const char* name;
        void (*arrange)(const std::wstring& file);
        const wchar_t* words;
        DWORD exitCode;
        bool folderStays;
    };
    const Case cases[] = {
        {"a read-only file",
         [](const std::wstring& file) {
             ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
         },
         L"удалена", kRemoved, false},
        {"an empty folder in the file's place",
         [](const std::wstring& file) {
             ASSERT_TRUE(DeleteFileW(file.c_str()));
             ASSERT_TRUE(CreateDirectoryW(file.c_str(), nullptr));
         },
         L"Не тронуто", kRemovedSkipping, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"P" + std::to_wstring(++row));
        installation.Make(Options{});
        const std::wstring& file = installation.Files[1];
        c.arrange(file);

        Process run = Start(installation.Files[2]);
        HWND question = WaitForMessageBox(run, L"Удалить программу");
        ASSERT_NE(question, nullptr) << "no confirmation appeared";
        Press(question, IDYES);
        HWND report = WaitForMessageBox(run, c.words);
        EXPECT_NE(report, nullptr)
            << "no report with \"" << ToUtf8(c.words)
            << "\", but: " << ToUtf8(MessageOf(VisibleTopLevel(run.Id(), L"#32770")));
        if (report) Press(report, IDOK);
        EXPECT_EQ(run.WaitExit(), c.exitCode);

        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (c.folderStays) {
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << "the folder is gone";
            RemoveDirectoryW(file.c_str());
        } else {
            EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES) << "the file stays";
        }
        EXPECT_FALSE(FileExists(installation.Files[0]));
    }
}

// Lines setup writes that the uninstaller cannot use: the line is reported and left alone,
// everything else is removed.
TEST(Uninstaller, SkipsAndReportsALineItCannotRead) {
    Installation installation(L"6");
    Options options;
    options.AskFirst = L"0";
    installation.Make(options);
    // A program group looked up while the Programs folder was unknown.
    std::string text = installation.IniText(options);
    const std::string link = Cp1251(installation.Link);
    text.replace(text.find(link), link.size(), Cp1251(L"\\Удалить.lnk"));
    installation.WriteRecord(text);

    Process run = Start(installation.Files[2]);
    HWND report = WaitForMessageBox(run, L"Не тронуто");
    ASSERT_NE(report, nullptr) << "no report of the line left out";
    EXPECT_NE(MessageOf(report).find(L"в строке 27 путь «\\Удалить.lnk»"), std::wstring::npos)
        << ToUtf8(MessageOf(report));
    Screenshot("uninstall-line-skipped");
    Press(report, IDOK);
    EXPECT_EQ(run.WaitExit(), kRemovedSkipping);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    for (const std::wstring& file : installation.Files)
        EXPECT_FALSE(FileExists(file)) << ToUtf8(file);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
    EXPECT_TRUE(FileExists(installation.Link)) << "the shortcut the record no longer names stays";
}

// Files the record names in another form than the uninstaller's own folder: an 8.3 name, a
// path longer than MAX_PATH. Both are the installation's and go.
TEST(Uninstaller, RemovesFilesNamedThroughAnotherFormOfTheFolder) {
    struct Case {
        const char* name;
        bool deep;  // a file far below the install folder instead of the 8.3 name
    } cases[] = {{"an 8.3 name of the install folder", false},
                 {"a path longer than MAX_PATH", true}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"F" + std::to_wstring(++row));
        Options options;
        options.AskFirst = L"0";
        std::vector<std::wstring> deepFolders;
        if (c.deep) {
            std::wstring folder = installation.Folder;
            for (int i = 0; i < 8; ++i) {
                folder += L"\\Очень длинное имя папки номер " + std::to_wstring(i);
                deepFolders.push_back(folder);
            }
            installation.Files.push_back(folder + L"\\глубоко.txt");
            ASSERT_GT(installation.Files.back().size(), static_cast<size_t>(MAX_PATH));
        }
        installation.Make(options);
        std::string text = installation.IniText(options);
        if (c.deep) {
            for (const std::wstring& folder : deepFolders) {
                ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr) ||
                            GetLastError() == ERROR_ALREADY_EXISTS);
            }
            WriteFileBytes(L"\\\\?\\" + installation.Files.back(), "deep");
        } else {
            const std::string file = Cp1251(installation.Files[0]);
            const std::wstring shortFile = ShortPath(installation.Files[0]);
            ASSERT_FALSE(shortFile.empty());
            ASSERT_NE(shortFile, installation.Files[0]) << "no 8.3 name here";
            text.replace(text.find(file), file.size(), Cp1251(shortFile));
        }
        installation.WriteRecord(text);

        Process run = Start(installation.Files[2]);
        EXPECT_EQ(run.WaitExit(), kRemoved)
            << "the uninstaller says: " << ToUtf8(MessageOf(VisibleTopLevel(run.Id(), L"#32770")));
        EXPECT_TRUE(
            WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
        installation.ExpectInstallationGone();
        for (auto folder = deepFolders.rbegin(); folder != deepFolders.rend(); ++folder) {
            EXPECT_FALSE(FileExists(L"\\\\?\\" + *folder)) << "a folder left empty is removed";
            RemoveDirectoryW((L"\\\\?\\" + *folder).c_str());
        }
    }
}

// Records that would lead the removal out of the installation. Each refused record removes
// nothing at all; a link inside a folder being removed is left alone and reported. No canary
// outside the installation is touched.
TEST(Uninstaller, HostileRecordsLeaveEverythingOutsideAlone) {
    const std::wstring programData = [] {
        wchar_t path[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
        return std::wstring(path);
    }();
    const std::wstring canaryFolder = L"C:\\Брисомель канарейка";

    // Sets the record up for one row; what it returns is taken down after the row.
    struct Arrangement {
        std::vector<std::unique_ptr<Canary>> Canaries;
        std::vector<std::unique_ptr<UnixLink>> Links;
        std::vector<std::wstring> Folders;  // removed last, innermost first
        std::wstring OtherEntry;            // an uninstall entry of another program
        std::wstring ExpectGone;            // a file of the data folder that must go
        ~Arrangement() {
            Links.clear();
            Canaries.clear();
            for (const std::wstring& folder : Folders) RemoveDirectoryW(folder.c_str());
            if (!OtherEntry.empty()) RegDeleteTreeW(HKEY_LOCAL_MACHINE, OtherEntry.c_str());
        }
        Canary& AddCanary(const std::wstring& folder) {
            Canaries.push_back(std::make_unique<Canary>(folder));
            return *Canaries.back();
        }
    };
    using Arrange = void (*)(Arrangement&, Installation&, Options&, const std::wstring& programData,
                             const std::wstring& canaryFolder);
    struct Case {
        const char* name;
        Arrange arrange;
        const wchar_t* words;  // in the message
        DWORD exitCode;
    } cases[] = {
        {"a link at the data folder",
         [](Arrangement& a, Installation&, Options& o, const std::wstring& data,
            const std::wstring& canary) {
             a.AddCanary(canary);
             o.DataFolder = data + L"\\Брисомель ссылка";
             a.Links.push_back(std::make_unique<UnixLink>(o.DataFolder, canary));
         },
         L"через ссылку", kNothingRemoved},
        {"a link at a parent of the data folder",
         [](Arrangement& a, Installation&, Options& o, const std::wstring& data,
            const std::wstring& canary) {
             a.Folders.push_back(canary);
             CreateDirectoryW(canary.c_str(), nullptr);
             a.AddCanary(canary + L"\\Данные");
             a.Links.push_back(std::make_unique<UnixLink>(data + L"\\Брисомель родитель", canary));
             o.DataFolder = data + L"\\Брисомель родитель\\Данные";
         },
         L"через ссылку", kNothingRemoved},
        {"a link inside the data folder",
         [](Arrangement& a, Installation&, Options& o, const std::wstring& data,
            const std::wstring& canary) {
             a.AddCanary(canary);
             o.DataFolder = data + L"\\Брисомель дерево";
             a.Folders.push_back(o.DataFolder);
             CreateDirectoryW(o.DataFolder.c_str(), nullptr);
             a.ExpectGone = o.DataFolder + L"\\свой.dat";
             WriteFileBytes(a.ExpectGone, "data");
             a.Links.push_back(std::make_unique<UnixLink>(o.DataFolder + L"\\внутри", canary));
         },
         L"внутри» — ссылка", kRemovedSkipping},
        {"a link at the folder of a file of the installation",
         [](Arrangement& a, Installation& i, Options&, const std::wstring&,
            const std::wstring& canary) {
             a.AddCanary(canary);
             a.Canaries.push_back(std::make_unique<Canary>(canary, L"skin.bmp"));
             DeleteFileW(i.Files[1].c_str());
             RemoveDirectoryW((i.Folder + L"\\Data").c_str());
             a.Links.push_back(std::make_unique<UnixLink>(i.Folder + L"\\Data", canary));
         },
         L"через ссылку", kRemovedSkipping},
        // The plan looks up only a file's folder: the file itself is checked as it is deleted.
        {"a link at a file of the installation",
         [](Arrangement& a, Installation& i, Options&, const std::wstring&,
            const std::wstring& canary) {
             const Canary& target = a.AddCanary(canary);
             DeleteFileW(i.Files[1].c_str());
             a.Links.push_back(std::make_unique<UnixLink>(i.Files[1], target.File));
         },
         L"ссылка или уже не то", kRemovedSkipping},
        {"a network path",
         [](Arrangement& a, Installation&, Options& o, const std::wstring& data,
            const std::wstring&) {
             Canary& canary = a.AddCanary(data + L"\\Брисомель сеть");
             o.DataFolder = L"\\\\localhost\\C$" + canary.Folder.substr(2);
         },
         L"сетевой путь", kNothingRemoved},
        {"the legacy profiles junction",
         [](Arrangement& a, Installation&, Options& o, const std::wstring&, const std::wstring&) {
             wchar_t profile[MAX_PATH] = {};
             SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile);
             std::wstring profiles = profile;
             profiles.resize(profiles.find_last_of(L'\\'));
             Canary& canary = a.AddCanary(std::wstring(profile) + L"\\Брисомель в профиле");
             a.Links.push_back(std::make_unique<UnixLink>(L"C:\\Documents and Settings", profiles));
             o.DataFolder = L"C:\\Documents and Settings\\" + UserName() + L"\\" +
                            canary.Folder.substr(canary.Folder.find_last_of(L'\\') + 1);
         },
         L"через ссылку", kNothingRemoved},
        {"another user's profile",
         [](Arrangement& a, Installation&, Options& o, const std::wstring&, const std::wstring&) {
             const std::wstring other = L"C:\\users\\Брисомель другой";
             a.Folders = {other + L"\\AppData\\Roaming", other + L"\\AppData", other};
             for (auto it = a.Folders.rbegin(); it != a.Folders.rend(); ++it)
                 CreateDirectoryW(it->c_str(), nullptr);
             o.DataFolder = a.AddCanary(other + L"\\AppData\\Roaming\\Часы").Folder;
         },
         L"другого пользователя", kNothingRemoved},
        {"another program's folder in ProgramData",
         [](Arrangement& a, Installation&, Options& o, const std::wstring& data,
            const std::wstring&) {
             o.DataFolder = a.AddCanary(data + L"\\Брисомель другая программа").Folder;
             a.OtherEntry = kUninstallList + std::wstring(L"Брисомель другая программа");
             SetRegString(HKEY_LOCAL_MACHINE, a.OtherEntry, L"InstallLocation", o.DataFolder);
         },
         L"другой установленной программы", kNothingRemoved},
        {"another program's folder in Program Files",
         [](Arrangement& a, Installation&, Options& o, const std::wstring&, const std::wstring&) {
             o.DataFolder = a.AddCanary(L"C:\\Program Files\\Брисомель другая").Folder;
         },
         L"другой программы", kNothingRemoved},
        {"an 8.3 name of Program Files",
         [](Arrangement& a, Installation& i, Options& o, const std::wstring&, const std::wstring&) {
             a.AddCanary(i.Folder + L" канарейка");
             o.DataFolder = ShortPath(L"C:\\Program Files");
             EXPECT_NE(o.DataFolder, L"C:\\Program Files") << "no 8.3 name here";
         },
         L"папка системы", kNothingRemoved},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"H" + std::to_wstring(++row));
        Options options;
        options.AskFirst = L"0";
        installation.Make(options);
        Arrangement arrangement;
        c.arrange(arrangement, installation, options, programData, canaryFolder);
        installation.WriteRecord(installation.IniText(options));

        Process run = Start(installation.Files[2]);
        HWND box = WaitForMessageBox(run, c.words);
        EXPECT_NE(box, nullptr) << "no message with \"" << ToUtf8(c.words) << "\", but: "
                                << ToUtf8(MessageOf(VisibleTopLevel(run.Id(), L"#32770")));
        if (box) {
            if (c.exitCode == kNothingRemoved) {
                EXPECT_NE(MessageOf(box).find(L"Ничего не удалено"), std::wstring::npos)
                    << ToUtf8(MessageOf(box));
            }
            Screenshot("uninstall-hostile-" + std::to_string(row));
            Press(box, IDOK);
        }
        EXPECT_EQ(run.WaitExit(), c.exitCode);
        for (const auto& canary : arrangement.Canaries)
            EXPECT_TRUE(canary->Alive()) << "canary " << ToUtf8(canary->File);
        if (c.exitCode == kNothingRemoved) {
            EXPECT_TRUE(FileExists(installation.Files[0]));
            EXPECT_TRUE(FileExists(installation.Link));
            EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
        } else {
            EXPECT_TRUE(
                WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
            EXPECT_FALSE(FileExists(installation.Files[0]));
            EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
            if (!arrangement.ExpectGone.empty()) {
                EXPECT_FALSE(FileExists(arrangement.ExpectGone));
            }
        }
    }
}

// The copy that deletes the uninstaller acts only on the process that handed itself over, and
// only on that process's own program file.
TEST(Uninstaller, TheCopyActsOnlyOnTheProcessThatHandedItselfOver) {
    const std::wstring folder = TempFolder() + L"Брисомель копия";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\uni0000.tmp";
    ASSERT_TRUE(CopyFileW(WindowsPath(UNINSTALL_EXE).c_str(), copy.c_str(), FALSE));
    Canary victim(folder + L"\\жертва");

    // A process that has ended, whose program file is not the victim.
    Process ended = Start(WindowsPath(TEST_PROGRAM_EXE));
    ASSERT_TRUE(WaitUntil([&] { return VisibleTopLevel(ended.Id(), L"UninstallTestProgram"); },
                          kWaitMilliseconds));
    ended.Terminate();
    ASSERT_TRUE(ended.HasEnded());
    UniqueHandle signalled(CreateEventW(nullptr, TRUE, TRUE, nullptr));

    struct Case {
        const char* name;
        HANDLE handle;
    } cases[] = {
        {"an event, not a process", signalled.Get()},
        {"a process whose file it is not", ended.Handle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE inherited = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), c.handle, GetCurrentProcess(), &inherited,
                                    0, TRUE, DUPLICATE_SAME_ACCESS));
        UniqueHandle owned(inherited);
        Process remover(
            copy, {.Arguments = L"/remove-after " +
                                std::to_wstring(reinterpret_cast<ULONG_PTR>(inherited)) + L" 0 \"" +
                                victim.File + L"\"",
                   .InheritHandles = true});
        EXPECT_EQ(remover.WaitExit(), 1u);
        EXPECT_TRUE(victim.Alive());
    }
    DeleteFileW(copy.c_str());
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

// The record lies in the install folder, which a standard user may be able to change; only a
// record whose digest the entry under HKEY_LOCAL_MACHINE holds is acted on. Everything of the
// installation stays, and so does what a changed record would have taken.
TEST(Uninstaller, RefusesARecordChangedBehindSetupsBack) {
    const std::wstring otherEntry = kUninstallList + std::wstring(L"Брисомель чужая запись");
    const std::wstring otherValue = L"Брисомель чужое значение";
    struct Case {
        const char* name;
        // Changes the record (or the entry) as setup never would.
        void (*change)(const Installation&, const std::wstring& otherEntry,
                       const std::wstring& otherValue);
        const wchar_t* words;
    } cases[] = {
        {"another program's value added",
         [](const Installation& i, const std::wstring&, const std::wstring& value) {
             std::string text = i.IniText(Options{});
             const std::string regs = "\r\n3\r\n1\r\n[Files]";
             text.replace(text.find(regs), regs.size(), "\r\n4\r\n1\r\n[Files]");
             const std::string keyUn = "[RegsKeyUn]";
             text.insert(text.find(keyUn), "HKEY_LOCAL_MACHINE\r\n" + Cp1251(kRunKey) + "\r\n" +
                                               Cp1251(value) + "\r\n");
             WriteFileBytes(i.IniPath(), text);
         },
         L"изменён после установки"},
        {"another program's entry named",
         [](const Installation& i, const std::wstring& entry, const std::wstring&) {
             std::string text = i.IniText(Options{});
             const std::string name = "[RegsKeyUn]\r\n" + Cp1251(i.Name);
             text.replace(text.find(name), name.size(),
                          "[RegsKeyUn]\r\n" + Cp1251(entry.substr(entry.rfind(L'\\') + 1)));
             WriteFileBytes(i.IniPath(), text);
         },
         L"не удаётся проверить"},
        {"an entry named that is not there",
         [](const Installation& i, const std::wstring&, const std::wstring&) {
             std::string text = i.IniText(Options{});
             const std::string name = "[RegsKeyUn]\r\n" + Cp1251(i.Name);
             text.replace(text.find(name), name.size(), "[RegsKeyUn]\r\n" + Cp1251(L"Нет такой"));
             WriteFileBytes(i.IniPath(), text);
         },
         L"нет записи «Нет такой»"},
        // What an entry of an older setup looks like
        {"no digest in the entry",
         [](const Installation& i, const std::wstring&, const std::wstring&) {
             SetRegValue(HKEY_LOCAL_MACHINE, i.UninstallKey, L"UninstallIniSha256", std::nullopt);
         },
         L"нет его контрольной суммы"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"C" + std::to_wstring(++row));
        installation.Make(Options{});
        SetRegString(HKEY_LOCAL_MACHINE, otherEntry, L"DisplayName", L"Другая программа");
        SetRegString(HKEY_LOCAL_MACHINE, kRunKey, otherValue, L"C:\\Другая\\другая.exe");
        c.change(installation, otherEntry, otherValue);

        Process run = Start(installation.Files[2]);
        HWND box = WaitForMessageBox(run, c.words);
        EXPECT_NE(box, nullptr) << "no message with \"" << ToUtf8(c.words) << "\", but: "
                                << ToUtf8(MessageOf(VisibleTopLevel(run.Id(), L"#32770")));
        if (box) {
            EXPECT_NE(MessageOf(box).find(L"Ничего не удалено"), std::wstring::npos)
                << ToUtf8(MessageOf(box));
            if (row == 1) Screenshot("uninstall-record-changed");
            Press(box, IDOK);
        }
        EXPECT_EQ(run.WaitExit(), kNothingRemoved);
        installation.ExpectAllThere();
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, otherEntry)) << "the other program's entry";
        EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, otherValue))
            << "the other program's value";
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, otherEntry.c_str());
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, otherValue.c_str());
    }
}

// A record setup wrote may name an entry another installation has taken since: that entry
// stays, and the report says so. The entry is judged by the places it names, in final form.
TEST(Uninstaller, RemovesTheEntryOnlyWhenItIsThisInstallations) {
    struct Case {
        const char* name;
        // The entry's UninstallString and InstallLocation, from the installation's own file.
        std::wstring (*uninstallString)(const Installation&);
        std::wstring (*installLocation)(const Installation&);
        bool entryRemoved;
    } cases[] = {
        {"another program took the entry",
         [](const Installation&) { return std::wstring(L"\"C:\\Другая\\unins000.exe\" /x"); },
         [](const Installation&) { return std::wstring(L"C:\\Другая\\"); }, false},
        {"this uninstaller by its 8.3 name",
         [](const Installation& i) { return L"\"" + ShortPath(i.Files[2]) + L"\""; },
         [](const Installation&) { return std::wstring(); }, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"E" + std::to_wstring(++row));
        Options options;
        options.AskFirst = L"0";
        installation.Make(options);
        SetRegString(HKEY_LOCAL_MACHINE, installation.UninstallKey, L"UninstallString",
                     c.uninstallString(installation));
        SetRegString(HKEY_LOCAL_MACHINE, installation.UninstallKey, L"InstallLocation",
                     c.installLocation(installation));

        Process run = Start(installation.Files[2]);
        if (!c.entryRemoved) {
            HWND report = WaitForMessageBox(run, L"оставлена");
            ASSERT_NE(report, nullptr) << "no report of the entry that stays";
            EXPECT_NE(MessageOf(report).find(L"Запись «" + installation.Name + L"»"),
                      std::wstring::npos)
                << ToUtf8(MessageOf(report));
            Screenshot("uninstall-other-entry");
            Press(report, IDOK);
        }
        EXPECT_EQ(run.WaitExit(), c.entryRemoved ? kRemoved : kRemovedSkipping);
        EXPECT_TRUE(
            WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
        EXPECT_EQ(RegKeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey), !c.entryRemoved);
        if (!c.entryRemoved) {
            const std::optional<RegValue> kept =
                ReadRegValue(HKEY_LOCAL_MACHINE, installation.UninstallKey, L"UninstallString");
            ASSERT_TRUE(kept.has_value());
            EXPECT_EQ(RegString(*kept), c.uninstallString(installation)) << "left as it was";
        }
        for (const std::wstring& file : installation.Files)
            EXPECT_FALSE(FileExists(file)) << ToUtf8(file);
        EXPECT_FALSE(FileExists(installation.Link));
    }
}

// When standard users may change the install folder, even this uninstaller may not be the one
// setup installed: the user is told so and asked first, whatever option 1 says.
TEST(Uninstaller, AsksFirstWhenStandardUsersMayChangeTheFolder) {
    struct Case {
        const char* name;
        const wchar_t* askFirst;
    } cases[] = {{"option 1 off", L"0"}, {"option 1 on", L"1"}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(L"L" + std::to_wstring(++row));
        Options options;
        options.AskFirst = c.askFirst;
        installation.Make(options);
        // Everyone may modify it, as a folder made at a drive's root may be.
        PSECURITY_DESCRIPTOR loose = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;WD)", SDDL_REVISION_1, &loose,
            nullptr));
        UniqueLocalMemory<void> owned(loose);
        BOOL present = FALSE, defaulted = FALSE;
        PACL dacl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorDacl(loose, &present, &dacl, &defaulted));
        ASSERT_EQ(
            SetNamedSecurityInfoW(installation.Folder.data(), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, dacl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));

        Process run = Start(installation.Files[2]);
        HWND question = WaitForMessageBox(run, L"Удалить программу");
        ASSERT_NE(question, nullptr) << "no question";
        EXPECT_NE(MessageOf(question).find(L"могут изменять не только администраторы"),
                  std::wstring::npos)
            << ToUtf8(MessageOf(question));
        if (row == 1) Screenshot("uninstall-loose-folder");
        Press(question, IDNO);
        EXPECT_EQ(run.WaitExit(), kCancelled);
        installation.ExpectAllThere();
    }
}

// DLLs come from the system folder only, from the first thing the uninstaller does. A DLL the
// system loads once a window is made is planted beside a copy of a program, and Wine is told
// to prefer a DLL of that name found outside its own (a native one) for that program: one that
// does not restrict its search loads the planted DLL; a copy of the uninstaller (which reads
// "Uninstall.ini" beside it, whatever its own name) does not.
TEST(Uninstaller, LoadsNoDllPlantedBesideIt) {
    struct Case {
        const char* name;
        const char* program;
        const wchar_t* waitFor;  // its window: a message box with these words, or a class
        bool loaded;
    } cases[] = {
        {"a program that does not restrict its search", TEST_PROGRAM_EXE, L"UninstallTestProgram",
         true},
        {"the uninstaller", UNINSTALL_EXE, L"Не найден файл", false},
    };
    // Wine's preference for one program, by its file name.
    constexpr wchar_t kProgramName[] = L"planted-dll-test.exe";
    const std::wstring overrides =
        std::wstring(L"Software\\Wine\\AppDefaults\\") + kProgramName + L"\\DllOverrides";
    SetRegString(HKEY_CURRENT_USER, overrides, L"uxtheme", L"native,builtin");
    struct Restore {
        std::wstring Key;
        ~Restore() { RegDeleteTreeW(HKEY_CURRENT_USER, Key.substr(0, Key.rfind(L'\\')).c_str()); }
    } restore{overrides};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = MakeEmptyFolder(L"C:\\Брисомель подложенная DLL");
        const std::wstring program = folder + L"\\" + kProgramName;
        const std::wstring marker = folder + L"\\planted-dll-loaded";
        ASSERT_TRUE(CopyFileW(WindowsPath(c.program).c_str(), program.c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(WindowsPath(PLANTED_DLL).c_str(), (folder + L"\\uxtheme.dll").c_str(),
                              FALSE));

        Process run = Start(program);
        if (c.loaded) {
            EXPECT_TRUE(
                WaitUntil([&] { return VisibleTopLevel(run.Id(), c.waitFor); }, kWaitMilliseconds));
            EXPECT_TRUE(WaitUntil([&] { return FileExists(marker); }, kWaitMilliseconds))
                << "the planted DLL is not loaded even here: the test shows nothing";
            run.Terminate();
        } else {
            HWND box = WaitForMessageBox(run, c.waitFor);
            ASSERT_NE(box, nullptr) << "no message";
            Press(box, IDOK);
            EXPECT_EQ(run.WaitExit(), kNothingRemoved);
        }
        EXPECT_EQ(FileExists(marker), c.loaded);
        DeleteTree(folder);
    }
}

// The copy that removes the uninstaller runs from a folder made for it, with a random name,
// that only administrators may change, and holds its file so that nothing can write, rename
// or delete it while it waits. Here it waits while the test holds the uninstaller's file, as
// a virus scanner might.
TEST(Uninstaller, TheCopyRunsFromAFolderNobodyElseMayChange) {
    const std::vector<std::wstring> before = TemporaryCopies();
    Installation installation(L"S");
    Options options;
    options.AskFirst = L"0";
    installation.Make(options);
    UniqueFile held = HoldOpen(installation.Files[2]);
    ASSERT_TRUE(held);

    Process run = Start(installation.Files[2]);
    EXPECT_EQ(run.WaitExit(), kRemoved);
    std::wstring folder;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::wstring& found : TemporaryCopies()) {
                if (std::find(before.begin(), before.end(), found) == before.end()) folder = found;
            }
            return !folder.empty();
        },
        kWaitMilliseconds))
        << "no folder for the copy";
    const std::wstring prefix = kCopyFolderPrefix;
    const std::wstring name = folder.substr(TempFolder().size());
    EXPECT_EQ(name.size(), prefix.size() + 32) << ToUtf8(name);
    EXPECT_EQ(name.find_first_not_of(L"0123456789ABCDEF", prefix.size()), std::wstring::npos)
        << "random hexadecimal digits: " << ToUtf8(name);

    // Nobody but SYSTEM, Administrators and the folder's owner gets in. Wine keeps a folder's
    // security only as far as Unix permissions go: the protection from what the temporary
    // folder passes on and the Administrators' entry do not come back, the owner's entry and
    // whether anyone else may get in do.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    UniqueLocalMemory<void> ownedDescriptor(descriptor);
    ASSERT_NE(dacl, nullptr);
    const std::wstring user = CurrentUserSid();
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &ace));
        const std::wstring sid = SidText(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart);
        EXPECT_TRUE(sid == L"S-1-5-18" || sid == L"S-1-5-32-544" || sid == user)
            << "gets in: " << ToUtf8(sid) << " in " << ToUtf8(DescriptorText(descriptor));
    }

    const std::wstring copy = folder + L"\\Uninstall.exe";
    EXPECT_TRUE(FileExists(copy));
    struct Case {
        const char* name;
        bool (*attempt)(const std::wstring& copy, const std::wstring& folder);
    } cases[] = {{"open for writing",
                  [](const std::wstring& copy, const std::wstring&) {
                      return static_cast<bool>(UniqueFile(
                          CreateFileW(copy.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr)));
                  }},
                 {"rename",
                  [](const std::wstring& copy, const std::wstring& folder) {
                      return MoveFileW(copy.c_str(), (folder + L"\\swapped.exe").c_str()) != FALSE;
                  }},
                 {"delete", [](const std::wstring& copy, const std::wstring&) {
                      return DeleteFileW(copy.c_str()) != FALSE;
                  }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.attempt(copy, folder)) << "another process could";
    }
    EXPECT_TRUE(FileExists(copy));

    // Let go, the uninstaller goes, then the copy with its folder.
    held.Reset();
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installation.Files[2]); }, kWaitMilliseconds));
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(folder) && !FileExists(folder + L".tmp"); },
                          kWaitMilliseconds))
        << "the copy or its folder stays";
    installation.ExpectInstallationGone();
}

// Option 2 takes the install folder with everything in it only when setup made it. Installed
// by setup's own engine into a folder that held another program's file and a saved game, the
// uninstall takes only what setup brought and names the folder that stays.
TEST(Uninstaller, TheWholeFolderOptionKeepsWhatWasThereBeforeSetup) {
    struct Case {
        const char* name;
        bool folderHeldFiles;  // before setup; else setup makes it, and a file is put there after
    } cases[] = {{"a folder with earlier contents", true}, {"a folder setup made", false}};
    const std::string uninstaller = ReadFileBytes(WindowsPath(UNINSTALL_EXE)).value_or("");
    ASSERT_FALSE(uninstaller.empty());
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring tag = L"O" + std::to_wstring(++row);
        const std::wstring name = L"Брисомель " + tag;
        const std::wstring folder = L"C:\\Program Files\\" + name;
        const std::wstring entry = kUninstallList + name;
        DeleteTree(folder);
        const std::vector<std::wstring> earlier = {folder + L"\\Другая.exe",
                                                   folder + L"\\Сохранения\\игра.sav"};
        if (c.folderHeldFiles) {
            CreateDirectoryW(folder.c_str(), nullptr);
            CreateDirectoryW((folder + L"\\Сохранения").c_str(), nullptr);
            for (const std::wstring& file : earlier) WriteFileBytes(file, "earlier");
        }

        // setup's installation, as the installing page runs it.
        const ScriptBuilder package = InstallableScript()
                                          .Set(Line::ProgramName, Cp1251(name))
                                          .Set(Line::UninstallName, Cp1251(name))
                                          .Set(Line::WriteUninstallInfo, "1")
                                          .Set(Line::UninstallOption1, "0")
                                          .Set(Line::UninstallOption2, "1")
                                          .AddFile(Cp1251(kProgramFile), "program")
                                          .AddFile("Data\\skin.bmp", "skin")
                                          .AddFile("Uninstall.exe", uninstaller);
        const std::wstring copyPath = TempFolder() + L"uninstall-test-package.tmp";
        WriteFileBytes(copyPath, package.Body());
        PackageScript script = package.Script();
        InstallerState installer{script, HoldPackageCopy(copyPath, script.ScriptLength)};
        FakeContext context(Cp1251(folder));
        ASSERT_EQ(ValueOf(RunInstallation(installer, context)), InstallOutcome::Finished);
        const std::wstring later = folder + L"\\Мои заметки.txt";
        if (!c.folderHeldFiles) WriteFileBytes(later, "after setup");

        Process run = Start(folder + L"\\Uninstall.exe");
        if (c.folderHeldFiles) {
            HWND report = WaitForMessageBox(run, L"была и до установки");
            ASSERT_NE(report, nullptr) << "no report of the folder that stays";
            EXPECT_NE(MessageOf(report).find(L"Папка «" + folder + L"» оставлена"),
                      std::wstring::npos)
                << ToUtf8(MessageOf(report));
            Screenshot("uninstall-earlier-folder");
            Press(report, IDOK);
        }
        EXPECT_EQ(run.WaitExit(), kRemoved);
        EXPECT_TRUE(
            WaitUntil([&] { return !FileExists(folder + L"\\Uninstall.exe"); }, kWaitMilliseconds));
        EXPECT_FALSE(FileExists(folder + L"\\" + kProgramFile));
        EXPECT_FALSE(FileExists(folder + L"\\Data")) << "the folder setup made, left empty";
        EXPECT_FALSE(FileExists(folder + L"\\Uninstall.ini"));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, entry));
        if (c.folderHeldFiles) {
            for (const std::wstring& file : earlier) {
                EXPECT_EQ(ReadFileBytes(file), std::optional<std::string>("earlier"))
                    << ToUtf8(file);
            }
        } else {
            EXPECT_TRUE(WaitUntil([&] { return !FileExists(folder); }, kWaitMilliseconds))
                << "the whole folder goes, with the file put there after setup";
        }
        DeleteTree(folder);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, entry.c_str());
        DeleteFileW(copyPath.c_str());
    }
}
