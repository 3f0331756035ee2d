// Where a program of ours looks for the DLLs it loads after it has started. setup runs from the
// Downloads folder and the uninstaller from a folder that may be loosely protected; anything may
// lie beside either of them, and both run with administrator rights.
#pragma once

#include <windows.h>

// DLLs come from the system folder only. The first thing each program does, before any call
// that may load a DLL.
inline void RestrictDllSearch() noexcept {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // Present from Windows 8, and on Windows 7 with update KB2533623.
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        // The program's own folder stays searched then, but not the current one.
        ::SetDllDirectoryW(L"");
    }
}
