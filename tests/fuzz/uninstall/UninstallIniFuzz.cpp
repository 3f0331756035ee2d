#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/package/format/UninstallRecord.h"
#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string_view folder = u"C:\\Program Files\\Brisomel";
    try {
        // Whatever the layout accepts, it writes back so that it reads the same again.
        const UninstallRecord record = ReadUninstallRecord(bytes);
        if (ReadUninstallRecord(WriteUninstallRecord(record)) != record) std::abort();
    } catch (const UninstallRecordError&) {
    }
    try {
        UninstallIni ini = ParseUninstallIni(bytes, folder);
        for (const std::u16string& file : ini.Files) {
            if (!IsInsideFolder(file, folder)) std::abort();
        }
        if (!ini.UserDataFolder.empty() && !IsFullPath(ini.UserDataFolder)) std::abort();
    } catch (const UninstallIniError&) {
    }
    return 0;
}
