// The package copy in the temporary folder: the script's lines, then the payload. The loader
// writes it and keeps it open from then on, so a second setup cannot replace it; the
// installation reads the payload through the same handle and, at its end, discards the file.
#pragma once

#include <cstdint>
#include <string>

#include "common/Unique.h"

struct PackageCopy {
    // Shared for reading and deleting only. Whoever opens the file by name meanwhile must share
    // writing; it can be deleted while held and goes when this handle is closed.
    UniqueFile File;
    std::wstring Path;
    int32_t PayloadOffset = 0;  // the script's length (PackageScript::ScriptLength)

    // Closes the copy and deletes its file. A copy that cannot be deleted only costs disk space
    // in the temporary folder, so the result is not looked at.
    void Discard();
};
