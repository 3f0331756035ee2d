// Linked into the wizard tests' build of setup: when BRISOMEL_RESTART_LOG names a file, a restart
// setup asks for is written there, one line "flags <n> reason <n>", instead of ending the Wine
// session the tests run in.
#include <windows.h>

#include <cstdio>

#include "common/Unique.h"
#include "setup/engine/Installation_win.h"

namespace {

wchar_t logPath[MAX_PATH] = {};

BOOL WINAPI RecordRestart(UINT flags, DWORD reason) {
    UniqueFile log(::CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    char line[64];
    const int length = std::snprintf(line, sizeof line, "flags %u reason %lu\r\n", flags,
                                     static_cast<unsigned long>(reason));
    DWORD written = 0;
    return log && length > 0 &&
           ::WriteFile(log.Get(), line, static_cast<DWORD>(length), &written, nullptr);
}

// Before wWinMain: the restart seam is null until set, so the order of initialisers does not
// matter.
const bool recording = [] {
    const DWORD length = ::GetEnvironmentVariableW(L"BRISOMEL_RESTART_LOG", logPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    SetExitWindowsFunction(RecordRestart);
    return true;
}();

}  // namespace
