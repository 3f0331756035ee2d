/*
 * Reads the well-known folders anew at each call: the current user's shell folders and the local
 * machine's Program Files and system folder values from the registry, and the Windows folder from
 * the system, each turned into cp1251 by Narrow. ReadFolderValue does every registry read, and
 * ExpandPathMacro hands three of the getters to the PathMacro overload as its lookups.
 */
#include "setup/engine/Folders_win.h"

#include <windows.h>

#include "common/Unique.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/PathMacro.h"

namespace {

// Opens the key without creating it; a missing key or value is the empty text, a value that
// is not a string is an error.
Result<std::string> ReadFolderValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName) {
    // The key is opened for reading only, and any failure to open it counts as a missing folder
    // rather than an error.
    UniqueKey key;
    if (::RegOpenKeyExW(root, keyPath, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
        return std::string();
    }
    DWORD type = 0;
    DWORD size = 0;
    // A null buffer asks only for the type and the size in bytes; a missing value, like a missing
    // key, gives the empty text.
    if (::RegQueryValueExW(key.Get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::string();
    }
    // Both string types are taken; a REG_EXPAND_SZ value comes back as stored, its %...% parts
    // left as they are.
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        return Fail("Invalid data type for '" + Narrow(valueName) + "'");
    }
    std::wstring value;
    LSTATUS status;
    do {
        // One character more than the reported size, so a value stored without its final zero
        // still gets one. If the value grew between the queries, ERROR_MORE_DATA brings the new
        // size and the loop tries again. A size of 10 bytes gives 6 characters, offered as 12
        // bytes.
        value.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        status = ::RegQueryValueExW(key.Get(), valueName, nullptr, &type,
                                    reinterpret_cast<BYTE*>(value.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) return std::string();
    // size now holds the bytes written, and the text is cut at its first zero, which drops the
    // stored terminator: "C:\" stored as 8 bytes becomes 4 characters, then 3.
    value.resize(size / sizeof(wchar_t));
    const auto end = value.find(L'\0');
    if (end != std::wstring::npos) value.resize(end);
    return Narrow(value);
}

// Registry key names match in any case, so this spelling reaches the same key that
// GetProgramsFolder spells out.
constexpr const wchar_t* kShellFolders =
    L"Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

Result<std::string> GetQuickLaunchFolder() {
    return ReadFolderValue(HKEY_CURRENT_USER,
                           L"Software\\MicroSoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups",
                           L"Quick Launch");
}

Result<std::string> GetStartMenuFolder() {
    return ReadFolderValue(HKEY_CURRENT_USER, kShellFolders, L"Start Menu");
}

Result<std::string> GetDesktopFolder() {
    return ReadFolderValue(HKEY_CURRENT_USER, kShellFolders, L"Desktop");
}

Result<std::string> GetProgramsFolder() {
    return ReadFolderValue(HKEY_CURRENT_USER,
                           L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                           L"Programs");
}

Result<std::string> GetProgramFilesFolder() {
    return ReadFolderValue(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion",
                           L"ProgramFilesDir");
}

// The system folder as the Setup key records it, not asked of the system the way the Windows
// folder is.
Result<std::string> GetSystemFolder() {
    return ReadFolderValue(HKEY_LOCAL_MACHINE,
                           L"Software\\Microsoft\\Windows\\CurrentVersion\\Setup", L"SysDir");
}

// A system that cannot name its Windows folder gives the empty text, so "%WINDIR%" expands
// to its remainder alone.
Result<std::string> GetWindowsFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
    // GetWindowsDirectoryW returns 0 on failure and, when the buffer is too small, the size it
    // would need, which is MAX_PATH or more; both cases give the empty text.
    if (length == 0 || length >= MAX_PATH) return std::string();
    return Narrow(std::wstring_view(buffer, length));
}

Result<std::string> ExpandPathMacro(std::string_view text, std::string_view installFolder) {
    // The getters themselves are handed over, in the order FolderLookups takes them: Program
    // Files, Windows, system folder.
    const FolderLookups real{GetProgramFilesFolder, GetWindowsFolder, GetSystemFolder};
    return ExpandPathMacro(text, real, installFolder);
}
