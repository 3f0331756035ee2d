#include "common/CloseProgram_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Unique.h"

namespace {

// Ids as uint32_t, which DWORD is: the programs keep vectors of uint32_t already, and one of
// unsigned long would add a second copy of the same code.
std::vector<uint32_t> ProcessesNamed(const std::wstring& exeName) {
    std::vector<uint32_t> ids;
    // The snapshot reports failure as INVALID_HANDLE_VALUE, as CreateFile does.
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        if (CompareStringOrdinal(entry.szExeFile, -1, exeName.c_str(), -1, TRUE) == CSTR_EQUAL)
            ids.push_back(entry.th32ProcessID);
    }
    return ids;
}

BOOL CALLBACK AskWindowToClose(HWND window, LPARAM ids) noexcept {
    const auto& processIds = *reinterpret_cast<const std::vector<uint32_t>*>(ids);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (std::find(processIds.begin(), processIds.end(), owner) != processIds.end())
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

bool IsProgramRunning(const std::wstring& exeName) {
    return !ProcessesNamed(exeName).empty();
}

bool CloseProgram(const std::wstring& exeName, unsigned long waitMilliseconds) {
    std::vector<uint32_t> ids = ProcessesNamed(exeName);
    if (ids.empty()) return true;
    std::vector<UniqueHandle> processes;
    for (uint32_t id : ids) {
        UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
        // A process that cannot be opened has ended already, or is not ours to wait for.
        if (process) processes.push_back(std::move(process));
    }
    EnumWindows(AskWindowToClose, reinterpret_cast<LPARAM>(&ids));
    ULONGLONG deadline = GetTickCount64() + waitMilliseconds;
    for (const UniqueHandle& process : processes) {
        ULONGLONG now = GetTickCount64();
        DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(process.Get(), left) != WAIT_OBJECT_0) return false;
    }
    return ProcessesNamed(exeName).empty();
}
