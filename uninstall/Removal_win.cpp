#include "uninstall/Removal_win.h"

#include <windows.h>

#include "common/Unique.h"
#include "setup/package/format/WideText_win.h"
#include "uninstall/RegistryCleanup.h"
#include "uninstall/UninstallPaths.h"

namespace {

constexpr wchar_t kUninstallList[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool IsGone(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::wstring SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message =
        length ? std::wstring(text, length) : L"ошибка " + std::to_wstring(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return message;
}

// Root keys by the names setup writes. The performance and dynamic-data roots hold no values
// a program could have stored, so they are not touched.
HKEY RootKeyNamed(const std::string& name) {
    if (name == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
    if (name == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    if (name == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    if (name == "HKEY_USERS") return HKEY_USERS;
    if (name == "HKEY_CURRENT_CONFIG") return HKEY_CURRENT_CONFIG;
    return nullptr;
}

std::wstring WithoutLeadingBackslashes(std::wstring path) {
    size_t start = path.find_first_not_of(L'\\');
    return start == std::wstring::npos ? std::wstring() : path.substr(start);
}

// Removes an empty folder; false when it still holds something or cannot go.
bool RemoveEmptyFolder(const std::wstring& folder) {
    return RemoveDirectoryW(folder.c_str()) || IsGone(GetLastError());
}

}  // namespace

Removal::Removal(std::wstring installFolder, std::wstring ownFile, std::wstring record)
    : installFolder_(std::move(installFolder)),
      ownFile_(std::move(ownFile)),
      record_(std::move(record)) {}

bool Removal::IsKeptForTheEnd(const std::wstring& path) const {
    return IsSamePath(Portable(path), Portable(ownFile_)) ||
           IsSamePath(Portable(path), Portable(record_));
}

void Removal::Fail(const std::wstring& what, unsigned long error) {
    remains_.push_back(what + L" (" + SystemMessage(error) + L")");
}

void Removal::RemoveFile(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) return;
    DWORD error = GetLastError();
    if (IsGone(error)) return;
    // Setup may have made the file read-only; that is no reason to keep it.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (DeleteFileW(path.c_str())) return;
        error = GetLastError();
        SetFileAttributesW(path.c_str(), attributes);
    }
    Fail(path, error);
}

void Removal::RemoveInstalledFile(const std::wstring& path) {
    if (IsKeptForTheEnd(path)) return;
    RemoveFile(path);
    for (const std::u16string& folder : FoldersBetween(Portable(path), Portable(installFolder_))) {
        if (!RemoveEmptyFolder(Wide(folder))) break;
    }
}

void Removal::RemoveRegistryValue(const RegistryValueRef& value) {
    HKEY root = RootKeyNamed(value.RootKey);
    if (!root) return;
    std::wstring keyPath = WithoutLeadingBackslashes(Wide(value.KeyPath));
    std::wstring where = Wide(std::u16string(value.RootKey.begin(), value.RootKey.end())) + L"\\" +
                         keyPath + L" : " +
                         (value.ValueName.empty() ? L"(по умолчанию)" : Wide(value.ValueName));
    UniqueKey key;
    LSTATUS status = RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_SET_VALUE, key.Put());
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key.Get(), Wide(value.ValueName).c_str());
        key.Reset();
    }
    if (status != ERROR_SUCCESS && !IsGone(status)) {
        Fail(where, status);
        return;
    }
    for (const std::u16string& removable :
         KeysRemovableWhenEmpty(value.RootKey, Portable(keyPath))) {
        std::wstring path = Wide(removable);
        UniqueKey probe;
        status = RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, probe.Put());
        if (IsGone(status)) continue;
        if (status != ERROR_SUCCESS) break;
        DWORD subkeys = 0, values = 0;
        status = RegQueryInfoKeyW(probe.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr,
                                  nullptr, &values, nullptr, nullptr, nullptr, nullptr);
        probe.Reset();
        if (status != ERROR_SUCCESS || subkeys != 0 || values != 0) break;
        if (RegDeleteKeyW(root, path.c_str()) != ERROR_SUCCESS) break;
    }
}

void Removal::RemoveUninstallEntry(const std::wstring& name) {
    if (name.empty()) return;
    std::wstring path = kUninstallList + name;
    LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status != ERROR_SUCCESS && !IsGone(status)) Fail(L"HKEY_LOCAL_MACHINE\\" + path, status);
}

void Removal::RemoveShortcut(const std::wstring& path,
                             const std::vector<std::wstring>& programsFolders) {
    RemoveFile(path);
    for (const std::wstring& programs : programsFolders) {
        for (const std::u16string& folder : FoldersBetween(Portable(path), Portable(programs))) {
            if (!RemoveEmptyFolder(Wide(folder))) break;
        }
    }
}

void Removal::RemoveTreeContents(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!find) {
        DWORD error = GetLastError();
        if (!IsGone(error) && error != ERROR_NO_MORE_FILES) Fail(folder, error);
        return;
    }
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = folder + L"\\" + name;
        bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        // A junction or link is removed itself; what it points to is not ours.
        bool isLink = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (isFolder) {
            if (!isLink) RemoveTreeContents(path);
            if (!RemoveDirectoryW(path.c_str()) && !IsGone(GetLastError())) {
                DWORD error = GetLastError();
                if (error != ERROR_DIR_NOT_EMPTY) Fail(path, error);
            }
        } else if (!IsKeptForTheEnd(path)) {
            RemoveFile(path);
        }
    } while (FindNextFileW(find.Get(), &entry));
}

void Removal::RemoveFolderTree(const std::wstring& folder) {
    RemoveTreeContents(folder);
    if (IsSamePath(Portable(folder), Portable(installFolder_))) return;
    if (!RemoveDirectoryW(folder.c_str())) {
        DWORD error = GetLastError();
        if (!IsGone(error) && error != ERROR_DIR_NOT_EMPTY) Fail(folder, error);
    }
}

bool Removal::InstallFolderHoldsOtherFiles() const {
    WIN32_FIND_DATAW entry;
    UniqueFind find(FindFirstFileW((installFolder_ + L"\\*").c_str(), &entry));
    if (!find) return false;
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!IsSamePath(Portable(installFolder_ + L"\\" + name), Portable(ownFile_))) return true;
    } while (FindNextFileW(find.Get(), &entry));
    return false;
}
