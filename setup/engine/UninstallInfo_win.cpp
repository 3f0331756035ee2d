#include "setup/engine/UninstallInfo_win.h"

#include <windows.h>

#include <utility>

#include "common/Unique.h"
#include "setup/engine/FileIoError.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/RegistryValue_win.h"
#include "setup/engine/UninstallInfo.h"
#include "format/PackageScript.h"
#include "setup/WideCp1251_win.h"

namespace {

Status WriteUninstallKey(const PackageScript& script, const std::string& folder) {
    UniqueKey key;
    // A key that cannot be created fails the first write.
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, WidenCp1251(UninstallKeyPath(script)).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Put(), nullptr);
    const std::string uninstaller = folder + std::string(kUninstallerFileName);
    const std::pair<const char*, std::string> texts[] = {
        {"DisplayName", script.Header(Line::UninstallName)},
        {"UninstallString", QuotedUninstallString(folder)},
        {"InstallLocation", folder},
        {"DisplayIcon", uninstaller},
    };
    for (const auto& [name, text] : texts) {
        if (Status set = SetStringValue(key.Get(), name, text); !set) return set;
    }
    const Result<uint32_t> sizeKb = PayloadSizeKb(script);
    if (!sizeKb) return Fail(sizeKb.Error());
    const std::pair<const char*, uint32_t> numbers[] = {
        {"EstimatedSize", *sizeKb}, {"NoModify", 1}, {"NoRepair", 1}};
    for (const auto& [name, number] : numbers) {
        if (Status set = SetDwordValue(key.Get(), name, number); !set) return set;
    }
    return {};
}

Failure<std::string> FileError(DWORD error) {
    return Fail(FileIoErrorMessage(error));
}

Status WriteTextFile(const std::wstring& path, const std::string& text) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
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
                          const std::vector<std::string>& createdShortcuts) {
    const std::string folder = TakeInstallFolder(context);
    if (Status written = WriteUninstallKey(script, folder); !written) return written;
    const Result<std::string> option3 =
        ExpandPathMacro(script.Header(Line::UninstallOption3), context.InstallFolder());
    if (!option3) return Fail(option3.Error());
    const Result<std::string> text = BuildUninstallIni(script, folder, *option3, createdShortcuts);
    if (!text) return Fail(text.Error());
    return WriteTextFile(WidenCp1251(folder + std::string(kUninstallIniFileName)), *text);
}
