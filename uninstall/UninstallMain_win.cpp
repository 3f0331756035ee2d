// Uninstall.exe: removes what setup installed, as recorded in "Uninstall.ini" beside it.
// Exit codes: 0 removed, 1 nothing removed (file missing or damaged, refused, program still
// running, unexpected error), 2 cancelled by the user, 3 removed with something left behind,
// 4 another uninstaller is already running.
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "common/CloseProgram_win.h"
#include "common/Unique.h"
#include "setup/package/format/WideText_win.h"
#include "uninstall/Removal_win.h"
#include "uninstall/SelfRemoval_win.h"
#include "uninstall/SystemFolders_win.h"
#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

namespace {

enum ExitCode { kRemoved = 0, kNothingRemoved = 1, kCancelled = 2, kPartlyRemoved = 3, kBusy = 4 };

constexpr wchar_t kIniName[] = L"Uninstall.ini";
constexpr wchar_t kMutexName[] = L"Local\\Brisomel.Uninstall";
// How long a program named in the file gets to close after it was asked to.
constexpr DWORD kCloseWaitMilliseconds = 5000;
// Larger files are not what setup writes.
constexpr LONGLONG kMaxIniBytes = 16 * 1024 * 1024;
// The report names at most this many things that stayed.
constexpr size_t kMaxListed = 15;

std::wstring Quoted(const std::wstring& text) {
    return L"«" + text + L"»";
}

std::wstring OwnFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

class Uninstaller {
public:
    int Run();

private:
    int Say(const std::wstring& text, UINT icon, int code) const {
        MessageBoxW(nullptr, text.c_str(), caption_.c_str(), MB_OK | icon | MB_SETFOREGROUND);
        return code;
    }
    int SayNothingRemoved(const std::wstring& text) const {
        return Say(text + L"\n\nНичего не удалено.", MB_ICONERROR, kNothingRemoved);
    }
    bool ReadIni(std::string& bytes, std::wstring& problem) const;
    int Remove(const UninstallIni& ini);

    std::wstring ownFile_ = OwnFile();
    std::wstring folder_ = ownFile_.substr(0, ownFile_.find_last_of(L'\\'));
    std::wstring iniPath_ = folder_ + L"\\" + kIniName;
    std::wstring caption_ = L"Удаление программы";
    std::wstring displayName_ = L"из папки " + Quoted(folder_);
};

bool Uninstaller::ReadIni(std::string& bytes, std::wstring& problem) const {
    UniqueFile file(CreateFileW(iniPath_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file) {
        DWORD error = GetLastError();
        problem = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                      ? L"Не найден файл " + Quoted(iniPath_) +
                            L".\nБез него неизвестно, что было установлено."
                      : L"Не удаётся открыть файл " + Quoted(iniPath_) + L" (ошибка " +
                            std::to_wstring(error) + L").";
        return false;
    }
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxIniBytes) {
        problem = L"Файл " + Quoted(iniPath_) + L" повреждён: он слишком велик.";
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        problem = L"Не удаётся прочитать файл " + Quoted(iniPath_) + L".";
        return false;
    }
    return true;
}

int Uninstaller::Run() {
    std::string bytes;
    std::wstring problem;
    if (!ReadIni(bytes, problem)) return SayNothingRemoved(problem);
    UninstallIni ini;
    try {
        ini = ParseUninstallIni(bytes, Portable(folder_));
    } catch (const UninstallIniError& error) {
        return SayNothingRemoved(L"Файл " + Quoted(iniPath_) + L" повреждён: " +
                                 Wide(error.Reason) + L".");
    }
    if (!ini.ProgramName.empty()) {
        caption_ += L" " + Wide(ini.ProgramName);
        displayName_ = Quoted(Wide(ini.ProgramName));
    }

    ProtectedFolders kept = SystemAndUserFolders();
    if (ini.RemoveWholeFolder) {
        std::u16string why = WhyFolderIsProtected(Portable(folder_), kept);
        if (!why.empty())
            return SayNothingRemoved(L"Папку программы нельзя удалить целиком: " + Wide(why) +
                                     L".");
    }
    if (!ini.UserDataFolder.empty()) {
        std::u16string why = WhyFolderIsProtected(ini.UserDataFolder, kept);
        if (!why.empty())
            return SayNothingRemoved(L"Папку данных нельзя удалить: " + Wide(why) + L".");
        if (IsInsideFolder(Portable(folder_), ini.UserDataFolder)) {
            return SayNothingRemoved(L"Папку данных " + Quoted(Wide(ini.UserDataFolder)) +
                                     L" нельзя удалить: в ней лежит папка программы.");
        }
    }

    if (ini.AskFirst) {
        std::wstring question =
            L"Удалить программу " + displayName_ + L" со всеми её компонентами?";
        if (ini.RemoveWholeFolder)
            question += L"\n\nПапка " + Quoted(folder_) + L" будет удалена со всем содержимым.";
        if (!ini.UserDataFolder.empty()) {
            question += L"\n\nБудет удалена и папка данных " + Quoted(Wide(ini.UserDataFolder)) +
                        L" со всем содержимым.";
        }
        if (MessageBoxW(nullptr, question.c_str(), caption_.c_str(),
                        MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) != IDYES)
            return kCancelled;
    }

    if (!ini.ProgramToClose.empty() &&
        !CloseProgram(Wide(ini.ProgramToClose), kCloseWaitMilliseconds)) {
        return SayNothingRemoved(L"Программа " + Quoted(Wide(ini.ProgramToClose)) +
                                 L" всё ещё работает. Закройте её и запустите удаление снова.");
    }
    return Remove(ini);
}

int Uninstaller::Remove(const UninstallIni& ini) {
    Removal removal(folder_, ownFile_, iniPath_);
    for (const std::u16string& file : ini.Files) removal.RemoveInstalledFile(Wide(file));
    for (const RegistryValueRef& value : ini.Values) removal.RemoveRegistryValue(value);
    removal.RemoveUninstallEntry(Wide(ini.UninstallKeyName));
    std::vector<std::wstring> programs = ProgramsFolders();
    for (const std::u16string& link : ini.Links) removal.RemoveShortcut(Wide(link), programs);
    if (!ini.UserDataFolder.empty()) removal.RemoveFolderTree(Wide(ini.UserDataFolder));
    if (ini.RemoveWholeFolder) removal.RemoveFolderTree(folder_);
    // The record goes last, so that an uninstall cut short can be run again.
    removal.RemoveFile(iniPath_);

    const std::vector<std::wstring>& remains = removal.Remains();
    if (!remains.empty()) {
        std::wstring text =
            L"Программа " + displayName_ + L" удалена не полностью. Не удалось удалить:\n";
        for (size_t i = 0; i < remains.size() && i < kMaxListed; ++i) text += L"\n" + remains[i];
        if (remains.size() > kMaxListed)
            text += L"\n... и ещё " + std::to_wstring(remains.size() - kMaxListed);
        text += L"\n\nЗакройте программы, которые могут их использовать, и удалите их вручную.";
        Say(text, MB_ICONWARNING, 0);
    } else if (ini.AskFirst) {
        std::wstring text = L"Программа " + displayName_ + L" удалена.";
        if (removal.InstallFolderHoldsOtherFiles())
            text += L"\n\nПапка " + Quoted(folder_) + L" оставлена: в ней есть и другие файлы.";
        Say(text, MB_ICONINFORMATION, 0);
    }
    HandOverSelfRemoval(ownFile_, folder_);
    return remains.empty() ? kRemoved : kPartlyRemoved;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        const wchar_t* commandLine = GetCommandLineW();
        if (IsSelfRemovalStart(commandLine)) return RunSelfRemoval(commandLine);
        UniqueHandle running(CreateMutexW(nullptr, FALSE, kMutexName));
        if (running && GetLastError() == ERROR_ALREADY_EXISTS) return kBusy;
        return Uninstaller().Run();
    } catch (const std::exception& error) {
        std::string what = error.what();
        std::wstring text = L"Непредвиденная ошибка: " + std::wstring(what.begin(), what.end());
        MessageBoxW(nullptr, text.c_str(), L"Удаление программы", MB_OK | MB_ICONERROR);
        return kNothingRemoved;
    }
}
