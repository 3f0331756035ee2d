// Targets that cannot be replaced, found before the installation writes anything: real files
// held open, read-only or standing as folders, and the real clock running from the install
// folder. The wizard's questions are answered by the stand-in context.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/Unique.h"
#include "setup/engine/BusyTargets_win.h"
#include "setup/engine/Installation_win.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/engine/EngineFixture.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Process.h"

namespace {

// How the second target, "Data\b.txt", stands before the check.
enum class Target { Missing, Plain, Hidden, ReadOnly, HeldOpen, HeldSharingAll, Folder };

// Each case builds a fresh folder holding a plain a.txt and Data\b.txt in the given state. The
// script lists a.txt, Data\b.txt and c.txt. Since a.txt is replaceable and c.txt's absence counts
// like the Missing case, the only possible answer is b.txt's narrow path.
TEST(BusyTargets, FindsTheFirstTargetThatCannotBeReplaced) {
    struct Case {
        const char* name;
        Target second;
        bool busy;
    } cases[] = {
        {"missing", Target::Missing, false},
        {"plain file", Target::Plain, false},
        // extraction replaces hidden files with the same attributes
        {"hidden file", Target::Hidden, false},
        {"read-only file", Target::ReadOnly, true},
        {"held open by another program", Target::HeldOpen, true},
        {"held open, shared for everything", Target::HeldSharingAll, true},
        {"a folder of that name", Target::Folder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = FreshFolder(L"busy-find");
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::CreateDirectoryW((folder + L"Data").c_str(), nullptr);
        WriteFileBytes(folder + L"a.txt", "old a");
        const std::wstring second = folder + L"Data\\b.txt";
        // The handle stays empty except in the two held-open cases. It is reset at the end of each
        // pass so the folder can be deleted.
        UniqueFile held;
        switch (c.second) {
            case Target::Missing:
                break;
            case Target::Plain:
                WriteFileBytes(second, "old b");
                break;
            case Target::Hidden:
                WriteFileBytes(second, "old b");
                ::SetFileAttributesW(second.c_str(), FILE_ATTRIBUTE_HIDDEN);
                break;
            case Target::ReadOnly:
                WriteFileBytes(second, "old b");
                ASSERT_NO_FATAL_FAILURE(MakeReadOnly(second));
                break;
            case Target::HeldOpen:
            case Target::HeldSharingAll:
                WriteFileBytes(second, "old b");
                // HeldOpen shares only reading, so another writer or deleter is refused.
                // HeldSharingAll also allows writing and deleting, and the case still expects the
                // target to be busy.
                held.Reset(
                    ::CreateFileW(second.c_str(), GENERIC_READ,
                                  c.second == Target::HeldOpen
                                      ? FILE_SHARE_READ
                                      : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held);
                break;
            case Target::Folder:
                ::CreateDirectoryW(second.c_str(), nullptr);
                break;
        }
        const PackageScript script = BaseScript()
                                         .AddFileEntry("a.txt", "1")
                                         .AddFileEntry("Data\\b.txt", "1")
                                         .AddFileEntry("c.txt", "1")
                                         .Script();
        const std::optional<std::string> busy = FindBusyTarget(script, A(folder));
        EXPECT_EQ(busy, c.busy ? std::optional<std::string>(A(second)) : std::nullopt);
        // Only these cases have an "old b" file to read back. A missing target or a folder has no
        // contents to compare.
        if (c.second != Target::Missing && c.second != Target::Folder) {
            EXPECT_TRUE(ReadFileBytes(second) == "old b") << "the check changes nothing";
        }
        // The handle is closed and the read-only attribute cleared before DeleteTree, because
        // Windows refuses to delete a read-only file or one open without delete sharing.
        held.Reset();
        if (c.second == Target::ReadOnly) MakeWritable(second);
        DeleteTree(folder);
    }
}

// The folder, the written package copy and the fake context that answers the wizard's questions,
// shared by every test that runs a whole installation.
struct BusyInstallation {
    std::wstring folder;
    InstallerState installer;
    FakeContext context;
};

// Brisomel.exe and Uninstall.exe into a folder that holds an older Uninstall.exe.
void PrepareInstallation(BusyInstallation& setup, const wchar_t* name,
                         const std::string& programToClose = " ") {
    setup.folder = FreshFolder(name);
    ::CreateDirectoryW(setup.folder.c_str(), nullptr);
    WriteFileBytes(setup.folder + L"Uninstall.exe", "old uninstaller");
    // Registry, shortcut and uninstall-info steps are switched off, so the run writes only the two
    // files. The two payloads differ, so each file's new contents can be told apart from the
    // other's and from the old ones. UninstallOption4 carries the program to offer closing, and "
    // " shows up as an empty RunningProgram.
    setup.installer = WritePackageCopy(BaseScript()
                                           .Set(Line::WriteRegistry, "0")
                                           .Set(Line::CreateShortcuts, "0")
                                           .Set(Line::WriteUninstallInfo, "0")
                                           .Set(Line::UninstallOption4, programToClose)
                                           .AddFile("Brisomel.exe", PayloadBytes(5000, 41))
                                           .AddFile("Uninstall.exe", PayloadBytes(3000, 42)),
                                       TestPackageCopyPath());
    setup.context.Folder = A(setup.folder);
}

// A file held open used to stop the installation halfway with "Cannot create file", the files
// before it already replaced. Now the user is asked first; Cancel writes nothing, and neither
// does "Yes" to the wizard's close question while the busy target is asked about (the user
// closed the wizard rather than cancelled at the target).
TEST(BusyTargets, CancelOrConfirmedCloseWritesNothing) {
    struct Case {
        const char* name;
        bool closeConfirmed;  // meanwhile, before the answer Retry
        InstallOutcome outcome;
    } cases[] = {
        {"cancel", false, InstallOutcome::CancelledAtBusyTarget},
        {"close confirmed meanwhile", true, InstallOutcome::StoppedByUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusyInstallation setup;
        PrepareInstallation(setup, L"busy-cancel");
        const std::wstring held = setup.folder + L"Uninstall.exe";
        // Uninstall.exe comes second in the package. Brisomel.exe still being absent afterwards
        // shows the busy check ran before the first file was written.
        UniqueFile handle = HoldOpen(held);
        ASSERT_TRUE(handle);
        if (c.closeConfirmed) {
            // Answering Retry after the close was confirmed must end the run as stopped by the
            // user, not retry the target.
            setup.context.OnBusyTarget = [](FakeContext& context) {
                context.CloseWasConfirmed = true;
                return BusyTargetAnswer::Retry;
            };
        }

        EXPECT_EQ(ValueOf(RunInstallation(setup.installer, setup.context)), c.outcome);
        // Exactly one question is asked: neither outcome leads to a second check.
        ASSERT_EQ(setup.context.BusyQuestions.size(), 1u);
        EXPECT_EQ(setup.context.BusyQuestions[0].Target, A(held));
        EXPECT_EQ(setup.context.BusyQuestions[0].RunningProgram, "") << "no program to offer";
        EXPECT_FALSE(FileExists(setup.folder + L"Brisomel.exe"));
        EXPECT_TRUE(ReadFileBytes(held) == "old uninstaller");
        // No status was reported, so extraction never began on any file.
        EXPECT_TRUE(setup.context.Statuses.empty()) << "not one file was started";
        EXPECT_FALSE(setup.context.Finished);
        handle.Reset();
        DeleteTree(setup.folder);
    }
}

TEST(BusyTargets, RetryOnceTheFileIsFreeInstallsEverything) {
    BusyInstallation setup;
    PrepareInstallation(setup, L"busy-retry");
    const std::wstring held = setup.folder + L"Uninstall.exe";
    UniqueFile handle = HoldOpen(held);
    ASSERT_TRUE(handle);
    // The handle is captured by reference, and releasing it inside the callback frees the file
    // before Retry. The second check then finds nothing busy and the installation runs to the end.
    setup.context.OnBusyTarget = [&](FakeContext&) {
        handle.Reset();  // the user closed whatever held it
        return BusyTargetAnswer::Retry;
    };

    EXPECT_EQ(ValueOf(RunInstallation(setup.installer, setup.context)), InstallOutcome::Finished);
    EXPECT_EQ(setup.context.BusyQuestions.size(), 1u);
    EXPECT_TRUE(setup.context.Finished);
    EXPECT_TRUE(ReadFileBytes(setup.folder + L"Brisomel.exe") == PayloadBytes(5000, 41));
    EXPECT_TRUE(ReadFileBytes(held) == PayloadBytes(3000, 42));
    DeleteTree(setup.folder);
}

// The clock runs from the install folder, as it does from every logon after the first
// installation: its own file cannot be replaced while it runs.
class RunningClock {
public:
    // copied_ is declared before clock_, so the copy runs first and the executable exists by the
    // time the Process member starts it.
    explicit RunningClock(const std::wstring& folder)
        : copied_(CopyClock(folder)), clock_(folder + L"Brisomel.exe") {}

    // This is true only if the copy succeeded, the process started and one of its visible
    // top-level windows appeared before WaitUntil gave up.
    bool Shown() const {
        return copied_ && clock_.Started() &&
               WaitUntil([&] { return VisibleTopLevel(clock_.Id(), nullptr) != nullptr; });
    }
    bool HasEnded() const { return clock_.HasEnded(); }

private:
    static bool CopyClock(const std::wstring& folder) {
        return ::CopyFileW(BuildPath(L"clock/Brisomel.exe").c_str(),
                           (folder + L"Brisomel.exe").c_str(), FALSE) != FALSE;
    }

    bool copied_;
    Process clock_;
};

TEST(BusyTargets, RunningProgramIsClosedWhenTheUserWants) {
    struct Case {
        const char* name;
        std::string programToClose;  // header line of the uninstaller's option
        BusyTargetAnswer answer;
        InstallOutcome outcome;
    } cases[] = {
        {"closed", "Brisomel.exe", BusyTargetAnswer::CloseProgram, InstallOutcome::Finished},
        {"kept running", "Brisomel.exe", BusyTargetAnswer::Cancel,
         InstallOutcome::CancelledAtBusyTarget},
        {"no program named", " ", BusyTargetAnswer::Cancel, InstallOutcome::CancelledAtBusyTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusyInstallation setup;
        PrepareInstallation(setup, L"busy-clock", c.programToClose);
        RunningClock clock(setup.folder);
        ASSERT_TRUE(clock.Shown()) << "the clock did not start";
        // These are the running clock's own bytes, kept so that the cancelled cases can show the
        // file was left untouched.
        const std::string before = ReadFileBytes(setup.folder + L"Brisomel.exe").value_or("");
        setup.context.OnBusyTarget = [&](FakeContext& context) {
            // After the clock has gone nothing is busy: a second question would be a fault.
            return context.BusyQuestions.size() == 1 ? c.answer : BusyTargetAnswer::Cancel;
        };

        EXPECT_EQ(ValueOf(RunInstallation(setup.installer, setup.context)), c.outcome);
        const bool installed = c.outcome == InstallOutcome::Finished;
        ASSERT_EQ(setup.context.BusyQuestions.size(), 1u);
        // The busy target is the clock's own executable, which cannot be replaced while the
        // process runs from it.
        EXPECT_EQ(setup.context.BusyQuestions[0].Target, A(setup.folder) + "Brisomel.exe");
        // A program name of " " means none is offered, and it reaches the question as an empty
        // string.
        EXPECT_EQ(setup.context.BusyQuestions[0].RunningProgram,
                  c.programToClose == " " ? "" : c.programToClose);
        // The clock has ended only in the case whose answer was CloseProgram. A Cancel answer
        // leaves it running.
        EXPECT_EQ(clock.HasEnded(), installed);
        // When installed, the file holds the new payload. Otherwise it keeps the bytes read while
        // the clock ran.
        EXPECT_TRUE(ReadFileBytes(setup.folder + L"Brisomel.exe") ==
                    (installed ? PayloadBytes(5000, 41) : before));
        EXPECT_TRUE(ReadFileBytes(setup.folder + L"Uninstall.exe") ==
                    (installed ? PayloadBytes(3000, 42) : "old uninstaller"));
    }
    DeleteTree(FreshFolder(L"busy-clock"));
}

}  // namespace
