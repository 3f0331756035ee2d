// The clock's per-user settings: string values under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Tolvane\Options.
#pragma once

#include <string>

inline constexpr wchar_t kSettingsKey[] =
    L"Software\\VB and VBA Program Settings\\Tolvane\\Options";

// The stored text, or "" when the value is absent or cannot be read.
std::wstring GetSetting(const wchar_t* name);

// Stores `value`, creating the keys when missing. A store that refuses is ignored: the clock
// runs on without its settings.
void SaveSetting(const wchar_t* name, const std::wstring& value);

// The user's decimal separator, in which "Left" and "Top" are written.
wchar_t UserDecimalSeparator();
