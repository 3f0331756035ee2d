/*
 * Reads and updates one entry of the list of installed programs under HKEY_LOCAL_MACHINE.
 * ReadUninstallEntry opens the entry for querying and gathers its record digest, its
 * folder-preexisting flag, its uninstall string and its install location, while SetRecordDigest
 * opens it for setting and writes the digest. Both refuse an empty name. StringValue reads a
 * REG_SZ of any length by asking for its size first.
 */
#include "uninstall/UninstallEntry_win.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "common/Unique.h"
#include "common/WideText_win.h"
#include "format/UninstallRecord.h"

namespace {

// Each char becomes one wchar_t, so the ASCII names and digests used here come through unchanged.
std::wstring ValueName(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// A REG_SZ value of any length; none when it is missing or of another type.
std::optional<std::wstring> StringValue(HKEY key, const std::wstring& name) {
    for (;;) {
        DWORD size = 0;
        if (RegGetValueW(key, nullptr, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        // The size is in bytes and counts the terminator: for "ab" it is 6, giving a buffer of 4
        // wchar_t; the extra one leaves room for a terminator the stored value may lack.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        const LSTATUS status =
            RegGetValueW(key, nullptr, name.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size);
        // Grown meanwhile: asked again.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::nullopt;
        // Cutting at the first NUL drops the terminator and the padding, and anything after an
        // embedded NUL.
        text.resize(text.find(L'\0'));
        return text;
    }
}

}  // namespace

std::wstring UninstallEntryKey(const std::wstring& name) {
    return std::wstring(kUninstallList) + L"\\" + name;
}

UninstallEntry ReadUninstallEntry(const std::wstring& name) {
    UninstallEntry entry;
    UniqueKey key;
    if (name.empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallEntryKey(name).c_str(), 0,
                                      KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
        return entry;
    // Set as soon as the key opens, even if none of its values can be read.
    entry.Exists = true;
    // The digest is ASCII; anything else in it matches no digest.
    if (const auto digest = StringValue(key.Get(), ValueName(kRecordDigestValue))) {
        entry.Digest.emplace();
        // A non-ASCII character becomes '?', which no digest contains, so the comparison fails.
        for (wchar_t c : *digest) entry.Digest->push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    DWORD preexisting = 0;
    DWORD size = sizeof preexisting;
    // A missing or non-DWORD value leaves FolderPreexisting at its default.
    if (RegGetValueW(key.Get(), nullptr, ValueName(kFolderPreexistingValue).c_str(),
                     RRF_RT_REG_DWORD, nullptr, &preexisting, &size) == ERROR_SUCCESS)
        entry.FolderPreexisting = preexisting;
    // A missing value reads as empty text.
    entry.UninstallString = Portable(StringValue(key.Get(), L"UninstallString").value_or(L""));
    entry.InstallLocation = Portable(StringValue(key.Get(), L"InstallLocation").value_or(L""));
    return entry;
}

bool SetRecordDigest(const std::wstring& name, const std::string& digest) {
    UniqueKey key;
    if (name.empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallEntryKey(name).c_str(), 0,
                                      KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS)
        return false;
    const std::wstring text = ValueName(digest);
    // The size counts the terminating NUL, as REG_SZ data carries it.
    return RegSetValueExW(key.Get(), ValueName(kRecordDigestValue).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
