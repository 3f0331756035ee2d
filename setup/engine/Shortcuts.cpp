/*
 * Copies one shortcut entry's six lines out of the script and builds the full path of its ".lnk"
 * file.
 */
#include "setup/engine/Shortcuts.h"

#include "format/Cp1251.h"
#include "format/PackageScript.h"

ShortcutEntry ShortcutEntryAt(const PackageScript& script, int i) {
    const auto entry = static_cast<std::size_t>(i);
    const auto line = [&](ShortcutLine name) { return std::string(script.Entry(entry, name)); };
    return {line(ShortcutLine::Place),     line(ShortcutLine::LinkName),
            line(ShortcutLine::Target),    line(ShortcutLine::WorkingFolder),
            line(ShortcutLine::Arguments), line(ShortcutLine::Description)};
}

std::string ShortcutFilePath(std::string_view placeFolder, ShortcutPlace place,
                             std::string_view programGroup, std::string_view linkName) {
    std::string path(placeFolder);
    path += '\\';
    // Only the Programs place adds the program group: "C:\P", Programs, "App", "Run" gives
    // "C:\P\App\Run.lnk", while a desktop folder "C:\D" gives "C:\D\Run.lnk".
    if (place == ShortcutPlace::Programs) {
        path += programGroup;
        path += '\\';
    }
    path += linkName;
    path += ".lnk";
    return path;
}
