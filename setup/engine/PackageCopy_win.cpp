#include "setup/engine/PackageCopy_win.h"

#include <windows.h>

void PackageCopy::Discard() {
    // Let go of the file first, so that the deletion takes the name at once rather than leaving
    // it pending on an open handle.
    File.Reset();
    ::DeleteFileW(Path.c_str());
}
