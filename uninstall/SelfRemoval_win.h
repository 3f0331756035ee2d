// A running program cannot delete its own file. So at the very end the uninstaller copies
// itself into a folder it makes for the purpose and starts that copy, which waits for the
// uninstaller to end, deletes its file and the install folder when empty, and ends; the
// folder and the copy go with it.
//
// Nobody may swap the copy between the copy and its start: the folder has a random name and
// lets only SYSTEM and Administrators (and the user, when the uninstaller runs without
// administrator rights) change anything in it, and the copy is opened, with
// FILE_FLAG_DELETE_ON_CLOSE and without write or delete sharing, before it is started. The
// copy inherits that handle: nothing can write, rename or delete it while it runs, and the
// system deletes it once it has ended. Before it ends, it moves its own file out of the folder,
// beside it, and removes the folder.
//
// Where that cannot be done, the files are left to be deleted at the next restart of Windows
// (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT). The copy acts only on a process handle it was
// given, and only on that process's own program file; the install folder goes only when it is
// empty and no folder the removal must never take.
#pragma once

#include <string>

// In the uninstaller, as the last thing before it ends.
void HandOverSelfRemoval(const std::wstring& ownFile, const std::wstring& installFolder);

// In the copy: true when the command line is the one HandOverSelfRemoval gives it; then
// RunSelfRemoval does the work and gives the exit code.
bool IsSelfRemovalStart(const wchar_t* commandLine);
int RunSelfRemoval(const wchar_t* commandLine);
