#include "setup/engine/UninstallInfo_win.h"

#include <windows.h>

#include "common/Unique.h"
#include "setup/engine/FileIoError.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/RegistryValue_win.h"
#include "setup/engine/UninstallInfo.h"
#include "setup/package/format/PackageScript.h"
#include "setup/package/format/SetupError.h"
#include "setup/package/format/WideText_win.h"

namespace {

void WriteUninstallKey(const PackageScript& script, const std::string& folder) {
    UniqueKey key;
    // A key that cannot be created fails the first write.
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, WidenCp1251(UninstallKeyPath(script)).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Put(), nullptr);
    const std::string uninstaller = folder + std::string(kUninstallerFileName);
    SetStringValue(key.Get(), "DisplayName", script.Header(Line::UninstallName));
    SetStringValue(key.Get(), "UninstallString", QuotedUninstallString(folder));
    SetStringValue(key.Get(), "InstallLocation", folder);
    SetStringValue(key.Get(), "DisplayIcon", uninstaller);
    SetDwordValue(key.Get(), "EstimatedSize", PayloadSizeKb(script));
    SetDwordValue(key.Get(), "NoModify", 1);
    SetDwordValue(key.Get(), "NoRepair", 1);
}

[[noreturn]] void ThrowFileError(DWORD error) {
    throw SetupError(FileIoErrorMessage(error));
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ThrowFileError(::GetLastError());
    DWORD written = 0;
    if (!::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        ThrowFileError(::GetLastError());
    }
    if (written != text.size()) ThrowFileError(ERROR_DISK_FULL);
}

}  // namespace

void WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                        const std::vector<std::string>& createdShortcuts) {
    const std::string folder = TakeInstallFolder(context);
    WriteUninstallKey(script, folder);
    const std::string option3 =
        ExpandPathMacro(script.Header(Line::UninstallOption3), context.InstallFolder());
    const std::string text = BuildUninstallIni(script, folder, option3, createdShortcuts);
    WriteTextFile(WidenCp1251(folder + std::string(kUninstallIniFileName)), text);
}
