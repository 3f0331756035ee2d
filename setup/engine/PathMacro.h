// Path macros at the start of script texts: "%PROGFS%", "%WINDIR%", "%SYSDIR%", "%PROGDR%",
// also right after an opening quote ("%PROGDR%\a.exe" in quotes keeps its quotes).
// Portable: the folder lookups and the install folder's text are handed in. Texts are cp1251.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/Result.h"

struct FolderLookups {
    std::function<Result<std::string>()> ProgramFiles;  // %PROGFS%
    std::function<Result<std::string>()> Windows;       // %WINDIR%
    std::function<Result<std::string>()> System;        // %SYSDIR%
};

// installFolder is the text of the wizard's FolderEdit at the time of the call. Fails when the
// lookup of the folder it expands fails.
Result<std::string> ExpandPathMacro(std::string_view text, const FolderLookups& lookups,
                                    std::string_view installFolder);
