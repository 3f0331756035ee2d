/*
 * Reads and writes the clock's text settings under kSettingsKey in the current user's registry,
 * and fetches the user's decimal separator.
 */
#include "clock/Settings_win.h"

#include "common/Unique.h"

SettingText GetSetting(const wchar_t* name) {
    SettingText text;
    // The size is in bytes; a longer value fails with ERROR_MORE_DATA and so reads as "".
    DWORD bytes = sizeof text.Chars;
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, text.Chars,
                     &bytes) != ERROR_SUCCESS) {
        return {};
    }
    return text;
}

LONG SaveSetting(const wchar_t* name, const wchar_t* value) {
    UniqueKey key;
    const LONG opened = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0,
                                        KEY_SET_VALUE, nullptr, key.Put(), nullptr);
    if (opened != ERROR_SUCCESS) return opened;
    // The size counts the terminating zero, in bytes: "12" takes 6.
    return RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

wchar_t UserDecimalSeparator() {
    wchar_t separator[8] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // An empty answer falls back to '.'.
    return separator[0] ? separator[0] : L'.';
}
