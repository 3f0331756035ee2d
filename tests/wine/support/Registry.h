// Registry values as a test sets them up and reads them back.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct RegValue {
    DWORD Type = 0;
    std::string Bytes;
};

// nullopt when the key or the value is missing.
std::optional<RegValue> ReadRegValue(HKEY root, const std::wstring& key, const std::wstring& name);
bool RegKeyExists(HKEY root, const std::wstring& key);
// REG_SZ data without its terminator.
std::wstring RegString(const RegValue& value);
// Sets a value of any type, making the key, or with nullopt deletes the value (a value already
// missing is no error); a failure is a test failure as well.
bool SetRegValue(HKEY root, const std::wstring& key, const std::wstring& name,
                 const std::optional<RegValue>& value);
// The same for a REG_SZ value.
bool SetRegString(HKEY root, const std::wstring& key, const std::wstring& name,
                  const std::optional<std::wstring>& value);
