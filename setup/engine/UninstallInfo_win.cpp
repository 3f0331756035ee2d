#include "setup/engine/UninstallInfo_win.h"

#include <windows.h>

#include <string_view>
#include <utility>

#include "common/Unique.h"
#include "format/PackageScript.h"
#include "format/PayloadDigest.h"
#include "format/Sha256.h"
#include "format/UninstallRecord.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/FileIoError.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/RegistryValue_win.h"
#include "setup/engine/Transaction_win.h"
#include "setup/engine/UninstallInfo.h"

namespace {

// The entry's values; recordDigest vouches for the "Uninstall.ini" about to be written.
Status WriteUninstallKey(const PackageScript& script, const std::string& folder,
                         const std::string& recordDigest, bool folderPreexisting,
                         Transaction& transaction) {
    // A key that cannot be created fails the first write.
    const Result<RegistryKey> key =
        transaction.CreateKey(RegistryRoot::LocalMachine, UninstallKeyPath(script));
    if (!key) return Fail(key.Error());
    const std::string uninstaller = folder + std::string(kUninstallerFileName);
    const std::pair<std::string_view, std::string> texts[] = {
        {"DisplayName", script.Header(Line::UninstallName)},
        {"UninstallString", QuotedUninstallString(folder)},
        {"InstallLocation", folder},
        {"DisplayIcon", uninstaller},
        {kRecordDigestValue, recordDigest},
    };
    for (const auto& [name, text] : texts) {
        if (Status set = SetStringValue(transaction, *key, name, text); !set) return set;
    }
    const Result<uint32_t> sizeKb = PayloadSizeKb(script);
    if (!sizeKb) return Fail(sizeKb.Error());
    const std::pair<std::string_view, uint32_t> numbers[] = {
        {"EstimatedSize", *sizeKb},
        {"NoModify", 1},
        {"NoRepair", 1},
        {kFolderPreexistingValue, folderPreexisting ? 1u : 0u}};
    for (const auto& [name, number] : numbers) {
        if (Status set = SetDwordValue(transaction, *key, name, number); !set) return set;
    }
    return {};
}

Failure<std::string> FileError(DWORD error) {
    return Fail(FileIoErrorMessage(error));
}

// The record's digest, taken as the record is written out piece by piece.
class DigestSink final : public RecordSink {
public:
    bool Write(std::string_view bytes) override {
        sha_.Update(bytes.data(), bytes.size());
        return true;
    }
    std::string Text() { return DigestText(sha_.Finish()); }

private:
    Sha256 sha_;
};

// Writes each piece to the file; the first failure stops the writing and is kept.
class FileSink final : public RecordSink {
public:
    explicit FileSink(HANDLE file) : file_(file) {}
    bool Write(std::string_view bytes) override {
        DWORD written = 0;
        if (!::WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr)) {
            error_ = ::GetLastError();
        } else if (written != bytes.size()) {
            error_ = ERROR_DISK_FULL;
        }
        return error_ == ERROR_SUCCESS;
    }
    DWORD Error() const { return error_; }

private:
    HANDLE file_;
    DWORD error_ = ERROR_SUCCESS;
};

}  // namespace

bool InstallFolderPreexisting(const PackageScript& script, const std::string& installFolder) {
    const std::wstring folder = WidenCp1251(installFolder);
    WIN32_FIND_DATAW entry;
    UniqueFind find(::FindFirstFileW((folder + L"*").c_str(), &entry));
    if (!find) {
        const DWORD error = ::GetLastError();
        // A folder that cannot be looked into may hold anything.
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    bool empty = true;
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") empty = false;
    } while (empty && ::FindNextFileW(find.Get(), &entry));
    if (empty) return false;

    // A reinstallation finds the files of the one before it, which setup made; that one's entry
    // tells whether it found the folder as it is now, empty or missing.
    const std::wstring key = WidenCp1251(UninstallKeyPath(script));
    wchar_t location[MAX_PATH + 1] = {};
    DWORD size = sizeof location - sizeof(wchar_t);
    DWORD preexisting = 1;
    DWORD numberSize = sizeof preexisting;
    const std::wstring valueName = WidenCp1251(kFolderPreexistingValue);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"InstallLocation", RRF_RT_REG_SZ, nullptr,
                       location, &size) != ERROR_SUCCESS ||
        ::CompareStringOrdinal(location, -1, folder.c_str(), -1, TRUE) != CSTR_EQUAL ||
        ::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), valueName.c_str(), RRF_RT_REG_DWORD,
                       nullptr, &preexisting, &numberSize) != ERROR_SUCCESS)
        return true;
    return preexisting != 0;
}

Status WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                          Transaction& transaction,
                          const std::vector<std::string>& createdShortcuts,
                          bool folderPreexisting) {
    const std::string folder = TakeInstallFolder(context);
    const Result<std::string> option3 =
        ExpandPathMacro(script.Header(Line::UninstallOption3), context.InstallFolder());
    if (!option3) return Fail(option3.Error());
    // The text is made twice, first for its digest, which the entry holds before the file is
    // written, then into the file: a package of many files never has it whole in memory.
    DigestSink digest;
    const Result<bool> digested =
        WriteUninstallIni(script, folder, *option3, createdShortcuts, digest);
    if (!digested) return Fail(digested.Error());
    if (Status written =
            WriteUninstallKey(script, folder, digest.Text(), folderPreexisting, transaction);
        !written) {
        return written;
    }
    // An earlier file of that name is moved aside first.
    const std::string path = folder + std::string(kUninstallIniFileName);
    if (const uint32_t error = transaction.ClearPlace(path)) return FileError(error);
    UniqueFile file(::CreateFileW(WidenCp1251(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FileError(::GetLastError());
    FileSink sink(file.Get());
    const Result<bool> written =
        WriteUninstallIni(script, folder, *option3, createdShortcuts, sink);
    if (!written) return Fail(written.Error());
    if (!*written) return FileError(sink.Error());
    return {};
}
