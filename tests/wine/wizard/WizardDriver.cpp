#include "tests/wine/wizard/WizardDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/Scramble.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Runs a Unix program (Wine starts it through CreateProcess) and waits for it. Its exit code
// is not reliable under Wine, so callers check the effect instead.
void RunUnix(const std::string& commandLine) {
    std::wstring line = ToWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "cannot run " << commandLine;
        return;
    }
    UniqueHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.Get(), 20000);
}

std::string Display() {
    std::ifstream file(ToUtf8(FromUnix(Env("BRISOMEL_WINE_DIR") + "/display")));
    std::string display;
    std::getline(file, display);
    return display;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

std::wstring ToWide(const std::string& utf8) {
    int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                        length);
    return text;
}

std::string ToUtf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

std::wstring FromUnix(const std::string& unixPath) {
    std::wstring path = L"Z:" + ToWide(unixPath);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::string BinaryDir() {
    return Env("BRISOMEL_BINARY_DIR");
}

std::wstring FreshFolder(const std::wstring& name) {
    std::wstring folder = FromUnix(BinaryDir() + "/tests/wine/wizard/work/") + name;
    // Leftovers of an earlier run: remove files, then the folder itself.
    WIN32_FIND_DATAW found{};
    UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (search) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            }
        } while (FindNextFileW(search.Get(), &found));
    }
    CreateDirectoryW(FromUnix(BinaryDir() + "/tests/wine/wizard/work").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

TestScript TestScript::Basic() {
    TestScript script;
    script.Header = {
        "wizard test",
        "0",
        "1",
        "0",
        "0",
        "0",
        "0",
        "0",
        "",
        "",  // 0-9
        "10",
        "Arial",
        "0",
        "1",
        "0",
        "0",
        "0",
        "0",
        "10",
        "Arial",  // 10-19
        "0",
        "1",
        "0",
        "0",
        "0",
        "0",
        "Установка программы Часы",
        "Команда \"Т\"",  // 20-27
        "Часы",
        "Часы и время",
        "0",
        "",
        "8",
        "MS Sans Serif",
        "-16777208",
        "1",  // 28-35
        "0",
        "0",
        "0",
        "0",
        "0",
        "",
        "",
        "0",
        "",
        "",  // 36-45
        "0",
        "",
        "1",
        "0",
        "0",
        "0",
        "",
        "0",
        "0",
        "Удалить Часы",  // 46-55
        "0",
        "0",
        "C:\\WizardTest\\",
        "1",
        "0",
        " ",
        " ",
        "0",
        "1",  // 56-64
    };
    return script;
}

TestScript& TestScript::Set(int line, std::string value) {
    Header.at(line) = std::move(value);
    return *this;
}

TestScript& TestScript::AddShortcut(const std::string& place) {
    Shortcuts.insert(Shortcuts.end(), {place, "Часы", "Clock.exe", "", "", ""});
    Header.at(54) = std::to_string(Shortcuts.size() / 6);
    return *this;
}

std::wstring WriteSetupFile(const TestScript& script, const std::wstring& folder) {
    std::ifstream program(ToUtf8(FromUnix(BinaryDir() + "/setup/setup.exe")), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(program)), std::istreambuf_iterator<char>());
    std::vector<std::string> header;
    for (const auto& line : script.Header) header.push_back(Utf8ToCp1251(line));
    header.at(31) = Utf8ToCp1251(script.License);
    ScrambleText(header.at(31));
    std::string body;
    for (const auto& line : header) body += line + "\r\n";
    for (const auto& line : script.Shortcuts) body += Utf8ToCp1251(line) + "\r\n";
    int32_t trailer = static_cast<int32_t>(body.size() + 4);
    bytes += body;
    bytes.append(reinterpret_cast<const char*>(&trailer), 4);
    std::wstring path = folder + L"\\setup.exe";
    std::ofstream out(ToUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

SetupRun::SetupRun(const std::wstring& setupFile, const std::wstring& workingFolder) {
    // Without a window manager on the test display, Wine draws the setup program's frame and
    // caption itself only when told to; people see them, and the tests click the close box.
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\setup.exe\\X11 Driver",
                    L"Decorated", REG_SZ, L"N", 2 * sizeof(wchar_t));
    std::wstring folder =
        workingFolder.empty() ? setupFile.substr(0, setupFile.rfind(L'\\')) : workingFolder;
    std::wstring commandLine = L"\"" + setupFile + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(setupFile.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << ToUtf8(setupFile) << ": " << GetLastError();
        return;
    }
    process_.Reset(info.hProcess);
    UniqueHandle thread(info.hThread);
    processId_ = info.dwProcessId;
}

SetupRun::~SetupRun() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.Get(), 99);
        WaitForSingleObject(process_.Get(), 5000);
    }
}

HWND SetupRun::Wizard() {
    if (wizard_ && IsWindow(wizard_)) return wizard_;
    WaitFor([this] {
        wizard_ = nullptr;
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"BrisomelSetupForm", nullptr))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == processId_ && IsWindowVisible(window)) wizard_ = window;
        }
        return wizard_ != nullptr;
    });
    return wizard_;
}

HWND SetupRun::FindTopLevel(const std::wstring& caption) const {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"#32770", caption.c_str()))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId_ && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

HWND SetupRun::WaitTopLevel(const std::wstring& caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTopLevel(caption)) != nullptr; }, timeoutMs);
    return found;
}

DWORD SetupRun::WaitExit(DWORD timeoutMs) {
    if (!process_ || WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) {
        return STILL_ACTIVE;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
}

bool IsShown(HWND window) {
    return window && IsWindowVisible(window);
}

HWND ControlAt(HWND top, int x, int y) {
    struct Search {
        HWND top;
        POINT at;
        HWND found;
    } search{top, {x, y}, nullptr};
    EnumChildWindows(
        top,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            RECT rect{};
            GetWindowRect(child, &rect);
            POINT corner{rect.left, rect.top};
            ScreenToClient(s->top, &corner);
            if (corner.x == s->at.x && corner.y == s->at.y && IsWindowVisible(child)) {
                s->found = child;  // the last match is the innermost
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TextOf(HWND window) {
    // GetWindowText does not ask another process's edit boxes for their text; the message does.
    wchar_t text[4096] = L"";
    DWORD_PTR copied = 0;
    if (window) {
        SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 5000, &copied);
    }
    return text;
}

void ClickAt(int screenX, int screenY) {
    RunUnix("/usr/bin/xdotool mousemove " + std::to_string(screenX) + " " +
            std::to_string(screenY) + " click 1");
}

void Click(HWND window) {
    // A window whose message box has just closed takes clicks only once it is enabled again.
    HWND root = GetAncestor(window, GA_ROOT);
    EXPECT_TRUE(WaitFor([root] { return IsWindowEnabled(root) != FALSE; })) << "window disabled";
    RECT rect{};
    GetWindowRect(window, &rect);
    ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ClickCloseBox(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    int frameX = GetSystemMetrics(SM_CXFIXEDFRAME), frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
    ClickAt(rect.right - frameX - GetSystemMetrics(SM_CXSIZE) / 2,
            rect.top + frameY + GetSystemMetrics(SM_CYSIZE) / 2);
}

void PressKey(const char* keys) {
    RunUnix(std::string("/usr/bin/xdotool key ") + keys);
}

void TypeText(const char* text) {
    // Wine splits the command line the Windows way: double quotes group the text.
    RunUnix(std::string("/usr/bin/xdotool type --delay 100 \"") + text + "\"");
}

bool ReplaceText(HWND edit, const char* text) {
    const std::wstring wanted = ToWide(text);
    // Under Wine a burst of synthetic keys now and then loses one; a person would look and
    // type again, and so does this.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Click(edit);
        std::string keys = "--delay 40 End";
        for (size_t i = 0; i < TextOf(edit).size(); ++i) keys += " BackSpace";
        PressKey(keys.c_str());
        if (!WaitFor([edit] { return TextOf(edit).empty(); }, 2000)) continue;
        if (*text) TypeText(text);
        if (WaitFor([&] { return TextOf(edit) == wanted; }, 2000)) return true;
    }
    return false;
}

void Screenshot(HWND window, const std::string& name) {
    std::string folder = BinaryDir() + "/tests/wine/wizard/screens";
    CreateDirectoryW(FromUnix(folder).c_str(), nullptr);
    RECT rect{};
    GetWindowRect(window, &rect);
    RunUnix("/usr/bin/import -display " + Display() + " -window root -crop " +
            std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) +
            "+" + std::to_string(rect.left) + "+" + std::to_string(rect.top) + " +repage " +
            folder + "/" + name + ".png");
}

std::wstring DialogText(HWND dialog) {
    std::wstring text;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t className[32] = L"";
            GetClassNameW(child, className, 32);
            if (_wcsicmp(className, L"Static") == 0) {
                *reinterpret_cast<std::wstring*>(param) += TextOf(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

bool CopyTo(const std::wstring& from, const std::wstring& to) {
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}
