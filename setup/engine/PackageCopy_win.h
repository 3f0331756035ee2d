// The package copy in the temporary folder: the script's lines, then the payload. The loader
// writes it and keeps it open from then on, so a second setup cannot replace it; the
// installation reads the payload through the same handle and, at its end, discards the file.
#pragma once

#include <cstdint>
#include <string>

#include "common/Unique.h"

// Marks the file open as file (with DELETE access) to be deleted when its last handle closes:
// exactly that file, whatever stands at its name by then, and a link itself, not its target,
// when it was opened as the link.
bool DeleteThroughHandle(HANDLE file);

struct PackageCopy {
    // Open for reading, writing and deleting; shared for reading and deleting only. Whoever
    // opens the file by name meanwhile must share writing and deleting; it can be deleted while
    // held and goes when this handle is closed.
    UniqueFile File;
    std::wstring Path;
    int32_t PayloadOffset = 0;  // the script's length (PackageScript::ScriptLength)

    // Deletes the copy through File, which must have been opened with DELETE access, and closes
    // it. A copy that cannot be deleted only costs disk space in the temporary folder, so the
    // result is not looked at.
    void Discard();
};
