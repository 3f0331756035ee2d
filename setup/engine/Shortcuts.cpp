#include "setup/engine/Shortcuts.h"

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/PackageScript.h"

ShortcutEntry ShortcutEntryAt(const PackageScript& script, int i) {
    const auto& lines = script.ShortcutLines;
    const std::size_t first = static_cast<std::size_t>(i) * kShortcutEntryLines;
    return {lines.at(first),     lines.at(first + 1), lines.at(first + 2),
            lines.at(first + 3), lines.at(first + 4), lines.at(first + 5)};
}

std::string ShortcutFilePath(std::string_view placeFolder, ShortcutPlace place,
                             std::string_view programGroup, std::string_view linkName) {
    std::string path(placeFolder);
    path += '\\';
    if (place == ShortcutPlace::Programs) {
        path += programGroup;
        path += '\\';
    }
    path += linkName;
    path += ".lnk";
    return path;
}
