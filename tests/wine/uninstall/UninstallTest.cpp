// The real Uninstall.exe on an installation made here the way setup makes one: payload files
// (one in a sub-folder), registry values under HKEY_CURRENT_USER and under the machine's "Run"
// key, the uninstall entry, a shortcut in a program group, and Uninstall.ini. The test answers
// the uninstaller's message boxes as a person does, with real clicks, and then reads back the
// files, the registry and the shortcuts. Junctions and symbolic links are Unix symbolic links in
// the Wine prefix, which is what Wine shows as links; each hostile record has a canary outside
// the installation that must survive.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Unique.h"
#include "setup/package/format/Cp1251.h"
#include "setup/package/format/UninstallRecord.h"

namespace {

constexpr DWORD kWaitMilliseconds = 30000;
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kUninstallList[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kProgramFile[] = L"BrisomelTest.exe";

// Exit codes of Uninstall.exe.
constexpr DWORD kRemoved = 0, kNothingRemoved = 1, kCancelled = 2, kSomeLeft = 3, kBusy = 4,
                kRemovedSkipping = 5;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string Cp1251(const std::wstring& text) {
    return EncodeCp1251(std::u16string(text.begin(), text.end()));
}

std::wstring WinePath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

// Polls the condition until it holds or the time is up, letting messages through meanwhile.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = kWaitMilliseconds) {
    ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

// Wine runs Unix programs through CreateProcess, but their process cannot be waited for, nor
// their exit code read: callers wait for what the command does.
void RunUnixCommand(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &started))
        << Utf8(commandLine);
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Screenshot(const char* name) {
    const char* binary = std::getenv("BRISOMEL_BINARY_DIR");
    if (!binary) return;
    std::string folder = std::string(binary) + "/uninstall-shots";
    CreateDirectoryW(WinePath(folder.c_str()).c_str(), nullptr);
    std::string file = folder + "/" + name + ".png";
    std::wstring winePath = WinePath(file.c_str());
    DeleteFileW(winePath.c_str());
    RunUnixCommand(L"/usr/bin/import -window root " + std::wstring(file.begin(), file.end()));
    EXPECT_TRUE(WaitUntil([&] { return Exists(winePath); })) << "no screenshot " << file;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << Utf8(path);
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

void SetString(HKEY root, const std::wstring& key, const std::wstring& name,
               const std::wstring& value) {
    UniqueKey opened;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              opened.Put(), nullptr),
              ERROR_SUCCESS)
        << Utf8(key);
    ASSERT_EQ(RegSetValueExW(opened.Get(), name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

bool KeyExists(HKEY root, const std::wstring& key) {
    UniqueKey opened;
    return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) == ERROR_SUCCESS;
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

std::wstring TempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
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
        ASSERT_TRUE(CopyFileW(WinePath(UNINSTALL_EXE).c_str(), Files[2].c_str(), FALSE));
        WriteFileBytes(UserFile, "заметки пользователя");
        SetString(HKEY_CURRENT_USER, OwnKey, L"Left", L"1200");
        SetString(HKEY_CURRENT_USER, SharedKey, RunValue, L"1");
        SetString(HKEY_CURRENT_USER, SharedKey, L"Other", L"not ours");
        SetString(HKEY_LOCAL_MACHINE, kRunKey, RunValue, Files[0]);
        SetString(HKEY_LOCAL_MACHINE, UninstallKey, L"DisplayName", Name);
        SetString(HKEY_LOCAL_MACHINE, UninstallKey, L"UninstallString", L"\"" + Files[2] + L"\"");
        SetString(HKEY_LOCAL_MACHINE, UninstallKey, L"InstallLocation", Folder + L"\\");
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
        for (const std::wstring& file : Files) EXPECT_TRUE(Exists(file)) << Utf8(file);
        EXPECT_TRUE(Exists(IniPath()));
        EXPECT_TRUE(Exists(UserFile));
        EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, OwnKey, L"Left"));
        EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, SharedKey, RunValue));
        EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, RunValue));
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, UninstallKey));
        EXPECT_TRUE(Exists(Link));
    }

    // Everything the installation made is gone; what was there before or is the user's stays.
    void ExpectInstallationGone() const {
        for (const std::wstring& file : Files) EXPECT_FALSE(Exists(file)) << Utf8(file);
        EXPECT_FALSE(Exists(Folder + L"\\Data"));
        EXPECT_FALSE(Exists(IniPath()));
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, OwnKeyTop)) << "a key left empty is removed";
        EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, SharedKey, RunValue));
        EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, SharedKey, L"Other"))
            << "a key holding other values stays";
        EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, RunValue));
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kRunKey));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UninstallKey));
        EXPECT_FALSE(Exists(Link));
        EXPECT_FALSE(Exists(Group)) << "the program group left empty is removed";
    }

    std::wstring Name, Folder, Group, Link, OwnKey, OwnKeyTop, SharedKey, RunValue, UninstallKey;
    std::vector<std::wstring> Files;
    std::wstring UserFile;
};

// A started process; one still running when the test is over is ended, so that a failed
// test cannot hold the uninstaller's single-run lock for the next.
struct Started {
    Started() = default;
    Started(Started&&) = default;
    ~Started() {
        if (Process && WaitForSingleObject(Process.Get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(Process.Get(), 1);
            WaitForSingleObject(Process.Get(), kWaitMilliseconds);
        }
    }
    UniqueHandle Process;
    DWORD Id = 0;
};

Started Start(const std::wstring& program, const std::wstring& arguments = {}) {
    std::wstring commandLine = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    Started result;
    // Started in C:\, as from a shortcut, so that nothing holds the install folder open.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        L"C:\\", &startup, &started)) {
        ADD_FAILURE() << "cannot start " << Utf8(program) << ", error " << GetLastError();
        return result;
    }
    result.Process.Reset(started.hProcess);
    UniqueHandle thread(started.hThread);
    result.Id = started.dwProcessId;
    return result;
}

std::optional<DWORD> ExitCodeOf(const Started& started) {
    if (!started.Process ||
        WaitForSingleObject(started.Process.Get(), kWaitMilliseconds) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(started.Process.Get(), &code);
    return code;
}

// A visible top-level window of the process, of the given class.
HWND WindowOf(DWORD processId, const wchar_t* className) {
    struct Search {
        DWORD ProcessId;
        const wchar_t* ClassName;
        HWND Found;
    } search{processId, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) noexcept -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner == s.ProcessId && IsWindowVisible(window) &&
                std::wstring(name) == s.ClassName) {
                s.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::wstring TextOf(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

// The message box the process shows, once its text holds the given words.
HWND WaitForMessageBox(const Started& started, const std::wstring& words) {
    HWND found = nullptr;
    WaitUntil([&] {
        HWND box = WindowOf(started.Id, L"#32770");
        if (box && TextOf(GetDlgItem(box, 0xFFFF)).find(words) != std::wstring::npos) found = box;
        return found != nullptr;
    });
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
    std::wstring x = std::to_wstring((rect.left + rect.right) / 2);
    std::wstring y = std::to_wstring((rect.top + rect.bottom) / 2);
    for (int attempt = 0; attempt < 3 && IsWindow(box); ++attempt) {
        RunUnixCommand(L"/usr/bin/xdotool mousemove 5 5 sleep 0.2 mousemove " + x + L" " + y +
                       L" sleep 0.2 click 1");
        WaitUntil([&] { return !IsWindow(box); }, kWaitMilliseconds / 3);
    }
    EXPECT_FALSE(IsWindow(box)) << "the box stays after the click";
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// Where Wine keeps a Windows path on the Unix side.
std::wstring UnixPath(const std::wstring& path) {
    using Function = char* (*)(const wchar_t*);
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!function) return {};
    char* unixPath = function(path.c_str());
    if (!unixPath) return {};
    std::wstring result = FromUtf8(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

// A Unix symbolic link in the prefix, which Wine shows as a junction (to a folder) or a
// symbolic link (to a file); removed again, never what it points to.
class UnixLink {
public:
    UnixLink(const std::wstring& link, const std::wstring& target)
        : link_(link), unixLink_(UnixPath(link)) {
        std::wstring unixTarget = UnixPath(target);
        EXPECT_FALSE(unixLink_.empty() || unixTarget.empty()) << Utf8(link);
        RunUnixCommand(L"/bin/ln -s \"" + unixTarget + L"\" \"" + unixLink_ + L"\"");
        EXPECT_TRUE(WaitUntil([&] { return Exists(link_); })) << "no link " << Utf8(link);
    }
    UnixLink(const UnixLink&) = delete;
    UnixLink& operator=(const UnixLink&) = delete;
    ~UnixLink() {
        RunUnixCommand(L"/bin/rm -f \"" + unixLink_ + L"\"");
        EXPECT_TRUE(WaitUntil([&] {
            return GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES;
        })) << "the link stays: "
            << Utf8(link_);
    }

private:
    std::wstring link_;
    std::wstring unixLink_;
};

std::string ReadFileBytes(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
    DWORD read = 0;
    ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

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
    DWORD size = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManager, kPendingOperations, RRF_RT_REG_MULTI_SZ,
                     nullptr, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManager, kPendingOperations, RRF_RT_REG_MULTI_SZ,
                     nullptr, data.data(), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size / sizeof(wchar_t));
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
    UniqueKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, key.Put()),
              ERROR_SUCCESS);
    if (kept.empty()) {
        RegDeleteValueW(key.Get(), kPendingOperations);
    } else {
        kept += L'\0';
        RegSetValueExW(key.Get(), kPendingOperations, 0, REG_MULTI_SZ,
                       reinterpret_cast<const BYTE*>(kept.data()),
                       static_cast<DWORD>(kept.size() * sizeof(wchar_t)));
    }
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
    Installation installation(L"1");
    installation.Make(Options{});
    Started run = Start(installation.Files[2]);

    HWND question = WaitForMessageBox(run, L"Удалить программу");
    ASSERT_NE(question, nullptr) << "no confirmation appeared";
    EXPECT_NE(MessageOf(question).find(installation.Name), std::wstring::npos)
        << Utf8(MessageOf(question));
    Screenshot("uninstall-question");
    Press(question, IDYES);

    HWND report = WaitForMessageBox(run, L"удалена");
    ASSERT_NE(report, nullptr) << "no final report appeared";
    EXPECT_NE(MessageOf(report).find(L"оставлена"), std::wstring::npos)
        << "the report tells why the folder stays: " << Utf8(MessageOf(report));
    Screenshot("uninstall-done");
    Press(report, IDOK);
    EXPECT_EQ(ExitCodeOf(run), kRemoved);

    // The uninstaller's own file goes once it has ended, through its copy in the temp folder.
    EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
    installation.ExpectInstallationGone();
    EXPECT_TRUE(Exists(installation.UserFile)) << "the user's own file stays";
    EXPECT_TRUE(WaitUntil([] { return !TemporaryCopyExists(); }))
        << "the temporary copy deletes itself";
}

TEST(Uninstaller, RemovesTheWholeFolderWithoutAskingWhenTold) {
    Installation installation(L"2");
    Options options;
    options.AskFirst = L"0";
    options.RemoveWholeFolder = L"1";
    installation.Make(options);
    Started run = Start(installation.Files[2]);
    EXPECT_EQ(ExitCodeOf(run), kRemoved);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Folder); }))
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
    Started run = Start(installation.Files[2]);
    EXPECT_EQ(ExitCodeOf(run), kRemoved);
    EXPECT_FALSE(Exists(data));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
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
        Started run = Start(installation.Files[2]);
        HWND box = WaitForMessageBox(run, L"Ничего не удалено");
        ASSERT_NE(box, nullptr) << "no message about the file";
        EXPECT_NE(MessageOf(box).find(c.words), std::wstring::npos) << Utf8(MessageOf(box));
        if (row == 2) Screenshot("uninstall-damaged");
        Press(box, IDOK);
        EXPECT_EQ(ExitCodeOf(run), kNothingRemoved);
        if (text) {
            installation.ExpectAllThere();
        } else {
            EXPECT_TRUE(Exists(installation.Files[0]));
            EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
            EXPECT_TRUE(Exists(installation.Link));
        }
    }
}

TEST(Uninstaller, ASecondStartEndsAtOnceAndNoMeansNothingIsRemoved) {
    Installation installation(L"4");
    installation.Make(Options{});
    Started first = Start(installation.Files[2]);
    HWND question = WaitForMessageBox(first, L"Удалить программу");
    ASSERT_NE(question, nullptr);

    Started second = Start(installation.Files[2]);
    EXPECT_EQ(ExitCodeOf(second), kBusy);

    Press(question, IDNO);
    EXPECT_EQ(ExitCodeOf(first), kCancelled);
    installation.ExpectAllThere();
}

// A file in use stays with everything needed to remove it later: the entry in the list of
// installed programs, the uninstaller and a record of only that file; Windows is asked to
// delete it and the folder it leaves empty at the next restart. A second run, once the file is
// free, removes the rest.
TEST(Uninstaller, ReportsAFileInUseAndRemovesTheRest) {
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

    Started run = Start(installation.Files[2]);
    HWND report = WaitForMessageBox(run, L"не полностью");
    ASSERT_NE(report, nullptr) << "no report of what stayed";
    std::wstring message = MessageOf(report);
    EXPECT_NE(message.find(held), std::wstring::npos) << Utf8(message);
    EXPECT_NE(message.find(L"при следующей перезагрузке"), std::wstring::npos) << Utf8(message);
    EXPECT_NE(message.find(L"запустите удаление снова"), std::wstring::npos) << Utf8(message);
    Screenshot("uninstall-file-in-use");
    Press(report, IDOK);
    EXPECT_EQ(ExitCodeOf(run), kSomeLeft);

    EXPECT_TRUE(Exists(held));
    EXPECT_FALSE(Exists(installation.Files[0]));
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, installation.RunValue));
    EXPECT_FALSE(Exists(installation.Link));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey)) << "the entry stays";
    EXPECT_TRUE(Exists(installation.Files[2])) << "the uninstaller stays";
    EXPECT_FALSE(TemporaryCopyExists()) << "nothing was handed over to remove the uninstaller";
    const UninstallRecord left = ReadUninstallRecord(ReadFileBytes(installation.IniPath()));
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

    locked.Reset();
    Started again = Start(installation.Files[2]);
    EXPECT_EQ(ExitCodeOf(again), kRemoved);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
    installation.ExpectInstallationGone();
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
    WriteFileBytes(installation.IniPath(), text);

    Started run = Start(installation.Files[2]);
    HWND report = WaitForMessageBox(run, L"Не тронуто");
    ASSERT_NE(report, nullptr) << "no report of the line left out";
    EXPECT_NE(MessageOf(report).find(L"в строке 27 путь «\\Удалить.lnk»"), std::wstring::npos)
        << Utf8(MessageOf(report));
    Screenshot("uninstall-line-skipped");
    Press(report, IDOK);
    EXPECT_EQ(ExitCodeOf(run), kRemovedSkipping);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
    for (const std::wstring& file : installation.Files) EXPECT_FALSE(Exists(file)) << Utf8(file);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
    EXPECT_TRUE(Exists(installation.Link)) << "the shortcut the record no longer names stays";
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
        WriteFileBytes(installation.IniPath(), text);

        Started run = Start(installation.Files[2]);
        EXPECT_EQ(ExitCodeOf(run), kRemoved)
            << "the uninstaller says: " << Utf8(MessageOf(WindowOf(run.Id, L"#32770")));
        EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
        installation.ExpectInstallationGone();
        for (auto folder = deepFolders.rbegin(); folder != deepFolders.rend(); ++folder) {
            EXPECT_FALSE(Exists(L"\\\\?\\" + *folder)) << "a folder left empty is removed";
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
             SetString(HKEY_LOCAL_MACHINE, a.OtherEntry, L"InstallLocation", o.DataFolder);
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
        WriteFileBytes(installation.IniPath(), installation.IniText(options));

        Started run = Start(installation.Files[2]);
        HWND box = WaitForMessageBox(run, c.words);
        EXPECT_NE(box, nullptr) << "no message with \"" << Utf8(c.words)
                                << "\", but: " << Utf8(MessageOf(WindowOf(run.Id, L"#32770")));
        if (box) {
            if (c.exitCode == kNothingRemoved) {
                EXPECT_NE(MessageOf(box).find(L"Ничего не удалено"), std::wstring::npos)
                    << Utf8(MessageOf(box));
            }
            Screenshot(("uninstall-hostile-" + std::to_string(row)).c_str());
            Press(box, IDOK);
        }
        EXPECT_EQ(ExitCodeOf(run), c.exitCode);
        for (const auto& canary : arrangement.Canaries)
            EXPECT_TRUE(canary->Alive()) << "canary " << Utf8(canary->File);
        if (c.exitCode == kNothingRemoved) {
            EXPECT_TRUE(Exists(installation.Files[0]));
            EXPECT_TRUE(Exists(installation.Link));
            EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
        } else {
            EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
            EXPECT_FALSE(Exists(installation.Files[0]));
            EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, installation.UninstallKey));
            if (!arrangement.ExpectGone.empty()) {
                EXPECT_FALSE(Exists(arrangement.ExpectGone));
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
    ASSERT_TRUE(CopyFileW(WinePath(UNINSTALL_EXE).c_str(), copy.c_str(), FALSE));
    Canary victim(folder + L"\\жертва");

    // A process that has ended, whose program file is not the victim.
    Started ended = Start(WinePath(TEST_PROGRAM_EXE));
    ASSERT_TRUE(WaitUntil([&] { return WindowOf(ended.Id, L"UninstallTestProgram"); }));
    TerminateProcess(ended.Process.Get(), 0);
    ASSERT_EQ(WaitForSingleObject(ended.Process.Get(), kWaitMilliseconds), WAIT_OBJECT_0);
    UniqueHandle signalled(CreateEventW(nullptr, TRUE, TRUE, nullptr));

    struct Case {
        const char* name;
        HANDLE handle;
    } cases[] = {
        {"an event, not a process", signalled.Get()},
        {"a process whose file it is not", ended.Process.Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE inherited = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), c.handle, GetCurrentProcess(), &inherited,
                                    0, TRUE, DUPLICATE_SAME_ACCESS));
        UniqueHandle owned(inherited);
        std::wstring commandLine = L"\"" + copy + L"\" /remove-after " +
                                   std::to_wstring(reinterpret_cast<ULONG_PTR>(inherited)) +
                                   L" \"" + victim.File + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, nullptr, &startup, &started));
        UniqueHandle process(started.hProcess);
        UniqueHandle thread(started.hThread);
        ASSERT_EQ(WaitForSingleObject(process.Get(), kWaitMilliseconds), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(process.Get(), &code);
        EXPECT_EQ(code, 1u);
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
            CopyFileW(WinePath(TEST_PROGRAM_EXE).c_str(), installation.Files[0].c_str(), FALSE));
        Started program = Start(installation.Files[0], c.arguments);
        ASSERT_TRUE(WaitUntil([&] { return WindowOf(program.Id, L"UninstallTestProgram"); }));

        Started run = Start(installation.Files[2]);
        if (c.exitCode == kNothingRemoved) {
            HWND box = WaitForMessageBox(run, L"всё ещё работает");
            ASSERT_NE(box, nullptr);
            Press(box, IDOK);
        }
        EXPECT_EQ(ExitCodeOf(run), c.exitCode);
        if (c.exitCode == kRemoved) {
            EXPECT_EQ(WaitForSingleObject(program.Process.Get(), 0), WAIT_OBJECT_0);
            EXPECT_TRUE(WaitUntil([&] { return !Exists(installation.Files[2]); }));
            installation.ExpectInstallationGone();
        } else {
            installation.ExpectAllThere();
            TerminateProcess(program.Process.Get(), 0);
        }
    }
}
