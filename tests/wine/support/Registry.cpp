/*
 * Reads and writes registry values for the tests as a type plus raw bytes. Reading opens the key
 * and queries twice, first for the size and then for the data. Writing creates the key when needed
 * and then sets or deletes the value, and a failure is also a test failure. RegString and
 * SetRegString convert between wide text and REG_SZ bytes, stripping or adding the terminator.
 */
#include "tests/wine/support/Registry.h"

#include <gtest/gtest.h>

#include "common/Unique.h"
#include "tests/wine/support/Utf8.h"

std::optional<RegValue> ReadRegValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    UniqueKey handle;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegValue value{type, std::string(size, '\0')};
    ::RegQueryValueExW(handle.Get(), name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(value.Bytes.data()), &size);
    // The second query reports the bytes it actually wrote, which can be fewer than the first
    // reported; the resize trims to that.
    value.Bytes.resize(size);
    return value;
}

bool RegKeyExists(HKEY root, const std::wstring& key) {
    UniqueKey handle;
    return ::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, handle.Put()) == ERROR_SUCCESS;
}

std::wstring RegString(const RegValue& value) {
    // Integer division drops an odd trailing byte. Every trailing null goes, so the bytes of
    // "ab\0\0" give "ab".
    std::wstring text(reinterpret_cast<const wchar_t*>(value.Bytes.data()),
                      value.Bytes.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

bool SetRegValue(HKEY root, const std::wstring& key, const std::wstring& name,
                 const std::optional<RegValue>& value) {
    UniqueKey handle;
    LSTATUS status = ::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                       handle.Put(), nullptr);
    // Only a key that opened goes on. With nullopt the value is deleted and that result is
    // ignored, so status stays the key's.
    if (status == ERROR_SUCCESS && value) {
        status = ::RegSetValueExW(handle.Get(), name.c_str(), 0, value->Type,
                                  reinterpret_cast<const BYTE*>(value->Bytes.data()),
                                  static_cast<DWORD>(value->Bytes.size()));
    } else if (status == ERROR_SUCCESS) {
        ::RegDeleteValueW(handle.Get(), name.c_str());  // a value already missing is fine
    }
    EXPECT_EQ(status, ERROR_SUCCESS) << "cannot set " << ToUtf8(key) << "\\" << ToUtf8(name);
    return status == ERROR_SUCCESS;
}

bool SetRegString(HKEY root, const std::wstring& key, const std::wstring& name,
                  const std::optional<std::wstring>& value) {
    if (!value) return SetRegValue(root, key, name, std::nullopt);
    const auto* bytes = reinterpret_cast<const char*>(value->c_str());
    return SetRegValue(root, key, name,
                       RegValue{REG_SZ, std::string(bytes, (value->size() + 1) * sizeof(wchar_t))});
}
