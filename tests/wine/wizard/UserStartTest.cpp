// The wizard's starts on the system: the way through the desktop shell's own process, which an
// elevated setup takes when the shell is not elevated. Wine has no User Account Control: every
// process, its desktop shell too, runs with an elevated administrator token. So the choice is
// tested with a fake (tests/native/wizard/UserStartTest.cpp); here, that Wine shows no
// difference between setup and the shell, and that the shell's way really starts a program in
// the shell's process, not in this one. What Wine cannot show: that the program then runs with the
// signed-in user's unelevated token.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/Unique.h"
#include "setup/WideCp1251_win.h"
#include "setup/wizard/UserStart_win.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Wait.h"

namespace {

TEST(UserStart, WineShowsTheShellAsElevatedAsSetup) {
    const ScopedCoInit com;
    SystemStarter starter;
    EXPECT_TRUE(starter.IsSetupElevated());
    EXPECT_EQ(starter.FindDesktopShell(), DesktopShell::Elevated)
        << "the wizard's starts would go through the shell";
}

// Every process this test program starts joins its job; the count says whether one was started
// from here.
DWORD ProcessesEverInJob(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!::QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                     sizeof accounting, nullptr)) {
        return 0;
    }
    return accounting.TotalProcesses;
}

TEST(UserStart, TheDesktopShellStartsTheProgramInItsOwnProcess) {
    const std::wstring folder = MakeEmptyFolder(BuildPath(L"tests/wine/wizard/work/user-start"));
    const std::wstring program = folder + L"\\through-shell.exe";
    ASSERT_TRUE(::CopyFileW(BuildPath(L"tests/wine/wizard/wizard_recorder.exe").c_str(),
                            program.c_str(), FALSE));
    const std::wstring log = folder + L"\\started.log";
    const UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    ASSERT_TRUE(job && ::AssignProcessToJobObject(job.Get(), ::GetCurrentProcess()));
    const DWORD processesBefore = ProcessesEverInJob(job.Get());
    ASSERT_NE(processesBefore, 0u) << "the job counts no processes";
    wchar_t previousFolder[MAX_PATH];
    ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, previousFolder), 0u);
    ::SetCurrentDirectoryW(folder.c_str());

    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"full path", Narrow(program)},
        // The shell's current folder is not setup's: the name must reach it resolved.
        {"relative to setup's current folder", "through-shell.exe"},
    };
    const ScopedCoInit com;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder logs beside itself when this file is there.
        ASSERT_TRUE(WriteFileBytes(log, ""));
        SystemStarter starter;
        ASSERT_NE(starter.FindDesktopShell(), DesktopShell::None) << "no desktop shell reached";
        EXPECT_TRUE(starter.OpenThroughShell(c.file, "alpha beta"));
        // The shell starts its first program slowly on a busy machine: a longer bound than usual.
        EXPECT_TRUE(WaitUntil(
            [&] {
                return ReadFileBytes(log).value_or("").find("|through-shell.exe|alpha beta") !=
                       std::string::npos;
            },
            3 * kWaitMs))
            << "not started with its parameters: " << ReadFileBytes(log).value_or("");
        EXPECT_EQ(ProcessesEverInJob(job.Get()), processesBefore) << "started from this process";
    }
    ::SetCurrentDirectoryW(previousFolder);
}

}  // namespace
