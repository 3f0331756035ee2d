#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/package/format/UninstallRecord.h"
#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // Whatever the layout accepts, it writes back so that it reads the same again.
        const UninstallRecord record = ReadUninstallRecord(bytes);
        if (ReadUninstallRecord(WriteUninstallRecord(record)) != record) std::abort();
    } catch (const UninstallRecordError&) {
    }
    UninstallIni ini;
    try {
        ini = ParseUninstallIni(bytes);
    } catch (const UninstallIniError&) {
        return 0;
    }
    // Every path it hands on is a full path, with nothing to climb out or match others;
    // every line it passed over is reported, and the lists only shrink.
    for (const auto* list : {&ini.Files, &ini.Links}) {
        for (const ListedPath& path : *list) {
            if (!IsFullPath(path.Path)) std::abort();
        }
    }
    if (!ini.UserDataFolder.empty() && !IsFullPath(ini.UserDataFolder)) std::abort();
    if (ini.Files.size() + ini.Links.size() + ini.Skipped.size() <
        ini.Record.Files.size() + ini.Record.Links.size())
        std::abort();
    // What is written back for the next run reads back whole.
    Leftovers all;
    for (const ListedPath& file : ini.Files) all.Files.push_back(file.Entry);
    for (const ListedPath& link : ini.Links) all.Links.push_back(link.Entry);
    const UninstallRecord left = RecordOfWhatIsLeft(ini.Record, all);
    if (ParseUninstallIni(WriteUninstallRecord(left)).Record != left) std::abort();
    return 0;
}
