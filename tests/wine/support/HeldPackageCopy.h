// A package copy written by a test, held open the way setup's loader holds its own.
#pragma once

#include <cstdint>
#include <string>

#include "setup/engine/PackageCopy_win.h"

// The file at path opened as the loader opens its copy; an empty handle when it cannot be
// opened.
PackageCopy HoldPackageCopy(const std::wstring& path, int32_t payloadOffset);
