#include "setup/engine/PackageCopy_win.h"

#include <windows.h>

bool DeleteThroughHandle(HANDLE file) {
    FILE_DISPOSITION_INFO dispose{TRUE};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
}

void PackageCopy::Discard() {
    // Through its own handle, not by name: the copy is shared for deleting, so another process
    // may have renamed it and put something else at its name by now.
    DeleteThroughHandle(File.Get());
    File.Reset();
}
