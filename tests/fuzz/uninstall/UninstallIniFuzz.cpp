#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "format/UninstallRecord.h"
#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Whatever the layout accepts, it writes back so that it reads the same again.
    if (const auto record = ReadUninstallRecord(bytes)) {
        const auto again = ReadUninstallRecord(WriteUninstallRecord(*record));
        if (!again || *again != *record) std::abort();
    }
    const Result<UninstallIni, UninstallIniError> parsed = ParseUninstallIni(bytes);
    if (!parsed) return 0;
    const UninstallIni& ini = *parsed;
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
    const auto reread = ParseUninstallIni(WriteUninstallRecord(left));
    if (!reread || reread->Record != left) std::abort();
    return 0;
}
