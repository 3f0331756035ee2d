#include "setup/engine/Shortcuts.h"

#include "format/Cp1251.h"
#include "format/PackageScript.h"

ShortcutEntry ShortcutEntryAt(const PackageScript& script, int i) {
    const auto entry = static_cast<std::size_t>(i);
    return {script.Entry(entry, ShortcutLine::Place),
            script.Entry(entry, ShortcutLine::LinkName),
            script.Entry(entry, ShortcutLine::Target),
            script.Entry(entry, ShortcutLine::WorkingFolder),
            script.Entry(entry, ShortcutLine::Arguments),
            script.Entry(entry, ShortcutLine::Description)};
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
