#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string_view folder = u"C:\\Program Files\\Brisomel";
    try {
        UninstallIni ini =
            ParseUninstallIni(std::string_view(reinterpret_cast<const char*>(data), size), folder);
        for (const std::u16string& file : ini.Files) {
            if (!IsInsideFolder(file, folder)) std::abort();
        }
        if (!ini.UserDataFolder.empty() && !IsFullPath(ini.UserDataFolder)) std::abort();
    } catch (const UninstallIniError&) {
    }
    return 0;
}
