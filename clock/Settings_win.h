// The clock's per-user settings: string values under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Tolvane\Options.
#pragma once

#include <windows.h>

#include <string_view>

inline constexpr wchar_t kSettingsKey[] =
    L"Software\\VB and VBA Program Settings\\Tolvane\\Options";

// A setting's text. The clock's settings are short numbers; a longer text is none of them.
struct SettingText {
    wchar_t Chars[64] = {};

    std::wstring_view View() const { return Chars; }
};

// The stored text, or "" when the value is absent, cannot be read, is not text or is too long
// to be a number: the clock then starts as it does the first time.
SettingText GetSetting(const wchar_t* name);

// Stores `value`, creating the keys when missing. ERROR_SUCCESS, or the system's error code
// when the store refuses; the clock then runs on without that setting and says so.
LONG SaveSetting(const wchar_t* name, const wchar_t* value);

// The user's decimal separator, in which "Left" and "Top" are written.
wchar_t UserDecimalSeparator();
