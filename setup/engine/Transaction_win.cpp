#include "setup/engine/Transaction_win.h"

#include <sddl.h>

#include <unordered_set>

#include "common/NumberText.h"
#include "format/ScriptLayout_win.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/FileSystem_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/Journal.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/StatusTexts.h"

namespace {

constexpr wchar_t kAnchorKey[] = L"SOFTWARE\\Tolvane\\Setup\\Journals";
// The keys above it, innermost first, removed with it when nothing else is in them.
constexpr const wchar_t* kAnchorParents[] = {L"SOFTWARE\\Tolvane\\Setup", L"SOFTWARE\\Tolvane"};
// Whatever the bitness of setup, the one registry view that every setup run shares.
constexpr REGSAM kAnchorView = KEY_WOW64_64KEY;

// Only SYSTEM and the administrators may touch the journals; nothing is inherited. The journal
// file gets it of its own, so that a folder someone else made first cannot open it to them.
constexpr wchar_t kJournalFolderSecurity[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Which file a journal is: the anchor's data.
struct FileIdentity {
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// %ProgramData% as the system records it. (The shell's folder lookup would rewrite the user's
// shell folders in the registry as a side effect.) A journal cannot be changed wherever it
// lives, only deleted, which the anchor finds out.
std::wstring JournalFolder() {
    wchar_t stored[MAX_PATH] = {};
    DWORD size = sizeof stored - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE,
                       L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                       L"ProgramData", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                       stored, &size) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t expanded[MAX_PATH] = {};
    const DWORD length = ::ExpandEnvironmentStringsW(stored, expanded, MAX_PATH);
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(expanded) + L"\\Tolvane Setup";
}

std::wstring JournalPath(const std::wstring& name) {
    return JournalFolder() + L"\\" + name + L".journal";
}

std::wstring AsideSuffixW(uint32_t id, uint32_t number) {
    return WidenCp1251(AsideSuffix(id, number));
}

bool IsGone(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The file or folder the handle has open is the one at path, reached through no link: the final
// path the system gives matches the path itself or its long form.
bool IsAt(HANDLE file, const std::wstring& path) {
    wchar_t buffer[MAX_PATH + 8];
    const DWORD length = ::GetFinalPathNameByHandleW(file, buffer, MAX_PATH + 8, 0);
    if (length == 0 || length >= MAX_PATH + 8) return false;
    std::wstring_view found(buffer, length);
    if (found.substr(0, 8) == L"\\\\?\\UNC\\") {
        found.remove_prefix(6);
    } else if (found.substr(0, 4) == L"\\\\?\\") {
        found.remove_prefix(4);
    }
    const auto same = [&found](std::wstring_view expected) {
        return ::CompareStringOrdinal(found.data(), static_cast<int>(found.size()), expected.data(),
                                      static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
    };
    if (same(path)) return true;
    wchar_t longPath[MAX_PATH];
    const DWORD longLength = ::GetLongPathNameW(path.c_str(), longPath, MAX_PATH);
    return longLength > 0 && longLength < MAX_PATH && same({longPath, longLength});
}

// Opens what stands at path without following a link at its end, for deletion or a rename.
UniqueFile OpenExact(const std::wstring& path) {
    return UniqueFile(::CreateFileW(
        path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

enum class Removal : uint8_t { Gone, Removed, Failed };

// Deletes the file at path that setup put there. Something else there (a folder, or a file
// reached through a link) is not setup's and stays.
Removal RemoveFile(const std::wstring& path) {
    UniqueFile file = OpenExact(path);
    if (!file) return IsGone(::GetLastError()) ? Removal::Gone : Removal::Failed;
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsAt(file.Get(), path)) {
        return Removal::Gone;
    }
    if (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO dispose{TRUE};
    return ::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &dispose, sizeof dispose)
               ? Removal::Removed
               : Removal::Failed;
}

// A file that cannot go now (in use) goes at the next restart.
bool RemoveFileNowOrAtRestart(const std::wstring& path) {
    return RemoveFile(path) != Removal::Failed ||
           ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// The moved-aside file back in its place, whatever setup put there going first.
bool RestoreFile(const std::wstring& path, const std::wstring& aside) {
    {
        UniqueFile moved = OpenExact(aside);
        if (!moved) return IsGone(::GetLastError());
        if (!IsAt(moved.Get(), aside)) return true;
    }
    return RemoveFile(path) != Removal::Failed && ::MoveFileExW(aside.c_str(), path.c_str(), 0);
}

// Failures of these two leave only an empty folder or key behind; they are not reported.
void RemoveFolderIfEmpty(const std::wstring& folder) {
    ::RemoveDirectoryW(folder.c_str());
}

void RemoveKeyIfEmpty(HKEY root, const std::wstring& path, REGSAM view = 0) {
    UniqueKey key;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) !=
        ERROR_SUCCESS) {
        return;
    }
    DWORD keys = 1, values = 1;
    if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                           nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        keys == 0 && values == 0) {
        key.Reset();
        ::RegDeleteKeyExW(root, path.c_str(), view, 0);
    }
}

bool RestoreValue(const ValueBefore& value) {
    const HKEY root = PredefinedKey(value.Root);
    const std::wstring path = WidenCp1251(value.KeyPath);
    const std::wstring name = WidenCp1251(value.ValueName);
    UniqueKey key;
    if (!value.Existed) {
        if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) {
            return true;
        }
        const LSTATUS deleted = ::RegDeleteValueW(key.Get(), name.c_str());
        return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    return ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                             nullptr, key.Put(), nullptr) == ERROR_SUCCESS &&
           ::RegSetValueExW(key.Get(), name.c_str(), 0, value.Type,
                            reinterpret_cast<const BYTE*>(value.Data.data()),
                            static_cast<DWORD>(value.Data.size())) == ERROR_SUCCESS;
}

bool RunStep(const ReplayStep& step) {
    switch (step.Kind) {
        case StepKind::DeleteFile:
            return RemoveFileNowOrAtRestart(WidenCp1251(step.Path));
        case StepKind::RestoreFile:
            return RestoreFile(WidenCp1251(step.Path), WidenCp1251(step.Aside));
        case StepKind::DeleteAside:
            return RemoveFileNowOrAtRestart(WidenCp1251(step.Aside));
        case StepKind::RemoveFolder:
            RemoveFolderIfEmpty(WidenCp1251(step.Path));
            return true;
        case StepKind::RestoreValue:
            return RestoreValue(step.Value);
        case StepKind::RemoveKey:
            RemoveKeyIfEmpty(PredefinedKey(step.Value.Root), WidenCp1251(step.Value.KeyPath));
            return true;
    }
    return false;
}

// Every step is tried; the path of the first that failed, or empty. With a context the
// installing page shows the undo, its bar running back from barWidth.
std::string RunSteps(const Replay& replay, InstallContext* context, int barWidth) {
    std::string failed;
    const size_t total = replay.StepCount();
    for (size_t done = 0; done < total; ++done) {
        const ReplayStep step = replay.Step(done);
        if (!RunStep(step) && failed.empty()) {
            failed = step.Kind == StepKind::RestoreValue || step.Kind == StepKind::RemoveKey
                         ? step.Value.KeyPath
                     : step.Path.empty() ? step.Aside
                                         : step.Path;
        }
        if (context) {
            context->DrawProgress(
                static_cast<int>(static_cast<int64_t>(barWidth) * (total - done - 1) / total));
            context->PumpMessages();
        }
    }
    return failed;
}

UniqueKey OpenAnchors(REGSAM access) {
    UniqueKey key;
    ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAnchorKey, 0, access | kAnchorView, key.Put());
    return key;
}

// The journal named is forgotten; its keys and folder go once nothing else is in them.
void ForgetJournal(const std::wstring& name) {
    if (UniqueKey anchors = OpenAnchors(KEY_SET_VALUE)) {
        ::RegDeleteValueW(anchors.Get(), name.c_str());
    }
    RemoveKeyIfEmpty(HKEY_LOCAL_MACHINE, kAnchorKey, kAnchorView);
    for (const wchar_t* parent : kAnchorParents) {
        RemoveKeyIfEmpty(HKEY_LOCAL_MACHINE, parent, kAnchorView);
    }
    RemoveFolderIfEmpty(JournalFolder());
}

void DeleteOpenFile(HANDLE file) {
    FILE_DISPOSITION_INFO dispose{TRUE};
    ::SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
}

// Not guessable by another program, which would otherwise know the moved-aside names ahead.
uint32_t NewJournalId() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return static_cast<uint32_t>(counter.QuadPart) ^ (::GetCurrentProcessId() << 16) ^
           ::GetTickCount();
}

bool IsFileAttributes(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path) {
    return IsFileAttributes(::GetFileAttributesW(path.c_str()));
}

}  // namespace

Status Transaction::Begin() {
    id_ = NewJournalId();
    const std::wstring name = WidenCp1251(HexText(id_, 8));
    const std::wstring path = JournalPath(name);
    const auto cannotCreate = [&path] { return Fail("Cannot create file " + Narrow(path)); };

    UniqueLocalMemory<void> security;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            kJournalFolderSecurity, SDDL_REVISION_1,
            reinterpret_cast<PSECURITY_DESCRIPTOR*>(security.Put()), nullptr)) {
        attributes.lpSecurityDescriptor = security.Get();
    }
    ::CreateDirectoryW(JournalFolder().c_str(), &attributes);
    journal_.Reset(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, &attributes, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!journal_ || !::GetFileInformationByHandle(journal_.Get(), &information)) {
        return cannotCreate();
    }
    const FileIdentity identity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                                information.nFileIndexLow};
    UniqueKey anchors;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAnchorKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE | kAnchorView, nullptr, anchors.Put(),
                          nullptr) != ERROR_SUCCESS ||
        ::RegSetValueExW(anchors.Get(), name.c_str(), 0, REG_BINARY,
                         reinterpret_cast<const BYTE*>(&identity),
                         sizeof identity) != ERROR_SUCCESS ||
        ::RegFlushKey(anchors.Get()) != ERROR_SUCCESS) {
        DeleteOpenFile(journal_.Get());
        journal_.Reset();
        ForgetJournal(name);
        return cannotCreate();
    }
    return Append(BeginRecord(id_));
}

Status Transaction::Append(const std::string& record) {
    if (Status written = WriteToJournal(record); !written) return written;
    records_ += record;
    return {};
}

Status Transaction::WriteToJournal(std::string_view record) {
    DWORD written = 0;
    if (!::WriteFile(journal_.Get(), record.data(), static_cast<DWORD>(record.size()), &written,
                     nullptr) ||
        written != record.size() || !::FlushFileBuffers(journal_.Get())) {
        return Fail("Stream write error");
    }
    return {};
}

Status Transaction::PlanPayload(const std::string& installFolder,
                                std::unique_ptr<const PayloadNames> payload,
                                PSECURITY_DESCRIPTOR folderSecurity) {
    const PayloadNames& names = *payload;
    // The folders to make, outermost first: the install folder's missing ones (even without
    // files), then each file's in the order the files come. A set finds the ones met before,
    // however many folders the payload has.
    std::vector<std::string> folders;
    std::unordered_set<std::string> seen;
    const auto addMissing = [&](const std::string& folder) {
        for (const std::wstring& missing : MissingFolders(WidenCp1251(folder))) {
            std::string made = Narrow(missing);
            if (seen.insert(made).second) folders.push_back(std::move(made));
        }
    };
    addMissing(installFolder);
    existed_.reserve(names.Count());
    std::string target, lastFolder;
    FileFinder finder;
    for (size_t i = 0; i < names.Count(); ++i) {
        target.assign(installFolder).append(names.Name(i));
        if (const std::string folder = FolderPart(target); folder != lastFolder) {
            addMissing(folder);
            lastFolder = folder;
        }
        existed_.push_back(IsFileAttributes(finder.Attributes(WidenCp1251(target))));
    }
    nextAside_ = static_cast<uint32_t>(names.Count());
    // Written a piece at a time; kept without the names, which the replay takes from payload.
    class FileSink final : public JournalSink {
    public:
        explicit FileSink(HANDLE file) : file_(file) {}
        bool Write(std::string_view piece) override {
            DWORD written = 0;
            return ::WriteFile(file_, piece.data(), static_cast<DWORD>(piece.size()), &written,
                               nullptr) &&
                   written == piece.size();
        }

    private:
        HANDLE file_;
    } sink(journal_.Get());
    if (!WritePlanRecord(installFolder, folders, names, existed_, sink) ||
        !::FlushFileBuffers(journal_.Get())) {
        return Fail("Stream write error");
    }
    AppendUnnamedPlanRecord(records_, installFolder, folders, names.Count(), existed_);
    names_ = std::move(payload);
    // A folder that cannot be made shows up when a file is created in it.
    for (const std::string& folder : folders) CreateFolder(WidenCp1251(folder), folderSecurity);
    return {};
}

UniqueFile Transaction::CreatePayloadFile(uint32_t index, const std::wstring& target) {
    const auto create = [&target] {
        return UniqueFile(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    const auto moveAside = [&] {
        return ::MoveFileExW(target.c_str(), (target + AsideSuffixW(id_, index)).c_str(), 0);
    };
    if (existed_[index] && !moveAside()) {
        // Gone since the plan: the file made here is a new one.
        if (!IsGone(::GetLastError()) || !Append(FileStateRecord(index, FileChange::Created))) {
            return {};
        }
    }
    UniqueFile file = create();
    // A file that came since the plan is moved aside too, once the journal knows.
    if (!file && !existed_[index] && ::GetLastError() == ERROR_FILE_EXISTS && IsFile(target)) {
        if (!Append(FileStateRecord(index, FileChange::Replaced)) || !moveAside()) return {};
        file = create();
    }
    if (file) ++written_;
    return file;
}

uint32_t Transaction::ClearPlace(const std::string& path) {
    const std::wstring wide = WidenCp1251(path);
    const uint32_t number = nextAside_++;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // A folder in the file's place is not setup's to move.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return ERROR_ACCESS_DENIED;
    }
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!Append(FileRecord(path, number, exists ? FileChange::Replaced : FileChange::Created))) {
        return ERROR_WRITE_FAULT;
    }
    if (exists && !::MoveFileExW(wide.c_str(), (wide + AsideSuffixW(id_, number)).c_str(), 0)) {
        return ::GetLastError();
    }
    return 0;
}

Status Transaction::MakeFolders(const std::string& folder) {
    const std::wstring wide = WidenCp1251(folder);
    for (const std::wstring& missing : MissingFolders(wide)) {
        if (Status recorded = Append(FolderRecord(Narrow(missing))); !recorded) return recorded;
        // Shortcut folders lie in the user's profile or the shared Start menu, which protect
        // them already.
        CreateFolder(missing, nullptr);
    }
    return {};
}

Result<RegistryKey> Transaction::CreateKey(RegistryRoot root, std::string_view keyPath) {
    RegistryKey key{{}, root, std::string(keyPath)};
    const HKEY base = PredefinedKey(root);
    constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;
    // The keys the creation adds, innermost first while they are looked for.
    std::vector<std::string> missing;
    for (std::string path = key.Path; !path.empty();) {
        UniqueKey existing;
        if (::RegOpenKeyExW(base, WidenCp1251(path).c_str(), 0, KEY_QUERY_VALUE, existing.Put()) ==
            ERROR_SUCCESS) {
            break;
        }
        missing.push_back(path);
        const size_t slash = path.rfind('\\');
        path.resize(slash == std::string::npos ? 0 : slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (Status recorded = Append(KeyRecord(root, *it)); !recorded)
            return Fail(recorded.Error());
    }
    ::RegCreateKeyExW(base, WidenCp1251(key.Path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      kAccess, nullptr, key.Handle.Put(), nullptr);
    return key;
}

namespace {

Failure<std::string> FailedToSet(std::string_view valueName) {
    return Fail("Failed to set data for '" + std::string(valueName) + "'");
}

}  // namespace

Status Transaction::RecordValue(const RegistryKey& key, std::string_view valueName) {
    if (!key.Handle) return FailedToSet(valueName);
    const std::wstring name = WidenCp1251(valueName);
    ValueBefore before{key.Root, key.Path, std::string(valueName), false, 0, {}};
    DWORD type = 0, earlierSize = 0;
    LSTATUS read =
        ::RegQueryValueExW(key.Handle.Get(), name.c_str(), nullptr, &type, nullptr, &earlierSize);
    while (read == ERROR_SUCCESS || read == ERROR_MORE_DATA) {
        before.Data.resize(earlierSize);
        read = ::RegQueryValueExW(key.Handle.Get(), name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(before.Data.data()), &earlierSize);
        if (read == ERROR_SUCCESS) {
            before.Data.resize(earlierSize);
            before.Existed = true;
            before.Type = type;
            break;
        }
    }
    // A value whose earlier data cannot be read could not be given back.
    if (!before.Existed && read != ERROR_FILE_NOT_FOUND) return FailedToSet(valueName);
    return Append(ValueRecord(before));
}

Status Transaction::SetValue(const RegistryKey& key, std::string_view valueName, DWORD type,
                             const void* data, DWORD size) {
    if (Status recorded = RecordValue(key, valueName); !recorded) return recorded;
    if (::RegSetValueExW(key.Handle.Get(), WidenCp1251(valueName).c_str(), 0, type,
                         static_cast<const BYTE*>(data), size) != ERROR_SUCCESS) {
        return FailedToSet(valueName);
    }
    return {};
}

Status Transaction::DeleteValue(const RegistryKey& key, std::string_view valueName) {
    if (Status recorded = RecordValue(key, valueName); !recorded) return recorded;
    if (::RegDeleteValueW(key.Handle.Get(), WidenCp1251(valueName).c_str()) != ERROR_SUCCESS) {
        return FailedToSet(valueName);
    }
    return {};
}

Result<Replay> Transaction::PlannedReplay() const {
    return names_ ? PlanReplay(records_, *names_) : PlanReplay(records_);
}

Status Transaction::Commit() {
    if (Status recorded = Append(CommitRecord()); !recorded) return recorded;
    const Result<Replay> replay = PlannedReplay();
    // An aside left over is deleted by the next setup run, which finds the journal committed.
    if (replay && RunSteps(*replay, nullptr, 0).empty()) Close();
    return {};
}

bool Transaction::Undo(InstallContext& context) {
    context.UndoStarted();
    context.SetStatus(kUndoStatus);
    const Result<Replay> replay = PlannedReplay();
    if (!replay) return false;
    const int total = static_cast<int>(existed_.size());
    if (!RunSteps(*replay, &context, ProgressWidth(static_cast<int>(written_), total)).empty()) {
        return false;
    }
    Close();
    return true;
}

void Transaction::Close() {
    DeleteOpenFile(journal_.Get());
    journal_.Reset();
    ForgetJournal(WidenCp1251(HexText(id_, 8)));
}

Status RecoverInterruptedInstallations() {
    std::vector<std::pair<std::wstring, FileIdentity>> journals;
    if (UniqueKey anchors = OpenAnchors(KEY_QUERY_VALUE)) {
        for (DWORD index = 0;; ++index) {
            wchar_t name[32];
            DWORD nameLength = 32;
            FileIdentity identity;
            DWORD size = sizeof identity;
            const LSTATUS status =
                ::RegEnumValueW(anchors.Get(), index, name, &nameLength, nullptr, nullptr,
                                reinterpret_cast<BYTE*>(&identity), &size);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status == ERROR_SUCCESS && size == sizeof identity) {
                journals.emplace_back(std::wstring(name, nameLength), identity);
            }
        }
    }
    for (const auto& [name, identity] : journals) {
        const std::wstring path = JournalPath(name);
        UniqueFile journal(::CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        // Held by the setup that writes it: still running.
        if (!journal && ::GetLastError() == ERROR_SHARING_VIOLATION) continue;
        BY_HANDLE_FILE_INFORMATION information;
        std::string bytes;
        LARGE_INTEGER size{};
        // A journal that is not the very file the anchor names is nobody's to act on.
        if (!journal || !::GetFileInformationByHandle(journal.Get(), &information) ||
            !(FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                           information.nFileIndexLow} == identity) ||
            !::GetFileSizeEx(journal.Get(), &size) || size.QuadPart > 0x40000000) {
            ForgetJournal(name);
            continue;
        }
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(journal.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read,
                        nullptr) ||
            read != bytes.size()) {
            return Fail("Stream read error");
        }
        const Result<Replay> replay = PlanReplay(bytes);
        if (replay) {
            if (std::string failed = RunSteps(*replay, nullptr, 0); !failed.empty()) {
                return Fail(std::move(failed));
            }
        }
        DeleteOpenFile(journal.Get());
        journal.Reset();
        ForgetJournal(name);
    }
    return {};
}
