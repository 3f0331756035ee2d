// A running program cannot delete its own file. So at the very end the uninstaller copies
// itself into the temporary folder and starts that copy, which waits for the uninstaller to
// end, deletes its file and the install folder when empty, and ends. The copy is opened with
// FILE_FLAG_DELETE_ON_CLOSE and that handle is inherited by the copy itself, so the system
// deletes the copy once it has ended. Where that cannot be done, the files are left to be
// deleted at the next restart of Windows (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT). The
// copy acts only on a process handle it was given, and only on that process's own program file;
// the install folder goes only when it is empty and no folder the removal must never take.
#pragma once

#include <string>

// In the uninstaller, as the last thing before it ends.
void HandOverSelfRemoval(const std::wstring& ownFile, const std::wstring& installFolder);

// In the copy: true when the command line is the one HandOverSelfRemoval gives it; then
// RunSelfRemoval does the work and gives the exit code.
bool IsSelfRemovalStart(const wchar_t* commandLine);
int RunSelfRemoval(const wchar_t* commandLine);
