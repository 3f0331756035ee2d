#include "setup/engine/UninstallInfo_win.h"

#include <windows.h>

#include <utility>

#include "common/Unique.h"
#include "format/PackageScript.h"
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

Status WriteUninstallKey(const PackageScript& script, const std::string& folder,
                         Transaction& transaction) {
    // A key that cannot be created fails the first write.
    const Result<RegistryKey> key =
        transaction.CreateKey(RegistryRoot::LocalMachine, UninstallKeyPath(script));
    if (!key) return Fail(key.Error());
    const std::string uninstaller = folder + std::string(kUninstallerFileName);
    const std::pair<const char*, std::string> texts[] = {
        {"DisplayName", script.Header(Line::UninstallName)},
        {"UninstallString", QuotedUninstallString(folder)},
        {"InstallLocation", folder},
        {"DisplayIcon", uninstaller},
    };
    for (const auto& [name, text] : texts) {
        if (Status set = SetStringValue(transaction, *key, name, text); !set) return set;
    }
    const Result<uint32_t> sizeKb = PayloadSizeKb(script);
    if (!sizeKb) return Fail(sizeKb.Error());
    const std::pair<const char*, uint32_t> numbers[] = {
        {"EstimatedSize", *sizeKb}, {"NoModify", 1}, {"NoRepair", 1}};
    for (const auto& [name, number] : numbers) {
        if (Status set = SetDwordValue(transaction, *key, name, number); !set) return set;
    }
    return {};
}

Failure<std::string> FileError(DWORD error) {
    return Fail(FileIoErrorMessage(error));
}

// An earlier file of that name is moved aside first.
Status WriteTextFile(const std::string& path, const std::string& text, Transaction& transaction) {
    if (const uint32_t error = transaction.ClearPlace(path)) return FileError(error);
    UniqueFile file(::CreateFileW(WidenCp1251(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FileError(::GetLastError());
    DWORD written = 0;
    if (!::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        return FileError(::GetLastError());
    }
    if (written != text.size()) return FileError(ERROR_DISK_FULL);
    return {};
}

}  // namespace

Status WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                          Transaction& transaction,
                          const std::vector<std::string>& createdShortcuts) {
    const std::string folder = TakeInstallFolder(context);
    if (Status written = WriteUninstallKey(script, folder, transaction); !written) return written;
    const Result<std::string> option3 =
        ExpandPathMacro(script.Header(Line::UninstallOption3), context.InstallFolder());
    if (!option3) return Fail(option3.Error());
    const Result<std::string> text = BuildUninstallIni(script, folder, *option3, createdShortcuts);
    if (!text) return Fail(text.Error());
    return WriteTextFile(folder + std::string(kUninstallIniFileName), *text, transaction);
}
