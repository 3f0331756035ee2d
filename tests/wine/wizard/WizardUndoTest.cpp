// The installation undone through the real wizard: a confirmed close during the extraction of a
// large package, into a folder of an earlier version and into a new one; a failure after the
// registry values; and setup killed at twenty steps spread over the whole installation, each
// time run again and cancelled. Every time the folder, the registry and the shortcuts must be
// exactly as they were before. Steps are held by scripts/hold-write.c, preloaded into a setup
// started from the Unix side: it holds the Nth write below the folders the test names.
#include <gtest/gtest.h>

#include <fstream>
#include <list>

#include "tests/wine/support/Files.h"
#include "tests/wine/support/Registry.h"
#include "tests/wine/support/Snapshot.h"
#include "tests/wine/support/UnixCommand.h"
#include "tests/wine/wizard/WizardDriver.h"

namespace {

using Id = WizardControlId;

const std::wstring kValuesKey = L"Software\\BrisomelWizardUndo";
const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brisomel Wizard Undo";
const std::wstring kGroup = L"Часы отмены";
const std::wstring kJournals = L"C:\\ProgramData\\Tolvane Setup";

std::wstring ShellFolder(const wchar_t* name) {
    const auto value = ReadRegValue(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
        name);
    return value ? RegString(*value) : std::wstring();
}

// An installation into folder with a program group and a Start menu shortcut, two registry
// values, an uninstall entry and "Uninstall.ini"; an earlier version's files, values, group
// shortcut and entry may stand there already.
struct Installation {
    explicit Installation(const std::wstring& name)
        : folder(FreshFolder(name + L"-app")),
          group(ShellFolder(L"Programs") + L"\\" + kGroup),
          startLink(ShellFolder(L"Start Menu") + L"\\Часы отмены.lnk") {
        DeleteTree(folder);
        Clear();
    }
    ~Installation() {
        if (FileExists(folder + L"\\Uninstall.ini")) MakeWritable(folder + L"\\Uninstall.ini");
        Clear();
        DeleteTree(folder);
    }
    void Clear() const {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kValuesKey.c_str());
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());
        DeleteTree(group);
        ::DeleteFileW(startLink.c_str());
    }
    // What an earlier version left, with a file of the user's own.
    void Earlier() const {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        WriteFileBytes(folder + L"\\Clock.exe", "the earlier clock");
        WriteFileBytes(folder + L"\\Uninstall.ini", "the earlier record");
        WriteFileBytes(folder + L"\\Saved.game", "the user's own");
        ::CreateDirectoryW(group.c_str(), nullptr);
        WriteFileBytes(group + L"\\Часы.lnk", "an earlier shortcut");
        SetRegValue(HKEY_CURRENT_USER, kValuesKey, L"Path",
                    RegValue{REG_EXPAND_SZ, std::string("o\0l\0d\0\0\0", 8)});
        SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", L"Earlier");
    }
    // files: the payload, the first named "Clock.exe".
    ScriptBuilder Package(const std::vector<std::string>& files) const {
        ScriptBuilder script = BasicScript();
        script.Set(Line::InstallFolder, Narrow(folder))
            .Set(Line::CreateShortcuts, "1")
            .Set(Line::ProgramGroup, Narrow(kGroup))
            .Set(Line::WriteRegistry, "1")
            .Set(Line::WriteUninstallInfo, "1")
            .Set(Line::UninstallName, "Brisomel Wizard Undo")
            .AddRegistry("HKEY_CURRENT_USER", Narrow(kValuesKey), "Path", "%ProgDr%", "String")
            .AddRegistry("HKEY_CURRENT_USER", Narrow(kValuesKey) + "\\New", "Size", "7", "DWORD");
        AddClockShortcut(script, "Пуск->Программы");
        script.AddShortcut(Cp1251Text("Пуск"), Cp1251Text("Часы отмены"), "Clock.exe");
        for (size_t i = 0; i < files.size(); ++i) {
            script.AddFile(i == 0 ? "Clock.exe" : "Data\\file" + std::to_string(i) + ".bin",
                           files[i]);
        }
        return script;
    }
    // Everything an installation touches, and whether a journal is left.
    std::string State() const {
        const std::optional<std::string> link = ReadFileBytes(startLink);
        return "folder:\n" + FolderSnapshot(folder) + "group:\n" + FolderSnapshot(group) +
               "start menu: " + (link ? std::to_string(link->size()) : "(none)") + "\nvalues:\n" +
               KeySnapshot(HKEY_CURRENT_USER, kValuesKey) + "entry:\n" +
               KeySnapshot(HKEY_LOCAL_MACHINE, kUninstallKey) +
               "journals: " + (FileExists(kJournals) ? "there" : "none") + "\n";
    }

    const std::wstring folder, group, startLink;
};

// setup.exe started from the Unix side with scripts/hold-write.c preloaded: every write below
// the folders named is a step; the one numbered `step` waits until the test lets it go (or ends
// the process), and the steps are counted in a file.
class HeldSetup {
public:
    HeldSetup(const std::wstring& setupFile, const std::vector<std::wstring>& under, int step)
        : signal_(MakeEmptyFolder(BuildPath(L"tests/wine/wizard/work/hold"))) {
        const std::string library = UnixPath(BuildPath(L"tests/wine/wizard/hold-write.so"));
        if (!FileExists(BuildPath(L"tests/wine/wizard/hold-write.so"))) {
            RunUnix("gcc -shared -fPIC -O2 -o " + ShellQuote(library) + " " +
                    ShellQuote(UnixPath(SourcePath(L"scripts/hold-write.c"))) + " -ldl");
        }
        std::string folders;
        for (const std::wstring& folder : under) {
            if (!folders.empty()) folders += '|';
            folders += UnixPath(folder);
        }
        // Wine's own TMP of the Windows side means nothing to the shell.
        RunUnix("cd " + ShellQuote(UnixPath(setupFile.substr(0, setupFile.rfind(L'\\')))) +
                " && env -u TMP -u TEMP LD_PRELOAD=" + ShellQuote(library) +
                " BRISOMEL_HOLD_UNDER=" + ShellQuote(folders) +
                " BRISOMEL_HOLD_SIGNAL=" + ShellQuote(UnixPath(signal_)) +
                " BRISOMEL_HOLD_STEPS=" + ShellQuote(UnixPath(signal_ + L"\\steps")) +
                " BRISOMEL_HOLD_STEP=" + std::to_string(step) + " " +
                ShellQuote(UnixPath(SourcePath(L"cmake/wine-run.sh"))) + " " +
                ShellQuote(UnixPath(setupFile)) + " >/dev/null 2>&1 &");
    }
    ~HeldSetup() {
        WriteFileBytes(signal_ + L"\\go", "");
        if (process_) ::TerminateProcess(process_.Get(), 99);
    }

    HWND Wizard() {
        HWND wizard = nullptr;
        WaitUntil([&] { return (wizard = VisibleTopLevel(0, L"BrisomelSetupForm")) != nullptr; },
                  30000);
        if (wizard) {
            DWORD id = 0;
            ::GetWindowThreadProcessId(wizard, &id);
            process_.Reset(::OpenProcess(
                SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        }
        return wizard;
    }
    bool Held() const {
        return WaitUntil([&] { return FileExists(signal_ + L"\\held"); }, 60000);
    }
    void Go() const { WriteFileBytes(signal_ + L"\\go", ""); }
    // Ends setup where it is held, as a crash or a power cut would.
    void Kill() {
        ::TerminateProcess(process_.Get(), 99);
        ::WaitForSingleObject(process_.Get(), 30000);
        process_.Reset();
    }
    std::optional<DWORD> WaitExit() {
        if (::WaitForSingleObject(process_.Get(), 60000) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        ::GetExitCodeProcess(process_.Get(), &code);
        process_.Reset();
        return code;
    }
    int Steps() const {
        std::ifstream lines(UnixPath(signal_ + L"\\steps"));
        int count = 0;
        for (std::string line; std::getline(lines, line);) ++count;
        return count;
    }

private:
    std::wstring signal_;
    UniqueHandle process_;
};

// Welcome, folder, shortcuts and ready pages, then "Установить".
void Install(HWND wizard) {
    HWND next = WizardControl(wizard, Id::NextButton);
    Click(next);
    PressKey("Return Return Return");
}

// The same as the buttons' own clicks, queued in order: the sweep runs forty setups, and the
// pointer's way through the display is tested above.
void InstallByClicks(HWND wizard) {
    for (int page = 0; page < 4; ++page) {
        ::PostMessageW(WizardControl(wizard, Id::NextButton), BM_CLICK, 0, 0);
    }
}

// Cancel and Yes: a setup that is not installing ends at once.
void CancelByClicks(SetupRun& run, HWND wizard) {
    ::PostMessageW(WizardControl(wizard, Id::CancelButton), BM_CLICK, 0, 0);
    HWND question = run.WaitTopLevel(L"Прервать инсталяцию");
    ASSERT_NE(question, nullptr) << "no close question";
    ::PostMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
}

// Held at its 1400th file, the close request waiting in the queue; once it is confirmed, the
// undo of 1400 files takes long enough to be watched: while files it made are still there the
// page reads "Отмена установки..." and answers within a second, and a second close request
// changes nothing (a second question would keep setup from ending).
TEST(WizardUndo, CloseDuringTheFilesUndoesThem) {
    struct Case {
        const wchar_t* name;
        bool earlier;
    } cases[] = {{L"undo-existing", true}, {L"undo-new", false}};
    constexpr unsigned kFiles = 1500;
    constexpr int kHeldAt = 1400;
    std::vector<std::string> files;
    for (unsigned i = 0; i < kFiles; ++i) files.push_back(PayloadBytes(8 * 1024 + i, i));
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        Installation installation(c.name);
        if (c.earlier) installation.Earlier();
        const std::string before = installation.State();
        const std::wstring setupFile =
            WriteSetupFile(installation.Package(files), FreshFolder(c.name));
        HeldSetup setup(setupFile, {installation.folder}, kHeldAt);
        HWND wizard = setup.Wizard();
        ASSERT_NE(wizard, nullptr);
        Install(wizard);
        ASSERT_TRUE(setup.Held()) << "the installation did not reach its file " << kHeldAt;
        ::PostMessageW(wizard, WM_CLOSE, 0, 0);
        setup.Go();
        HWND question = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            return (question = VisibleTopLevel(0, L"#32770", L"Прервать инсталяцию")) != nullptr;
        })) << "no close question";
        Click(GetDlgItem(question, IDYES));
        // Under Wine the box takes a second or two to go after the click.
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(question); })) << "the question stays";

        // The first file made goes last.
        const std::wstring firstMade = installation.folder + L"\\Data\\file1.bin";
        HWND status = WizardControl(wizard, Id::StatusText);
        bool answered = true;
        bool undoing = false;
        WaitUntil([&] {
            wchar_t text[256] = L"";
            DWORD_PTR copied = 0;
            if (!::SendMessageTimeoutW(status, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                                       SMTO_ABORTIFHUNG, 1000, &copied)) {
                answered = !::IsWindow(status);
                return true;
            }
            undoing = std::wstring_view(text) == L"Отмена установки..." && FileExists(firstMade);
            return undoing || !FileExists(firstMade);
        });
        EXPECT_TRUE(answered) << "the window did not answer during the undo";
        EXPECT_TRUE(undoing) << "the page did not say it was undoing while files were left";
        if (undoing) {
            ::PostMessageW(wizard, WM_CLOSE, 0, 0);
            Screenshot(wizard, ToUtf8(c.name) + "-undoing");
        }
        EXPECT_EQ(setup.WaitExit(), 0u);
        EXPECT_EQ(installation.State(), before);
    }
}

// The earlier record cannot be moved aside, so the last step fails after the files, the values
// and the shortcuts: the report says that everything was undone, and it was.
TEST(WizardUndo, AFailureIsUndoneBeforeTheReport) {
    Installation installation(L"undo-failure");
    installation.Earlier();
    MakeReadOnly(installation.folder + L"\\Uninstall.ini");
    const std::string before = installation.State();
    SetupRun run(
        WriteSetupFile(installation.Package({"new clock", "data"}), FreshFolder(L"undo-failure")));
    Install(run.Wizard());
    HWND report = run.WaitTopLevel(L"Application Error", 30000);
    ASSERT_NE(report, nullptr) << "no report";
    EXPECT_EQ(ToUtf8(DialogText(report)),
              "SetupError: File access denied\n\nВсе изменения отменены.");
    Screenshot(report, "wizard-failure-undone");
    Click(GetDlgItem(report, IDOK));
    EXPECT_EQ(run.WaitExit(), 1u);
    EXPECT_EQ(installation.State(), before);
}

// setup killed at twenty steps spread over the whole installation (the journal's records, the
// files, the values and shortcuts after their records, the uninstall entry and its file), then
// run again and cancelled: the next run first undoes what the killed one did.
TEST(WizardUndo, KilledAnywhereThenRunAgainAndCancelledLeavesNothing) {
    Installation installation(L"undo-killed");
    const std::vector<std::string> files = {PayloadBytes(300000, 1), PayloadBytes(5000, 2),
                                            PayloadBytes(7000, 3)};
    const std::wstring setupFile =
        WriteSetupFile(installation.Package(files), FreshFolder(L"undo-killed"));
    const std::vector<std::wstring> under = {installation.folder, installation.group,
                                             ShellFolder(L"Start Menu"), kJournals};

    // A whole installation counts the steps.
    installation.Earlier();
    int steps = 0;
    {
        HeldSetup counting(setupFile, under, 0);
        HWND wizard = counting.Wizard();
        ASSERT_NE(wizard, nullptr);
        InstallByClicks(wizard);
        HWND next = WizardControl(wizard, Id::NextButton);
        ASSERT_TRUE(WaitUntil([&] { return TextOf(next) == L"Готово"; }, 30000));
        steps = counting.Steps();
        ::PostMessageW(next, BM_CLICK, 0, 0);
        EXPECT_EQ(counting.WaitExit(), 0u);
    }
    ASSERT_GE(steps, 20) << "fewer steps than kill points";

    // setup takes seconds to end under Wine once its windows are gone; the runs end meanwhile
    // and their exit codes are looked at last.
    std::list<SetupRun> cancelled;
    const std::wstring savedTemp = Environment(L"TMP");
    for (int point = 0; point < 20; ++point) {
        const int step = 1 + point * (steps - 1) / 19;
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of " + std::to_string(steps));
        installation.Clear();
        DeleteTree(installation.folder);
        installation.Earlier();
        const std::string before = installation.State();
        {
            HeldSetup killed(setupFile, under, step);
            HWND wizard = killed.Wizard();
            ASSERT_NE(wizard, nullptr);
            InstallByClicks(wizard);
            ASSERT_TRUE(killed.Held());
            killed.Kill();
        }
        // A temporary folder of its own, for the package copy that a run still ending holds.
        const std::wstring temp =
            MakeEmptyFolder(BuildPath(L"tests/wine/wizard/work/tmp-" + std::to_wstring(point)));
        ::SetEnvironmentVariableW(L"TMP", temp.c_str());
        ::SetEnvironmentVariableW(L"TEMP", temp.c_str());
        SetupRun& again = cancelled.emplace_back(setupFile);
        HWND wizard = again.Wizard();
        ASSERT_NE(wizard, nullptr) << "the next run did not come up";
        CancelByClicks(again, wizard);
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(wizard); })) << "the setup did not end";
        EXPECT_EQ(installation.State(), before);
    }
    ::SetEnvironmentVariableW(L"TMP", savedTemp.c_str());
    ::SetEnvironmentVariableW(L"TEMP", savedTemp.c_str());
    for (SetupRun& run : cancelled) EXPECT_EQ(run.WaitExit(), 0u);
}

}  // namespace
