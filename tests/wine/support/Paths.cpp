/*
 * Builds the Windows paths a Wine test needs. Environment values are read with two calls, one to
 * size the buffer and one to fill it. A Unix path maps onto drive Z: with its slashes turned to
 * backslashes, and the reverse mapping is asked of Wine's own kernel32 export. BuildPath and
 * SourcePath join a tree root taken from the environment with a relative path written with
 * slashes.
 */
#include "tests/wine/support/Paths.h"

#include <windows.h>

#include "tests/wine/support/Utf8.h"

namespace {

std::wstring Backslashed(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

// The variable holds a Unix path, so it goes through UTF-8 into WindowsPath. An empty relative
// path adds no separator, so BuildPath() is the root itself: with "/b" set, it gives "Z:\b", and
// "setup/setup.exe" gives "Z:\b\setup\setup.exe".
std::wstring TreePath(const wchar_t* variable, std::wstring_view relative) {
    std::wstring path = WindowsPath(ToUtf8(Environment(variable)));
    if (!relative.empty()) path += L"\\" + Backslashed(std::wstring(relative));
    return path;
}

}  // namespace

std::wstring Environment(const wchar_t* name) {
    // Called without a buffer, the function returns the size including the terminator. The second
    // call returns the length without it, so the resize drops the trailing null. A result of 0
    // means the variable is not set, and the result is then empty.
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::wstring WindowsPath(std::string_view unixPath) {
    return L"Z:" + Backslashed(FromUtf8(unixPath));
}

std::string UnixPath(const std::wstring& windowsPath) {
    // Wine's own export; it hands back a buffer of the process heap.
    using Function = char* (*)(const wchar_t*);
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = function ? function(windowsPath.c_str()) : nullptr;
    if (!unixPath) return {};
    std::string path(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return path;
}

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    // The returned length excludes the terminator, so the string holds no null; a failed call
    // returns 0 and gives an empty string.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    return std::wstring(buffer, length);
}

std::wstring BuildPath(std::wstring_view relative) {
    return TreePath(L"BRISOMEL_BINARY_DIR", relative);
}

std::wstring SourcePath(std::wstring_view relative) {
    return TreePath(L"BRISOMEL_SOURCE_DIR", relative);
}
