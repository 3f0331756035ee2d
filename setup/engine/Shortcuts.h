// The shortcut entries of the script and the four places a shortcut can go.
#pragma once

#include <string>
#include <string_view>

#include "setup/engine/InstallContext.h"

struct PackageScript;

struct ShortcutEntry {
    std::string Place;
    std::string LinkName;       // file name without ".lnk"
    std::string Target;         // relative to the install folder
    std::string WorkingFolder;  // recorded as written, macros and all
    std::string Arguments;
    std::string Description;
};
ShortcutEntry ShortcutEntryAt(const PackageScript& script, int i);

// Where the shortcut file goes: the place's folder, a backslash (and the program group with
// its backslash for the Programs place), then the name and ".lnk".
std::string ShortcutFilePath(std::string_view placeFolder, ShortcutPlace place,
                             std::string_view programGroup, std::string_view linkName);
