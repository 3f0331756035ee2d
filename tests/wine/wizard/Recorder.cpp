// Stand-in for the programs the wizard starts. It appends one line to its log: its process
// creation time (so the test can order the starts), its file name and the arguments it received.
// The log is "started.log" beside itself when a test put one there (for a start by the desktop
// shell, whose environment the test does not know: the shell may have inherited it from any
// program), otherwise the file that the variable BRISOMEL_STARTED_LOG names.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/Unique.h"

namespace {

std::wstring Arguments() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        line = wcschr(line + 1, L'"');
        line = line ? line + 1 : L"";
    } else {
        while (*line && *line != L' ') ++line;
    }
    while (*line == L' ') ++line;
    return line;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return 1;
    std::wstring self(path, length);
    std::wstring name = self.substr(self.rfind(L'\\') + 1);
    std::wstring logPath = self.substr(0, self.rfind(L'\\') + 1) + L"started.log";
    if (GetFileAttributesW(logPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        wchar_t logValue[MAX_PATH];
        DWORD logLength = GetEnvironmentVariableW(L"BRISOMEL_STARTED_LOG", logValue, MAX_PATH);
        if (logLength == 0 || logLength >= MAX_PATH) return 1;
        logPath.assign(logValue, logLength);
    }

    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    unsigned long long ticks =
        (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%020llu", ticks);

    std::wstring line = std::wstring(stamp) + L"|" + name + L"|" + Arguments() + L"\r\n";
    int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                    nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    // Several recorders may start at once: wait for the file rather than lose a line.
    for (int attempt = 0; attempt < 200; ++attempt) {
        UniqueFile log(CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (log) {
            DWORD written = 0;
            WriteFile(log.Get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
            return 0;
        }
        Sleep(10);
    }
    return 1;
}
