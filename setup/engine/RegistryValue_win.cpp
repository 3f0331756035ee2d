/*
 * Turns a text or a number into the bytes a REG_SZ or REG_DWORD value holds and hands them to the
 * transaction, which records the earlier value before the write.
 */
#include "setup/engine/RegistryValue_win.h"

#include <string>

#include "setup/WideCp1251_win.h"
#include "setup/engine/Transaction_win.h"

Status SetStringValue(Transaction& transaction, const RegistryKey& key, std::string_view valueName,
                      std::string_view text) {
    const std::wstring data = WidenCp1251(text);
    return transaction.SetValue(key, valueName, REG_SZ, data.c_str(),
                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

Status SetDwordValue(Transaction& transaction, const RegistryKey& key, std::string_view valueName,
                     uint32_t value) {
    const DWORD data = value;
    return transaction.SetValue(key, valueName, REG_DWORD, &data, sizeof data);
}
