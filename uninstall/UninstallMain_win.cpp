// Uninstall.exe: removes what setup installed, as recorded in "Uninstall.ini" beside it.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/CloseProgram_win.h"
#include "common/DllSearch_win.h"
#include "common/FatalError.h"
#include "common/NumberText.h"
#include "common/PlantedFault.h"
#include "common/ProgramPath_win.h"
#include "common/Result.h"
#include "common/Unique.h"
#include "common/WideText_win.h"
#include "format/UninstallRecord.h"
#include "uninstall/AlreadyRunning_win.h"
#include "uninstall/FinalPaths_win.h"
#include "uninstall/FolderSecurity_win.h"
#include "uninstall/MessageText.h"
#include "uninstall/ProgressWindow_win.h"
#include "uninstall/RemovalPlan.h"
#include "uninstall/RemovalProgress.h"
#include "uninstall/Removal_win.h"
#include "uninstall/SelfRemoval_win.h"
#include "uninstall/SystemFolders_win.h"
#include "uninstall/UninstallEntry_win.h"
#include "uninstall/UninstallIni.h"
#include "uninstall/UninstallPaths.h"

namespace {

// The outcomes, told apart by the exit code (docs/uninstaller.md).
enum ExitCode {
    kRemoved = 0,         // everything is gone
    kNothingRemoved = 1,  // refused, or stopped before anything was removed
    kCancelled = 2,       // the user answered "No"
    kSomeLeft = 3,        // kept for the next run; files in use go at the next restart
    kBusy = 4,            // another uninstaller runs
    kRemovedSkipping = 5  // everything else is gone; what it will not touch is reported
};

constexpr wchar_t kIniName[] = L"Uninstall.ini";
constexpr wchar_t kMutexName[] = L"Local\\Brisomel.Uninstall";
// How long a program named in the file gets to close after it was asked to.
constexpr DWORD kCloseWaitMilliseconds = 5000;
// Larger files are not what setup writes.
constexpr LONGLONG kMaxIniBytes = 16 * 1024 * 1024;
// A report names at most this many things of each kind.
constexpr size_t kMaxListed = 15;

std::wstring Listed(const std::vector<std::wstring>& items) {
    std::wstring text;
    for (size_t i = 0; i < items.size() && i < kMaxListed; ++i) text += L"\n" + items[i];
    if (items.size() > kMaxListed)
        text += L"\n... и ещё " + DecimalText<wchar_t>(items.size() - kMaxListed);
    return text;
}

std::vector<std::wstring> WideAll(const std::vector<std::u16string>& texts) {
    std::vector<std::wstring> wide;
    for (const std::u16string& text : texts) wide.push_back(Wide(text));
    return wide;
}

// Replaces the record in one step, so that a failure half-way leaves the old one whole, and
// keeps the entry's digest of it current, so that the next run accepts it: the entry names the
// new digest just before the new record takes the old one's place, and the old one again when
// it cannot. The error is the report's sentence about the record that stays as it was.
Result<void, std::wstring> ReplaceRecord(const std::wstring& path, const std::string& bytes,
                                         const std::wstring& entryName,
                                         const std::string& oldDigest) {
    const std::wstring fresh = path + L".new";
    const auto unchanged = [&path] {
        return Fail(L"Файл " + Quoted(path) +
                    L" не удалось обновить: он по-прежнему перечисляет и то, что уже удалено.");
    };
    {
        UniqueFile file(CreateFileW(LongPath(fresh).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file ||
            !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file.Get())) {
            file.Reset();
            DeleteFileW(LongPath(fresh).c_str());
            return unchanged();
        }
    }
    if (SetRecordDigest(entryName, RecordDigest(bytes))) {
        if (MoveFileExW(LongPath(fresh).c_str(), LongPath(path).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        SetRecordDigest(entryName, oldDigest);
    }
    DeleteFileW(LongPath(fresh).c_str());
    return unchanged();
}

// Each file another program holds, then the folders it leaves empty, go at the next restart.
bool ScheduleAtRestart(const std::vector<Removal::InUse>& inUse) {
    bool scheduled = false;
    for (const Removal::InUse& held : inUse) {
        if (!DeleteAtRestart(held.Path)) continue;
        scheduled = true;
        for (const std::u16string& folder :
             FoldersBetween(Portable(held.Path), Portable(held.Base)))
            DeleteAtRestart(Wide(folder));
    }
    return scheduled;
}

class Uninstaller {
public:
    int Run();
    // Whether the removal has begun and removed something.
    bool RemovedAnything() const { return removal_ && removal_->RemovedAnything(); }
    // The box for a fault (common/FatalError.h) once part of the program is gone.
    void SayFaultAfterRemoval(const std::wstring& what) const;

private:
    int Say(const std::wstring& text, UINT icon, int code) const {
        window_.Hide();
        MessageBoxW(nullptr, text.c_str(), caption_.c_str(), MB_OK | icon | MB_SETFOREGROUND);
        return code;
    }
    int SayNothingRemoved(const std::wstring& text) const {
        return Say(text + L"\n\nНичего не удалено.", MB_ICONERROR, kNothingRemoved);
    }
    // The record's bytes, or why they cannot be had, for the report.
    Result<std::string, std::wstring> ReadIni() const;
    // The question before anything is removed; false when the answer is not "Yes".
    bool Confirm(const RemovalPlan& plan, bool looseFolder) const;
    int RemoveAll(const UninstallIni& ini, const RemovalPlan& plan, const InstallPlace& place,
                  Removal& removal);
    int KeepForTheNextRun(const UninstallIni& ini, const Removal& removal,
                          const std::wstring& record, const std::vector<std::wstring>& skipped);

    std::wstring ownFile_ = std::wstring(ProgramPath().View());
    std::wstring folder_ = ownFile_.substr(0, ownFile_.find_last_of(L'\\'));
    std::wstring iniPath_ = folder_ + L"\\" + kIniName;
    std::wstring caption_ = L"Удаление программы";
    std::wstring displayName_ = L"из папки " + Quoted(folder_);
    std::string recordDigest_;          // of the record as read
    const Removal* removal_ = nullptr;  // once the removal has begun
    ProgressWindow window_;
};

// The uninstaller that runs, and the thread that reports a fault, for the last-resort report.
const Uninstaller* running = nullptr;
volatile LONG reportingThread = 0;

Result<std::string, std::wstring> Uninstaller::ReadIni() const {
    UniqueFile file(CreateFileW(LongPath(iniPath_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (IsGone(error)) {
            return Fail(L"Не найден файл " + Quoted(iniPath_) +
                        L".\nБез него неизвестно, что было установлено.");
        }
        return Fail(L"Не удаётся открыть файл " + Quoted(iniPath_) + L" (ошибка " +
                    DecimalText<wchar_t>(error) + L").");
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxIniBytes)
        return Fail(L"Файл " + Quoted(iniPath_) + L" повреждён: он слишком велик.");
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return Fail(L"Не удаётся прочитать файл " + Quoted(iniPath_) + L".");
    return bytes;
}

int Uninstaller::Run() {
    // Made at once, hidden, so that a second start finds this one.
    window_.Create(caption_);
    const Result<std::string, std::wstring> bytes = ReadIni();
    if (!bytes) return SayNothingRemoved(bytes.Error());
    const Result<UninstallIni, UninstallIniError> parsed = ParseUninstallIni(*bytes);
    if (!parsed) {
        return SayNothingRemoved(L"Файл " + Quoted(iniPath_) + L" повреждён: " +
                                 Wide(parsed.Error().Reason) + L".");
    }
    const UninstallIni& ini = *parsed;
    if (!ini.ProgramName.empty()) {
        caption_ += L" " + Wide(ini.ProgramName);
        displayName_ = Quoted(Wide(ini.ProgramName));
        window_.SetCaption(caption_);
    }

    // Every path is judged in its final form before anything is touched.
    const Result<InstallPlace, RemovalRefused> resolved =
        ResolveInstallPlace(Portable(ownFile_), ResolvePath);
    if (!resolved) return SayNothingRemoved(Wide(resolved.Error().Reason));
    const InstallPlace& place = *resolved;
    // Only what an administrator vouched for is acted on.
    const UninstallEntry entry = ReadUninstallEntry(Wide(ini.UninstallKeyName));
    const Result<void, RemovalRefused> trusted =
        CheckRecord(*bytes, Portable(iniPath_), ini.UninstallKeyName, entry);
    if (!trusted) return SayNothingRemoved(Wide(trusted.Error().Reason));
    recordDigest_ = *entry.Digest;
    const Result<RemovalPlan, RemovalRefused> planned = PlanRemoval(
        ini, place, entry, SystemAndUserFolders(place.Folder, ini.UninstallKeyName), ResolvePath);
    if (!planned) return SayNothingRemoved(Wide(planned.Error().Reason));
    const RemovalPlan& plan = *planned;

    // Where standard users may write, even this program may not be what setup installed: the
    // user is asked, told so, whatever option 1 says.
    const bool looseFolder = FolderLetsStandardUsersWrite(Wide(place.Folder));
    if ((ini.AskFirst || looseFolder) && !Confirm(plan, looseFolder)) return kCancelled;

    window_.Begin(RemovalItems(plan, ini.Values.size()));
    if (const std::wstring program = Wide(ini.ProgramToClose); !program.empty()) {
        window_.ShowStatus(L"Закрытие программы " + Quoted(program) + L"...");
        if (!CloseProgram(program, kCloseWaitMilliseconds)) {
            return SayNothingRemoved(L"Программа " + Quoted(program) +
                                     L" всё ещё работает. Закройте её и запустите удаление снова.");
        }
    }
    const std::wstring folder = Wide(place.Folder);
    Removal removal(folder, Wide(place.OwnFile), folder + L"\\" + kIniName);
    removal_ = &removal;
    removal.Watch(&window_);
    const int code = RemoveAll(ini, plan, place, removal);
    removal_ = nullptr;
    return code;
}

bool Uninstaller::Confirm(const RemovalPlan& plan, bool looseFolder) const {
    const std::wstring folder = Quoted(Wide(plan.InstallFolder));
    std::wstring question = L"Удалить программу " + displayName_ + L" со всеми её компонентами?";
    if (plan.RemoveWholeFolder)
        question += L"\n\nПапка " + folder + L" будет удалена со всем содержимым.";
    if (plan.KeepsEarlierFolder) {
        question += L"\n\nПапка " + folder +
                    L" была и до установки: из неё будет удалено только установленное, а сама "
                    L"папка — только если в ней ничего не останется.";
    }
    if (!plan.DataFolder.empty()) {
        question += L"\n\nБудет удалена и папка данных " + Quoted(Wide(plan.DataFolder)) +
                    L" со всем содержимым.";
    }
    if (looseFolder) {
        question += L"\n\nВнимание: папку " + folder +
                    L" могут изменять не только администраторы. Программа удаления и другие "
                    L"файлы в ней могли быть подменены. Продолжайте, только если уверены, что "
                    L"их никто не менял.";
    }
    return MessageBoxW(nullptr, question.c_str(), caption_.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

void Uninstaller::SayFaultAfterRemoval(const std::wstring& what) const {
    // The installation is not as it was, and the record, kept until the very end, still lists
    // all of it for another run.
    Say(L"Удаление прервано непредвиденной ошибкой: " + what +
            L".\n\nЧасть программы уже удалена. Если она осталась в списке "
            L"установленных программ, запустите удаление снова.",
        MB_ICONERROR, kSomeLeft);
}

int Uninstaller::RemoveAll(const UninstallIni& ini, const RemovalPlan& plan,
                           const InstallPlace& place, Removal& removal) {
    const std::wstring installFolder = Wide(place.Folder);
    const std::wstring record = installFolder + L"\\" + kIniName;
    PlantedFault("removal-start");
    removal.RemoveInstalledFiles(plan.Files);
    PlantedFault("after-files");
    for (const RegistryValueRef& value : ini.Values) removal.RemoveRegistryValue(value);
    std::vector<std::wstring> programs = ProgramsFolders();
    for (const PlannedPath& link : plan.Links) removal.RemoveShortcut(link, programs);
    if (!plan.DataFolder.empty()) removal.RemoveDataFolder(Wide(plan.DataFolder));
    if (plan.RemoveWholeFolder) removal.RemoveInstallFolderContents();
    // The entry in the list of installed programs goes last, and only when nothing else is
    // left: with it go the last means of finding what is.
    if (removal.Left().Empty() && plan.RemoveEntry)
        removal.RemoveUninstallEntry(Wide(ini.UninstallKeyName));
    std::vector<std::wstring> skipped = WideAll(plan.Skipped);
    skipped.insert(skipped.end(), removal.Skipped().begin(), removal.Skipped().end());
    window_.Hide();
    if (!removal.Left().Empty()) return KeepForTheNextRun(ini, removal, record, skipped);

    bool recordStays = !removal.RemoveFile(record);
    if (recordStays) DeleteAtRestart(record);
    std::wstring text = L"Программа " + displayName_ + L" удалена.";
    // A report when asked for (option 1), and always when something stays.
    bool report = ini.AskFirst;
    UINT icon = MB_ICONINFORMATION;
    if (recordStays) {
        text += L"\n\nНе удалось удалить:\n" + Listed(removal.Remains()) +
                L"\n\nЭто будет удалено при следующей перезагрузке компьютера.";
    } else if (removal.InstallFolderHoldsOtherFiles()) {
        // Option 2 promised the whole folder: why it stays is told even without option 1.
        report = report || plan.KeepsEarlierFolder;
        text += L"\n\nПапка " + Quoted(installFolder) +
                (plan.KeepsEarlierFolder ? L" оставлена: она была и до установки, и в ней есть "
                                           L"файлы, которые установка не приносила."
                                         : L" оставлена: в ней есть и другие файлы.");
    }
    const bool entryKept = !plan.EntryKept.empty();
    if (entryKept) text += L"\n\n" + Wide(plan.EntryKept);
    if (!skipped.empty()) {
        text += L"\n\nНе тронуто:\n" + Listed(skipped) + L"\n\nСсылки и строки файла " +
                Quoted(kIniName) +
                L", которые удаление не может проверить, оно не трогает. Удалите их вручную, "
                L"если они не нужны.";
    }
    if (recordStays || entryKept || !skipped.empty()) {
        report = true;
        icon = MB_ICONWARNING;
    }
    if (report) Say(text, icon, 0);
    HandOverSelfRemoval(Wide(place.OwnFile), installFolder);
    if (recordStays) return kSomeLeft;
    return skipped.empty() && !entryKept ? kRemoved : kRemovedSkipping;
}

// Something could not be removed: the entry, the uninstaller and a record of only what is left
// stay, so that another run removes the rest; what another program holds goes at the restart.
int Uninstaller::KeepForTheNextRun(const UninstallIni& ini, const Removal& removal,
                                   const std::wstring& record,
                                   const std::vector<std::wstring>& skipped) {
    const Result<void, std::wstring> rewritten =
        ReplaceRecord(record, WriteUninstallRecord(RecordOfWhatIsLeft(ini.Record, removal.Left())),
                      Wide(ini.UninstallKeyName), recordDigest_);
    bool scheduled = ScheduleAtRestart(removal.InUseAtTheEnd());
    std::wstring text = L"Программа " + displayName_ + L" удалена не полностью. ";
    if (removal.Stopped()) text = L"Удаление программы " + displayName_ + L" остановлено. ";
    if (!removal.Remains().empty())
        text += L"Не удалось удалить:\n" + Listed(removal.Remains()) + L"\n\n";
    if (scheduled) {
        text +=
            L"Файлы, занятые другими программами, будут удалены при следующей перезагрузке "
            L"компьютера.\n\n";
    }
    text += L"Программа удаления и запись в списке установленных программ сохранены: ";
    if (!removal.Remains().empty())
        text += L"закройте программы, которые могут это использовать, и ";
    text += L"запустите удаление снова, чтобы удалить остальное.";
    if (!rewritten) text += L"\n\n" + rewritten.Error();
    if (!skipped.empty()) text += L"\n\nНе тронуто:\n" + Listed(skipped);
    return Say(text, MB_ICONWARNING, kSomeLeft);
}

}  // namespace

// The exit code tells a fault before anything was removed from one after.
void ReportFatalError(std::string_view, std::string_view message) noexcept {
    const bool partly = running && running->RemovedAnything();
    const UINT code = partly ? kSomeLeft : kNothingRemoved;
    // The first fault reports. A fault on the thread making the report (memory still short)
    // ends the program at once; one on another thread meanwhile (the deleting helpers, the
    // window's) waits for the report to end it, letting through the messages the report sends
    // to this thread's windows (it hides the progress window first).
    const LONG self = static_cast<LONG>(GetCurrentThreadId());
    const LONG first = InterlockedCompareExchange(&reportingThread, self, 0);
    if (first == self) ExitProcess(code);
    while (first != 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    const std::wstring what(message.begin(), message.end());
    if (partly) {
        running->SayFaultAfterRemoval(what);
    } else {
        const std::wstring text = L"Непредвиденная ошибка: " + what + L"\n\nНичего не удалено.";
        MessageBoxW(nullptr, text.c_str(), L"Удаление программы", MB_OK | MB_ICONERROR);
    }
    ExitProcess(code);
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything that may load a DLL: whatever lies beside this program is not loaded.
    RestrictDllSearch();
    const wchar_t* commandLine = GetCommandLineW();
    if (IsSelfRemovalStart(commandLine)) return RunSelfRemoval(commandLine);
    UniqueHandle busy(CreateMutexW(nullptr, FALSE, kMutexName));
    if (busy && GetLastError() == ERROR_ALREADY_EXISTS) {
        SayAlreadyRunning();
        return kBusy;
    }
    Uninstaller uninstaller;
    running = &uninstaller;
    return uninstaller.Run();
}
