#include "uninstall/FinalPaths_win.h"

#include <vector>

#include "common/Unique.h"
#include "common/WideText_win.h"
#include "uninstall/UninstallPaths.h"

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
// A final path on another machine, once its "\\?\" is gone.
constexpr std::wstring_view kNetworkPrefix = L"UNC\\";

// Opens the object itself, never what a link on it points to; only a file when told so.
UniqueFile OpenNoFollow(const std::wstring& longPath, DWORD access, bool fileOnly = false) {
    return UniqueFile(CreateFileW(
        longPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, (fileOnly ? 0 : FILE_FLAG_BACKUP_SEMANTICS) | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
}

std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.compare(0, kLongPrefix.size(), kLongPrefix) == 0) path.erase(0, kLongPrefix.size());
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// Where the open object really is, without the "\\?\" prefix: "C:\..." ("UNC\..." for a
// share); empty on failure. Where the system cannot name the whole path (Wine stops at
// MAX_PATH characters), the object's path on its volume follows the drive given, which the
// caller has resolved already.
std::wstring FinalPathOf(HANDLE object, std::wstring_view drive) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length =
            GetFinalPathNameByHandleW(object, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) break;
        if (length < path.size()) {
            path.resize(length);
            return WithoutLongPrefix(path);
        }
        path.resize(length);
    }
    if (drive.empty()) return {};
    std::vector<BYTE> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
    if (!GetFileInformationByHandleEx(object, FileNameInfo, buffer.data(),
                                      static_cast<DWORD>(buffer.size())))
        return {};
    const auto* name = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    return WithoutLongPrefix(std::wstring(drive) +
                             std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t)));
}

DWORD AttributesOf(HANDLE object) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(object, FileAttributeTagInfo, &tag, sizeof tag))
        return INVALID_FILE_ATTRIBUTES;
    return tag.FileAttributes;
}

// The names after the root, with the trailing dots and blanks Windows drops from names.
std::vector<std::wstring> NamesOf(std::wstring_view rest) {
    std::vector<std::wstring> names;
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find_first_of(L"\\/", pos);
        if (end == std::wstring_view::npos) end = rest.size();
        std::wstring name(rest.substr(pos, end - pos));
        while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
        if (!name.empty()) names.push_back(std::move(name));
        pos = end + 1;
    }
    return names;
}

ResolvedPath Resolved(ResolvedPath::State state, const std::wstring& path, DWORD error = 0) {
    return {state, Portable(path), error};
}

}  // namespace

std::wstring LongPath(const std::wstring& path) {
    if (path.compare(0, kLongPrefix.size(), kLongPrefix) == 0) return path;
    return std::wstring(kLongPrefix) + path;
}

namespace {

// Walks the names from walked, the final form of a folder that exists; text is the whole path
// as given, for what cannot be resolved.
ResolvedPath WalkFrom(std::wstring walked, const std::vector<std::wstring>& names,
                      const std::wstring& text) {
    using State = ResolvedPath::State;
    for (size_t i = 0; i < names.size(); ++i) {
        std::wstring probe = walked + L"\\" + names[i];
        WIN32_FIND_DATAW found{};
        UniqueFind find(FindFirstFileW(LongPath(probe).c_str(), &found));
        if (!find) {
            DWORD error = GetLastError();
            if (!IsGone(error) && error != ERROR_DIRECTORY)
                return Resolved(State::Unavailable, text, error);
            for (; i < names.size(); ++i) walked += L"\\" + names[i];
            return Resolved(State::Missing, walked);
        }
        walked += L"\\";
        walked += found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return Resolved(State::Link, walked);
    }

    // The object must be where the walk found it; a link the names did not show as one (a
    // symbolic link to a file, under Wine) leads elsewhere.
    UniqueFile object = OpenNoFollow(LongPath(walked), FILE_READ_ATTRIBUTES);
    if (!object) {
        DWORD error = GetLastError();
        return IsGone(error) ? Resolved(State::Missing, walked)
                             : Resolved(State::Unavailable, text, error);
    }
    DWORD attributes = AttributesOf(object.Get());
    std::wstring where = FinalPathOf(object.Get(), std::wstring_view(walked).substr(0, 2));
    if (attributes == INVALID_FILE_ATTRIBUTES || where.empty())
        return Resolved(State::Unavailable, text, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !IsSamePath(Portable(where), Portable(walked)))
        return Resolved(State::Link, walked);
    return Resolved(State::Exists, walked);
}

}  // namespace

ResolvedPath ResolvePath(std::u16string_view path) {
    using State = ResolvedPath::State;
    if (IsNetworkPath(path)) return Resolved(State::Network, Wide(path));
    if (!IsFullPath(path)) return Resolved(State::Unavailable, Wide(path), ERROR_INVALID_NAME);
    const std::wstring text = Wide(path);

    // The volume root names the drive as the system really maps it (a drive letter made with
    // subst, a network drive).
    UniqueFile root =
        OpenNoFollow(std::wstring(kLongPrefix) + text.substr(0, 2) + L"\\", FILE_READ_ATTRIBUTES);
    if (!root) return Resolved(State::Unavailable, text, GetLastError());
    std::wstring walked = FinalPathOf(root.Get(), {});
    if (walked.empty()) return Resolved(State::Unavailable, text, GetLastError());
    if (walked.compare(0, kNetworkPrefix.size(), kNetworkPrefix) == 0)
        return Resolved(State::Network, text);
    return WalkFrom(std::move(walked), NamesOf(std::wstring_view(text).substr(3)), text);
}

namespace {

// plain: a file its name showed a moment ago as neither a link, nor a folder, nor read-only.
DeleteAttempt DeleteChecked(const std::wstring& finalPath, bool folder, bool plain) {
    // A plain file opens as a file only: one that has become a folder takes the careful way.
    UniqueFile object = OpenNoFollow(LongPath(finalPath),
                                     DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, plain);
    if (!object) {
        DWORD error = GetLastError();
        if (IsGone(error)) return {DeleteOutcome::Gone, error};
        return plain ? DeleteChecked(finalPath, false, false)
                     : DeleteAttempt{DeleteOutcome::Failed, error};
    }
    DWORD attributes = 0;
    if (!plain) {
        attributes = AttributesOf(object.Get());
        if (attributes == INVALID_FILE_ATTRIBUTES) return {DeleteOutcome::Failed, GetLastError()};
        bool isFolder = attributes & FILE_ATTRIBUTE_DIRECTORY;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || isFolder != folder)
            return {DeleteOutcome::NotPlanned};
    }
    std::wstring where = FinalPathOf(object.Get(), std::wstring_view(finalPath).substr(0, 2));
    if (where.empty()) return {DeleteOutcome::Failed, GetLastError()};
    if (!IsSamePath(PortableView(where), PortableView(finalPath)))
        return {DeleteOutcome::NotPlanned};

    // Setup may have made the file read-only; that is no reason to keep it.
    FILE_BASIC_INFO basic{};
    bool readOnly = !folder && (attributes & FILE_ATTRIBUTE_READONLY) &&
                    GetFileInformationByHandleEx(object.Get(), FileBasicInfo, &basic, sizeof basic);
    if (readOnly) {
        FILE_BASIC_INFO writable = basic;
        writable.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
        if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(object.Get(), FileBasicInfo, &writable, sizeof writable);
    }
    FILE_DISPOSITION_INFO dispose{TRUE};
    if (SetFileInformationByHandle(object.Get(), FileDispositionInfo, &dispose, sizeof dispose))
        return {DeleteOutcome::Deleted};
    // Made read-only meanwhile, or a reason to report: the careful way finds out.
    if (plain) {
        object.Reset();
        return DeleteChecked(finalPath, false, false);
    }
    DWORD error = GetLastError();
    // The attribute goes back as it was; if that fails too, the file only lost its read-only mark.
    if (readOnly) SetFileInformationByHandle(object.Get(), FileBasicInfo, &basic, sizeof basic);
    return {error == ERROR_DIR_NOT_EMPTY ? DeleteOutcome::NotEmpty : DeleteOutcome::Failed, error};
}

}  // namespace

DeleteAttempt DeleteExact(const std::wstring& finalPath, bool folder) {
    // The attributes by name cost no round trip to the Wine server, those through the handle
    // one, as much as each of the deletion's other steps: a file that shows as plain is
    // spared them. A link is still not followed, and the final path still decides.
    const DWORD named =
        folder ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(LongPath(finalPath).c_str());
    const bool plain = named != INVALID_FILE_ATTRIBUTES &&
                       !(named & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY |
                                  FILE_ATTRIBUTE_READONLY));
    return DeleteChecked(finalPath, folder, plain);
}

bool IsGone(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsInUse(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED || error == ERROR_USER_MAPPED_FILE;
}

bool DeleteAtRestart(const std::wstring& path) {
    return MoveFileExW(LongPath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
