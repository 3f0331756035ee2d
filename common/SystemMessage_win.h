// The system's own words for an error code, for the messages that name why a step failed.
#pragma once

#include <windows.h>

#include <string>

#include "common/Unique.h"

// The text Windows gives for the error (a Win32 error or an HRESULT), in the user's language,
// without the line break and full stop it ends with; empty when the system has none.
inline std::wstring SystemMessage(DWORD error) {
    UniqueLocalMemory<wchar_t> text;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(text.Put()), 0, nullptr);
    std::wstring message = text ? std::wstring(text.Get(), length) : std::wstring();
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' ')) {
        message.pop_back();
    }
    return message;
}
