#include "setup/engine/RegistryValue_win.h"

#include <string>

#include "setup/WideCp1251_win.h"

Status SetRegistryValue(HKEY key, std::string_view valueName, DWORD type, const void* data,
                        DWORD size) {
    const std::wstring name = WidenCp1251(valueName);
    if (!key || ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                 size) != ERROR_SUCCESS) {
        return Fail("Failed to set data for '" + std::string(valueName) + "'");
    }
    return {};
}

Status SetStringValue(HKEY key, std::string_view valueName, std::string_view text) {
    const std::wstring data = WidenCp1251(text);
    return SetRegistryValue(key, valueName, REG_SZ, data.c_str(),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

Status SetDwordValue(HKEY key, std::string_view valueName, uint32_t value) {
    const DWORD data = value;
    return SetRegistryValue(key, valueName, REG_DWORD, &data, sizeof data);
}
